#include "fit/report_selection.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// A heading, a table of two rows and a closing line, on one page.
class ReportSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ReportDocument document;
        document.addParagraph(QStringLiteral("Results"));
        document.addTable(QStringLiteral("1500|>1500|1500; A = | 1.00 |\u00B1;B = | 2.50 |\u00B1;"));
        document.addParagraph(QStringLiteral("Reduced chi-square =  0.90"));
        layout = std::make_unique<ReportLayout>(document, LetterPage());
    }
    // The middle of the piece with this text.
    QPointF at(const QString& text) const {
        for (const ReportLayout::Text& piece : layout->pages()[0].texts)
            if (piece.text == text) return PieceArea(piece).center();
        throw std::runtime_error("no such piece");
    }
    QString dragged(QPointF from, QPointF to) {
        selection.select(*layout, 0, from, to);
        return selection.text(*layout, 0);
    }

    std::unique_ptr<ReportLayout> layout;
    ReportSelection selection;
};

TEST_F(ReportSelectionTest, ADragSelectsThePiecesBetweenItsEndsAsRowsAndColumns) {
    EXPECT_EQ(dragged(at(" 1.00 "), at("B = ")), QStringLiteral("1.00\t\u00B1\nB =\n"));
    EXPECT_EQ(dragged(at("B = "), at(" 1.00 ")), QStringLiteral("1.00\t\u00B1\nB =\n")); // dragged upwards
    EXPECT_EQ(selection.areas(*layout, 0).size(), 3u);
    // From the left margin of the first row to below the last line.
    const QPointF leftOfA(100, at(" A = ").y());
    EXPECT_EQ(dragged(leftOfA, QPointF(5000, 15000)),
              QStringLiteral("A =\t1.00\t\u00B1\nB =\t2.50\t\u00B1\nReduced chi-square =  0.90\n"));
    selection.selectAll(*layout, 0);
    EXPECT_TRUE(selection.text(*layout, 0).startsWith(QStringLiteral("Results\nA =\t")));
    selection.clear();
    EXPECT_TRUE(selection.text(*layout, 0).isEmpty());
    EXPECT_TRUE(selection.areas(*layout, 0).empty());
}

} // namespace
} // namespace frontend

#include "fit/report_builder.h"
#include "fit/report_rtf.h"

#include "fit_fixture.h"
#include "tool_output.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using testing::ToolOutput;

// The RTF of a three-point straight-line fit, read back by unrtf, an RTF reader of its own.
class ReportRtf : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::SetUpThreePointReport(in, r, context);
        context.names = QStringLiteral("Zo\u00EB {and} \u0141ukasz");
        context.experiment = QStringLiteral("C:\\lab\\pendulum");
        document = BuildFitReport(in, r, context, FullReportForRtf).document;
        rtf = frontend::ReportRtf(document, LetterPage());
        QFile file(folder.filePath(QStringLiteral("report.rtf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
    }
    // What unrtf makes of the file in one of its output formats.
    QByteArray unrtf(const char* format) const {
        return ToolOutput(QStringLiteral("unrtf"), {QStringLiteral("--") + QString::fromLatin1(format),
                                                    folder.filePath(QStringLiteral("report.rtf"))})
            .value_or(QByteArray());
    }

    FitInput in;
    FitResult r;
    ReportContext context;
    ReportDocument document;
    QByteArray rtf;
    QTemporaryDir folder;
};

TEST_F(ReportRtf, IsSevenBitRtfOnTheLayoutsPaper) {
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\paperw12240\\paperh15840\\margl720\\margr720"));
    for (const char c : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << c;
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

TEST_F(ReportRtf, AnotherReaderFindsEveryParagraphAndTheParameterRows) {
    // unrtf's text output is in the document's own code page.
    const QString text = QString::fromLatin1(unrtf("text")).simplified();
    ASSERT_FALSE(text.isEmpty());
    for (const ReportBlock& block : document.blocks()) {
        if (const auto* paragraph = std::get_if<ReportParagraph>(&block.content)) {
            if (paragraph->text.contains(context.names)) continue; // the names are checked in HTML below
            EXPECT_TRUE(text.contains(paragraph->text.simplified())) << paragraph->text.toStdString();
        }
    }
    // Each row's cells in order, the plus-minus sign included.
    for (const QString& row : {QStringLiteral("A = 1.00 \u00B1 0.25 -2.00E+00"),
                               QStringLiteral("B = 0.500 \u00B1 1.00E-03 1.50E+02"),
                               QStringLiteral("1 1.000E+00 2.000E+00 \u00B1 1.00E-01 2.100E+00 -1.00E-01"),
                               QStringLiteral("Parameter Least Squares Least Squares Your Estimated")})
        EXPECT_TRUE(text.contains(row)) << row.toStdString() << "\n" << text.toStdString();
}

TEST_F(ReportRtf, FontsBoldTablesAndCharactersOutsideAscii) {
    const QString html = QString::fromUtf8(unrtf("html"));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"Courier New\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"arial\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:11pt")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Parameter")));
    // The numbers are cells of tables.
    for (const char* cell : {"<td> 1</td>", "<td> 2.100E+00</td>", "<td> 0.500 </td>", "<td> 1.00E-03</td>"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(cell))) << cell;
    EXPECT_EQ(html.count(QStringLiteral("&plusmn;")), document.plainText().join(u'\n').count(QChar(0x00B1)));
    // A name in two alphabets, and braces and backslashes kept as text.
    EXPECT_TRUE(html.contains(QStringLiteral("PERFORMED BY Zo&euml; {and} &#321;ukasz")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("EXPERIMENT C:\\lab\\pendulum")));
}

} // namespace
} // namespace frontend

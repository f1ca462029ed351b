// The table model over the current sheet: checked by Qt's model tester, shown and typed texts,
// alignment and fonts, edits with undo, and following sheets and changes.
#include "spreadsheet/sheet_table_model.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend::spreadsheet {
namespace {

class SheetTableModelTest : public testing::Test {
  protected:
    Workbook book;
    // The model is built with 40 and 8. The headers below show that 8 is the number of columns
    // shown.
    SheetTableModel model{book, 40, 8};
    // The tester is declared after the model, so it is built after the model and destroyed before
    // it. In Fatal mode it checks the model's invariants on every signal and aborts the test on a
    // violation.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SheetTableModelTest, ShowsValuesTypedTextsAlignmentsAndFonts) {
    // Model indexes count from 0 while cells count from 1, so index(0, 0) is A1 and index(1, 0) is
    // A2.
    ASSERT_TRUE(model.setData(model.index(0, 0), "2.5"));
    ASSERT_TRUE(model.setData(model.index(1, 0), "=A1*2"));
    ASSERT_TRUE(model.setData(model.index(2, 0), "text"));
    ASSERT_TRUE(model.setData(model.index(3, 0), "=1/0"));
    EXPECT_FALSE(model.setData(model.index(4, 0), "=SUM(")); // refused, nothing typed
    // After a refused edit A5 has no cell at all: cell() returns nullptr, not an empty cell.
    EXPECT_EQ(book.cell(1, 5, 1), nullptr);

    // DisplayRole gives the computed value, 2.5 * 2 = 5. EditRole gives the text as typed.
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "5");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::EditRole).toString(), "=A1*2");
    // Only the horizontal bits are compared. By default numbers align right, texts left and error
    // values centered.
    const auto alignment = [this](int row) {
        return model.data(model.index(row, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(1), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignLeft);
    EXPECT_EQ(alignment(3), Qt::AlignHCenter);
    // This formats A2 (row 2, column 1), which is model row 1. An explicit Left overrides the
    // right alignment of its number, and bold appears in FontRole. The unformatted A1 returns no
    // font at all.
    book.setFormat(
        1, {CellRange::Of({2, 1})},
        [](CellFormat& f) {
            f.horizontal = CellFormat::Horizontal::Left;
            f.bold = true;
        },
        "Format");
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    EXPECT_TRUE(model.data(model.index(1, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::FontRole).isValid());

    EXPECT_EQ(model.headerData(26, Qt::Horizontal, Qt::DisplayRole),
              QVariant()); // beyond the 8 columns shown
    EXPECT_EQ(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "H");
    EXPECT_EQ(model.headerData(9, Qt::Vertical, Qt::DisplayRole).toInt(), 10);
    // cellOf adds 1 to both parts: index(11, 2) becomes {12, 3}, which is C12.
    EXPECT_EQ(SheetTableModel::cellOf(model.index(11, 26 % 8)), (CellPos{12, 3}));
}

TEST_F(SheetTableModelTest, ReportsRecalculatedCellsAndFollowsTheCurrentSheetAndUndo) {
    ASSERT_TRUE(model.setData(model.index(0, 0), "1"));
    ASSERT_TRUE(model.setData(model.index(9, 2), "=A1+1"));
    // The spy starts after the setup edits, so it counts only the change from 1 to 41.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(model.setData(model.index(0, 0), "41"));
    // Exactly one dataChanged is emitted, and its rectangle runs from A1 to C10. It covers both
    // the edited cell and the formula recalculated from it, which becomes 41 + 1 = 42.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(9, 2));
    EXPECT_EQ(model.data(model.index(9, 2), Qt::DisplayRole).toString(), "42");

    // Undoing the edit restores A1 to 1, and the model shows C10 recalculated as 2 without a new
    // setData.
    book.undoStack()->undo();
    EXPECT_EQ(model.data(model.index(9, 2), Qt::DisplayRole).toString(), "2");

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Changing the current sheet resets the whole model. Sheet 2's C10 is empty and shows as an
    // empty text.
    book.setCurrentSheet(2);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.data(model.index(9, 2), Qt::DisplayRole).toString(), "");
    // Edits now go to sheet 2. The formula reads sheet 1's C10, so the result is 2 * 10 = 20.
    ASSERT_TRUE(model.setData(model.index(0, 0), "=Sheet1!C10*10"));
    EXPECT_EQ(book.value(2, 1, 1), Value::Number(20));
    book.setCurrentSheet(1);
    EXPECT_EQ(model.data(model.index(9, 2), Qt::DisplayRole).toString(), "2");

    changed.clear();
    // Sheet 1 is current again, so a change on sheet 2 must not emit dataChanged.
    book.setCellValue(2, {1, 2}, Value::Number(1)); // another sheet: nothing shown changes
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
} // namespace frontend::spreadsheet

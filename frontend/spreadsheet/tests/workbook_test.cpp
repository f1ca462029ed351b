// The workbook: reference texts, sheets, references that follow inserted and deleted rows and
// columns, fill and paste, recalculation order and circular references, sorting, the clipboard
// text, the modified flag and undo of every kind of edit.
#include "cell_texts.h"

#include "spreadsheet/cell_reference.h"
#include "spreadsheet/number_text.h"
#include "spreadsheet/tab_text.h"
#include "spreadsheet/workbook.h"

#include <QLocale>
#include <QSignalSpy>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend::spreadsheet {
namespace {

using namespace testing_cells;

// Every sheet name and every cell's typed text, format and the layout, as one comparable text.
QStringList Snapshot(const Workbook& book) {
    // Covers what undo must restore: sheet names, each cell's typed and shown text with bold and
    // centring, column widths, row heights and print areas. Italic and number formats are left
    // out.
    QStringList lines;
    for (int n = 1; n <= book.sheetCount(); ++n) {
        const Sheet& sheet = book.book().sheet(n);
        lines << "sheet " + sheet.name();
        sheet.forEach([&](int row, int col, const Cell& cell) {
            const CellFormat& f = book.book().format(cell.format);
            lines << CellReference({row, col}) + "=" + book.inputText(n, row, col) + " -> " +
                         book.displayText(n, row, col) + (f.bold ? " bold" : "") +
                         (f.horizontal == CellFormat::Horizontal::Center ? " centred" : "");
        });
        for (const auto& [col, width] : sheet.columnWidths)
            lines << "width " + ColumnLetters(col) + QString::number(width);
        for (const auto& [row, height] : sheet.rowHeights)
            lines << "height " + QString::number(row) + " " + QString::number(height);
        if (sheet.printArea) lines << "print " + RangeReference(*sheet.printArea);
    }
    return lines;
}

TEST(CellReferences, ColumnLettersAndReferenceTextsBothWays) {
    // The pairs cross each step from one to two to three letters, up to 16384, XFD; ColumnNumber
    // accepts the letters in lower case.
    const std::pair<int, const char*> columns[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
                                                   {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [number, letters] : columns) {
        EXPECT_EQ(ColumnLetters(number), letters);
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(letters).toLower()), number);
    }
    // XFE is one column past XFD, and letters followed by a digit are not a column.
    EXPECT_FALSE(ColumnNumber(u"XFE"));
    EXPECT_FALSE(ColumnNumber(u"A1"));
    EXPECT_EQ(CellReference({12, 27}), "AA12");
    // With both flags set, both the column and the row get a "$".
    EXPECT_EQ(CellReference({3, 2}, true, true), "$B$3");
    // Spaces around a reference and lower-case letters are accepted.
    EXPECT_EQ(*ParseCellReference(u" aa12 "), (CellPos{12, 27}));
    EXPECT_EQ(*ParseCellReference(u"$B$3"), (CellPos{3, 2}));
    // Refused: empty text, row 0, a row past the last, column XFE, digits before letters, a lone
    // column or row, an inner space and trailing letters.
    for (const char* bad : {"", "A0", "A1048577", "XFE1", "1A", "A", "12", "A 1", "A1B"})
        EXPECT_FALSE(ParseCellReference(QString::fromLatin1(bad))) << bad;
    // Corners are put in order: C7:A2 becomes rows 2 to 7, columns 1 to 3. "B:D" and "5:3" are
    // whole columns and whole rows, and mixing the two forms is refused.
    EXPECT_EQ(*ParseRangeReference(u"C7:A2"), (CellRange{2, 1, 7, 3}));
    EXPECT_EQ(*ParseRangeReference(u"B:D"), CellRange::WholeColumns(2, 4));
    EXPECT_EQ(*ParseRangeReference(u"5:3"), CellRange::WholeRows(3, 5));
    EXPECT_FALSE(ParseRangeReference(u"A1:3"));
    // A selection is a list of ranges plus an active cell; its reference joins the ranges with
    // commas, and a single cell has no colon.
    const Selection twoRanges{{CellRange{1, 1, 3, 2}, CellRange::Of({5, 4})}, {5, 4}};
    EXPECT_EQ(SelectionReference(twoRanges), "A1:B3,D5");
    EXPECT_EQ(RangeReference(CellRange::WholeColumns(2, 4)), "B:D");
}

TEST(NumberTexts, ReadWithADecimalPointWhateverTheLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where the system has it
    // German writes numbers with a decimal comma; ReadNumber must still accept only a point.
    QLocale::setDefault(QLocale(QLocale::German));
    // Spaces are trimmed and a leading plus and a bare leading or trailing point are allowed. A
    // percent sign divides by 100, and underflow 1E-400 gives 0.
    const std::pair<const char*, double> numbers[] = {{"3.5", 3.5}, {" -0.25 ", -0.25}, {"+1e3", 1000},
                                                      {".5", 0.5},  {"5.", 5},          {"12%", 0.12},
                                                      {"1E-400", 0}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(ReadNumber(QString::fromLatin1(text)), value) << text;
    // Refused: a decimal comma, overflow, inf and nan words, hexadecimal, incomplete exponents, a
    // lone sign or point, digits grouped with a space, empty text and a digit from another script.
    for (const char* text : {"3,5", "1e999", "inf", "nan", "0x10", "1e", "e5", "-", ".", "1 000", "", "٣"})
        EXPECT_FALSE(ReadNumber(QString::fromUtf8(text))) << text;
    Workbook book;
    Type(book, 1, "A1", "3.5");
    // Typed "3,5" is not a number here, so the cell keeps it as text.
    Type(book, 1, "A2", "3,5");
    EXPECT_EQ(book.value(1, 1, 1), Value::Number(3.5));
    EXPECT_EQ(book.value(1, 2, 1), Value::Text("3,5"));
    // The default locale is put back so later tests run under C rules.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

TEST(NumberTexts, GeneralAndNumberFormats) {
    // General shows at most 15 significant digits (1/3 gives fifteen threes, 0.1 + 0.2 gives 0.3).
    // 123456789012345 stays plain while 1e15 takes an exponent; 0.0001 stays plain while
    // 0.00001234 does not. Negative zero shows as 0.
    const std::pair<double, const char*> general[] = {{0.1, "0.1"},
                                                      {0.1 + 0.2, "0.3"},
                                                      {1.0 / 3, "0.333333333333333"},
                                                      {123456789012345, "123456789012345"},
                                                      {1e15, "1E+15"},
                                                      {0.0001, "0.0001"},
                                                      {0.00001234, "1.234E-05"},
                                                      {-0.0, "0"},
                                                      {-273.15, "-273.15"}};
    for (const auto& [value, text] : general)
        EXPECT_EQ(GeneralNumberText(value), text) << value;
    // ExactNumberText keeps enough digits to read back the same double, as the 1/3 round trip
    // checks.
    EXPECT_EQ(ExactNumberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ReadNumber(ExactNumberText(1.0 / 3)), 1.0 / 3);
    struct Case {
        double value;
        const char* code;
        const char* text;
    };
    // 2.675 is stored just below 2.675 as a double, yet "0.00" must show 2.68. -0.4 in "0" shows
    // "0", not "-0", and a date code or an empty code falls back to general.
    const Case formats[] = {{2.675, "0.00", "2.68"},    {1234567.891, "#,##0.00", "1,234,567.89"},
                            {-1234, "#,##0", "-1,234"}, {0.256, "0%", "26%"},
                            {0.25, "0.0%", "25.0%"},    {12345, "0.00E+00", "1.23E+04"},
                            {-0.4, "0", "0"},           {2.5, "General", "2.5"},
                            {2.5, "", "2.5"},           {2.5, "mm/dd/yy", "2.5"}};
    for (const Case& c : formats)
        EXPECT_EQ(FormattedNumberText(c.value, c.code), c.text) << c.code;

    // A narrow column shows fewer digits, rounded, and "###" when no digit fits.
    const auto within = [](int characters) {
        return [characters](const QString& text) { return text.size() <= characters; };
    };
    EXPECT_EQ(GeneralNumberTextFitting(1.0 / 3, within(7)), "0.33333");
    EXPECT_EQ(GeneralNumberTextFitting(9.769455231, within(6)), "9.7695");
    EXPECT_EQ(GeneralNumberTextFitting(123456789, within(6)), "1E+08");
    // -2.7 rounds to -3 in two characters, and 123456789 has no form that short, so it shows ###.
    EXPECT_EQ(GeneralNumberTextFitting(-2.7, within(2)), "-3");
    EXPECT_EQ(GeneralNumberTextFitting(123456789, within(2)), "###");
}

TEST(TypedInput, NumbersFormulasLogicalValuesAndTextsThatStayTexts) {
    Workbook book;
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // typed, shown, edit line
        {"12", "12", "12"},      {"0.1", "0.1", "0.1"},       {"true", "TRUE", "TRUE"}, {"'12", "12", "'12"},
        {"'=A1", "=A1", "'=A1"}, {"hello", "hello", "hello"}, {"=2*3", "6", "=2*3"},    {"=", "=", "="},
        {" 5 ", "5", "5"},       {"5%", "0.05", "0.05"},      {"'", "", "'"},
    };
    for (const auto& [typed, shown, edit] : cases) {
        Type(book, 1, "B2", typed);
        EXPECT_EQ(Shown(book, 1, "B2"), shown) << typed;
        EXPECT_EQ(Input(book, 1, "B2"), edit) << typed;
        // What the edit line shows types back the same cell.
        Type(book, 1, "C3", Input(book, 1, "B2"));
        EXPECT_EQ(book.value(1, 3, 3), book.value(1, 2, 2)) << typed;
    }
    // Typing empty text removes the cell, so cell() returns nullptr.
    Type(book, 1, "B2", "");
    EXPECT_EQ(book.cell(1, 2, 2), nullptr);
    // A longer text is cut to MaxTextLength characters.
    book.setCellValue(1, {1, 1}, Value::Text(QString(MaxTextLength + 10, u'x')));
    EXPECT_EQ(book.value(1, 1, 1).text().size(), MaxTextLength);
}

TEST(Sheets, NewWorkbookHasFiveAndSheetsAreInsertedDeletedAndRenamed) {
    Workbook book;
    QSignalSpy sheetsChanged(&book, &Workbook::sheetsChanged);
    ASSERT_EQ(book.sheetCount(), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(book.sheetName(n), QString("Sheet%1").arg(n));
    EXPECT_EQ(book.currentSheet(), 1);

    // insertSheet returns the new sheet's number and makes it current; it takes the first unused
    // default name, Sheet6.
    EXPECT_EQ(book.insertSheet(2), 2);
    EXPECT_EQ(book.sheetName(2), "Sheet6");
    EXPECT_EQ(book.currentSheet(), 2);
    EXPECT_EQ(book.renameSheet(2, "Data"), "");
    EXPECT_EQ(book.sheetName(2), "Data");

    // Each refused name and its message: the duplicate check ignores case, and the last name has
    // 32 characters, one over the limit.
    const std::pair<const char*, const char*> refused[] = {
        {"", "A sheet name cannot be empty."},
        {"sheet1", "Another sheet is already named \"sheet1\"."},
        {"a/b", "A sheet name cannot contain any of : \\ / ? * [ ]"},
        {"[x]", "A sheet name cannot contain any of : \\ / ? * [ ]"},
        {"'quoted'", "A sheet name cannot start or end with an apostrophe."},
        {"1234567890123456789012345678901x", "A sheet name can have at most 31 characters."}};
    for (const auto& [name, reason] : refused)
        EXPECT_EQ(book.renameSheet(2, name), reason) << name;
    EXPECT_EQ(book.renameSheet(2, "DATA"), ""); // its own name in other capitals
    EXPECT_EQ(book.sheetName(2), "DATA");

    Type(book, 1, "A1", "=DATA!B2+1");
    Type(book, 2, "B2", "41");
    EXPECT_EQ(Shown(book, 1, "A1"), "42");
    // The book had six sheets; deleting Data turns references to it into #REF!, and undo brings
    // back both the sheet and the formula text.
    ASSERT_TRUE(book.deleteSheet(2));
    EXPECT_EQ(book.sheetCount(), 5);
    EXPECT_EQ(Input(book, 1, "A1"), "=#REF!+1");
    EXPECT_EQ(Shown(book, 1, "A1"), "#REF!");
    book.undoStack()->undo();
    EXPECT_EQ(Input(book, 1, "A1"), "=DATA!B2+1");
    EXPECT_EQ(Shown(book, 1, "A1"), "42");

    while (book.sheetCount() > 1)
        ASSERT_TRUE(book.deleteSheet(book.sheetCount()));
    // The last sheet cannot be deleted; deleteSheet returns false.
    EXPECT_FALSE(book.deleteSheet(1));
    EXPECT_GT(sheetsChanged.count(), 0);
}

TEST(References, FollowInsertedAndDeletedRowsOrBecomeRefErrors) {
    Workbook book;
    for (int row = 1; row <= 10; ++row)
        book.setCellValue(1, {row, 1}, Value::Number(row));
    Type(book, 1, "B1", "=SUM(A1:A10)");
    Type(book, 1, "B2", "=A5");
    Type(book, 1, "B3", "=$A$10*2");
    Type(book, 1, "B4", "=SUM(A5:A6)");
    Type(book, 1, "B5", "=SUM(A:A)");
    Type(book, 2, "C1", "=Sheet1!A5+Sheet1!B3");
    const QStringList original = Snapshot(book);

    // Two rows go in before row 3. Ranges across the gap grow, cells below move down, and absolute
    // references follow too. SUM(A:A) stays as it is, and Sheet2's formula follows: C1 = A7 + B5 =
    // 5 + 20 = 25.
    ASSERT_EQ(book.insertRows(1, 3, 2), "");
    EXPECT_EQ(Input(book, 1, "B1"), "=SUM(A1:A12)");
    EXPECT_EQ(Input(book, 1, "B2"), "=A7");
    EXPECT_EQ(Input(book, 1, "B5"), "=$A$12*2"); // B3 moved down too
    EXPECT_EQ(Input(book, 1, "B6"), "=SUM(A7:A8)");
    EXPECT_EQ(Input(book, 1, "B7"), "=SUM(A:A)");
    EXPECT_EQ(Input(book, 2, "C1"), "=Sheet1!A7+Sheet1!B5");
    EXPECT_EQ(Shown(book, 1, "B1"), "55");
    EXPECT_EQ(Shown(book, 2, "C1"), "25");

    // Deleting the two rows just inserted gives back exactly the first snapshot.
    ASSERT_EQ(book.deleteRows(1, 3, 2), "");
    EXPECT_EQ(Snapshot(book), original);

    // Deleting row 5 alone turns a reference to A5 into #REF!, shrinks ranges that hold it and
    // leaves B3's reference, above the row, alone; SUM drops to 55 - 5 = 50.
    ASSERT_EQ(book.deleteRows(1, 5, 1), "");
    EXPECT_EQ(Input(book, 1, "B1"), "=SUM(A1:A9)");
    EXPECT_EQ(Input(book, 1, "B2"), "=#REF!");
    EXPECT_EQ(Shown(book, 1, "B2"), "#REF!");
    EXPECT_EQ(Input(book, 1, "B4"), "=SUM(A5:A5)"); // the range shrinks with its deleted row
    EXPECT_EQ(Shown(book, 1, "B1"), "50");
    EXPECT_EQ(Input(book, 2, "C1"), "=#REF!+Sheet1!B3");

    // Undo restores even the texts that had become #REF!; redo deletes the row again.
    book.undoStack()->undo();
    EXPECT_EQ(Snapshot(book), original);
    book.undoStack()->redo();
    EXPECT_EQ(Input(book, 1, "B2"), "=#REF!");
}

TEST(References, FollowInsertedAndDeletedColumns) {
    Workbook book;
    Type(book, 1, "A1", "1");
    Type(book, 1, "C1", "3");
    Type(book, 1, "E1", "=SUM(A1:C1)+C1+$A1");
    // A column inserted at B moves C and the formula's cell right; $A1 stays, since column A is
    // before the insertion.
    ASSERT_EQ(book.insertColumns(1, 2, 1), "");
    EXPECT_EQ(Input(book, 1, "F1"), "=SUM(A1:D1)+D1+$A1");
    // Deleting column A turns the absolute $A1 into #REF! while the range and C1 shift left.
    ASSERT_EQ(book.deleteColumns(1, 1, 1), "");
    EXPECT_EQ(Input(book, 1, "E1"), "=SUM(A1:C1)+C1+#REF!");
}

TEST(References, InsertingThatWouldPushCellsOffTheSheetIsRefused) {
    Workbook book;
    book.setCellValue(1, {MaxRows, 1}, Value::Number(1));
    // A cell in the last row would be pushed off, so the insert is refused with a message and the
    // cell stays.
    EXPECT_FALSE(book.insertRows(1, 1, 1).isEmpty());
    EXPECT_EQ(book.value(1, MaxRows, 1), Value::Number(1));
    // Deleting past the last row and inserting at column 0 are refused too.
    EXPECT_FALSE(book.deleteRows(1, MaxRows, 2).isEmpty());
    EXPECT_FALSE(book.insertColumns(1, 0, 1).isEmpty());
    // Only the setCellValue step is on the stack, so refused edits push no undo step.
    EXPECT_EQ(book.undoStack()->count(), 1);
    // A full last row does not block inserting a column: the cell moves to column 2.
    EXPECT_EQ(book.insertColumns(1, 1, 1), "");
    EXPECT_EQ(book.value(1, MaxRows, 2), Value::Number(1));
}

TEST(FillAndPaste, RelativePartsOfReferencesMoveAbsolutePartsStay) {
    Workbook book;
    Type(book, 1, "B1", "=A1*$C$1+A$1+$A1");
    // fillDown copies the top cell of B1:B3 downward. Relative parts shift by the row offset, and
    // "$" parts stay, so A$1 keeps its row and $A1 its column.
    book.fillDown(1, {1, 2, 3, 2});
    EXPECT_EQ(Input(book, 1, "B2"), "=A2*$C$1+A$1+$A2");
    EXPECT_EQ(Input(book, 1, "B3"), "=A3*$C$1+A$1+$A3");
    book.fillRight(1, {1, 2, 1, 3});
    EXPECT_EQ(Input(book, 1, "C1"), "=B1*$C$1+B$1+$A1");

    Type(book, 1, "A2", "=A1+1");
    const CellClip clip = book.copy(1, CellRange::Of({2, 1}));
    // Pasting A2's =A1+1 into A1 would point at row 0, so that reference becomes #REF!.
    EXPECT_EQ(book.paste(clip, 1, {1, 1}, false), "");
    EXPECT_EQ(Input(book, 1, "A1"), "=#REF!+1"); // it would point above row 1
    EXPECT_EQ(book.paste(clip, 2, {5, 4}, false), "");
    EXPECT_EQ(Input(book, 2, "D5"), "=D4+1"); // on the other sheet, about its own cells
    // A paste past the last row is refused with a message.
    EXPECT_FALSE(book.paste(clip, 1, {MaxRows + 1, 1}, false).isEmpty());

    Type(book, 1, "E1", "2");
    Type(book, 1, "E2", "=E1*10");
    // F2 is made bold first, so the values-only paste below shows that a cell keeps its own
    // format.
    book.setFormat(
        1, {CellRange::Of({2, 6})}, [](CellFormat& f) { f.bold = true; }, "Bold");
    EXPECT_EQ(book.paste(book.copy(1, {1, 5, 2, 5}), 1, {1, 6}, true), "");
    EXPECT_EQ(Input(book, 1, "F2"), "20");  // the value, not the formula
    EXPECT_TRUE(book.format(1, 2, 6).bold); // and the cell keeps its format
}

TEST(Recalculation, FollowsDependencyOrderThroughLongChainsAndRanges) {
    Workbook book;
    constexpr int Rows = 16000;
    Type(book, 1, "A1", "1");
    Type(book, 1, "A2", "=A1+1");
    // Each cell in A2:A16000 reads the one above, a chain 16000 deep; B1 sums them to 16000 ×
    // 16001 / 2 = 128008000.
    book.fillDown(1, {2, 1, Rows, 1});
    Type(book, 1, "B1", "=SUM(A1:A16000)");
    Type(book, 1, "C1", "=B1-A16000");
    EXPECT_EQ(book.value(1, Rows, 1), Value::Number(Rows));
    EXPECT_EQ(book.value(1, 1, 2), Value::Number(Rows * (Rows + 1.0) / 2));

    QSignalSpy changed(&book, &Workbook::cellsChanged);
    // Changing A1 by 100 raises every chain cell by 100: A16000 = 16100, and C1 = 128008000 +
    // 1600000 - 16100.
    Type(book, 1, "A1", "101");
    EXPECT_EQ(book.value(1, Rows, 1), Value::Number(Rows + 100));
    EXPECT_EQ(book.value(1, 1, 3), Value::Number(Rows * (Rows + 1.0) / 2 + 100.0 * Rows - (Rows + 100)));
    // The whole recalculation raises cellsChanged once, and its range A1:C16000 covers every
    // changed cell.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).value<CellRange>(), (CellRange{1, 1, Rows, 3}));

    // Formulas typed in an order other than their dependencies.
    Type(book, 2, "A3", "=A2*2");
    Type(book, 2, "A2", "=A1+1");
    Type(book, 2, "A1", "5");
    EXPECT_EQ(book.value(2, 3, 1), Value::Number(12));
}

TEST(Recalculation, CircularReferencesShowAnErrorAndRecoverWhenBroken) {
    Workbook book;
    // A1 and B1 read each other. C1 is not in the cycle but depends on it, and it too shows
    // #CIRC!.
    Type(book, 1, "A1", "=B1");
    Type(book, 1, "C1", "=A1*2");
    Type(book, 1, "B1", "=A1+1");
    for (const char* cell : {"A1", "B1", "C1"})
        EXPECT_EQ(Shown(book, 1, cell), "#CIRC!") << cell;
    // A constant in B1 breaks the cycle, and the cells that read it recover.
    Type(book, 1, "B1", "5");
    EXPECT_EQ(Shown(book, 1, "A1"), "5");
    EXPECT_EQ(Shown(book, 1, "C1"), "10");

    Type(book, 1, "D1", "=D1+1");
    EXPECT_EQ(Shown(book, 1, "D1"), "#CIRC!");
    // A cycle through a range: E1 sums E2:E3 and E3 reads E1. Undo removes E3, and the sum of
    // empty cells gives 0.
    Type(book, 1, "E1", "=SUM(E2:E3)");
    Type(book, 1, "E3", "=E1");
    EXPECT_EQ(Shown(book, 1, "E1"), "#CIRC!");
    book.undoStack()->undo();
    EXPECT_EQ(Shown(book, 1, "E1"), "0");
}

TEST(Sorting, OrdersRowsByKeysWithEmptyCellsLastAndMovesFormulasWithTheirRows) {
    Workbook book;
    const char* column[] = {"3", "b", "", "1", "TRUE", "A", "2"};
    for (int row = 1; row <= 7; ++row) {
        // Column A mixes numbers, texts, an empty cell and a logical, B records each row's first
        // position, and C reads its own row's A cell.
        ASSERT_FALSE(book.setCellText(1, {row, 1}, column[row - 1]));
        book.setCellValue(1, {row, 2}, Value::Number(row)); // where the row was
        ASSERT_FALSE(book.setCellText(1, {row, 3}, QString("=A%1").arg(row)));
    }
    // Keys are {column, ascending}. Numbers come first, then texts without regard to case, then
    // logicals, with the empty cell last. The formulas move with their rows yet still read their
    // own row, and B1 = 4 is where the 1 stood.
    book.sort(1, {1, 1, 7, 3}, {{1, true}});
    QStringList shown, formulas;
    for (int row = 1; row <= 7; ++row) {
        shown << book.displayText(1, row, 1);
        formulas << book.inputText(1, row, 3);
    }
    EXPECT_EQ(shown, QStringList({"1", "2", "3", "A", "b", "TRUE", ""}));
    EXPECT_EQ(formulas, QStringList({"=A1", "=A2", "=A3", "=A4", "=A5", "=A6", "=A7"}));
    EXPECT_EQ(Input(book, 1, "B1"), "4");

    // A descending sort reverses that order, but the empty cell stays last.
    book.sort(1, {1, 1, 7, 3}, {{1, false}});
    shown.clear();
    for (int row = 1; row <= 7; ++row)
        shown << book.displayText(1, row, 1);
    EXPECT_EQ(shown, QStringList({"TRUE", "b", "A", "3", "2", "1", ""}));
}

TEST(Clipboard, TabSeparatedTextBothWays) {
    // CRLF, LF and CR all end a row, and a final line break adds no row. A trailing tab gives an
    // empty field. A field starting with a quote may hold tabs, line breaks and doubled quotes,
    // while a quote elsewhere or one left open is kept as written.
    const std::pair<const char*, std::vector<QStringList>> texts[] = {
        {"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"a\tb", {{"a", "b"}}},
        {"x\t\ty\n", {{"x", "", "y"}}},
        {"1\t", {{"1", ""}}},
        {"\"a\tb\"\t\"line\nbreak\"\t\"say \"\"hi\"\"\"\n", {{"a\tb", "line\nbreak", "say \"hi\""}}},
        {"\"not quoted\" here\t\"x", {{"\"not quoted\" here", "\"x"}}},
        {"a\rb\n\nc", {{"a"}, {"b"}, {""}, {"c"}}},
    };
    for (const auto& [text, rows] : texts)
        EXPECT_EQ(ReadTabText(QString::fromLatin1(text)), rows) << text;
    // Writing the rows and reading them back must give the same rows.
    for (const auto& [text, rows] : texts)
        EXPECT_EQ(ReadTabText(WriteTabText(rows)), rows) << text;

    Workbook book;
    // Each field is read as if typed. =B2*2 reads the 1.5 just pasted, giving 3, and '7 is text.
    // The empty first field of row 3 leaves B3 empty, and the whole paste is one undo step.
    EXPECT_EQ(book.pasteText(1, {2, 2}, "1.5\t=B2*2\tword\n\t'7\t=SUM(\n"), "");
    EXPECT_EQ(book.value(1, 2, 2), Value::Number(1.5));
    EXPECT_EQ(Shown(book, 1, "C2"), "3");
    EXPECT_EQ(Shown(book, 1, "D2"), "word");
    EXPECT_EQ(book.value(1, 3, 3), Value::Text("7"));
    EXPECT_EQ(book.value(1, 3, 4), Value::Text("=SUM(")); // a broken formula stays as text
    EXPECT_EQ(book.undoStack()->count(), 1);
    // copyText gives shown texts with LF row ends and an empty field for the empty cell.
    EXPECT_EQ(book.copyText(1, {2, 2, 3, 4}), "1.5\t3\tword\n\t7\t=SUM(\n");
    // Two fields starting at the last column would run past it, so the paste is refused.
    EXPECT_FALSE(book.pasteText(1, {1, MaxColumns}, "1\t2").isEmpty());
}

TEST(FindAndReplace, FindInReadingOrderRoundTheSheetAndReplaceInTypedTexts) {
    Workbook book;
    Type(book, 1, "B2", "=SUM(A1:A3)");
    Type(book, 1, "A3", "Sum of x");
    Type(book, 1, "C1", "12.5");
    Type(book, 1, "D9", "sum");
    const FindOptions sum{"sum"};
    // Searching starts after the given cell, row by row and left to right, and wraps round. It
    // looks in typed texts, so B2's formula matches, and by default it ignores case.
    EXPECT_EQ(book.findNext(1, {1, 1}, sum), (CellPos{2, 2}));
    EXPECT_EQ(book.findNext(1, {2, 2}, sum), (CellPos{3, 1}));
    EXPECT_EQ(book.findNext(1, {3, 1}, sum), (CellPos{9, 4}));
    EXPECT_EQ(book.findNext(1, {9, 4}, sum), (CellPos{2, 2})); // round to the start
    // With the second or the third field set, only D9 matches. With the fourth set, shown texts
    // are searched, so 12.50 is found only once C1 has the 0.00 format.
    EXPECT_EQ(book.findNext(1, {1, 1}, {"sum", true}), (CellPos{9, 4}));
    EXPECT_EQ(book.findNext(1, {1, 1}, {"sum", false, true}), (CellPos{9, 4}));
    EXPECT_EQ(book.findNext(1, {1, 1}, {"12.50", false, false, false}), std::nullopt);
    book.setFormat(
        1, {CellRange::Of({1, 3})}, [](CellFormat& f) { f.numberFormat = "0.00"; }, "Format");
    EXPECT_EQ(book.findNext(1, {1, 1}, {"12.50", false, false, true}), (CellPos{1, 3}));

    // replaceAll works on typed texts and returns how many cells changed.
    EXPECT_EQ(book.replaceAll(1, {"A3"}, "A4"), 1);
    EXPECT_EQ(Input(book, 1, "B2"), "=SUM(A1:A4)");
    // A replacement that would leave a broken formula skips that cell, so the count is 0.
    EXPECT_EQ(book.replaceAll(1, {"SUM("}, "SUM(("), 0); // a broken formula: left as it was
    EXPECT_EQ(book.replace(1, {3, 1}, {"x"}, "y"), 1);
    EXPECT_EQ(Input(book, 1, "A3"), "Sum of y");
    EXPECT_EQ(book.replaceAll(1, {"sum", false, true}, "total"), 1);
    EXPECT_EQ(Input(book, 1, "D9"), "total");
    book.undoStack()->undo();
    EXPECT_EQ(Input(book, 1, "D9"), "sum");
}

TEST(ModifiedFlag, SetByEditsClearedBySavingAndByUndoingBackToTheSavedState) {
    Workbook book;
    QSignalSpy modified(&book, &Workbook::modifiedChanged);
    EXPECT_FALSE(book.isModified());
    Type(book, 1, "A1", "1");
    // The first edit sets the flag and raises modifiedChanged once, with true.
    EXPECT_TRUE(book.isModified());
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified.at(0).at(0).toBool());
    book.markSaved();
    EXPECT_FALSE(book.isModified());
    // The same value adds no undo step, so the flag stays clear.
    Type(book, 1, "A1", "1"); // the same value: no change, no undo step
    EXPECT_FALSE(book.isModified());
    // Undo past the saved point sets the flag, and redo back to it clears it; changing the
    // selection or current sheet does not count as an edit.
    book.undoStack()->undo();
    EXPECT_TRUE(book.isModified());
    book.undoStack()->redo();
    EXPECT_FALSE(book.isModified());
    book.setSelection(1, Selection::Of(CellPos{4, 4}));
    book.setCurrentSheet(3);
    EXPECT_FALSE(book.isModified());
    Type(book, 1, "A2", "2");
    // newWorkbook clears the cells, the undo history and the flag.
    book.newWorkbook();
    EXPECT_FALSE(book.isModified());
    EXPECT_FALSE(book.undoStack()->canUndo());
    EXPECT_EQ(book.cell(1, 2, 1), nullptr);
}

struct UndoCase {
    const char* name;
    std::function<void(Workbook&)> edit;
};

TEST(Undo, EveryEditUndoesAndRedoesExactly) {
    // Each case is one kind of edit, applied to the same starting book.
    const UndoCase cases[] = {
        {"typing", [](Workbook& b) { Type(b, 1, "A2", "=A1*100"); }},
        {"values",
         [](Workbook& b) {
             b.setValues(1, {4, 1}, {{Value::Number(1), Value::Text("x")}}, "Get Data");
         }},
        {"clear",
         [](Workbook& b) {
             b.clear(1, {{1, 1, 3, 3}});
         }},
        {"clear formats",
         [](Workbook& b) {
             b.clear(1, {{1, 1, 3, 3}}, ClearPart::Formats);
         }},
        {"insert rows", [](Workbook& b) { b.insertRows(1, 1, 3); }},
        {"delete columns", [](Workbook& b) { b.deleteColumns(1, 1, 1); }},
        {"fill down",
         [](Workbook& b) {
             b.fillDown(1, {1, 2, 4, 2});
         }},
        {"sort",
         [](Workbook& b) {
             b.sort(1, {1, 1, 3, 3}, {{1, false}});
         }},
        {"paste",
         [](Workbook& b) {
             b.paste(b.copy(1, {1, 1, 2, 2}), 1, {2, 2}, false);
         }},
        {"paste text",
         [](Workbook& b) {
             b.pasteText(1, {1, 1}, "9\t8\n7");
         }},
        {"format",
         [](Workbook& b) {
             b.setFormat(
                 1, {{1, 1, 2, 1}}, [](CellFormat& f) { f.horizontal = CellFormat::Horizontal::Center; },
                 "Align");
         }},
        {"column width", [](Workbook& b) { b.setColumnWidth(1, 2, 3, 20); }},
        {"row height", [](Workbook& b) { b.setRowHeight(1, 1, 1, 30); }},
        {"print area",
         [](Workbook& b) {
             b.setPrintArea(1, CellRange{1, 1, 9, 9});
         }},
        {"insert sheet", [](Workbook& b) { b.insertSheet(1); }},
        {"delete sheet", [](Workbook& b) { b.deleteSheet(2); }},
        {"rename sheet", [](Workbook& b) { b.renameSheet(2, "Other"); }},
    };
    // Each edit starts from a fresh book with formulas, a reference across sheets, a bold cell and
    // a column width. It must change the snapshot and push exactly one step, and undo and redo
    // must give the two snapshots back exactly.
    for (const UndoCase& c : cases) {
        Workbook book;
        Type(book, 1, "A1", "3");
        Type(book, 1, "B1", "=A1+Sheet2!A1");
        Type(book, 1, "C1", "text");
        Type(book, 1, "A3", "1");
        book.setFormat(
            1, {CellRange::Of({1, 3})}, [](CellFormat& f) { f.bold = true; }, "Bold");
        book.setColumnWidth(1, 1, 1, 12);
        Type(book, 2, "A1", "4");
        const QStringList before = Snapshot(book);
        const int steps = book.undoStack()->count();
        c.edit(book);
        const QStringList after = Snapshot(book);
        EXPECT_NE(after, before) << c.name;
        ASSERT_EQ(book.undoStack()->count(), steps + 1) << c.name;
        book.undoStack()->undo();
        EXPECT_EQ(Snapshot(book), before) << c.name;
        book.undoStack()->redo();
        EXPECT_EQ(Snapshot(book), after) << c.name;
    }
}

TEST(Selection, KeepsRangesOnTheSheetAndTheActiveCellInsideThem) {
    Workbook book;
    QSignalSpy changed(&book, &Workbook::selectionChanged);
    EXPECT_EQ(book.selection(1), Selection::Of(CellPos{1, 1}));
    // The range with row and column 0 is dropped. The active cell, outside every range, moves to
    // B3, the top left of the first range. Sheet 1's selection is untouched, and one signal is
    // raised.
    book.setSelection(2, {{CellRange{3, 2, 12, 2}, CellRange{5, 4, 14, 4}, CellRange{0, 0, 1, 1}}, {20, 20}});
    const Selection& s = book.selection(2);
    ASSERT_EQ(s.ranges.size(), 2u);
    EXPECT_EQ(s.active, (CellPos{3, 2}));
    EXPECT_EQ(SelectionReference(s), "B3:B12,D5:D14");
    EXPECT_EQ(book.selection(1), Selection::Of(CellPos{1, 1}));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace frontend::spreadsheet

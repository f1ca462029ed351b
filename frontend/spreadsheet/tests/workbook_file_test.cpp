// Workbook files: .xlsx written and read back, .ods and .xls made by another spreadsheet program,
// Excel 5/7 files, comma- and tab-separated text, files that cannot be read, and safe saving.
#include "biff_writer.h"
#include "cell_texts.h"

#include "spreadsheet/cell_reference.h"
#include "spreadsheet/file_loader.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>
#include <sys/stat.h>

namespace frontend::spreadsheet {
namespace {

using namespace testing_cells;

const QString Files = QStringLiteral(SPREADSHEET_TEST_FILES);

// Reads a file into a workbook, failing the test when it cannot be read.
OpenedWorkbook Open(const QString& path, Workbook& book) {
    // The result is a variant holding either a FileError or an OpenedWorkbook, so the error
    // alternative is checked first and the std::get below cannot throw.
    auto read = ReadWorkbookFile(path);
    if (auto* error = std::get_if<FileError>(&read)) {
        ADD_FAILURE() << path.toStdString() << ": " << error->description.toStdString();
        // On failure `book` is left as it was and an empty result comes back, so the caller's own
        // checks fail instead of the test crashing.
        return {};
    }
    OpenedWorkbook opened = std::move(std::get<OpenedWorkbook>(read));
    // The book moves into the caller's Workbook, so callers read only the type and notes from the
    // returned value.
    book.adopt(std::move(opened.book));
    return opened;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE in a void helper returns from this helper only: a failed open skips the write,
    // and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array rather than a failure, so a comparison
    // against it simply fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every cell of every sheet: typed text, shown text and format, for comparing two workbooks.
QStringList Cells(const Workbook& book) {
    QStringList lines;
    // Sheets are numbered from 1; every sheet adds a "sheet" line even when it holds no cells, so
    // sheet names are compared too.
    for (int n = 1; n <= book.sheetCount(); ++n) {
        lines << "sheet " + book.sheetName(n);
        book.book().sheet(n).forEach([&](int row, int col, const Cell& cell) {
            // cell.format is an index into the book's format table, looked up through book.book().
            const CellFormat& f = book.book().format(cell.format);
            // Each line joins reference, typed text, shown text, the bold, italic and alignment
            // flags and the number format code, so two workbooks match only if all of these agree
            // for each cell.
            lines << CellReference({row, col}) + " " + book.inputText(n, row, col) + " -> " +
                         book.displayText(n, row, col) + (f.bold ? " bold" : "") +
                         (f.italic ? " italic" : "") +
                         (f.horizontal == CellFormat::Horizontal::Center ? " centred" : "") +
                         (f.horizontal == CellFormat::Horizontal::Right ? " right" : "") + " " +
                         f.numberFormat;
        });
    }
    return lines;
}

// Five sheets of measurements and formulas that read each other's cells.
void FillFiveSheets(Workbook& book) {
    // renameSheet returns an empty string on success; a name with a space and one with an
    // apostrophe make the formulas below quote them as 'Run 2' and 'it''s'.
    ASSERT_EQ(book.renameSheet(1, "Pendulum"), "");
    ASSERT_EQ(book.renameSheet(3, "Run 2"), "");
    ASSERT_EQ(book.renameSheet(4, "it's"), "");
    // Rows give sheet number, cell and typed text. The formulas read across sheets, and sheet 5
    // names Sheet2 by its default name. D5 gives text, E5 a logical value and F5 an error.
    const char* cells[][3] = {
        {"1", "A1", "L (m)"},
        {"1", "B1", "T (s)"},
        {"1", "C1", "g"},
        {"1", "A2", "0.25"},
        {"1", "B2", "1.004"},
        {"1", "A3", "0.5"},
        {"1", "B3", "1.419"},
        {"1", "C2", "=4*PI()^2*A2/B2^2"},
        {"1", "C3", "=4*PI()^2*A3/B3^2"},
        {"1", "C5", "=AVERAGE(C2:C3)"},
        {"1", "D5", "=IF(C5>9.8,\"high\",\"low\")"},
        {"1", "E5", "=C5>9"},
        {"1", "F5", "=1/0"},
        {"2", "A1", "='Run 2'!A1*2"},
        {"2", "B1", "=SUM(Pendulum!A2:A3)+'it''s'!A1"},
        {"2", "C1", "123456789012345"},
        {"2", "D1", "-1.5E-07"},
        {"3", "A1", "21"},
        {"3", "B1", "Grüße, \"quoted\" and\ttab"},
        {"4", "A1", "=ROUND(Pendulum!C5,2)"},
        {"5", "A1", "=SQRT(Sheet2!A1)+MAX(Pendulum!B:B)"},
        {"5", "B1", "TRUE"},
        {"5", "C1", "=STDEV(Pendulum!C2:C3)"},
    };
    for (const auto& c : cells) {
        const auto error =
            book.setCellText(QByteArray(c[0]).toInt(), *ParseCellReference(QString::fromLatin1(c[1])),
                             QString::fromUtf8(c[2]));
        ASSERT_FALSE(error) << c[1] << ": " << error->message.toStdString();
    }
    // Ranges run {top row, left column, bottom row, right column}: {1, 1, 1, 3} is A1:C1 and {2,
    // 3, 3, 3} below is C2:C3.
    book.setFormat(
        1, {{1, 1, 1, 3}},
        [](CellFormat& f) {
            f.bold = true;
            f.horizontal = CellFormat::Horizontal::Center;
        },
        "Headings");
    book.setFormat(
        1, {{2, 3, 3, 3}}, [](CellFormat& f) { f.numberFormat = "0.000"; }, "Number");
    // The single cell D1 of sheet 2, which holds -1.5E-07.
    book.setFormat(
        2, {CellRange::Of({1, 4})},
        [](CellFormat& f) {
            f.italic = true;
            f.horizontal = CellFormat::Horizontal::Right;
        },
        "Format");
    book.setColumnWidth(1, 1, 1, 12);
    // Column C gets 20.5 characters, a width the file brings back only to within a pixel, as the
    // later check allows.
    book.setColumnWidth(1, 3, 3, 20.5);
    book.setRowHeight(1, 1, 1, 24);
}

TEST(XlsxFiles, FiveSheetsOfFormulasComeBackWithTheirValuesFormulasNamesAndFormats) {
    QTemporaryDir folder;
    Workbook written;
    FillFiveSheets(written);
    // Sheet5!A1 is SQRT(Sheet2!A1) plus MAX of Pendulum column B: Sheet2!A1 = 'Run 2'!A1*2 = 42
    // and the maximum is B3 = 1.419, compared at 15 significant digits.
    ASSERT_EQ(Shown(written, 5, "A1"), QString::number(std::sqrt(2 * 21.0) + 1.419, 'g', 15));
    const QString path = folder.filePath("five sheets.xlsx");
    // WriteWorkbookFile returns an optional error, so ASSERT_FALSE means the save succeeded.
    ASSERT_FALSE(WriteWorkbookFile(written.book(), path, WorkbookFileType::Xlsx, 1));

    Workbook read;
    const OpenedWorkbook opened = Open(path, read);
    EXPECT_EQ(opened.type, WorkbookFileType::Xlsx);
    // A workbook this program wrote must read back without a single note.
    EXPECT_TRUE(opened.notes.isEmpty()) << opened.notes.join("; ").toStdString();
    // Cells leaves out widths and heights, so the layout is checked separately below.
    EXPECT_EQ(Cells(read), Cells(written));
    EXPECT_EQ(read.sheetCount(), 5);
    EXPECT_EQ(read.columnWidth(1, 1), 12);
    EXPECT_NEAR(read.columnWidth(1, 3), 20.5, 1.0 / 7); // to the pixel
    EXPECT_EQ(read.rowHeight(1, 1), 24);
    // A workbook just opened counts as unmodified.
    EXPECT_FALSE(read.isModified());
}

TEST(XlsxFiles, ValuesAsTheFileGivesThemBeforeRecalculationAgreeWithOurs) {
    QTemporaryDir folder;
    Workbook written;
    FillFiveSheets(written);
    const QString path = folder.filePath("five.xlsx");
    ASSERT_FALSE(WriteWorkbookFile(written.book(), path, WorkbookFileType::Xlsx, 1));
    auto read = ReadWorkbookFile(path);
    ASSERT_TRUE(std::holds_alternative<OpenedWorkbook>(read));
    // The raw Book is read without adopting it into a Workbook, so each value is the one stored in
    // the file, not one computed again.
    const Book& book = std::get<OpenedWorkbook>(read).book;
    // The cells cover a formula number, an average, a text result, a logical, an error, a sum
    // across sheets and a square root across sheets.
    const std::pair<int, const char*> cells[] = {{1, "C2"}, {1, "C5"}, {1, "D5"}, {1, "E5"},
                                                 {1, "F5"}, {2, "B1"}, {5, "A1"}};
    for (const auto& [sheet, reference] : cells) {
        const CellPos p = *ParseCellReference(QString::fromLatin1(reference));
        // find's result is dereferenced unchecked because each listed cell holds a formula the
        // writer stored.
        const Value cached = book.sheet(sheet).find(p.row, p.col)->value,
                    ours = written.value(sheet, p.row, p.col);
        // The file keeps numbers to 16 significant digits.
        if (ours.isNumber())
            EXPECT_NEAR(cached.number(), ours.number(), 1e-15 * std::abs(ours.number())) << reference;
        else
            EXPECT_EQ(ShownText(cached, {}), ShownText(ours, {})) << reference;
    }
}

TEST(Opening, AReaderInAChildProcessGivesTheSameBookAsOneHere) {
    QTemporaryDir folder;
    Workbook written;
    FillFiveSheets(written);
    ASSERT_FALSE(written.setCellText(2, {5, 5}, "=VLOOKUP(1,A1:B2,2)")); // kept as a value, with a note
    const QString path = folder.filePath("five.xlsx");
    ASSERT_FALSE(WriteWorkbookFile(written.book(), path, WorkbookFileType::Xlsx, 1));
    // The two reads differ only in the second argument; both must give the same type, notes, cells
    // and layout.
    auto apart = ReadWorkbookFile(path);
    auto here = ReadWorkbookFile(path, false);
    ASSERT_TRUE(std::holds_alternative<OpenedWorkbook>(apart));
    ASSERT_TRUE(std::holds_alternative<OpenedWorkbook>(here));
    OpenedWorkbook& a = std::get<OpenedWorkbook>(apart);
    OpenedWorkbook& h = std::get<OpenedWorkbook>(here);
    EXPECT_EQ(a.type, h.type);
    EXPECT_EQ(a.notes, h.notes);
    // The one note comes from the VLOOKUP cell on sheet 2.
    EXPECT_EQ(a.notes.size(), 1);
    Workbook fromChild, fromHere;
    fromChild.adopt(std::move(a.book));
    fromHere.adopt(std::move(h.book));
    EXPECT_EQ(Cells(fromChild), Cells(fromHere));
    EXPECT_EQ(fromChild.columnWidth(1, 3), fromHere.columnWidth(1, 3));
    EXPECT_EQ(fromChild.rowHeight(1, 1), 24);

    const QString broken = folder.filePath("broken.xlsx");
    // The first 3000 bytes of the saved file make a cut-off workbook; std::get throws, failing the
    // test, if either read were to succeed, and the two descriptions must match.
    WriteBytes(broken, ReadBytes(path).left(3000));
    EXPECT_EQ(std::get<FileError>(ReadWorkbookFile(broken)).description,
              std::get<FileError>(ReadWorkbookFile(broken, false)).description);
}

TEST(OdsFiles, MadeByAnotherSpreadsheetProgramAreReadWithFormulasAndFormats) {
    Workbook book;
    const OpenedWorkbook opened = Open(Files + "/measurements.ods", book);
    EXPECT_EQ(opened.type, WorkbookFileType::Ods);
    EXPECT_TRUE(opened.notes.isEmpty()) << opened.notes.join("; ").toStdString();
    // The file has three sheets, and the book opens with three, not five.
    ASSERT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.sheetName(1), "Pendulum");
    EXPECT_EQ(book.sheetName(3), "Run 2");
    struct Expected {
        int sheet;
        const char* cell;
        const char* typed;
        const char* shown;
    };
    // Shown texts are written at 15 significant digits; A6's division by zero shows as #DIV/0!.
    const Expected cells[] = {
        {1, "C2", "=4*PI()^2*A2/B2^2", "9.79111879284591"},
        {1, "C8", "=AVERAGE(C2:C6)", "9.79944758483464"},
        {1, "C9", "=STDEV(C2:C6)", "0.00481093083768348"},
        {1, "C10", "=ROUND(C8,2)", "9.8"},
        {2, "A1", "Pendulum run \"1\"", "Pendulum run \"1\""},
        {2, "A2", "=Pendulum!C8*2", "19.5988951696693"},
        {2, "A3", "=IF(Pendulum!C8>9.8,\"high\",\"low\")", "low"},
        {2, "A4", "=TRUE()", "TRUE"},
        {2, "A5", "='Run 2'!B2+1", "42"},
        {2, "A6", "=1/0", "#DIV/0!"},
    };
    for (const Expected& e : cells) {
        EXPECT_EQ(Input(book, e.sheet, e.cell), e.typed) << e.cell;
        EXPECT_EQ(Shown(book, e.sheet, e.cell), e.shown) << e.cell;
    }
    // format(sheet, row, column): A1 must be bold and C1 centred.
    EXPECT_TRUE(book.format(1, 1, 1).bold);
    EXPECT_EQ(book.format(1, 1, 3).horizontal, CellFormat::Horizontal::Center);
}

TEST(OdsFiles, FormulasAreTranslatedIntoTheSpreadsheetGrammar) {
    // Pairs of a stored formula and its text in this program's grammar, with no leading "=".
    // Brackets go, "." becomes "!", ";" becomes "," and a "$" before a sheet name is dropped. Text
    // inside quotes keeps ";" and brackets, an empty argument stays, and an unclosed bracket is
    // still read.
    const std::pair<const char*, const char*> formulas[] = {
        {"of:=SUM([.A1:.B2];[$Data.C3])", "SUM(A1:B2,Data!C3)"},
        {"of:=['My data'.$A$1]*2", "'My data'!$A$1*2"},
        {"of:=[$'it''s'.A1:.B2]", "'it''s'!A1:B2"},
        {"of:=\"a;[b]\"\"\"&[.A1]", "\"a;[b]\"\"\"&A1"},
        {"of:=IF([.A1]>0;1;)", "IF(A1>0,1,)"},
        {"of:=[.#REF!]+1", "#REF!+1"},
        {"of:=SUM([$A.A1:$B.B2])", "SUM([$A.A1:$B.B2])"}, // over two sheets: left as it is, unreadable
        {"of:=[.A1", "A1"},
    };
    for (const auto& [ods, ours] : formulas)
        EXPECT_EQ(FromOpenFormula(QString::fromUtf8(ods)), ours) << ods;
}

TEST(XlsFiles, MadeByAnotherSpreadsheetProgramGiveTheirValues) {
    Workbook book;
    const OpenedWorkbook opened = Open(Files + "/measurements.xls", book);
    EXPECT_EQ(opened.type, WorkbookFileType::Xls);
    ASSERT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.sheetName(2), "Notes");
    EXPECT_EQ(Shown(book, 1, "A1"), "L (m)");
    EXPECT_EQ(book.value(1, 2, 2), Value::Number(1.004));
    // The formula's result is kept as a plain value: hasFormula for row 8, column 3 is false
    // below.
    EXPECT_EQ(Shown(book, 1, "C8"), "9.79944758483464"); // the value of a formula
    EXPECT_EQ(Shown(book, 1, "C10"), "9.8");
    EXPECT_EQ(Shown(book, 2, "A4"), "TRUE");
    EXPECT_EQ(Shown(book, 2, "A6"), "#DIV/0!");
    EXPECT_FALSE(book.hasFormula(1, 8, 3));
    EXPECT_FALSE(opened.notes.isEmpty()); // formulas are not read from .xls files
}

TEST(XlsFiles, ExcelFiveWorkbooksGiveNumbersTextsAndFormulaResults) {
    using namespace testing_biff;
    // Record helpers take row then column: Rk(3, 2, …) is B3. The checks below give the value each
    // record must yield. The string record after the A5 formula supplies its text result, whose
    // bytes are in a single-byte encoding and must read as "café €".
    const QByteArray first = Label(1, 1, "Length") + Number(2, 1, 0.25) + Rk(3, 1, 0x3ff80000u) +
                             Rk(3, 2, (7 << 2) | 3) + FormulaCell(4, 1, NumberResult(1.75)) +
                             FormulaCell(5, 1, SpecialResult(0, 0)) + StringRecord("caf\xe9 \x80") +
                             FormulaCell(6, 1, SpecialResult(1, 1)) +
                             FormulaCell(7, 1, SpecialResult(2, 0x07));
    QTemporaryDir folder;
    // freexl reads a workbook of one sheet; we read those of several, which it refuses.
    for (const bool twoSheets : {false, true}) {
        const QString path = folder.filePath(twoSheets ? "two.xls" : "one.xls");
        // Biff5Book takes a name and records per sheet, and CompoundDocument wraps the stream
        // under the name "Book"; the same checks then run for one sheet and for two.
        const QByteArray stream = twoSheets ? Biff5Book({{"Data", first}, {"Second sheet", Number(1, 2, -3)}})
                                            : Biff5Book({{"Data", first}});
        WriteBytes(path, CompoundDocument("Book", stream));
        Workbook book;
        const OpenedWorkbook opened = Open(path, book);
        EXPECT_EQ(opened.type, WorkbookFileType::Xls);
        EXPECT_EQ(book.sheetName(1), "Data");
        EXPECT_EQ(Shown(book, 1, "A1"), "Length");
        EXPECT_EQ(book.value(1, 2, 1), Value::Number(0.25));
        EXPECT_EQ(book.value(1, 3, 1), Value::Number(1.5));
        EXPECT_EQ(book.value(1, 3, 2), Value::Number(0.07));
        EXPECT_EQ(book.value(1, 4, 1), Value::Number(1.75));
        EXPECT_EQ(Shown(book, 1, "A5"), "café €");
        EXPECT_EQ(Shown(book, 1, "A6"), "TRUE");
        EXPECT_EQ(Shown(book, 1, "A7"), "#DIV/0!");
        if (twoSheets) {
            EXPECT_EQ(book.sheetName(2), "Second sheet");
            EXPECT_EQ(book.value(2, 1, 2), Value::Number(-3));
        }
    }
}

TEST(TextFiles, CommaSeparatedTextIsReadIntoOneSheetAmongFive) {
    QTemporaryDir folder;
    // The upper-case .CSV extension is still read as comma-separated.
    const QString path = folder.filePath("points.CSV");
    // CRLF line ends, a quoted field holding a comma, another with doubled quotes, and " 4 " with
    // spaces around a number, which must still read as 4.
    WriteBytes(path, "x,y,note\r\n1.5,2e3,\"a, b\"\r\n-0.25, 4 ,\"say \"\"hi\"\"\"\r\n");
    Workbook book;
    const OpenedWorkbook opened = Open(path, book);
    EXPECT_EQ(opened.type, WorkbookFileType::Csv);
    // Text fills one sheet of a workbook that opens with the five sheets of a new one.
    EXPECT_EQ(book.sheetCount(), 5);
    EXPECT_EQ(book.sheetName(1), "Sheet1");
    EXPECT_EQ(book.value(1, 2, 1), Value::Number(1.5));
    EXPECT_EQ(book.value(1, 2, 2), Value::Number(2000));
    EXPECT_EQ(Shown(book, 1, "C2"), "a, b");
    EXPECT_EQ(book.value(1, 3, 2), Value::Number(4));
    EXPECT_EQ(Shown(book, 1, "C3"), "say \"hi\"");
}

TEST(TextFiles, TabSeparatedTextKeepsEveryDigitAndReadsAnyCommonEncoding) {
    QTemporaryDir folder;
    Workbook written;
    // 0.1 + 0.2 is not exactly 0.3 as a double, so the text must carry all 17 digits to read back
    // equal.
    written.setCellValue(1, {1, 1}, Value::Number(0.1 + 0.2));
    written.setCellValue(1, {1, 3}, Value::Text("tab\there"));
    written.setCellValue(1, {3, 2}, Value::Text("Grüße"));
    ASSERT_FALSE(written.setCellText(1, {2, 1}, "=A1*2"));
    const QString path = folder.filePath("table.txt");
    ASSERT_FALSE(WriteWorkbookFile(written.book(), path, WorkbookFileType::TabText, 1));
    // Rows end in CRLF and stop at their last filled cell. An empty cell is an empty field, and a
    // text holding a tab is quoted. The formula in A2 is written as its value, and Grüße is
    // written in UTF-8.
    EXPECT_EQ(ReadBytes(path),
              "0.30000000000000004\t\t\"tab\there\"\r\n0.6000000000000001\r\n\tGr\xc3\xbc\xc3\x9f"
              "e\r\n");

    Workbook read;
    EXPECT_EQ(Open(path, read).type, WorkbookFileType::TabText);
    EXPECT_EQ(read.value(1, 1, 1), Value::Number(0.1 + 0.2));
    EXPECT_EQ(read.value(1, 1, 3), Value::Text("tab\there"));
    EXPECT_EQ(read.value(1, 2, 1), Value::Number((0.1 + 0.2) * 2)); // a text file keeps values
    EXPECT_EQ(read.sheetCount(), 5);

    // One path is rewritten with each encoding in turn; the UTF-16 bytes hold zero bytes, so their
    // length of 14 is given explicitly.
    const std::pair<QByteArray, const char*> encodings[] = {
        {"caf\xe9\t1", "café"}, // Latin-1
        {"\xef\xbb\xbf"
         "caf\xc3\xa9\t1",
         "café"}, // UTF-8 with its mark
        {QByteArray("\xff\xfe"
                    "c\0a\0f\0\xe9\0\t\0"
                    "1\0",
                    14),
         "café"}, // UTF-16
    };
    for (const auto& [bytes, text] : encodings) {
        WriteBytes(path, bytes);
        // The same Workbook is reused; each open must leave the new file's A1 and B1 in it.
        Open(path, read);
        EXPECT_EQ(read.value(1, 1, 1), Value::Text(QString::fromUtf8(text)));
        EXPECT_EQ(read.value(1, 1, 2), Value::Number(1));
    }
}

TEST(Opening, AOneSheetWorkbookOpensWithFiveSheetsAndATwoSheetOneWithTwo) {
    QTemporaryDir folder;
    for (int sheets : {1, 2}) {
        Workbook written;
        // Sheets are deleted from the last one until 1 or 2 remain; a file of one sheet then opens
        // with five and a file of two with two.
        while (written.sheetCount() > sheets)
            written.deleteSheet(written.sheetCount());
        const QString path = folder.filePath(QString("sheets%1.xlsx").arg(sheets));
        ASSERT_FALSE(WriteWorkbookFile(written.book(), path, WorkbookFileType::Xlsx, 1));
        Workbook read;
        Open(path, read);
        EXPECT_EQ(read.sheetCount(), sheets == 1 ? 5 : 2);
    }
}

TEST(Opening, FormulasThatCannotBeReadHereKeepTheFilesValuesAndAreNamedInANote) {
    QTemporaryDir folder;
    Workbook written;
    ASSERT_FALSE(written.setCellText(1, {1, 1}, "=VLOOKUP(1,B1:C9,2)"));
    ASSERT_FALSE(written.setCellText(1, {2, 1}, "=A1"));
    const QString path = folder.filePath("other.xlsx");
    ASSERT_FALSE(WriteWorkbookFile(written.book(), path, WorkbookFileType::Xlsx, 1));
    Workbook read;
    const OpenedWorkbook opened = Open(path, read);
    // The note names the sheet, the cell and the formula text. The cell keeps the file's value,
    // here #NAME?, while A2's formula that reads it comes back as a formula.
    ASSERT_EQ(opened.notes.size(), 1);
    EXPECT_TRUE(opened.notes.front().contains("Sheet1!A1 =VLOOKUP(1,B1:C9,2)"))
        << opened.notes.front().toStdString();
    EXPECT_FALSE(read.hasFormula(1, 1, 1));
    EXPECT_EQ(Shown(read, 1, "A1"), "#NAME?");
    EXPECT_EQ(Input(read, 1, "A2"), "=A1");
}

// A zip file whose directory says that its first part packs into (offset 20) or unpacks to
// (offset 24) far more than it can.
QByteArray ClaimingGigabytes(QByteArray zip, int offset) {
    // The first central-directory entry is found by its signature, and the four bytes at the given
    // offset past it are overwritten.
    const qsizetype directory = zip.indexOf("PK\x01\x02");
    zip.replace(directory + offset, 4, "\xff\xff\xff\x3f");
    return zip;
}

// A workbook holding one number, saved as `name` in the folder; its path.
QString SavedWorkbook(const QTemporaryDir& folder, const char* name, double number) {
    Workbook book;
    book.setCellValue(1, {1, 1}, Value::Number(number));
    const QString path = folder.filePath(name);
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a failed
    // save still returns the path.
    EXPECT_FALSE(WriteWorkbookFile(book.book(), path, WorkbookFileType::Xlsx, 1));
    return path;
}

TEST(Opening, FilesThatCannotBeReadAreRefusedWholeWithTheUnreadableFileError) {
    QTemporaryDir folder;
    const QByteArray whole = ReadBytes(SavedWorkbook(folder, "good.xlsx", 1));
    // Each of these must be refused with UnreadableFileError and a description: arbitrary bytes,
    // half a zip, a zip signature with filler, a compound-document header with nothing after it,
    // sizes the file cannot hold, and a zip cut before its directory.
    const std::pair<const char*, QByteArray> files[] = {
        {"binary.dat", QByteArray("\x01\x02\x00\x03garbage", 11)},
        {"half.xlsx", whole.left(whole.size() / 2)},
        {"zip.xlsx", whole.left(4) + QByteArray(200, 'x')},
        {"empty.xls", QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + QByteArray(600, '\0')},
        {"packed 1 GB.xlsx", ClaimingGigabytes(whole, 20)},
        {"unpacks to 1 GB.xlsx", ClaimingGigabytes(whole, 24)},
        {"zipped text.xlsx", whole.left(whole.indexOf("PK\x01\x02")) /* no directory */},
    };
    for (const auto& [name, bytes] : files) {
        const QString path = folder.filePath(name);
        WriteBytes(path, bytes);
        auto read = ReadWorkbookFile(path);
        ASSERT_TRUE(std::holds_alternative<FileError>(read)) << name;
        EXPECT_EQ(std::get<FileError>(read).number, UnreadableFileError) << name;
        EXPECT_FALSE(std::get<FileError>(read).description.isEmpty()) << name;
    }
    // A missing file and a folder path are refused with the same error number.
    for (const QString& path : {folder.filePath("missing.xlsx"), folder.path()}) {
        auto read = ReadWorkbookFile(path);
        ASSERT_TRUE(std::holds_alternative<FileError>(read));
        EXPECT_EQ(std::get<FileError>(read).number, UnreadableFileError);
    }
    auto refused = ReadWorkbookFile(folder.filePath("binary.dat"));
    // The open message uses CRLF line breaks: "Error Number", two spaces, the number and the
    // description, then fixed advice. The save message below has only the number and the
    // description.
    EXPECT_EQ(OpenErrorMessage(std::get<FileError>(refused)),
              "Error Number  20011 The file is neither text nor a workbook of a kind this program reads\r\n"
              "You may be trying to read an incompatible file format.  Files must be\r\n"
              "either text or Excel format (version 7 or earlier).\r\n\r\n"
              "There may also be a sharing violation; please be sure the file is not being\r\n"
              "used in another program.");
    EXPECT_EQ(SaveErrorMessage({61, "Disk full"}), "Error Number  61 Disk full");
}

TEST(Saving, NeverDestroysTheOldFileAndKeepsItsPermissionsAndLinks) {
    QTemporaryDir folder;
    const QString path = SavedWorkbook(folder, "kept.xlsx", 1);
    // The mode is set to 0640 so the test can check later that a save keeps it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QByteArray before = ReadBytes(path);

    // A sheet name that the file format refuses (possible only by going round the workbook's checks)
    // makes the save fail part-way.
    Book broken = Book::WithSheets(1);
    broken.sheet(1).setName("bad[name]");
    // A save that fails part-way must leave the old bytes in place and no temporary file, hidden
    // or not, beside them.
    const auto failed = WriteWorkbookFile(broken, path, WorkbookFileType::Xlsx, 1);
    ASSERT_TRUE(failed);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.xlsx"});

    // A temporary left by a save that was interrupted goes at the next save.
    WriteBytes(folder.filePath(".kept.xlsx.Ab12Cd"), "half a workbook");

    Workbook book;
    book.setCellValue(1, {1, 1}, Value::Number(2));
    const QString link = folder.filePath("link.xlsx");
    // Saving through a symbolic link must write the file it points to: the link stays a link, the
    // target's content changes and it keeps mode 0640.
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_FALSE(WriteWorkbookFile(book.book(), link, WorkbookFileType::Xlsx, 1));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(".kept.xlsx.Ab12Cd")));
    EXPECT_NE(ReadBytes(path), before);
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const auto missingFolder =
        WriteWorkbookFile(book.book(), folder.filePath("no/such/folder.xlsx"), WorkbookFileType::Xlsx, 1);
    // A folder that does not exist gives error 76 "Path not found", and writing the Ods type is
    // refused with an error.
    ASSERT_TRUE(missingFolder);
    EXPECT_EQ(missingFolder->number, 76);
    EXPECT_EQ(missingFolder->description, "Path not found");
    const auto unsupported =
        WriteWorkbookFile(book.book(), folder.filePath("x.ods"), WorkbookFileType::Ods, 1);
    EXPECT_TRUE(unsupported);
}

} // namespace
} // namespace frontend::spreadsheet

// Random formulas and damaged files, a quick version of what the fuzz targets do at length: no
// crash, no hang, a formula that is read prints back to itself, a file is read or refused whole.
#include "biff_writer.h"

#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>
#include <random>

namespace frontend::spreadsheet {
namespace {

const QString Files = QStringLiteral(SPREADSHEET_TEST_FILES);

TEST(RandomFormulas, AreReadOrRefusedAndThoseReadPrintBackToThemselves) {
    const char* pieces[] = {"1",     "2.5",  "1e3",    "A1", "$B$2", "A1:B3", "Sheet2!A1", "'My data'!B1",
                            "SUM(",  "IF(",  "ROUND(", "(",  ")",    ",",     "+",         "-",
                            "*",     "/",    "^",      "&",  "%",    "=",     "<",         ">=",
                            "\"x\"", "TRUE", "#REF!",  " ",  "FOO(", "A:A",   "1:2",       ";",
                            "$",     "'",    "!",      "B1", "C1",   "PI()",  "STDEV(",    "1/0"};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    Workbook book;
    ASSERT_EQ(book.renameSheet(3, "My data"), "");
    book.setValues(1, {1, 1}, {{Value::Number(1), Value::Number(2), Value::Text("t")}, {Value::Number(-3)}},
                   "Data");
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text = "=";
        for (int n = length(random); n > 0; --n)
            text += QString::fromLatin1(pieces[piece(random)]);
        // In B1 and C1, which the formulas read: cycles come and go.
        const CellPos cell{1, 2 + i % 2};
        const auto error = book.setCellText(1, cell, text);
        if (error) {
            EXPECT_GE(error->position, 1) << text.toStdString();
            continue;
        }
        ++read;
        const QString printed = book.inputText(1, cell.row, cell.col);
        ASSERT_FALSE(book.setCellText(2, {1, 1}, printed))
            << text.toStdString() << " printed " << printed.toStdString();
        EXPECT_EQ(book.inputText(2, 1, 1), printed) << text.toStdString();
    }
    EXPECT_GT(read, 1000);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DamagedFiles, AreReadOrRefusedWholeWithTheUnreadableFileError) {
    QTemporaryDir folder;
    Workbook written;
    written.setValues(1, {1, 1}, {{Value::Text("x"), Value::Number(1.5)}, {Value::Logical(true)}}, "Data");
    ASSERT_FALSE(written.setCellText(2, {2, 2}, "=SUM(Sheet1!B1:B9)*2"));
    ASSERT_FALSE(
        WriteWorkbookFile(written.book(), folder.filePath("source.xlsx"), WorkbookFileType::Xlsx, 1));
    using namespace testing_biff;
    const std::pair<const char*, QByteArray> sources[] = {
        {".xlsx", ReadBytes(folder.filePath("source.xlsx"))},
        {".ods", ReadBytes(Files + "/measurements.ods")},
        {".xls", ReadBytes(Files + "/measurements.xls")},
        {".xls",
         CompoundDocument("Book", Biff5Book({{"A", Number(1, 1, 2) + FormulaCell(2, 1, SpecialResult(0, 0)) +
                                                       StringRecord("s")},
                                             {"B", Label(1, 1, "x")}}))},
        {".csv", "x,y\r\n1,\"a, \"\"b\"\"\"\r\n2,3\r\n"},
        {".txt", "1\t2\r\n\"tab\there\"\t3\r\n"},
    };
    std::mt19937 random(7);
    for (const auto& [suffix, bytes] : sources) {
        ASSERT_FALSE(bytes.isEmpty()) << suffix;
        const QString path = folder.filePath(QStringLiteral("damaged") + suffix);
        for (int i = 0; i < 120; ++i) {
            QByteArray damaged = bytes;
            std::uniform_int_distribution<qsizetype> at(0, damaged.size() - 1);
            switch (i % 4) {
            case 0: // a few bytes changed
                for (int n = 1 + i % 8; n > 0; --n)
                    damaged[at(random)] = static_cast<char>(random());
                break;
            case 1:
                damaged.truncate(at(random));
                break;
            case 2:
                damaged.insert(at(random), QByteArray(1 + i % 300, static_cast<char>(random())));
                break;
            default: // a run of bytes overwritten with ones
                damaged.replace(at(random), 4, "\xff\xff\xff\xff");
                break;
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
            file.close();
            auto read = ReadWorkbookFile(path);
            if (auto* error = std::get_if<FileError>(&read)) {
                EXPECT_EQ(error->number, UnreadableFileError) << suffix << " " << i;
                continue;
            }
            Workbook book;
            book.adopt(std::move(std::get<OpenedWorkbook>(read).book));
            EXPECT_GE(book.sheetCount(), 2) << suffix << " " << i;
        }
    }
}

} // namespace
} // namespace frontend::spreadsheet

// Random formulas and damaged files, a quick version of what the fuzz targets do at length: no
// crash, no hang, a formula that is read prints back to itself, a file is read or refused whole.
#include "biff_writer.h"

#include "spreadsheet/child_reader.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>
#include <random>
#include <unistd.h>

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
    using namespace testing_biff;
    // Workbooks go to a reader in a child process each time, which takes longer: fewer of them.
    const std::tuple<const char*, QByteArray, int> sources[] = {
        {".xlsx", ReadBytes(Files + "/measurements.xlsx"), 40},
        {".ods", ReadBytes(Files + "/measurements.ods"), 40},
        {".xls", ReadBytes(Files + "/measurements.xls"), 40},
        {".xls",
         CompoundDocument("Book", Biff5Book({{"A", Number(1, 1, 2) + FormulaCell(2, 1, SpecialResult(0, 0)) +
                                                       StringRecord("s")},
                                             {"B", Label(1, 1, "x")}})),
         40},
        {".csv", "x,y\r\n1,\"a, \"\"b\"\"\"\r\n2,3\r\n", 200},
        {".txt", "1\t2\r\n\"tab\there\"\t3\r\n", 200},
    };
    std::mt19937 random(7);
    for (const auto& [suffix, bytes, count] : sources) {
        ASSERT_FALSE(bytes.isEmpty()) << suffix;
        const QString path = folder.filePath(QStringLiteral("damaged") + suffix);
        for (int i = 0; i < count; ++i) {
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

TEST(DamagedFiles, OnWhichAReaderLibraryStopsTheProcessAreRefusedAndTheProgramGoesOn) {
    // orcus's XML parser reads past the end of a part of this file and, depending on what lies
    // there, asserts and aborts whatever process reads it.
    auto read = ReadWorkbookFile(Files + "/damaged.xlsx");
    ASSERT_TRUE(std::holds_alternative<FileError>(read));
    EXPECT_EQ(std::get<FileError>(read).number, UnreadableFileError);

    const auto reading = ReadInChildProcess([]() -> WorkbookReading { std::abort(); });
    ASSERT_TRUE(std::holds_alternative<FileError>(reading));
    EXPECT_EQ(std::get<FileError>(reading).number, UnreadableFileError);
    const auto endless = ReadInChildProcess(
        []() -> WorkbookReading {
            for (;;)
                ::pause();
        },
        1);
    EXPECT_EQ(std::get<FileError>(endless).description,
              "The workbook file is damaged (reading it did not come to an end)");
}

} // namespace
} // namespace frontend::spreadsheet

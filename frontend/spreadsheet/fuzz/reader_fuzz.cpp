// libFuzzer target for one workbook file reader, chosen when it is built (-DREADER_SUFFIX=".xlsx",
// ".ods", ".xls", ".csv" or ".txt"): any content is read or refused with the unreadable-file error,
// and a book that is read recalculates.
#include "spreadsheet/calculator.h"
#include "spreadsheet/file_loader.h"
#include "spreadsheet/workbook_file.h"
#include "spreadsheet/xls_records.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <unistd.h>

using namespace frontend::spreadsheet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path =
        QDir::tempPath() + QStringLiteral("/reader_fuzz_%1").arg(::getpid()) + READER_SUFFIX;
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(content);
    }
    if (QByteArrayView(READER_SUFFIX) == ".xls") (void)ReadXlsRecords(content);
    // In this process, so that a crash in a reader shows; the program reads in a child process.
    auto read = ReadWorkbookFile(path, false);
    if (auto* error = std::get_if<FileError>(&read)) {
        if (error->number != UnreadableFileError || error->description.isEmpty()) __builtin_trap();
        return 0;
    }
    Book& book = std::get<OpenedWorkbook>(read).book;
    if (book.sheetCount() < 1) __builtin_trap();
    Calculator calculator(book);
    calculator.rebuild();
    ChangedArea area;
    calculator.recalculateAll(area);
    return 0;
}

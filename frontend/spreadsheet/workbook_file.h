// Workbook files: .xlsx (written and read), .ods, .csv and legacy .xls (read), and tab-separated
// text (read and written). .xlsx and .ods are read through orcus, .xls through freexl; text is read
// by ourselves (orcus's comma-separated reader stops without a word at a quoted field followed by
// CR LF, as Windows programs write them). The type of a file being read is found from its content (and, for
// comma-separated text, its name), never from the name alone.
#ifndef FRONTEND_SPREADSHEET_WORKBOOK_FILE_H
#define FRONTEND_SPREADSHEET_WORKBOOK_FILE_H

#include "spreadsheet/book.h"
#include "spreadsheet/safe_save.h"

#include <QStringList>
#include <variant>

namespace frontend::spreadsheet {

// The type of the open workbook, kept by the spreadsheet screen. Xlsx is the format the screen
// saves in; a workbook of another type is saved under a new name as Xlsx.
enum class WorkbookFileType : std::int16_t {
    None = 0,    // a new workbook, not from a file
    TabText = 3, // tab-separated text (.txt), also written
    Xlsx = 4,    // Office Open XML workbook (.xlsx), also written
    Xls = 10,    // legacy Excel 97 or 5/7 workbook (.xls), read only
    Ods = 11,    // OpenDocument spreadsheet (.ods), read only
    Csv = 12,    // comma-separated text (.csv), read only
};

// The error number of every file that cannot be read as a workbook (with a description of why).
inline constexpr int UnreadableFileError = 20011;

struct OpenedWorkbook {
    Book book;
    WorkbookFileType type = WorkbookFileType::None;
    // What could not be taken over as it was (formulas kept as their values, renamed sheets).
    QStringList notes;
};

// Reads a workbook file whole; nothing of a file that fails is returned. Formulas come back as
// formulas (not from .xls files, which give their values), recalculated once adopted. .xlsx, .ods
// and .xls files are read in a child process, which a damaged file may end without harm.
std::variant<OpenedWorkbook, FileError> ReadWorkbookFile(const QString& path);

// Writes the book as .xlsx (every sheet; `sheet` becomes the active one) or as tab-separated text
// (sheet `sheet`: the values as they are, every digit of a number), safely.
std::optional<FileError> WriteWorkbookFile(const Book& book, const QString& path, WorkbookFileType type,
                                           int sheet);

// The message for a file that could not be opened: "Error Number  20011 ..." with the advice on
// file formats and sharing violations, or "Error Number " with the number and description.
QString OpenErrorMessage(const FileError& error);
// The message for a failed save: "Error Number ", the number and the description in one line.
QString SaveErrorMessage(const FileError& error);

} // namespace frontend::spreadsheet

#endif

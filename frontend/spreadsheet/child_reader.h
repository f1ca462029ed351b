// Reading a workbook file in a child process. The libraries that read .xlsx, .ods and .xls files
// stop the whole process on some damaged files (an assertion of orcus's XML parser aborts); read in
// a child of the program, such a file only ends the child, and the student's session goes on with
// the file refused as unreadable. The book comes back through a pipe.
#ifndef FRONTEND_SPREADSHEET_CHILD_READER_H
#define FRONTEND_SPREADSHEET_CHILD_READER_H

#include "spreadsheet/workbook_file.h"

#include <functional>

namespace frontend::spreadsheet {

using WorkbookReading = std::variant<OpenedWorkbook, FileError>;

// What `read` gives when run in a child process; the unreadable-file error when the child ends
// any other way or takes longer than `seconds`. Runs `read` here when no child can be started.
WorkbookReading ReadInChildProcess(const std::function<WorkbookReading()>& read, int seconds = 120);

// The book, its type and notes (or the error) as bytes, and back; nothing for bytes that are not
// a whole result.
QByteArray Serialized(const WorkbookReading& reading);
std::optional<WorkbookReading> Deserialized(const QByteArray& bytes);

} // namespace frontend::spreadsheet

#endif

// What the file readers share: a book under construction whose formulas are read once every sheet
// is known, sheet names made valid, cells kept within a sheet.
#ifndef FRONTEND_SPREADSHEET_FILE_LOADER_H
#define FRONTEND_SPREADSHEET_FILE_LOADER_H

#include "spreadsheet/book.h"
#include "spreadsheet/workbook_file.h"

#include <QStringList>
#include <map>

namespace frontend::spreadsheet {

class BookLoader {
  public:
    // Adds a sheet at the end; a name that cannot name a sheet (or names one already) is replaced.
    void addSheet(const QString& name);
    int sheetCount() const { return book_.sheetCount(); }

    // Cells by sheet number (from 1), row and column (from 1). Cells beyond a sheet make the file
    // unreadable (see isBeyondSheet).
    void setValue(int sheet, int row, int col, const Value& value);
    void setFormat(int sheet, int row, int col, const CellFormat& format);
    // A formula in the spreadsheet grammar without "=" and the value the file gives it.
    void addFormula(int sheet, int row, int col, const QString& text, const Value& cached);
    // A formula shared by several cells: the first cell gives its text, the others only the index.
    void addSharedFormula(int sheet, int row, int col, std::size_t index, const QString& text,
                          const Value& cached);
    bool isBeyondSheet() const { return beyondSheet_; }

    BookLoader() = default;
    BookLoader(BookLoader&&) = default;
    BookLoader& operator=(BookLoader&&) = default;

    // The finished book, and what the reader should tell.
    OpenedWorkbook finish(WorkbookFileType type);
    QStringList& notes() { return notes_; }
    Book& book() { return book_; }

  private:
    struct PendingFormula {
        int sheet, row, col;
        QString text;
        Value cached;
        std::optional<std::size_t> shared;
    };
    bool place(int sheet, int row, int col);

    Book book_;
    std::vector<PendingFormula> formulas_;
    QStringList notes_;
    bool beyondSheet_ = false;
};

// The book of a zip-packed workbook (.xlsx or .ods, told apart by their content) read through
// orcus, given the whole file.
std::variant<OpenedWorkbook, FileError> ReadZipWorkbook(const QByteArray& content);
// The book of a legacy .xls file (its path and whole content) read through freexl.
std::variant<OpenedWorkbook, FileError> ReadXlsFile(const QString& path, const QByteArray& content);
// Writes an .xlsx file.
std::optional<FileError> WriteXlsxFile(const Book& book, const QString& path, int activeSheet);

// ReadWorkbookFile, with the libraries' readers run in this process or in a child process.
std::variant<OpenedWorkbook, FileError> ReadWorkbookFile(const QString& path, bool inChildProcess);

// A formula of an OpenDocument file in the spreadsheet grammar: "of:=SUM([.A1:.B2];[$Data.C3])"
// becomes "SUM(A1:B2,Data!C3)". References to several sheets at once stay as they are (and then
// cannot be read).
QString FromOpenFormula(QStringView formula);

// A description for the unreadable-file error.
FileError Unreadable(const QString& description);

} // namespace frontend::spreadsheet

#endif

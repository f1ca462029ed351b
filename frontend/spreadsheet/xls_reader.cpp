// Legacy .xls workbooks (Excel 5/7, and 97 and later) read through freexl, which gives the numbers
// and texts of the cells; the values of formula cells and logical and error values, which it
// leaves out, come from our own reading of the records, which also reads the Excel 5/7 workbooks
// that freexl refuses. Formulas and formats are not read.
#include "spreadsheet/file_loader.h"
#include "spreadsheet/xls_records.h"

#include <QFile>

#include <freexl.h>

namespace frontend::spreadsheet {
namespace {

// Closes the file when it goes out of scope.
class XlsHandle {
  public:
    // The handle that freexl_open filled in, if any, is closed here once, so every return from
    // ReadXlsFile releases it, the early return on a password included.
    ~XlsHandle() {
        if (handle_) freexl_close(handle_);
    }
    // Passed to freexl_open, which stores the opened handle through this pointer.
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

  private:
    const void* handle_ = nullptr;
};

// The cells freexl gives, sheet by sheet; false when it cannot read them.
bool ReadWithFreexl(const XlsHandle& xls, unsigned int sheets, BookLoader& loader) {
    // Each sheet is made freexl's active worksheet in turn. A failure on any sheet fails the whole
    // read, and ReadXlsFile then turns to the records instead.
    for (unsigned short sheet = 0; sheet < sheets; ++sheet) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.get(), sheet, &name) != FREEXL_OK || !name ||
            freexl_select_active_worksheet(xls.get(), sheet) != FREEXL_OK)
            return false;
        loader.addSheet(QString::fromUtf8(name));
        // The loader numbers sheets from 1, so the count read right after addSheet is the number
        // of the sheet just added.
        const int number = loader.sheetCount();
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK) return false;
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned short col = 0; col < columns; ++col) {
                FreeXL_CellValue cell;
                // A cell that freexl cannot give is skipped, and the read goes on.
                if (freexl_get_cell_value(xls.get(), row, col, &cell) != FREEXL_OK) continue;
                // freexl counts rows and columns from 0 and the loader counts from 1, so freexl's
                // row 0, column 2 becomes cell 1, 3.
                const int r = static_cast<int>(row) + 1, c = col + 1;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    loader.setValue(number, r, c, Value::Number(cell.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    loader.setValue(number, r, c, Value::Number(cell.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // freexl gives dates and times as text, and they are kept as text, not as numbers.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // An empty text is not set, so the cell stays empty.
                    if (cell.value.text_value && *cell.value.text_value)
                        loader.setValue(number, r, c, Value::Text(QString::fromUtf8(cell.value.text_value)));
                    break;
                // Any other type leaves the cell unset here; ReadXlsFile may fill it from the
                // records afterwards.
                default:
                    break;
                }
            }
    }
    return true;
}

} // namespace

std::variant<OpenedWorkbook, FileError> ReadXlsFile(const QString& path, const QByteArray& content) {
    // The records are read from the bytes already in memory, apart from freexl, which opens the
    // file by its path. They supply the values freexl leaves out, and they replace freexl when it
    // refuses the file.
    const std::optional<XlsRecords> records = ReadXlsRecords(content);
    BookLoader loader;
    XlsHandle xls;
    unsigned int sheets = 0, password = 0;
    const bool opened = freexl_open(QFile::encodeName(path).constData(), xls.out()) == FREEXL_OK && xls.get();
    if (opened && freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        return Unreadable(QStringLiteral("The .xls workbook is protected by a password"));
    if (opened && freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK && sheets > 0 &&
        ReadWithFreexl(xls, sheets, loader)) {
        // Values are added only when both readings count the same sheets, because the records'
        // sheet index plus 1 is used as the loader's sheet number: record sheet 0 goes to loader
        // sheet 1. When the counts differ, those cells stay empty.
        if (records && records->sheets.size() == sheets)
            for (std::size_t sheet = 0; sheet < sheets; ++sheet)
                for (const XlsCellValue& cell : records->sheets[sheet].cells)
                    if (cell.leftOutByFreexl)
                        loader.setValue(static_cast<int>(sheet) + 1, cell.row, cell.col, cell.value);
    } else if (records && !records->biff8 && !records->sheets.empty()) {
        // ReadWithFreexl may have added sheets before it failed, so the loader starts again empty.
        // The records are used alone only when they are not BIFF8.
        loader = BookLoader();
        for (const XlsSheetRecords& sheet : records->sheets) {
            loader.addSheet(sheet.name);
            for (const XlsCellValue& cell : sheet.cells)
                loader.setValue(loader.sheetCount(), cell.row, cell.col, cell.value);
        }
    } else {
        // Reached when freexl fails and the records are missing, have no sheets, or are BIFF8.
        return Unreadable(
            QStringLiteral("The .xls workbook is damaged or of a kind this program cannot read"));
    }
    // Checked after either reading path, so the sheet's size binds both of them.
    if (loader.isBeyondSheet())
        return Unreadable(QStringLiteral("The file has more rows or columns than a sheet holds"));
    // This note is added to every .xls workbook, whichever path read it.
    loader.notes() << QStringLiteral(
        "Formulas are not read from .xls files: their cells hold the values the file gave");
    return loader.finish(WorkbookFileType::Xls);
}

} // namespace frontend::spreadsheet

// The records of a legacy .xls workbook read by ourselves: each sheet's name and the values of its
// cells, from the BIFF records of the workbook stream inside the file's compound document. freexl
// reads .xls files for us but leaves out formula cells (their last computed value, as the file
// keeps it) and logical and error values, and it refuses some Excel 5/7 workbooks of several
// sheets; these records fill both gaps. Texts kept in BIFF8's shared string table are not read here.
#ifndef FRONTEND_SPREADSHEET_XLS_RECORDS_H
#define FRONTEND_SPREADSHEET_XLS_RECORDS_H

#include "spreadsheet/cell_types.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace frontend::spreadsheet {

struct XlsCellValue {
    int row, col; // from 1
    Value value;
    bool leftOutByFreexl; // a formula's value, or a logical or error value
};

struct XlsSheetRecords {
    QString name;
    std::vector<XlsCellValue> cells;
};

struct XlsRecords {
    bool biff8 = false;                  // Excel 97 and later; else Excel 5/7
    std::vector<XlsSheetRecords> sheets; // in the order the workbook lists them
};

// Nothing when the file holds no workbook stream that can be read.
std::optional<XlsRecords> ReadXlsRecords(const QByteArray& file);

} // namespace frontend::spreadsheet

#endif

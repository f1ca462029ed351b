// Reference texts: column letters (A ... Z, AA ... XFD), cell references ("AA12"), ranges
// ("A1:C20") and selections ("A1:A20,C1:C20"), both ways.
#ifndef FRONTEND_SPREADSHEET_CELL_REFERENCE_H
#define FRONTEND_SPREADSHEET_CELL_REFERENCE_H

#include "spreadsheet/cell_types.h"

#include <QString>
#include <optional>

namespace frontend::spreadsheet {

// "A" for 1, "Z" for 26, "AA" for 27, "AZ" for 52, "XFD" for 16384.
QString ColumnLetters(int column);
// The column of letters in either case ("aa" is 27); nothing for other text or beyond the sheet.
std::optional<int> ColumnNumber(QStringView letters);

// "B3"; "$B$3" with both parts absolute.
QString CellReference(CellPos cell, bool absoluteRow = false, bool absoluteColumn = false);
// "B3" for a single cell, "B3:D7" otherwise; whole rows read "3:5", whole columns "B:D".
QString RangeReference(const CellRange& range);
// The ranges of a selection joined by commas.
QString SelectionReference(const Selection& selection);

// Reads "B3" or "$B$3" (blanks around it allowed); nothing for anything else or beyond the sheet.
std::optional<CellPos> ParseCellReference(QStringView text);
// Reads "B3", "B3:D7", "B:D" or "3:5", corners in any order.
std::optional<CellRange> ParseRangeReference(QStringView text);

} // namespace frontend::spreadsheet

#endif

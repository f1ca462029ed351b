/*
 * Converts column numbers to letters and back, and reads and writes cell, range and selection
 * references. Parsing goes through ParseCorner, which reads one corner: an optional $, column
 * letters, an optional $ and row digits. ParseCellReference needs both a row and a column.
 * ParseRangeReference splits at the first colon and takes two full cells, two rows or two columns.
 * Rows beyond MaxRows and columns beyond MaxColumns are refused.
 */
#include "spreadsheet/cell_reference.h"

namespace frontend::spreadsheet {
namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A row number of up to 7 digits, within the sheet.
std::optional<int> RowNumber(QStringView digits) {
    // Seven digits cover MaxRows and keep the sum within int; leading zeros count, so "0000003" is
    // read but "00000003" is not.
    if (digits.isEmpty() || digits.size() > 7) return std::nullopt;
    int row = 0;
    for (QChar c : digits) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        row = row * 10 + (c.unicode() - u'0');
    }
    if (row < 1 || row > MaxRows) return std::nullopt;
    return row;
}

struct Corner {
    std::optional<int> row, col;
};

// "B3", "$B$3", "B" or "3" (each part optional, at least one present).
std::optional<Corner> ParseCorner(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$') ++i;
    const qsizetype lettersStart = i;
    while (i < text.size() && IsAsciiLetter(text[i]))
        ++i;
    Corner corner;
    if (i > lettersStart) {
        corner.col = ColumnNumber(text.sliced(lettersStart, i - lettersStart));
        if (!corner.col) return std::nullopt;
    } else if (lettersStart > 0 && i == text.size()) {
        return std::nullopt; // a lone "$"
    }
    if (i < text.size() && text[i] == u'$') {
        // A $ before the row needs letters before it, so "$$3" is refused.
        if (!corner.col) return std::nullopt;
        ++i;
    }
    if (i < text.size()) {
        corner.row = RowNumber(text.sliced(i));
        if (!corner.row) return std::nullopt;
    }
    if (!corner.row && !corner.col) return std::nullopt;
    return corner;
}

} // namespace

// Counts in base 26 with digits 1 to 26, hence the minus one before each step: 27 gives digit 0
// ('A') and leaves 1, which gives another 'A', so "AA". Zero or less gives an empty text.
QString ColumnLetters(int column) {
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

std::optional<int> ColumnNumber(QStringView letters) {
    // Three letters at most; "ZZZ" (18278) still fails the MaxColumns check below, while "XFD" is
    // ((24 × 26 + 6) × 26 + 4) = 16384.
    if (letters.isEmpty() || letters.size() > 3) return std::nullopt;
    int column = 0;
    for (QChar c : letters) {
        if (!IsAsciiLetter(c)) return std::nullopt;
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    if (column > MaxColumns) return std::nullopt;
    return column;
}

QString CellReference(CellPos cell, bool absoluteRow, bool absoluteColumn) {
    QString text;
    if (absoluteColumn) text += u'$';
    text += ColumnLetters(cell.col);
    if (absoluteRow) text += u'$';
    text += QString::number(cell.row);
    return text;
}

QString RangeReference(const CellRange& range) {
    // Whole rows are tested first, so the full sheet reads "1:1048576".
    if (range.isWholeRows()) return QString::number(range.top) + u':' + QString::number(range.bottom);
    if (range.isWholeColumns()) return ColumnLetters(range.left) + u':' + ColumnLetters(range.right);
    if (range.rows() == 1 && range.columns() == 1) return CellReference(range.topLeft());
    return CellReference(range.topLeft()) + u':' + CellReference({range.bottom, range.right});
}

QString SelectionReference(const Selection& selection) {
    QString text;
    for (const CellRange& range : selection.ranges) {
        if (!text.isEmpty()) text += u',';
        text += RangeReference(range);
    }
    return text;
}

std::optional<CellPos> ParseCellReference(QStringView text) {
    const auto corner = ParseCorner(text.trimmed());
    if (!corner || !corner->row || !corner->col) return std::nullopt;
    return CellPos{*corner->row, *corner->col};
}

// A second colon stays in the second corner's text and makes it fail. Mixed corners such as "B:3"
// or "B3:D" fit none of the three forms and give nothing.
std::optional<CellRange> ParseRangeReference(QStringView text) {
    text = text.trimmed();
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        const auto cell = ParseCellReference(text);
        if (!cell) return std::nullopt;
        return CellRange::Of(*cell);
    }
    const auto a = ParseCorner(text.first(colon).trimmed());
    const auto b = ParseCorner(text.sliced(colon + 1).trimmed());
    if (!a || !b) return std::nullopt;
    const bool cells = a->row && a->col && b->row && b->col;
    const bool rows = a->row && b->row && !a->col && !b->col;
    const bool columns = a->col && b->col && !a->row && !b->row;
    if (cells) return CellRange::Spanning({*a->row, *a->col}, {*b->row, *b->col});
    if (rows) return CellRange::WholeRows(std::min(*a->row, *b->row), std::max(*a->row, *b->row));
    if (columns) return CellRange::WholeColumns(std::min(*a->col, *b->col), std::max(*a->col, *b->col));
    return std::nullopt;
}

} // namespace frontend::spreadsheet

// The plain types of the workbook: cell positions and rectangular ranges (rows and columns counted
// from 1, as references show them), selections, error values and the value a cell shows.
#ifndef FRONTEND_SPREADSHEET_CELL_TYPES_H
#define FRONTEND_SPREADSHEET_CELL_TYPES_H

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace frontend::spreadsheet {

// The size of every sheet: what a workbook file can hold (last cell XFD1048576).
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;
// The longest text a cell holds, and the longest formula, as workbook files allow.
inline constexpr int MaxTextLength = 32767;
inline constexpr int MaxFormulaLength = 8192;

struct CellPos {
    int row = 1;
    int col = 1;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

inline bool IsOnSheet(int row, int col) {
    return row >= 1 && row <= MaxRows && col >= 1 && col <= MaxColumns;
}
inline bool IsOnSheet(CellPos pos) {
    return IsOnSheet(pos.row, pos.col);
}

// A rectangle of cells, corners included; top <= bottom and left <= right.
struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    static CellRange Of(CellPos cell) { return {cell.row, cell.col, cell.row, cell.col}; }
    // The rectangle spanned by two corners given in any order.
    static CellRange Spanning(CellPos a, CellPos b) {
        return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row),
                std::max(a.col, b.col)};
    }
    static CellRange WholeRows(int first, int last) { return {first, 1, last, MaxColumns}; }
    static CellRange WholeColumns(int first, int last) { return {1, first, MaxRows, last}; }

    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    CellPos topLeft() const { return {top, left}; }
    bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool contains(CellPos cell) const { return contains(cell.row, cell.col); }
    bool intersects(const CellRange& o) const {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
    bool isValid() const {
        return IsOnSheet(top, left) && IsOnSheet(bottom, right) && top <= bottom && left <= right;
    }
    bool isWholeRows() const { return left == 1 && right == MaxColumns; }
    bool isWholeColumns() const { return top == 1 && bottom == MaxRows; }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The selection of a sheet: one or more rectangular ranges and the active cell (the cell that
// typing goes into), which lies in one of the ranges.
struct Selection {
    std::vector<CellRange> ranges{CellRange{}};
    CellPos active;

    static Selection Of(CellPos cell) { return {{CellRange::Of(cell)}, cell}; }
    static Selection Of(const CellRange& range) { return {{range}, range.topLeft()}; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

// The error values a formula can give.
enum class ErrorCode : std::uint8_t {
    DivisionByZero, // #DIV/0!
    WrongType,      // #VALUE!
    BadReference,   // #REF!: a reference to deleted cells, or beyond the sheet
    UnknownName,    // #NAME?: a function or name that does not exist
    BadNumber,      // #NUM!: a result or argument outside a function's domain
    NotAvailable,   // #N/A
    Circular,       // #CIRC!: the formula depends on itself
};

// "#DIV/0!", "#VALUE!", ...
QString ErrorText(ErrorCode code);
// The error whose text is `text` (case-insensitive), if any.
bool ErrorFromText(QStringView text, ErrorCode& code);

// What a cell shows: nothing, a number, a text, a logical value or an error value.
class Value {
  public:
    enum class Kind : std::uint8_t { Empty, Number, Text, Logical, Error };

    Value() = default;
    static Value Number(double number) {
        Value v;
        v.kind_ = Kind::Number;
        v.number_ = number;
        return v;
    }
    static Value Text(QString text) {
        Value v;
        v.kind_ = Kind::Text;
        v.text_ = std::move(text);
        return v;
    }
    static Value Logical(bool truth) {
        Value v;
        v.kind_ = Kind::Logical;
        v.number_ = truth ? 1 : 0;
        return v;
    }
    static Value Error(ErrorCode code) {
        Value v;
        v.kind_ = Kind::Error;
        v.error_ = code;
        return v;
    }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isLogical() const { return kind_ == Kind::Logical; }
    bool isError() const { return kind_ == Kind::Error; }

    double number() const { return number_; } // also 1 or 0 for a logical value
    bool logical() const { return number_ != 0; }
    const QString& text() const { return text_; }
    ErrorCode error() const { return error_; }

    friend bool operator==(const Value& a, const Value& b) {
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
        case Kind::Empty:
            return true;
        case Kind::Number:
        case Kind::Logical:
            return a.number_ == b.number_;
        case Kind::Text:
            return a.text_ == b.text_;
        case Kind::Error:
            return a.error_ == b.error_;
        }
        return false;
    }

  private:
    Kind kind_ = Kind::Empty;
    ErrorCode error_ = ErrorCode::WrongType;
    double number_ = 0;
    QString text_;
};

} // namespace frontend::spreadsheet

#endif

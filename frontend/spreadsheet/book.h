// The data of a workbook: its sheets (each with a stable id, a name, cells, column widths, row
// heights, print area and selection) and the table of cell formats. Plain data that the file
// readers fill and the writers read; Workbook adds editing, undo and recalculation on top.
#ifndef FRONTEND_SPREADSHEET_BOOK_H
#define FRONTEND_SPREADSHEET_BOOK_H

#include "spreadsheet/formula.h"
#include "spreadsheet/formula_evaluator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace frontend::spreadsheet {

struct CellFormat {
    enum class Horizontal : std::uint8_t { General, Left, Center, Right, CenterAcrossSelection };
    enum class Vertical : std::uint8_t { Bottom, Center, Top };

    Horizontal horizontal = Horizontal::General; // General: numbers right, texts left
    Vertical vertical = Vertical::Bottom;
    bool wrap = false;
    QString fontFamily;  // empty: the sheet's font
    double fontSize = 0; // points; 0: the sheet's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString numberFormat; // empty: General

    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

struct Cell {
    FormulaPtr formula;           // set when the cell holds a formula
    Value value;                  // the constant, or the formula's last result
    std::uint32_t format = 0;     // in the book's format table; 0 is the default format
    std::uint8_t calculation = 0; // recalculation state, owned by the calculator

    bool isBlank() const { return !formula && value.isEmpty() && format == 0; }
    friend bool operator==(const Cell& a, const Cell& b) {
        return a.formula == b.formula && a.format == b.format && (a.formula || a.value == b.value);
    }
};

// The cells of one column, in row order. A sorted array: lookups and runs down a column (what
// recalculation does most) stay in the processor's cache.
class CellColumn {
  public:
    using Entry = std::pair<int, Cell>;
    using Iterator = std::vector<Entry>::iterator;
    using ConstIterator = std::vector<Entry>::const_iterator;

    ConstIterator lowerBound(int row) const {
        return std::lower_bound(cells_.begin(), cells_.end(), row,
                                [](const Entry& e, int r) { return e.first < r; });
    }
    Iterator lowerBound(int row) {
        return std::lower_bound(cells_.begin(), cells_.end(), row,
                                [](const Entry& e, int r) { return e.first < r; });
    }
    const Cell* find(int row) const {
        const auto it = lowerBound(row);
        return it != cells_.end() && it->first == row ? &it->second : nullptr;
    }
    Cell& at(int row) {
        const auto it = lowerBound(row);
        if (it != cells_.end() && it->first == row) return it->second;
        return cells_.insert(it, {row, Cell()})->second;
    }
    void erase(int row) {
        const auto it = lowerBound(row);
        if (it != cells_.end() && it->first == row) cells_.erase(it);
    }
    // Adds count to the rows at `at` and beyond (none may land on a row that is kept).
    void shiftRows(int at, int count) {
        for (auto it = lowerBound(at); it != cells_.end(); ++it)
            it->first += count;
    }
    bool empty() const { return cells_.empty(); }
    int firstRow() const { return cells_.front().first; }
    int lastRow() const { return cells_.back().first; }
    ConstIterator begin() const { return cells_.begin(); }
    ConstIterator end() const { return cells_.end(); }
    Iterator end() { return cells_.end(); }

  private:
    std::vector<Entry> cells_;
};

class Sheet {
  public:
    Sheet(int id, QString name) : id_(id), name_(std::move(name)) {}

    int id() const { return id_; }
    const QString& name() const { return name_; }
    void setName(QString name) { name_ = std::move(name); }

    const Cell* find(int row, int col) const;
    Cell* find(int row, int col);
    // The cell, created blank when it does not exist.
    Cell& at(int row, int col);
    // Stores a cell; a blank one is removed.
    void put(int row, int col, Cell cell);
    void erase(int row, int col);
    bool isEmpty() const { return columns_.empty(); }
    // The smallest range holding every stored cell; nothing for an empty sheet.
    std::optional<CellRange> usedRange() const;
    // Calls visit(row, col, cell) for the stored cells of a range, column by column.
    template <typename Visit> void forEachIn(const CellRange& range, Visit&& visit) const {
        for (auto c = columns_.lower_bound(range.left); c != columns_.end() && c->first <= range.right; ++c)
            for (auto r = c->second.lowerBound(range.top); r != c->second.end() && r->first <= range.bottom;
                 ++r)
                visit(r->first, c->first, r->second);
    }
    template <typename Visit> void forEachIn(const CellRange& range, Visit&& visit) {
        for (auto c = columns_.lower_bound(range.left); c != columns_.end() && c->first <= range.right; ++c)
            for (auto r = c->second.lowerBound(range.top); r != c->second.end() && r->first <= range.bottom;
                 ++r)
                visit(r->first, c->first, r->second);
    }
    template <typename Visit> void forEach(Visit&& visit) const {
        for (const auto& [col, column] : columns_)
            for (const auto& [row, cell] : column)
                visit(row, col, cell);
    }
    // Moves the cells at `at` and beyond by `count` rows or columns (negative: towards row or
    // column 1); the caller has removed the cells that a negative shift would overwrite.
    void shiftCells(bool rows, int at, int count);

    std::map<int, double> columnWidths; // characters of the default font, by column
    std::map<int, double> rowHeights;   // points, by row
    std::optional<CellRange> printArea;
    Selection selection;

  private:
    int id_;
    QString name_;
    std::map<int, CellColumn> columns_;
};

class Book : public CellSource {
  public:
    Book();
    Book(Book&&) noexcept;
    Book& operator=(Book&&) noexcept;
    ~Book();

    // A book of `count` sheets named Sheet1, Sheet2, ...
    static Book WithSheets(int count);

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // Sheets by number, from 1.
    Sheet& sheet(int number) { return *sheets_[static_cast<std::size_t>(number - 1)]; }
    const Sheet& sheet(int number) const { return *sheets_[static_cast<std::size_t>(number - 1)]; }
    Sheet* sheetWithId(int id);
    const Sheet* sheetWithId(int id) const;
    // The number of the sheet with an id, or 0.
    int numberOf(int id) const;
    // The id of the sheet with a name (either case), or 0.
    int idOfName(QStringView name) const;

    // Adds a sheet before sheet `number` (sheetCount() + 1 appends) and returns it.
    Sheet& insertSheet(int number, QString name);
    std::unique_ptr<Sheet> takeSheet(int number);
    void putSheet(int number, std::unique_ptr<Sheet> sheet);
    // "SheetN" with the smallest N not in use.
    QString freeSheetName() const;
    // Why a name cannot name sheet `number` (0: a new sheet), or an empty text when it can: a name
    // has 1 to 31 characters, none of : \ / ? * [ ], does not start or end with ', and no other
    // sheet has it (in either case).
    QString sheetNameProblem(const QString& name, int number) const;

    // The index of a format in the table, adding it when it is new.
    std::uint32_t formatIndex(const CellFormat& format);
    const CellFormat& format(std::uint32_t index) const;
    std::uint32_t formatCount() const { return static_cast<std::uint32_t>(formats_.size()); }

    std::variant<FormulaPtr, FormulaError> parseFormula(QStringView text) const;
    QString formulaText(const Formula& formula) const;

    bool hasSheet(int sheet) const override;
    Value cellValue(int sheet, int row, int col) const override;
    void forEachValue(int sheet, const CellRange& range,
                      const std::function<void(const Value&)>& visit) const override;

  private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<CellFormat> formats_;
    int nextSheetId_ = 1;
};

} // namespace frontend::spreadsheet

#endif

// Recalculation in dependency order: an index from every cell and range to the formulas that read
// it, so that a change recalculates only what depends on it. Each pass is a depth-first walk
// without recursion (a chain of 16000 formulas is an ordinary column); a formula that depends on
// itself, directly or through others, gets the error value #CIRC! instead of hanging.
#ifndef FRONTEND_SPREADSHEET_CALCULATOR_H
#define FRONTEND_SPREADSHEET_CALCULATOR_H

#include "spreadsheet/book.h"

#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace frontend::spreadsheet {

// A cell of a book: sheet id, row and column packed into one number.
using CellKey = std::uint64_t;
inline CellKey KeyOf(int sheet, int row, int col) {
    return (static_cast<CellKey>(sheet) << 36) | (static_cast<CellKey>(row) << 15) |
           static_cast<CellKey>(col);
}
inline int SheetOf(CellKey key) {
    return static_cast<int>(key >> 36);
}
inline int RowOf(CellKey key) {
    return static_cast<int>((key >> 15) & 0x1fffff);
}
inline int ColumnOf(CellKey key) {
    return static_cast<int>(key & 0x7fff);
}

// The cells whose shown value changed, as one bounding range per sheet id.
class ChangedArea {
  public:
    void add(int sheet, int row, int col);
    void add(int sheet, const CellRange& range);
    const std::map<int, CellRange>& bySheet() const { return bySheet_; }
    bool isEmpty() const { return bySheet_.empty(); }

  private:
    std::map<int, CellRange> bySheet_;
};

class Calculator {
  public:
    explicit Calculator(Book& book) : book_(book) {}

    // Indexes every formula of the book again (after a structural change or a new book).
    void rebuild();
    // The formula of a cell changes from `before` to `after` (either may be null).
    void formulaChanged(CellKey cell, const FormulaPtr& before, const FormulaPtr& after);
    // Recalculates the formulas among `changed` and every formula that depends on them.
    void recalculate(const std::vector<CellKey>& changed, ChangedArea& area);
    // Recalculates every formula.
    void recalculateAll(ChangedArea& area);

  private:
    struct RangeListener {
        int sheet;
        CellRange range;
        std::vector<CellKey> dependents;
        std::uint64_t pass = 0;
    };
    using RangeId = std::tuple<int, int, int, int, int>;

    void listen(CellKey formulaCell, const Formula& formula);
    void unlisten(CellKey formulaCell, const Formula& formula);
    std::vector<RangeListener*>& bucketOf(const RangeListener& listener, int col);
    bool isWide(const CellRange& range) const;
    Cell* cell(CellKey key);
    void markDirty(CellKey key, std::vector<CellKey>& queue);
    void propagate(std::vector<CellKey> queue);
    void evaluateDirty(ChangedArea& area);
    struct DirtyCell {
        CellKey key;
        Cell* cell;
    };
    void evaluateFrom(const DirtyCell& start, ChangedArea& area);

    Book& book_;
    std::unordered_map<CellKey, std::vector<CellKey>> cellListeners_;
    std::map<RangeId, RangeListener> rangeListeners_;
    std::unordered_map<std::uint64_t, std::vector<RangeListener*>> columnListeners_; // by sheet and column
    std::vector<RangeListener*> wideListeners_; // ranges over many columns, checked for every change
    std::vector<DirtyCell> dirty_;
    std::uint64_t pass_ = 0;
    // The depth-first walk's work lists, kept from one walk to the next.
    struct Step {
        CellKey key;
        Cell* cell;
        bool finishing;
    };
    std::vector<Step> walk_;
    std::vector<CellKey> path_; // the formulas being visited, each waiting for the next
    std::unordered_set<CellKey> circular_;
};

} // namespace frontend::spreadsheet

#endif

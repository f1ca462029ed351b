/*
 * Keeps an index from each cell and range to the formula cells that read it, and uses it to
 * recalculate only what a change reaches. listen and unlisten keep the index current as formulas
 * come and go, through formulaChanged and rebuild. recalculate first marks the changed formulas
 * Dirty, and then, breadth-first through the index, every formula that reaches them. evaluateDirty
 * then walks each dirty cell depth-first, so precedents are evaluated before the formulas that
 * read them. The Cell pointers kept in dirty_ are only good while no cell is inserted or erased,
 * and each cell's calculation field holds the pass state until it is reset to Clean.
 */
#include "spreadsheet/calculator.h"

#include <algorithm>

namespace frontend::spreadsheet {
namespace {

// Recalculation states of a formula cell during one pass.
enum State : std::uint8_t { Clean = 0, Dirty, Visiting, Done };

// Ranges wider than this many columns are not filed under each of their columns.
constexpr int WideColumns = 64;

// Packs the sheet id above the column into one bucket key; MaxColumns needs only 15 of the 16 low
// bits, so sheet 2, column 3 gives 0x20003.
std::uint64_t ColumnBucket(int sheet, int col) {
    return (static_cast<std::uint64_t>(sheet) << 16) | static_cast<std::uint64_t>(col);
}

// Removes only the first equal item, so a dependent that was pushed once per listen loses exactly
// one entry per unlisten.
template <typename T> void EraseOne(std::vector<T>& items, const T& item) {
    const auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) items.erase(found);
}

} // namespace

void ChangedArea::add(int sheet, int row, int col) {
    add(sheet, CellRange{row, col, row, col});
}

// The first range of a sheet is stored as it is, and later ones widen it to the bounding box: B2
// and then D5 give B2:D5, which also covers unchanged cells such as B5.
void ChangedArea::add(int sheet, const CellRange& range) {
    const auto [it, inserted] = bySheet_.try_emplace(sheet, range);
    if (inserted) return;
    CellRange& r = it->second;
    r = {std::min(r.top, range.top), std::min(r.left, range.left), std::max(r.bottom, range.bottom),
         std::max(r.right, range.right)};
}

bool Calculator::isWide(const CellRange& range) const {
    return range.columns() > WideColumns;
}

// operator[] creates an empty bucket on first use, which unlisten later drops again when it
// empties.
std::vector<Calculator::RangeListener*>& Calculator::bucketOf(const RangeListener& listener, int col) {
    return columnListeners_[ColumnBucket(listener.sheet, col)];
}

// A single-cell precedent goes straight into cellListeners_. A range gets one RangeListener keyed
// by its exact corners, shared by every formula that reads the same range, and it is filed only
// when it is created: in wideListeners_, or in the bucket of each of its columns (B1:D10 goes into
// the buckets of columns 2, 3 and 4). The buckets hold pointers into rangeListeners_, which stay
// valid because std::map nodes do not move.
void Calculator::listen(CellKey formulaCell, const Formula& formula) {
    ForEachPrecedent(formula, SheetOf(formulaCell), [&](int sheet, const CellRange& range) {
        if (range.rows() == 1 && range.columns() == 1) {
            cellListeners_[KeyOf(sheet, range.top, range.left)].push_back(formulaCell);
            return;
        }
        const RangeId id{sheet, range.top, range.left, range.bottom, range.right};
        auto [it, inserted] = rangeListeners_.try_emplace(id, RangeListener{sheet, range, {}});
        RangeListener& listener = it->second;
        if (inserted) {
            if (isWide(range))
                wideListeners_.push_back(&listener);
            else
                for (int col = range.left; col <= range.right; ++col)
                    bucketOf(listener, col).push_back(&listener);
        }
        // Appended on every listen, even when the formula is already listed, which matches
        // unlisten removing one entry at a time.
        listener.dependents.push_back(formulaCell);
    });
}

// The formula must be the one that was listened; a precedent it no longer shows is not found and
// is skipped. When a range loses its last dependent, it leaves the wide list, or each column
// bucket (dropping empty buckets), before its node is erased.
void Calculator::unlisten(CellKey formulaCell, const Formula& formula) {
    ForEachPrecedent(formula, SheetOf(formulaCell), [&](int sheet, const CellRange& range) {
        if (range.rows() == 1 && range.columns() == 1) {
            const auto it = cellListeners_.find(KeyOf(sheet, range.top, range.left));
            if (it == cellListeners_.end()) return;
            EraseOne(it->second, formulaCell);
            if (it->second.empty()) cellListeners_.erase(it);
            return;
        }
        const auto it =
            rangeListeners_.find(RangeId{sheet, range.top, range.left, range.bottom, range.right});
        if (it == rangeListeners_.end()) return;
        RangeListener& listener = it->second;
        EraseOne(listener.dependents, formulaCell);
        if (!listener.dependents.empty()) return;
        if (isWide(range)) {
            EraseOne(wideListeners_, &listener);
        } else {
            for (int col = range.left; col <= range.right; ++col) {
                auto& bucket = bucketOf(listener, col);
                EraseOne(bucket, &listener);
                if (bucket.empty()) columnListeners_.erase(ColumnBucket(sheet, col));
            }
        }
        // Erased last, because until now the buckets held pointers to this node.
        rangeListeners_.erase(it);
    });
}

// Keys encode positions, so after cells move the whole index is cleared and every formula of every
// sheet is listened again.
void Calculator::rebuild() {
    cellListeners_.clear();
    rangeListeners_.clear();
    columnListeners_.clear();
    wideListeners_.clear();
    for (int n = 1; n <= book_.sheetCount(); ++n) {
        const Sheet& sheet = book_.sheet(n);
        sheet.forEach([&](int row, int col, const Cell& cell) {
            if (cell.formula) listen(KeyOf(sheet.id(), row, col), *cell.formula);
        });
    }
}

// Compares the pointers and not the formulas, so the same shared formula object means nothing to
// re-index.
void Calculator::formulaChanged(CellKey cellKey, const FormulaPtr& before, const FormulaPtr& after) {
    if (before == after) return;
    if (before) unlisten(cellKey, *before);
    if (after) listen(cellKey, *after);
}

Cell* Calculator::cell(CellKey key) {
    Sheet* sheet = book_.sheetWithId(SheetOf(key));
    return sheet ? sheet->find(RowOf(key), ColumnOf(key)) : nullptr;
}

// Only a formula cell that is still Clean is marked. Each formula therefore enters dirty_ and the
// queue at most once per recalculation, which also ends propagation around a cycle.
void Calculator::markDirty(CellKey key, std::vector<CellKey>& queue) {
    Cell* c = cell(key);
    if (!c || !c->formula || c->calculation != Clean) return;
    c->calculation = Dirty;
    dirty_.push_back({key, c});
    queue.push_back(key);
}

// A breadth-first search over a queue that grows while it is read, hence the index loop: push_back
// may reallocate. Each key fires its exact-cell listeners, then the range listeners in its column
// bucket and in the wide list. Tagging a listener with pass_ lets it fire once per call, however
// many cells inside it changed.
void Calculator::propagate(std::vector<CellKey> queue) {
    ++pass_;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const CellKey key = queue[i];
        if (const auto it = cellListeners_.find(key); it != cellListeners_.end()) {
            for (CellKey d : it->second)
                markDirty(d, queue);
        }
        const int sheet = SheetOf(key), row = RowOf(key), col = ColumnOf(key);
        // Wide listeners are not filed by sheet or column, and bucket ones are not filed by row,
        // so both the sheet and the row and column are checked here.
        const auto fire = [&](RangeListener* listener) {
            if (listener->pass == pass_ || listener->sheet != sheet || !listener->range.contains(row, col))
                return;
            listener->pass = pass_;
            for (CellKey d : listener->dependents)
                markDirty(d, queue);
        };
        if (const auto it = columnListeners_.find(ColumnBucket(sheet, col)); it != columnListeners_.end())
            for (RangeListener* listener : it->second)
                fire(listener);
        for (RangeListener* listener : wideListeners_)
            fire(listener);
    }
}

// An iterative post-order walk. An entering step marks the cell Visiting, adds it to path, and
// pushes its finishing step below the Dirty precedents it pushes, so they finish first. At
// finishing, the cell takes its value, or #CIRC! when it is in a cycle, and becomes Done.
void Calculator::evaluateFrom(const DirtyCell& start, ChangedArea& area) {
    std::vector<Step>& stack = walk_;
    std::vector<CellKey>& path = path_;
    std::unordered_set<CellKey>& circular = circular_;
    stack.assign(1, {start.key, start.cell, false});
    path.clear();
    circular.clear();
    // No cell is added or removed during the walk, so the cells stay where they are.
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        Cell* c = step.cell;
        if (!step.finishing) {
            // A cell reached from two dependents is pushed twice; only the first entering step
            // does the work.
            if (c->calculation != Dirty) continue;
            c->calculation = Visiting;
            path.push_back(step.key);
            stack.push_back({step.key, c, true});
            ForEachPrecedent(*c->formula, SheetOf(step.key), [&](int sheetId, const CellRange& range) {
                Sheet* sheet = book_.sheetWithId(sheetId);
                if (!sheet) return;
                sheet->forEachIn(range, [&](int row, int col, Cell& precedent) {
                    if (!precedent.formula) return;
                    const CellKey key = KeyOf(sheetId, row, col);
                    // Clean and Done precedents already hold current values and are read as they
                    // are.
                    if (precedent.calculation == Dirty) {
                        stack.push_back({key, &precedent, false});
                    } else if (precedent.calculation == Visiting) {
                        // Every formula on the path from that one to this one reads the next.
                        const auto from = std::find(path.begin(), path.end(), key);
                        // Marks the whole cycle: with A1 = B1 and B1 = A1, path is [A1, B1] when
                        // B1 finds A1 Visiting, so both cells get #CIRC!.
                        circular.insert(from, path.end());
                    }
                });
            });
            continue;
        }
        path.pop_back();
        Value value = circular.count(step.key) ? Value::Error(ErrorCode::Circular)
                                               : Evaluate(*c->formula, SheetOf(step.key), book_);
        // Only a value that actually changed widens the area.
        if (!(value == c->value)) {
            c->value = std::move(value);
            area.add(SheetOf(step.key), RowOf(step.key), ColumnOf(step.key));
        }
        c->calculation = Done;
    }
}

// The states stay Done until every walk has run, so a later walk does not evaluate cells an
// earlier one finished; only then are they reset to Clean.
void Calculator::evaluateDirty(ChangedArea& area) {
    for (const DirtyCell& dirty : dirty_)
        if (dirty.cell->calculation == Dirty) evaluateFrom(dirty, area);
    for (const DirtyCell& dirty : dirty_)
        dirty.cell->calculation = Clean;
    dirty_.clear();
}

// Formula cells among `changed` are marked Dirty, and markDirty also queues them. Other keys, such
// as constants, blanks or cells no longer stored, are queued directly so that the formulas reading
// them are still found.
void Calculator::recalculate(const std::vector<CellKey>& changed, ChangedArea& area) {
    std::vector<CellKey> queue;
    queue.reserve(changed.size());
    for (CellKey key : changed) {
        const Cell* c = cell(key);
        if (c && c->formula)
            markDirty(key, queue);
        else
            queue.push_back(key);
    }
    propagate(std::move(queue));
    evaluateDirty(area);
}

// Marks every formula of every sheet, with no propagation; the depth-first walk still evaluates
// precedents first. The Clean check keeps each cell out of dirty_ a second time.
void Calculator::recalculateAll(ChangedArea& area) {
    for (int n = 1; n <= book_.sheetCount(); ++n) {
        Sheet& sheet = book_.sheet(n);
        sheet.forEachIn(CellRange{1, 1, MaxRows, MaxColumns}, [&](int row, int col, Cell& c) {
            if (c.formula && c.calculation == Clean) {
                c.calculation = Dirty;
                dirty_.push_back({KeyOf(sheet.id(), row, col), &c});
            }
        });
    }
    evaluateDirty(area);
}

} // namespace frontend::spreadsheet

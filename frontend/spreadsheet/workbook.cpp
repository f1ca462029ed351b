/*
 * Holds a spreadsheet book and turns each user edit into an undoable command on a QUndoStack. Cell
 * edits become lists of before/after CellChange records that applyCells writes in either
 * direction. Row and column inserts and deletes go through applyStructure and revertStructure, and
 * sheet and layout edits have their own commands. Every apply step updates the book, tells
 * calculator_ what changed, recalculates and then emits signals for the affected sheets and areas.
 * Typing, paste, fill, sort, find and replace all read the current cells, build CellChange lists
 * and hand them to pushCells; ReadCellInput and inputText convert between typed text and stored
 * cells.
 */
#include "spreadsheet/workbook.h"

#include "spreadsheet/number_text.h"
#include "spreadsheet/tab_text.h"

#include <QSignalBlocker>

#include <algorithm>
#include <numeric>

namespace frontend::spreadsheet {
namespace {

// Changes of more cells than this re-index every formula instead of one cell at a time.
constexpr std::size_t ReindexAbove = 2000;
// Formats given to a range larger than this go only to the cells in use within it.
constexpr long long LargestFormattedArea = 1'000'000;

// Text is cut to MaxTextLength and an infinite or NaN number becomes a BadNumber error, so
// setValues never stores either. Every other value is returned as it is.
Value Clamped(const Value& value) {
    if (value.isText() && value.text().size() > MaxTextLength)
        return Value::Text(value.text().left(MaxTextLength));
    if (value.isNumber() && !std::isfinite(value.number())) return Value::Error(ErrorCode::BadNumber);
    return value;
}

// The same words serve as shown text and as input text, and ReadCellInput reads them back
// case-insensitively, so a logical cell keeps its kind when edited.
QString LogicalText(bool truth) {
    return truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Sort order of one value: numbers, texts, logical values, errors; empty cells are placed by the
// caller.
int SortRank(const Value& v) {
    // Any kind not listed here, Error among them, ranks 3. sort checks for empty values before it
    // calls CompareForSort.
    switch (v.kind()) {
    case Value::Kind::Number:
        return 0;
    case Value::Kind::Text:
        return 1;
    case Value::Kind::Logical:
        return 2;
    default:
        return 3;
    }
}

// Rank decides first, so a number always sorts before any text: 5 against "apple" gives -1 without
// looking at the values. Within one rank, texts compare case-insensitively and numbers and logical
// values compare by number(). Two errors compare equal.
int CompareForSort(const Value& a, const Value& b) {
    const int ra = SortRank(a), rb = SortRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (a.isText()) return QString::compare(a.text(), b.text(), Qt::CaseInsensitive);
    if (a.isNumber() || a.isLogical()) return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
    return 0;
}

// Rebuilds a row-height or column-width map after an insert or delete. Each key is moved with
// MoveIndex, and a key for which MoveIndex returns false is dropped. Writing into a fresh map
// keeps a moved key from landing on a key that has not been visited yet.
void ShiftKeys(std::map<int, double>& map, const StructuralChange& change) {
    std::map<int, double> shifted;
    for (const auto& [key, value] : map) {
        int moved = key;
        if (MoveIndex(moved, change)) shifted.emplace(moved, value);
    }
    map.swap(shifted);
}

} // namespace

// The order of the checks decides the kind. A leading "=" with more after it is a formula; a
// leading apostrophe forces text; then comes a number via ReadNumber; then TRUE or FALSE in any
// case, ignoring surrounding spaces; anything else is text. Empty input gives a CellInput with no
// formula and a default value. A lone "=" is not a formula and ends up as text.
std::variant<CellInput, FormulaError> ReadCellInput(const QString& typed, const Book& book) {
    CellInput input;
    if (typed.isEmpty()) return input;
    if (typed.startsWith(u'=') && typed.size() > 1) {
        auto parsed = book.parseFormula(QStringView(typed).sliced(1));
        if (auto* error = std::get_if<FormulaError>(&parsed)) {
            // The parser saw only the text after "=", so the position is moved by one to count
            // within what was typed.
            error->position += 1;
            return *error;
        }
        input.formula = std::get<FormulaPtr>(std::move(parsed));
        return input;
    }
    if (typed.startsWith(u'\'')) {
        // The apostrophe is not stored: typing "'123" keeps "123" as text rather than a number.
        input.value = Value::Text(typed.sliced(1).left(MaxTextLength));
        return input;
    }
    if (const auto number = ReadNumber(typed)) {
        input.value = Value::Number(*number);
        return input;
    }
    const QString trimmed = typed.trimmed();
    if (trimmed.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
        // Of the two words only "TRUE" has four letters, so the length tells which one matched.
        input.value = Value::Logical(trimmed.size() == 4);
        return input;
    }
    // The untrimmed text is stored, so spaces typed around a word are kept.
    input.value = Value::Text(typed.left(MaxTextLength));
    return input;
}

// Numbers go through the cell's number format, logical values and errors through their fixed
// words, and text is shown as stored.
QString ShownText(const Value& value, const CellFormat& format) {
    switch (value.kind()) {
    case Value::Kind::Empty:
        return {};
    case Value::Kind::Number:
        return FormattedNumberText(value.number(), format.numberFormat);
    case Value::Kind::Text:
        return value.text();
    case Value::Kind::Logical:
        return LogicalText(value.logical());
    case Value::Kind::Error:
        return ErrorText(value.error());
    }
    return {};
}

// One step of cell edits.
class Workbook::CellsCommand : public QUndoCommand {
  public:
    CellsCommand(Workbook& workbook, std::vector<CellChange> changes, const QString& text)
        : QUndoCommand(text), workbook_(workbook), changes_(std::move(changes)) {}
    // Redo writes each change's after cell and undo its before cell. Both directions go through
    // applyCells, so they recalculate and announce in the same way.
    void redo() override { workbook_.applyCells(changes_, true); }
    void undo() override { workbook_.applyCells(changes_, false); }

  private:
    Workbook& workbook_;
    std::vector<CellChange> changes_;
};

// Rows or columns inserted or deleted. Undo moves the cells back and restores, as they were, the
// deleted cells and every formula that the change rewrote.
class Workbook::StructureCommand : public QUndoCommand {
  public:
    StructureCommand(Workbook& workbook, StructuralChange change, const QString& text)
        : QUndoCommand(text), workbook_(workbook), change_(change) {}
    // applyStructure appends to record_, so it is cleared first. After an undo and a redo, the
    // record then describes only the latest application.
    void redo() override {
        record_.clear();
        workbook_.applyStructure(change_, record_, before_);
    }
    void undo() override { workbook_.revertStructure(change_, record_, before_); }

  private:
    Workbook& workbook_;
    StructuralChange change_;
    std::vector<CellChange> record_;
    // Snapshot of the sheet's widths, heights and print area, taken by applyStructure and restored
    // whole by revertStructure.
    Layout before_;
};

class Workbook::InsertSheetCommand : public QUndoCommand {
  public:
    InsertSheetCommand(Workbook& workbook, int number)
        : QUndoCommand(QStringLiteral("Insert Sheet")), workbook_(workbook), number_(number) {}
    // The first redo creates a sheet with a free name. After an undo, the taken Sheet is put back
    // instead, so it keeps the id that other commands on the stack use to find it.
    void redo() override {
        if (kept_)
            workbook_.book_.putSheet(number_, std::move(kept_));
        else
            workbook_.book_.insertSheet(number_, workbook_.book_.freeSheetName());
        workbook_.sheetsRearranged(number_);
    }
    void undo() override {
        kept_ = workbook_.book_.takeSheet(number_);
        // sheetsRearranged clamps the current sheet into the smaller count.
        workbook_.sheetsRearranged(workbook_.current_);
    }

  private:
    Workbook& workbook_;
    int number_;
    std::unique_ptr<Sheet> kept_;
};

class Workbook::DeleteSheetCommand : public QUndoCommand {
  public:
    DeleteSheetCommand(Workbook& workbook, int number)
        : QUndoCommand(QStringLiteral("Delete Sheet")), workbook_(workbook), number_(number) {}
    // Each cell on another sheet whose formula AfterSheetDeleted would change is saved whole
    // before anything is touched, so undo can restore it exactly.
    void redo() override {
        Book& book = workbook_.book_;
        const int id = book.sheet(number_).id();
        rewritten_.clear();
        for (int n = 1; n <= book.sheetCount(); ++n) {
            Sheet& sheet = book.sheet(n);
            if (n == number_) continue;
            sheet.forEach([&](int row, int col, const Cell& cell) {
                if (!cell.formula) return;
                FormulaPtr after = AfterSheetDeleted(cell.formula, id);
                if (after != cell.formula) rewritten_.push_back({sheet.id(), row, col, cell, {}});
            });
        }
        // The rewrite runs in a second pass over rewritten_, after the walk over every sheet has
        // finished, and it computes the new formula again from the saved cell.
        for (const CellChange& c : rewritten_)
            book.sheetWithId(c.sheet)->find(c.row, c.col)->formula = AfterSheetDeleted(c.before.formula, id);
        // The sheet is taken only after the rewrites. kept_ owns it until undo puts it back at the
        // same number.
        kept_ = book.takeSheet(number_);
        // These formulas changed without calculator_.formulaChanged, so the calculator is rebuilt
        // and everything is recalculated.
        workbook_.recalculateEverything();
        workbook_.sheetsRearranged(workbook_.current_);
    }
    void undo() override {
        Book& book = workbook_.book_;
        // The sheet is put back before the saved cells, then everything is recalculated with the
        // original formulas.
        book.putSheet(number_, std::move(kept_));
        for (const CellChange& c : rewritten_)
            book.sheetWithId(c.sheet)->put(c.row, c.col, c.before);
        workbook_.recalculateEverything();
        workbook_.sheetsRearranged(number_);
    }

  private:
    Workbook& workbook_;
    int number_;
    std::unique_ptr<Sheet> kept_;
    std::vector<CellChange> rewritten_;
};

class Workbook::RenameSheetCommand : public QUndoCommand {
  public:
    RenameSheetCommand(Workbook& workbook, int id, QString before, QString after)
        : QUndoCommand(QStringLiteral("Rename Sheet")), workbook_(workbook), id_(id),
          before_(std::move(before)), after_(std::move(after)) {}
    void redo() override { rename(after_); }
    void undo() override { rename(before_); }

  private:
    // The sheet is looked up by id, so the command still finds it after sheets have been inserted
    // or deleted before it.
    void rename(const QString& name) {
        workbook_.book_.sheetWithId(id_)->setName(name);
        emit workbook_.sheetsChanged();
    }
    Workbook& workbook_;
    int id_;
    QString before_, after_;
};

// Stores whole copies of one sheet's column widths, row heights and print area before and after;
// applyLayout replaces all three together.
class Workbook::LayoutCommand : public QUndoCommand {
  public:
    LayoutCommand(Workbook& workbook, int id, Layout before, Layout after, const QString& text)
        : QUndoCommand(text), workbook_(workbook), id_(id), before_(std::move(before)),
          after_(std::move(after)) {}
    void redo() override { workbook_.applyLayout(id_, after_); }
    void undo() override { workbook_.applyLayout(id_, before_); }

  private:
    Workbook& workbook_;
    int id_;
    Layout before_, after_;
};

Workbook::Workbook(QObject* parent) : QObject(parent) {
    // At most 200 steps are kept; QUndoStack drops the oldest command beyond that.
    undo_.setUndoLimit(200);
    // modifiedChanged carries the negation of the stack's clean state, so undoing back to the
    // clean index reports the workbook as unmodified.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    book_ = Book::WithSheets(NewSheetCount);
}

Workbook::~Workbook() {
    // The commands refer to the workbook; they go before it, and a workbook going away tells no one
    // that it has changed (the screen that owns it is half gone by then).
    const QSignalBlocker quiet(undo_);
    undo_.clear();
}

void Workbook::newWorkbook() {
    adopt(Book::WithSheets(NewSheetCount));
}

void Workbook::adopt(Book book) {
    // The stack is cleared first, because its commands hold sheet ids and cells of the book being
    // replaced.
    undo_.clear();
    book_ = std::move(book);
    // A book with fewer than two sheets is filled up to NewSheetCount; a book with two or more
    // sheets is kept as loaded.
    if (book_.sheetCount() < 2)
        while (book_.sheetCount() < NewSheetCount)
            book_.insertSheet(book_.sheetCount() + 1, book_.freeSheetName());
    current_ = 1;
    // After a full rebuild and recalculation, the changed area is discarded and only workbookReset
    // is emitted.
    calculator_.rebuild();
    ChangedArea area;
    calculator_.recalculateAll(area);
    emit workbookReset();
}

void Workbook::setCurrentSheet(int sheet) {
    // Out-of-range numbers and the sheet already current are ignored, so currentSheetChanged fires
    // only on a real change.
    if (sheet < 1 || sheet > sheetCount() || sheet == current_) return;
    current_ = sheet;
    emit currentSheetChanged(sheet);
}

int Workbook::insertSheet(int sheet) {
    // The position is clamped to 1..count+1. In a three-sheet book, 0 inserts first and 99 inserts
    // at 4, and the clamped number is returned.
    sheet = std::clamp(sheet, 1, sheetCount() + 1);
    undo_.push(new InsertSheetCommand(*this, sheet));
    return sheet;
}

bool Workbook::deleteSheet(int sheet) {
    // The last remaining sheet can never be deleted; false is returned and nothing is pushed.
    if (sheetCount() <= 1 || sheet < 1 || sheet > sheetCount()) return false;
    undo_.push(new DeleteSheetCommand(*this, sheet));
    return true;
}

QString Workbook::renameSheet(int sheet, const QString& name) {
    // Returns the book's problem text, or an empty string on success. An unchanged name succeeds
    // without pushing a command.
    QString problem = book_.sheetNameProblem(name, sheet);
    if (!problem.isEmpty()) return problem;
    if (name != sheetName(sheet))
        undo_.push(new RenameSheetCommand(*this, idOf(sheet), sheetName(sheet), name));
    return {};
}

Value Workbook::value(int sheet, int row, int col) const {
    const Cell* c = cell(sheet, row, col);
    // A position with no stored cell reads as an empty Value.
    return c ? c->value : Value();
}

bool Workbook::hasFormula(int sheet, int row, int col) const {
    const Cell* c = cell(sheet, row, col);
    return c && c->formula;
}

// Gives the text that re-creates the cell when typed: the formula with "=", an exact number, the
// logical word or the error text.
QString Workbook::inputText(int sheet, int row, int col) const {
    const Cell* c = cell(sheet, row, col);
    if (!c) return {};
    if (c->formula) return u'=' + book_.formulaText(*c->formula);
    const Value& v = c->value;
    switch (v.kind()) {
    case Value::Kind::Empty:
        return {};
    case Value::Kind::Number:
        return ExactNumberText(v.number());
    case Value::Kind::Logical:
        return LogicalText(v.logical());
    case Value::Kind::Error:
        return ErrorText(v.error());
    // Text is read back through ReadCellInput. If it would come back as anything else, such as a
    // number, a logical, a formula or a parse error, an apostrophe is put in front so editing
    // keeps it text. Text "42" gives "'42", while "hello" stays "hello".
    case Value::Kind::Text: {
        const auto read = ReadCellInput(v.text(), book_);
        const auto* input = std::get_if<CellInput>(&read);
        const bool staysText = input && !input->formula && input->value == v;
        return staysText ? v.text() : u'\'' + v.text();
    }
    }
    return {};
}

QString Workbook::displayText(int sheet, int row, int col) const {
    const Cell* c = cell(sheet, row, col);
    return c ? ShownText(c->value, book_.format(c->format)) : QString();
}

const CellFormat& Workbook::format(int sheet, int row, int col) const {
    const Cell* c = cell(sheet, row, col);
    // A missing cell uses format index 0.
    return book_.format(c ? c->format : 0);
}

void Workbook::pushCells(std::vector<CellChange> changes, const QString& description) {
    // Changes whose before equals after are dropped. If none are left, no command is pushed, so an
    // edit that changes nothing adds no undo step and does not mark the workbook modified.
    std::erase_if(changes, [](const CellChange& c) { return c.before == c.after; });
    if (changes.empty()) return;
    undo_.push(new CellsCommand(*this, std::move(changes), description));
}

void Workbook::applyCells(const std::vector<CellChange>& changes, bool after) {
    // Beyond ReindexAbove (2000) changes, the per-cell formulaChanged calls are skipped and one
    // rebuild follows. Pasting 2001 cells therefore costs a single rebuild instead of 2001
    // updates.
    const bool reindex = changes.size() > ReindexAbove;
    std::vector<CellKey> keys;
    keys.reserve(changes.size());
    ChangedArea area;
    for (const CellChange& c : changes) {
        Sheet* sheet = book_.sheetWithId(c.sheet);
        // On redo the after cell is written, on undo the before cell.
        const Cell& target = after ? c.after : c.before;
        const Cell* old = sheet->find(c.row, c.col);
        // The old formula is taken before put overwrites the cell, so the calculator can drop what
        // that formula depended on.
        const FormulaPtr oldFormula = old ? old->formula : nullptr;
        sheet->put(c.row, c.col, target);
        const CellKey key = KeyOf(c.sheet, c.row, c.col);
        if (!reindex) calculator_.formulaChanged(key, oldFormula, target.formula);
        keys.push_back(key);
        area.add(c.sheet, c.row, c.col);
    }
    if (reindex) calculator_.rebuild();
    // Only the written keys are recalculated; the calculator adds dependents to the area, which is
    // then announced per sheet.
    calculator_.recalculate(keys, area);
    announce(area);
}

void Workbook::announce(const ChangedArea& area) {
    // An id for which numberOf gives 0 is skipped.
    for (const auto& [id, range] : area.bySheet())
        if (const int number = book_.numberOf(id)) emit cellsChanged(number, range);
}

void Workbook::sheetsRearranged(int current) {
    // Clamps the current sheet to 1..sheetCount, then emits sheetsChanged before
    // currentSheetChanged.
    current_ = std::clamp(current, 1, sheetCount());
    emit sheetsChanged();
    emit currentSheetChanged(current_);
}

// Used after edits that change formulas without formulaChanged, such as deleting a sheet or
// shifting rows.
void Workbook::recalculateEverything() {
    calculator_.rebuild();
    ChangedArea area;
    calculator_.recalculateAll(area);
    announce(area);
}

// A parse error is returned and nothing changes. Otherwise the cell's format is kept, its formula
// and value are replaced, and the edit goes on the stack as "Typing".
std::optional<FormulaError> Workbook::setCellText(int sheet, CellPos pos, const QString& typed) {
    auto read = ReadCellInput(typed, book_);
    if (auto* error = std::get_if<FormulaError>(&read)) return *error;
    const CellInput& input = std::get<CellInput>(read);
    const Cell* old = cell(sheet, pos.row, pos.col);
    Cell before = old ? *old : Cell();
    Cell after = before;
    after.formula = input.formula;
    after.value = input.value;
    pushCells({{idOf(sheet), pos.row, pos.col, before, after}}, QStringLiteral("Typing"));
    return std::nullopt;
}

void Workbook::setCellValue(int sheet, CellPos pos, const Value& value) {
    setValues(sheet, pos, {{value}}, QStringLiteral("Typing"));
}

// Value rows[r][c] goes to topLeft moved down r rows and right c columns. Rows may differ in
// length, and positions off the sheet are skipped. Each target loses its formula, keeps its format
// and takes the clamped value.
void Workbook::setValues(int sheet, CellPos topLeft, const std::vector<std::vector<Value>>& rows,
                         const QString& description) {
    std::vector<CellChange> changes;
    const Sheet& s = book_.sheet(sheet);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = topLeft.row + static_cast<int>(r);
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int col = topLeft.col + static_cast<int>(c);
            if (!IsOnSheet(row, col)) continue;
            const Cell* old = s.find(row, col);
            Cell before = old ? *old : Cell();
            Cell after = before;
            after.formula.reset();
            after.value = Clamped(rows[r][c]);
            changes.push_back({s.id(), row, col, std::move(before), std::move(after)});
        }
    }
    pushCells(std::move(changes), description);
}

// Formats only resets the format index to 0, Contents only removes formula and value, and any
// other part does both. Only cells that forEachIn reports inside the ranges get a change.
void Workbook::clear(int sheet, const std::vector<CellRange>& ranges, ClearPart part) {
    std::vector<CellChange> changes;
    const Sheet& s = book_.sheet(sheet);
    for (const CellRange& range : ranges) {
        s.forEachIn(range, [&](int row, int col, const Cell& cell) {
            Cell after = cell;
            if (part != ClearPart::Formats) {
                after.formula.reset();
                after.value = Value();
            }
            if (part != ClearPart::Contents) after.format = 0;
            changes.push_back({s.id(), row, col, cell, std::move(after)});
        });
    }
    pushCells(std::move(changes), QStringLiteral("Clear"));
}

void Workbook::setFormat(int sheet, const std::vector<CellRange>& ranges,
                         const std::function<void(CellFormat&)>& change, const QString& description) {
    const Sheet& s = book_.sheet(sheet);
    // Maps each old format index to its new one, so change runs once per distinct index: 10,000
    // cells sharing index 3 call it once and share the result.
    std::map<std::uint32_t, std::uint32_t> changedFormat;
    const auto formatted = [&](std::uint32_t index) {
        const auto [it, inserted] = changedFormat.try_emplace(index, 0);
        if (inserted) {
            CellFormat format = book_.format(index);
            change(format);
            it->second = book_.formatIndex(format);
        }
        return it->second;
    };
    std::vector<CellChange> changes;
    for (CellRange range : ranges) {
        // A range over 1,000,000 cells, such as many whole columns, is cut to its overlap with the
        // used range. It is skipped when there is no used range or no overlap. Smaller ranges give
        // every position a change, empty ones included.
        if (static_cast<long long>(range.rows()) * range.columns() > LargestFormattedArea) {
            const auto used = s.usedRange();
            if (!used || !used->intersects(range)) continue;
            range = {std::max(range.top, used->top), std::max(range.left, used->left),
                     std::min(range.bottom, used->bottom), std::min(range.right, used->right)};
        }
        for (int row = range.top; row <= range.bottom; ++row)
            for (int col = range.left; col <= range.right; ++col) {
                const Cell* old = s.find(row, col);
                Cell before = old ? *old : Cell();
                Cell after = before;
                after.format = formatted(before.format);
                changes.push_back({s.id(), row, col, std::move(before), std::move(after)});
            }
    }
    pushCells(std::move(changes), description);
}

QString Workbook::insertRows(int sheet, int at, int count) {
    // The same routine serves all four; a negative count means delete.
    return changeStructure(sheet, true, at, count);
}
QString Workbook::deleteRows(int sheet, int first, int count) {
    return changeStructure(sheet, true, first, -count);
}
QString Workbook::insertColumns(int sheet, int at, int count) {
    return changeStructure(sheet, false, at, count);
}
QString Workbook::deleteColumns(int sheet, int first, int count) {
    return changeStructure(sheet, false, first, -count);
}

QString Workbook::changeStructure(int sheet, bool rows, int at, int count) {
    const int limit = rows ? MaxRows : MaxColumns;
    const QString what = rows ? QStringLiteral("rows") : QStringLiteral("columns");
    const int span = std::abs(count);
    // Refuses a zero count, a start below 1, or a block running past the last index. With limit L,
    // inserting 3 at L-1 is refused, because L-1 is greater than L-3+1.
    if (count == 0 || at < 1 || span > limit || at > limit - span + 1)
        return QStringLiteral("Those %1 lie outside the sheet.").arg(what);
    // An insert of count pushes the last count rows or columns off the end, so it is refused when
    // any cell is stored there. Inserting 2 rows checks rows L-1 and L.
    if (count > 0) {
        const CellRange pushedOff = rows ? CellRange::WholeRows(limit - count + 1, limit)
                                         : CellRange::WholeColumns(limit - count + 1, limit);
        bool occupied = false;
        book_.sheet(sheet).forEachIn(pushedOff, [&occupied](int, int, const Cell&) { occupied = true; });
        if (occupied)
            return QStringLiteral("No %1 can be inserted: cells at the end of the sheet are in use and would "
                                  "be pushed off it.")
                .arg(what);
    }
    const QString description = (count > 0 ? QStringLiteral("Insert ") : QStringLiteral("Delete ")) +
                                (rows ? QStringLiteral("Rows") : QStringLiteral("Columns"));
    undo_.push(new StructureCommand(*this, StructuralChange{idOf(sheet), rows, at, count}, description));
    return {};
}

// Order matters. The layout is saved; deleted cells are recorded and erased; rewritten formulas
// are computed with where they will stand; cells are shifted and formulas written; sizes and print
// area are moved; then everything is recalculated and announced.
void Workbook::applyStructure(const StructuralChange& change, std::vector<CellChange>& record,
                              Layout& before) {
    Sheet& sheet = *book_.sheetWithId(change.sheet);
    before = {sheet.columnWidths, sheet.rowHeights, sheet.printArea};
    const bool rows = change.rows;
    const int span = std::abs(change.count);

    if (change.count < 0) {
        const CellRange gone = rows ? CellRange::WholeRows(change.at, change.at + span - 1)
                                    : CellRange::WholeColumns(change.at, change.at + span - 1);
        // Cells are collected first and erased after the walk, so the sheet is not changed while
        // forEachIn runs over it.
        sheet.forEachIn(gone, [&](int row, int col, const Cell& cell) {
            record.push_back({sheet.id(), row, col, cell, {}});
        });
        for (const CellChange& c : record)
            sheet.erase(c.row, c.col);
    }

    // Formulas anywhere that the change rewrites, and where each will stand afterwards.
    struct Rewrite {
        Sheet* sheet;
        int row, col;
        FormulaPtr formula;
    };
    std::vector<Rewrite> rewrites;
    for (int n = 1; n <= book_.sheetCount(); ++n) {
        Sheet& other = book_.sheet(n);
        other.forEach([&](int row, int col, const Cell& cell) {
            if (!cell.formula) return;
            FormulaPtr after = AfterStructuralChange(cell.formula, other.id(), change);
            if (after == cell.formula) return;
            // The original cell is recorded at its old position. revertStructure puts it back
            // there after shifting the cells back.
            record.push_back({other.id(), row, col, cell, {}});
            int movedRow = row, movedCol = col;
            // Only on the changed sheet does a cell itself move; on other sheets just its formula
            // changes.
            if (&other == &sheet) MoveIndex(rows ? movedRow : movedCol, change);
            rewrites.push_back({&other, movedRow, movedCol, std::move(after)});
        });
    }
    // An insert shifts from at; a delete shifts from the first cell after the removed block.
    // Deleting 2 rows at 5 moves row 7 and below up by 2.
    sheet.shiftCells(rows, change.count > 0 ? change.at : change.at + span, change.count);
    for (const Rewrite& r : rewrites)
        r.sheet->find(r.row, r.col)->formula = r.formula;

    ShiftKeys(rows ? sheet.rowHeights : sheet.columnWidths, change);
    // MoveSpan moves the print area's two edges; when it reports the span gone, the print area is
    // cleared.
    if (sheet.printArea) {
        CellRange area = *sheet.printArea;
        const bool kept =
            rows ? MoveSpan(area.top, area.bottom, change) : MoveSpan(area.left, area.right, change);
        sheet.printArea = kept ? std::optional(area) : std::nullopt;
    }
    recalculateEverything();
    const int number = book_.numberOf(sheet.id());
    // Everything from the change to the end of the sheet may have moved, so the whole tail is
    // announced.
    emit cellsChanged(number, rows ? CellRange::WholeRows(change.at, MaxRows)
                                   : CellRange::WholeColumns(change.at, MaxColumns));
    emit layoutChanged(number);
}

void Workbook::revertStructure(const StructuralChange& change, const std::vector<CellChange>& record,
                               const Layout& before) {
    Sheet& sheet = *book_.sheetWithId(change.sheet);
    const bool rows = change.rows;
    const int span = std::abs(change.count);
    // To undo an insert, anything now inside the inserted block is erased and later cells shift
    // back. For 3 rows inserted at 10, rows 10 to 12 are emptied and row 13 onward moves up by 3.
    if (change.count > 0) {
        const CellRange inserted = rows ? CellRange::WholeRows(change.at, change.at + span - 1)
                                        : CellRange::WholeColumns(change.at, change.at + span - 1);
        std::vector<CellPos> left;
        sheet.forEachIn(inserted, [&left](int row, int col, const Cell&) { left.push_back({row, col}); });
        for (CellPos p : left)
            sheet.erase(p.row, p.col);
        sheet.shiftCells(rows, change.at + span, -span);
    } else {
        // To undo a delete, cells from at on shift down by span, reopening the gap.
        sheet.shiftCells(rows, change.at, span);
    }
    // Recorded cells, both the deleted ones and the original formulas, are put back at their
    // recorded positions, which match the original layout after the shift back.
    for (const CellChange& c : record)
        book_.sheetWithId(c.sheet)->put(c.row, c.col, c.before);
    // The layout is restored from the snapshot rather than shifted back, so sizes that were
    // dropped reappear.
    sheet.columnWidths = before.columnWidths;
    sheet.rowHeights = before.rowHeights;
    sheet.printArea = before.printArea;
    recalculateEverything();
    const int number = book_.numberOf(sheet.id());
    emit cellsChanged(number, rows ? CellRange::WholeRows(change.at, MaxRows)
                                   : CellRange::WholeColumns(change.at, MaxColumns));
    emit layoutChanged(number);
}

void Workbook::fillDown(int sheet, const CellRange& range) {
    fill(sheet, range, true);
}
void Workbook::fillRight(int sheet, const CellRange& range) {
    fill(sheet, range, false);
}

// Fill down copies the range's top row into each cell below it in the same column; fill right
// copies its left column across. The source cells themselves are skipped. A missing source empties
// the target, format included.
void Workbook::fill(int sheet, const CellRange& range, bool down) {
    const Sheet& s = book_.sheet(sheet);
    std::vector<CellChange> changes;
    for (int row = range.top; row <= range.bottom; ++row)
        for (int col = range.left; col <= range.right; ++col) {
            const int sourceRow = down ? range.top : row;
            const int sourceCol = down ? col : range.left;
            if (row == sourceRow && col == sourceCol) continue;
            const Cell* source = s.find(sourceRow, sourceCol);
            const Cell* old = s.find(row, col);
            Cell after = source ? *source : Cell();
            // Formulas move by the offset from the source: filling down from row 2 to row 5 shifts
            // the formula by 3 rows.
            if (after.formula) after.formula = Shifted(after.formula, row - sourceRow, col - sourceCol);
            changes.push_back({s.id(), row, col, old ? *old : Cell(), std::move(after)});
        }
    pushCells(std::move(changes), down ? QStringLiteral("Fill Down") : QStringLiteral("Fill Right"));
}

void Workbook::sort(int sheet, const CellRange& range, const std::vector<SortKey>& keys) {
    const Sheet& s = book_.sheet(sheet);
    // order holds source row numbers; after sorting, range row top+i takes row order[i].
    std::vector<int> order(static_cast<std::size_t>(range.rows()));
    std::iota(order.begin(), order.end(), range.top);
    const auto keyValue = [&s](int row, int col) {
        const Cell* c = s.find(row, col);
        return c ? c->value : Value();
    };
    // Keys are tried in order and the first one that differs decides; stable_sort keeps ties in
    // their original order. For rows 3 to 5 holding 9, empty and 1, sorted ascending, the order
    // becomes 5, 3, 4.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey& key : keys) {
            const Value va = keyValue(a, key.column), vb = keyValue(b, key.column);
            if (va.isEmpty() || vb.isEmpty()) {
                // Two empty values tie on this key, and the next key is tried.
                if (va.isEmpty() == vb.isEmpty()) continue;
                return vb.isEmpty(); // empty cells last, either way
            }
            const int c = CompareForSort(va, vb);
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<CellChange> changes;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int row = range.top + static_cast<int>(i), sourceRow = order[i];
        // Rows that stay in place give no change. Only the range's columns move; cells outside
        // them stay.
        if (row == sourceRow) continue;
        for (int col = range.left; col <= range.right; ++col) {
            const Cell* source = s.find(sourceRow, col);
            const Cell* old = s.find(row, col);
            Cell after = source ? *source : Cell();
            // A formula moved from sourceRow to row shifts by the row difference, so its relative
            // references keep pointing the same way.
            if (after.formula) after.formula = Shifted(after.formula, row - sourceRow, 0);
            changes.push_back({s.id(), row, col, old ? *old : Cell(), std::move(after)});
        }
    }
    pushCells(std::move(changes), QStringLiteral("Sort"));
}

CellClip Workbook::copy(int sheet, const CellRange& range) const {
    CellClip clip;
    // Entries are stored relative to the range's top-left. source keeps the size and origin that
    // paste needs to place cells and shift formulas.
    clip.source = range;
    book_.sheet(sheet).forEachIn(range, [&](int row, int col, const Cell& cell) {
        clip.cells.push_back({row - range.top, col - range.left, cell});
    });
    return clip;
}

QString Workbook::paste(const CellClip& clip, int sheet, CellPos topLeft, bool valuesOnly) {
    const CellRange target{topLeft.row, topLeft.col, topLeft.row + clip.source.rows() - 1,
                           topLeft.col + clip.source.columns() - 1};
    // The target has the clip's size, and a target that runs off the sheet returns a message with
    // no change.
    if (!target.isValid()) return QStringLiteral("The cells do not fit on the sheet there.");
    const Sheet& s = book_.sheet(sheet);
    std::map<std::pair<int, int>, Cell> placed;
    // The clip's rectangle is replaced: its empty cells empty the target (keeping formats when
    // pasting values).
    s.forEachIn(target, [&](int row, int col, const Cell& cell) {
        // A values-only paste keeps the formats of the target cells it empties; a full paste
        // empties them entirely.
        Cell emptied = valuesOnly ? cell : Cell();
        emptied.formula.reset();
        emptied.value = Value();
        placed[{row, col}] = emptied;
    });
    // Formulas shift by the distance from source to target: a clip from B2 pasted at D5 shifts 3
    // rows and 2 columns.
    const int rows = topLeft.row - clip.source.top, cols = topLeft.col - clip.source.left;
    for (const CellClip::Entry& e : clip.cells) {
        const int row = topLeft.row + e.row, col = topLeft.col + e.col;
        Cell& cell = placed[{row, col}];
        // A values-only paste keeps the target cell's format and takes only the value, without any
        // formula.
        if (valuesOnly) {
            cell.formula.reset();
            cell.value = e.cell.value;
        } else {
            cell = e.cell;
            if (cell.formula) cell.formula = Shifted(cell.formula, rows, cols);
        }
    }
    std::vector<CellChange> changes;
    // The map holds each position once, ordered by row and then column.
    for (auto& [position, after] : placed) {
        const Cell* old = s.find(position.first, position.second);
        changes.push_back({s.id(), position.first, position.second, old ? *old : Cell(), std::move(after)});
    }
    pushCells(std::move(changes), valuesOnly ? QStringLiteral("Paste Values") : QStringLiteral("Paste"));
    return {};
}

QString Workbook::copyText(int sheet, const CellRange& range) const {
    std::vector<QStringList> rows;
    // Every position in the range gives a field, empty ones included, so the text keeps the
    // range's shape.
    for (int row = range.top; row <= range.bottom; ++row) {
        QStringList fields;
        for (int col = range.left; col <= range.right; ++col)
            fields << displayText(sheet, row, col);
        rows.push_back(std::move(fields));
    }
    return WriteTabText(rows);
}

QString Workbook::pasteText(int sheet, CellPos topLeft, const QString& text) {
    const std::vector<QStringList> rows = ReadTabText(text);
    // The longest row sets the width, which only serves the fit check; shorter rows change only
    // their own fields.
    int width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, static_cast<int>(row.size()));
    // Empty text returns an empty string and changes nothing.
    if (rows.empty()) return {};
    const CellRange target{topLeft.row, topLeft.col, topLeft.row + static_cast<int>(rows.size()) - 1,
                           topLeft.col + width - 1};
    if (!target.isValid()) return QStringLiteral("The cells do not fit on the sheet there.");
    const Sheet& s = book_.sheet(sheet);
    std::vector<CellChange> changes;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const int row = topLeft.row + static_cast<int>(r), col = topLeft.col + static_cast<int>(c);
            const Cell* old = s.find(row, col);
            Cell before = old ? *old : Cell();
            Cell after = before;
            const auto read = ReadCellInput(rows[r][c], book_);
            if (const auto* input = std::get_if<CellInput>(&read)) {
                after.formula = input->formula;
                after.value = input->value;
            } else {
                after.formula.reset();
                after.value = Value::Text(rows[r][c].left(MaxTextLength));
            }
            changes.push_back({s.id(), row, col, std::move(before), std::move(after)});
        }
    pushCells(std::move(changes), QStringLiteral("Paste"));
    return {};
}

bool Workbook::matches(int sheet, int row, int col, const FindOptions& find) const {
    // An empty search text never matches. inShownValues chooses between the shown text and the
    // input text.
    if (find.text.isEmpty()) return false;
    const QString text = find.inShownValues ? displayText(sheet, row, col) : inputText(sheet, row, col);
    const Qt::CaseSensitivity cs = find.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return find.wholeCell ? text.compare(find.text, cs) == 0 : text.contains(find.text, cs);
}

// Only stored cells are searched, in reading order, starting strictly after the given position and
// wrapping round. The given cell itself is checked last.
std::optional<CellPos> Workbook::findNext(int sheet, CellPos after, const FindOptions& find) const {
    // The cells in use, in reading order.
    std::vector<CellPos> cells;
    book_.sheet(sheet).forEach([&cells](int row, int col, const Cell&) { cells.push_back({row, col}); });
    std::sort(cells.begin(), cells.end(),
              [](CellPos a, CellPos b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    const auto start = std::upper_bound(cells.begin(), cells.end(), after, [](CellPos a, CellPos b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    for (auto it = start; it != cells.end(); ++it)
        if (matches(sheet, it->row, it->col, find)) return *it;
    for (auto it = cells.begin(); it != start; ++it)
        if (matches(sheet, it->row, it->col, find)) return *it;
    return std::nullopt;
}

std::optional<Workbook::CellChange> Workbook::replacement(int sheet, int row, int col,
                                                          const FindOptions& find,
                                                          const QString& replacement) const {
    // Matching always uses input text, even when the search looks at shown values, because the
    // replacement edits what was typed.
    FindOptions typed = find;
    typed.inShownValues = false;
    if (!matches(sheet, row, col, typed)) return std::nullopt;
    const Qt::CaseSensitivity cs = find.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString text = inputText(sheet, row, col);
    // A whole-cell search replaces the entire text; otherwise every occurrence is replaced, with
    // the search's case rule.
    if (find.wholeCell)
        text = replacement;
    else
        text.replace(find.text, replacement, cs);
    const auto read = ReadCellInput(text, book_);
    const auto* input = std::get_if<CellInput>(&read);
    // If the new text does not parse, for example a broken formula, the cell gets no change.
    // Otherwise its format is kept.
    if (!input) return std::nullopt;
    const Cell* old = cell(sheet, row, col);
    Cell after = old ? *old : Cell();
    after.formula = input->formula;
    after.value = input->value;
    return CellChange{idOf(sheet), row, col, old ? *old : Cell(), std::move(after)};
}

// Returns 1 when the cell was replaced and 0 when it did not match or the result did not parse.
int Workbook::replace(int sheet, CellPos cell, const FindOptions& find, const QString& replacement) {
    auto change = this->replacement(sheet, cell.row, cell.col, find, replacement);
    if (!change) return 0;
    pushCells({std::move(*change)}, QStringLiteral("Replace"));
    return 1;
}

int Workbook::replaceAll(int sheet, const FindOptions& find, const QString& replacement) {
    std::vector<CellChange> changes;
    // All replacements on the sheet are collected during one walk and become a single undo step.
    book_.sheet(sheet).forEach([&](int row, int col, const Cell&) {
        if (auto change = this->replacement(sheet, row, col, find, replacement))
            changes.push_back(std::move(*change));
    });
    const int count = static_cast<int>(changes.size());
    pushCells(std::move(changes), QStringLiteral("Replace All"));
    return count;
}

double Workbook::columnWidth(int sheet, int col) const {
    const auto& widths = book_.sheet(sheet).columnWidths;
    const auto it = widths.find(col);
    // A column with no stored width uses DefaultColumnWidth; rowHeight below does the same with
    // DefaultRowHeight.
    return it == widths.end() ? DefaultColumnWidth : it->second;
}

double Workbook::rowHeight(int sheet, int row) const {
    const auto& heights = book_.sheet(sheet).rowHeights;
    const auto it = heights.find(row);
    return it == heights.end() ? DefaultRowHeight : it->second;
}

// All three parts are replaced together, so a LayoutCommand restores exactly its snapshot.
void Workbook::applyLayout(int sheetId, const Layout& layout) {
    Sheet* sheet = book_.sheetWithId(sheetId);
    sheet->columnWidths = layout.columnWidths;
    sheet->rowHeights = layout.rowHeights;
    sheet->printArea = layout.printArea;
    emit layoutChanged(book_.numberOf(sheetId));
}

void Workbook::setColumnWidth(int sheet, int first, int last, double width) {
    const Sheet& s = book_.sheet(sheet);
    Layout before{s.columnWidths, s.rowHeights, s.printArea}, after = before;
    // The columns are clamped to 1..MaxColumns. A command is pushed even when the widths already
    // had this value.
    for (int col = std::max(first, 1); col <= std::min(last, MaxColumns); ++col)
        after.columnWidths[col] = width;
    undo_.push(new LayoutCommand(*this, s.id(), std::move(before), std::move(after),
                                 QStringLiteral("Column Width")));
}

void Workbook::setRowHeight(int sheet, int first, int last, double height) {
    const Sheet& s = book_.sheet(sheet);
    Layout before{s.columnWidths, s.rowHeights, s.printArea}, after = before;
    for (int row = std::max(first, 1); row <= std::min(last, MaxRows); ++row)
        after.rowHeights[row] = height;
    undo_.push(
        new LayoutCommand(*this, s.id(), std::move(before), std::move(after), QStringLiteral("Row Height")));
}

void Workbook::setPrintArea(int sheet, std::optional<CellRange> area) {
    const Sheet& s = book_.sheet(sheet);
    // An invalid area is ignored. nullopt clears the print area.
    if (area && !area->isValid()) return;
    Layout before{s.columnWidths, s.rowHeights, s.printArea}, after = before;
    after.printArea = area;
    undo_.push(
        new LayoutCommand(*this, s.id(), std::move(before), std::move(after), QStringLiteral("Print Area")));
}

void Workbook::setSelection(int sheet, Selection selection) {
    // Invalid ranges are dropped. If none are left, the selection becomes the active cell alone,
    // or a default CellPos when the active cell is off the sheet.
    std::erase_if(selection.ranges, [](const CellRange& r) { return !r.isValid(); });
    if (selection.ranges.empty())
        selection = Selection::Of(IsOnSheet(selection.active) ? selection.active : CellPos{});
    const bool activeInside = std::any_of(selection.ranges.begin(), selection.ranges.end(),
                                          [&](const CellRange& r) { return r.contains(selection.active); });
    // An active cell outside every range moves to the top-left of the first range.
    // selectionChanged is emitted only when the stored selection actually changes.
    if (!activeInside) selection.active = selection.ranges.front().topLeft();
    Sheet& s = book_.sheet(sheet);
    if (s.selection == selection) return;
    s.selection = std::move(selection);
    emit selectionChanged(sheet);
}

} // namespace frontend::spreadsheet

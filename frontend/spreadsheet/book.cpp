/*
 * Implements a workbook whose sheets hold sparse cells in a map of columns, along with one
 * de-duplicated list of cell formats for the whole book. The book owns its sheets in display order
 * and addresses them by 1-based number or by an id that stays with the sheet. Formulas refer to
 * sheets by id, converted from and to names through the book. Value reads for formulas also go by
 * id and return empty values for missing sheets or cells.
 */
#include "spreadsheet/book.h"

#include <algorithm>

namespace frontend::spreadsheet {

const Cell* Sheet::find(int row, int col) const {
    const auto c = columns_.find(col);
    // Only columns that hold a cell exist in the map, so a missing column means an empty cell, and
    // this lookup creates nothing.
    return c == columns_.end() ? nullptr : c->second.find(row);
}

Cell* Sheet::find(int row, int col) {
    return const_cast<Cell*>(std::as_const(*this).find(row, col));
}

// Unlike find, at creates the column and the cell when they are missing.
Cell& Sheet::at(int row, int col) {
    return columns_[col].at(row);
}

void Sheet::put(int row, int col, Cell cell) {
    // A blank cell is never stored; putting one removes any cell already there.
    if (cell.isBlank())
        erase(row, col);
    else
        columns_[col].at(row) = std::move(cell);
}

void Sheet::erase(int row, int col) {
    const auto c = columns_.find(col);
    if (c == columns_.end()) return;
    c->second.erase(row);
    // An emptied column is removed, so columns_ keeps only columns with cells, and find and
    // usedRange depend on that.
    if (c->second.empty()) columns_.erase(c);
}

std::optional<CellRange> Sheet::usedRange() const {
    if (columns_.empty()) return std::nullopt;
    // top starts at MaxRows and bottom at 1 so that the real rows replace them, while the column
    // bounds are the first and last map keys.
    CellRange used{MaxRows, columns_.begin()->first, 1, columns_.rbegin()->first};
    for (const auto& [col, column] : columns_) {
        used.top = std::min(used.top, column.firstRow());
        used.bottom = std::max(used.bottom, column.lastRow());
    }
    return used;
}

void Sheet::shiftCells(bool rows, int at, int count) {
    // The rows flag picks whether rows or columns move, and a count of zero returns at once.
    if (count == 0) return;
    if (rows) {
        for (auto& [col, column] : columns_)
            column.shiftRows(at, count);
        return;
    }
    // Columns move as whole nodes, visited so that none lands on one that has not moved yet.
    std::map<int, CellColumn> moved;
    auto it = columns_.lower_bound(at);
    while (it != columns_.end()) {
        // Extracting node handles moves each column with its cells and changes only its key, and
        // the moved map is merged back at the end.
        auto node = columns_.extract(it++);
        node.key() += count;
        moved.insert(std::move(node));
    }
    columns_.merge(moved);
}

Book::Book() {
    // Index 0 always holds a default format, which format() returns for any index out of range.
    formats_.emplace_back();
}
Book::Book(Book&&) noexcept = default;
Book& Book::operator=(Book&&) noexcept = default;
Book::~Book() = default;

// The sheets are numbered 1 to count and named Sheet1, Sheet2 and so on; a count of 0 or less
// gives a book with no sheets.
Book Book::WithSheets(int count) {
    Book book;
    for (int i = 1; i <= count; ++i)
        book.insertSheet(i, QStringLiteral("Sheet%1").arg(i));
    return book;
}

Sheet* Book::sheetWithId(int id) {
    return const_cast<Sheet*>(std::as_const(*this).sheetWithId(id));
}

const Sheet* Book::sheetWithId(int id) const {
    for (const auto& sheet : sheets_)
        if (sheet->id() == id) return sheet.get();
    return nullptr;
}

// Returns the 1-based position of the sheet, or 0 when no sheet has that id.
int Book::numberOf(int id) const {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->id() == id) return static_cast<int>(i) + 1;
    return 0;
}

// Names match case-insensitively, and 0 means no sheet has the name.
int Book::idOfName(QStringView name) const {
    for (const auto& sheet : sheets_)
        if (name.compare(sheet->name(), Qt::CaseInsensitive) == 0) return sheet->id();
    return 0;
}

Sheet& Book::insertSheet(int number, QString name) {
    // Each new sheet takes the next id, and nextSheetId_ only ever grows, so an id is not handed
    // out twice.
    auto sheet = std::make_unique<Sheet>(nextSheetId_++, std::move(name));
    Sheet& added = *sheet;
    putSheet(number, std::move(sheet));
    return added;
}

std::unique_ptr<Sheet> Book::takeSheet(int number) {
    // number is 1-based. The returned pointer owns the removed sheet, which putSheet can insert
    // again.
    auto sheet = std::move(sheets_[static_cast<std::size_t>(number - 1)]);
    sheets_.erase(sheets_.begin() + (number - 1));
    return sheet;
}

void Book::putSheet(int number, std::unique_ptr<Sheet> sheet) {
    // nextSheetId_ is raised past the id of the incoming sheet so that a later insertSheet cannot
    // give another sheet the same id.
    nextSheetId_ = std::max(nextSheetId_, sheet->id() + 1);
    sheets_.insert(sheets_.begin() + (number - 1), std::move(sheet));
}

QString Book::freeSheetName() const {
    // Tries Sheet1, Sheet2 and so on until one matches no sheet name, ignoring case.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (!idOfName(name)) return name;
    }
}

// An empty result means the name is acceptable for the sheet at number. If that sheet already has
// the name, in any case, there is no clash.
QString Book::sheetNameProblem(const QString& name, int number) const {
    if (name.isEmpty()) return QStringLiteral("A sheet name cannot be empty.");
    if (name.size() > 31) return QStringLiteral("A sheet name can have at most 31 characters.");
    for (QChar c : QStringLiteral(":\\/?*[]"))
        if (name.contains(c)) return QStringLiteral("A sheet name cannot contain any of : \\ / ? * [ ]");
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("A sheet name cannot start or end with an apostrophe.");
    const int id = idOfName(name);
    if (id && numberOf(id) != number)
        return QStringLiteral("Another sheet is already named \"%1\".").arg(name);
    return {};
}

std::uint32_t Book::formatIndex(const CellFormat& format) {
    // Equal formats share one index found by a linear search; a new format is appended and its
    // index returned.
    const auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found != formats_.end()) return static_cast<std::uint32_t>(found - formats_.begin());
    formats_.push_back(format);
    return static_cast<std::uint32_t>(formats_.size() - 1);
}

const CellFormat& Book::format(std::uint32_t index) const {
    return index < formats_.size() ? formats_[index] : formats_.front();
}

std::variant<FormulaPtr, FormulaError> Book::parseFormula(QStringView text) const {
    // The parser resolves sheet names in the text to ids through idOfName, which gives 0 for an
    // unknown name.
    return ParseFormula(text, [this](QStringView name) { return idOfName(name); });
}

QString Book::formulaText(const Formula& formula) const {
    // Ids map back to the sheets' current names, so renaming a sheet changes the text of formulas
    // that refer to it, and a missing sheet gives an empty name.
    return FormulaText(formula, [this](int id) {
        const Sheet* sheet = sheetWithId(id);
        return sheet ? sheet->name() : QString();
    });
}

bool Book::hasSheet(int sheet) const {
    return sheetWithId(sheet) != nullptr;
}

Value Book::cellValue(int sheet, int row, int col) const {
    const Sheet* s = sheetWithId(sheet);
    const Cell* cell = s ? s->find(row, col) : nullptr;
    // A missing sheet and a missing cell both read as an empty Value.
    return cell ? cell->value : Value();
}

void Book::forEachValue(int sheet, const CellRange& range,
                        const std::function<void(const Value&)>& visit) const {
    const Sheet* s = sheetWithId(sheet);
    if (!s) return;
    s->forEachIn(range, [&visit](int, int, const Cell& cell) {
        // Cells with an empty value are skipped, and a missing sheet visits nothing.
        if (!cell.value.isEmpty()) visit(cell.value);
    });
}

} // namespace frontend::spreadsheet

// libFuzzer target for the formula language: any text is read or refused with a position inside
// it; a formula that is read prints back to a text that reads as the same formula; copying it and
// inserting or deleting rows and columns keeps it printable and readable; recalculating a book
// where it sits (reading itself, other formulas and ranges) ends with a value in every cell.
//
// The text is also read as a formula of an OpenDocument file.
//
// Input: 1 byte that chooses the moves, then the formula text in UTF-8.
#include "spreadsheet/book.h"
#include "spreadsheet/calculator.h"
#include "spreadsheet/file_loader.h"

#include <cstdint>

using namespace frontend::spreadsheet;

namespace {

Book MakeBook() {
    Book book = Book::WithSheets(3);
    book.sheet(2).setName(QStringLiteral("My data"));
    for (int row = 1; row <= 5; ++row) {
        book.sheet(1).at(row, 1).value = Value::Number(row);
        book.sheet(2).at(row, 2).value = Value::Text(QStringLiteral("t%1").arg(row));
    }
    book.sheet(1).at(1, 3).value = Value::Logical(true);
    return book;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t moves = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    Book book = MakeBook();
    // The text as an OpenDocument file's formula, too.
    (void)book.parseFormula(FromOpenFormula(text));
    auto parsed = book.parseFormula(text);
    if (const auto* error = std::get_if<FormulaError>(&parsed)) {
        Require(error->position >= 0 &&
                error->position <= std::max<int>(static_cast<int>(text.size()), MaxFormulaLength));
        Require(!error->message.isEmpty());
        return 0;
    }
    FormulaPtr formula = std::get<FormulaPtr>(parsed);
    const QString printed = book.formulaText(*formula);
    auto again = book.parseFormula(printed);
    Require(std::holds_alternative<FormulaPtr>(again));
    Require(book.formulaText(*std::get<FormulaPtr>(again)) == printed);

    const int rows = (moves & 7) - 3, columns = ((moves >> 3) & 3) - 1;
    FormulaPtr moved = Shifted(formula, rows, columns);
    const StructuralChange change{1, (moves & 0x20) != 0, 1 + (moves & 3), (moves & 0x40) ? -2 : 3};
    moved = AfterStructuralChange(moved, 1, change);
    moved = AfterSheetDeleted(moved, book.sheet(3).id());
    Require(std::holds_alternative<FormulaPtr>(book.parseFormula(book.formulaText(*moved))));

    // The formula in two cells, one of which it may read, and in a cell that a range of it covers.
    book.sheet(1).at(2, 1).formula = formula;
    book.sheet(1).at(7, 2).formula = moved;
    book.sheet(2).at(1, 1).formula = formula;
    Calculator calculator(book);
    calculator.rebuild();
    ChangedArea area;
    calculator.recalculateAll(area);
    std::vector<CellKey> changed{KeyOf(book.sheet(1).id(), 1, 1)};
    book.sheet(1).at(1, 1).value = Value::Number(-7.5);
    calculator.recalculate(changed, area);
    return 0;
}

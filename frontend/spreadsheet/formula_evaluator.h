// Computes a formula's value from the values of the cells it reads.
#ifndef FRONTEND_SPREADSHEET_FORMULA_EVALUATOR_H
#define FRONTEND_SPREADSHEET_FORMULA_EVALUATOR_H

#include "spreadsheet/formula.h"

#include <functional>

namespace frontend::spreadsheet {

// The cells a formula reads, by sheet id.
class CellSource {
  public:
    virtual bool hasSheet(int sheet) const = 0;
    // The value of one cell; an empty cell is an empty value.
    virtual Value cellValue(int sheet, int row, int col) const = 0;
    // Calls `visit` with the value of every cell in the range that is not empty.
    virtual void forEachValue(int sheet, const CellRange& range,
                              const std::function<void(const Value&)>& visit) const = 0;

  protected:
    ~CellSource() = default;
};

// The value of a formula held by a cell of sheet `ownSheet`. Errors are values (#DIV/0! and the
// others); an empty result is the number 0, as every spreadsheet shows "=A1" of an empty A1.
Value Evaluate(const Formula& formula, int ownSheet, const CellSource& cells);

// x rounded to `digits` decimals (negative: to tens, hundreds ...), halves away from zero, on the
// number's 15 significant decimal digits, so that 2.675 rounds to 2.68 as the person sees it.
double RoundDecimal(double x, int digits);

} // namespace frontend::spreadsheet

#endif

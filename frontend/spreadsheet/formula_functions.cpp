/*
 * A fixed table gives each function of the formula language its Function value and its smallest
 * and largest numbers of arguments. FunctionNamed searches it by name, ignoring case, and InfoOf
 * searches it by value. The closing Unknown row, which takes 0 to Many arguments, is InfoOf's
 * answer for any value the table lacks.
 */
#include "spreadsheet/formula_functions.h"

#include <iterator>

namespace frontend::spreadsheet {
namespace {

// Upper bound on arguments for the functions that take a list of values.
constexpr int Many = 255;

// The Unknown row must stay last, because InfoOf falls back to the table's last element.
constexpr FunctionInfo Functions[] = {
    {u"SUM", Function::Sum, 1, Many},
    {u"AVERAGE", Function::Average, 1, Many},
    {u"MIN", Function::Min, 1, Many},
    {u"MAX", Function::Max, 1, Many},
    {u"COUNT", Function::Count, 1, Many},
    {u"STDEV", Function::Stdev, 1, Many},
    {u"STDEVP", Function::Stdevp, 1, Many},
    {u"VAR", Function::Var, 1, Many},
    {u"SQRT", Function::Sqrt, 1, 1},
    {u"EXP", Function::Exp, 1, 1},
    {u"LN", Function::Ln, 1, 1},
    {u"LOG10", Function::Log10, 1, 1},
    {u"LOG", Function::Log, 1, 2},
    {u"SIN", Function::Sin, 1, 1},
    {u"COS", Function::Cos, 1, 1},
    {u"TAN", Function::Tan, 1, 1},
    {u"ASIN", Function::Asin, 1, 1},
    {u"ACOS", Function::Acos, 1, 1},
    {u"ATAN", Function::Atan, 1, 1},
    {u"ATAN2", Function::Atan2, 2, 2},
    {u"ABS", Function::Abs, 1, 1},
    {u"PI", Function::Pi, 0, 0},
    {u"POWER", Function::Power, 2, 2},
    {u"ROUND", Function::Round, 2, 2},
    {u"INT", Function::Int, 1, 1},
    {u"MOD", Function::Mod, 2, 2},
    {u"IF", Function::If, 2, 3},
    {u"TRUE", Function::True, 0, 0},
    {u"FALSE", Function::False, 0, 0},
    {u"", Function::Unknown, 0, Many},
};

} // namespace

Function FunctionNamed(QStringView name) {
    // A linear, case-insensitive scan. The Unknown row is skipped, so Function::Unknown comes only
    // from the fall-through below and never from a name match.
    for (const FunctionInfo& info : Functions)
        if (info.function != Function::Unknown &&
            name.compare(QStringView(info.name), Qt::CaseInsensitive) == 0)
            return info.function;
    return Function::Unknown;
}

const FunctionInfo& InfoOf(Function function) {
    for (const FunctionInfo& info : Functions)
        if (info.function == function) return info;
    // Any Function value not listed gets the Unknown row's limits of 0 to Many.
    return Functions[std::size(Functions) - 1];
}

} // namespace frontend::spreadsheet

// The functions of the formula language by name, with the numbers of arguments they take.
#ifndef FRONTEND_SPREADSHEET_FORMULA_FUNCTIONS_H
#define FRONTEND_SPREADSHEET_FORMULA_FUNCTIONS_H

#include "spreadsheet/formula.h"

namespace frontend::spreadsheet {

struct FunctionInfo {
    const char16_t* name;
    Function function;
    int minArguments;
    int maxArguments;
};

// The function with a name (either case); Function::Unknown for any other name.
Function FunctionNamed(QStringView name);
const FunctionInfo& InfoOf(Function function);

} // namespace frontend::spreadsheet

#endif

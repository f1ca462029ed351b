// The fit screen's working state, in three parts: the input copied out of the data set when the
// screen becomes active, the choices of the Run and Options menus, and the result of the last run
// that succeeded. The report (report_builder.h) reads the input and the result and writes nothing;
// the export, printing and plots read them the same way. Arrays hold point i at element i - 1.
#ifndef FRONTEND_FIT_FIT_STATE_H
#define FRONTEND_FIT_FIT_STATE_H

#include "fit/engines.h"
#include "session/data_set.h"

namespace frontend {

inline constexpr std::int16_t JolietteAlgorithm = 1;
inline constexpr std::int16_t LybanonAlgorithm = 2;

struct FitInput {
    std::int16_t capacity = 0; // the declared length of the data arrays
    std::int16_t pointCount = 0;
    // Each at least max(capacity, pointCount) long; xSigma only with X errors allowed, else empty.
    Floats x, y, ySigma, xSigma;
    YErrorMode yMode;
    XErrorMode xMode; // read only with X errors allowed
    bool xErrorsAllowed = false;
    FunctionChoice function;
    Params initialParams{};
};

// The fit screen's input: the data set as it stands.
FitInput ReadFitInput(const DataSet& dataSet);

struct FitOptions {
    bool useXErrors = true; // the X-error switch of the Run menu
    std::int16_t quadraticAlgorithm = JolietteAlgorithm;
    bool fullReport = true; // false: the summary report
};

// What the engine fitted, and what the run made of it.
struct FitResult : FittedValues {
    // The Y errors as the report and the export show them: scaled by the square root of the reduced
    // chi-square for the Y error kind 0, else the Y errors of the input.
    Floats reportedYSigma;
    Floats residuals; // Y minus calculated Y
    // Whether the run used the X errors, and by which method for the quadratic model ("Joliette" or
    // "Lybanon"; empty when none was asked for).
    bool usedXErrors = false;
    QString xErrorMethod;
};

struct FitState {
    FitInput input;
    FitOptions options;
    FitResult result;
    // 1 after an activation; one more after each non-linear run that stopped at the iteration limit.
    std::int16_t attempts = 1;
};

} // namespace frontend

#endif

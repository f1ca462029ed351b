// "Fill annotation from fit": the graph's four note lines written from the last fit, in the graph
// program's text syntax (\u superscript, \d subscript, \gx chi, \(2233) plus-minus, \x times), for
// the student to edit.
#ifndef FRONTEND_GRAPHSETUP_FIT_ANNOTATION_H
#define FRONTEND_GRAPHSETUP_FIT_ANNOTATION_H

#include "session/session.h"

#include <QString>
#include <array>
#include <cstdint>

namespace frontend {

// The graph program shows this many characters of a note line.
inline constexpr int NoteLineLength = 50;

struct FitSummary {
    bool linearEdition = false;
    std::int16_t functionNumber = 0;
    QString userFunctionText;
    std::int16_t paramCount = 0;
    std::array<float, ParamSlots> params{}, errors{};
    std::array<std::int16_t, ParamSlots> varyFlags{}; // 0: held at its estimate
    std::int16_t yErrorKind = YKindGiven;             // no errors (0): there is no chi-square to show
    float reducedChiSquare = 0;
    float probability = 0;
    bool advanced = false; // the probability is shown in the Advanced style only
};

struct FitAnnotation {
    std::array<QString, 4> lines;
    bool complete = true; // false when some parameter or the chi-square did not fit in four lines
};

// Line 1 the function, then the parameters as value +- uncertainty and the reduced chi-square
// (and the probability), as many to a line as fit in 50 characters.
FitAnnotation AnnotationFromFit(const FitSummary& fit);

// A value with its uncertainty rounded to two significant digits and the value to the same place;
// a common power of ten for very large or very small values. A zero or missing uncertainty shows
// the value alone to five significant digits.
QString ValueWithUncertainty(double value, double uncertainty);

// The fitted function in the graph's text syntax, "y = ..." (at most 50 characters).
QString FunctionForGraph(bool linearEdition, std::int16_t functionNumber, const QString& userFunctionText);

} // namespace frontend

#endif

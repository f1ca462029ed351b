#include "graphsetup/graph_data.h"

#include <cmath>

namespace frontend {

GraphFloats GraphData::graphYErrors() const {
    if (modes.yErrorKind != YKindNone) return ySigma;
    const float scale = std::sqrt(reducedChiSquare);
    GraphFloats errors = ySigma;
    for (float& e : errors)
        e *= scale;
    return errors;
}

// Sub-modes count only with the kind they belong to: a kind that is not set keeps the sub-mode of
// an earlier mode, and that mode's errors no longer exist.
bool YBarsPossible(const GraphErrorModes& modes, bool fitDone, bool yErrorsEntered) {
    switch (modes.yErrorKind) {
    case YKindSquareRoot:
        return true;
    case YKindNone:
        return fitDone;
    case YKindGiven:
        return modes.yErrorSub == YSubPercentage || modes.yErrorSub == YSubConstant ||
               (modes.yErrorSub == YSubIndividual && yErrorsEntered);
    default:
        return false;
    }
}

bool XBarsPossible(const GraphErrorModes& modes, bool xErrorsAllowed, bool xModeSet, bool xErrorsEntered) {
    if (!xErrorsAllowed || !xModeSet) return false;
    return modes.xErrorMode == XModePercentage || modes.xErrorMode == XModeConstant ||
           (modes.xErrorMode == XModeIndividual && xErrorsEntered);
}

} // namespace frontend

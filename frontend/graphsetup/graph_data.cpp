/*
 * Turns a data set into the graph screen's working copies. It also decides whether error bars can
 * be drawn and which Y errors they show. WorkingCopies gathers the session flags, the store's
 * error modes, the points, the fitted function and the titles. graphYErrors and the two bar checks
 * then work from those copies.
 */
#include "graphsetup/graph_data.h"

#include "session/data_set.h"

#include <cmath>

namespace frontend {

GraphFloats GraphData::graphYErrors() const {
    // Only data without error estimates is rescaled. For example, a reduced chi-square of 4 gives
    // a scale of 2, so a sigma of 0.5 is drawn as 1.0.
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
    // Square-root errors always exist. With no estimates, bars need a fit to scale the sigmas.
    // Given errors need a usable sub-mode. Any other kind, including not set, draws none.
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
    // Both flags must hold before the mode is looked at at all.
    if (!xErrorsAllowed || !xModeSet) return false;
    return modes.xErrorMode == XModePercentage || modes.xErrorMode == XModeConstant ||
           (modes.xErrorMode == XModeIndividual && xErrorsEntered);
}

GraphData WorkingCopies(const DataSet& dataSet, Edition edition) {
    const Session& session = dataSet.session();
    const DataStore& store = dataSet.record();
    GraphData d;
    d.linearEdition = edition == Edition::Linear;
    d.names = session.Names;
    d.experiment = session.Experiment;
    d.modes = {store.YErrorKind, store.YErrorSub, store.YErrorValue, store.XErrorMode, store.XErrorValue};
    d.yModeSet = session.YModeSet;
    d.xModeSet = session.XModeSet;
    d.xErrorsAllowed = session.XErrorsAllowed;
    d.yErrorsEntered = session.YErrorsEntered;
    d.xErrorsEntered = session.XErrorsEntered;
    d.fitDone = session.FitDone;
    const PointArrays points = dataSet.points();
    d.pointCount = points.count;
    d.capacity = points.capacity;
    d.x = points.x;
    d.y = points.y;
    d.ySigma = points.ySigma;
    // Entered-error arrays are replaced by zeros when nothing was entered, keeping the same length
    // as x.
    const GraphFloats zeros(points.x.size(), 0.0f);
    d.xSigma = session.XErrorsAllowed ? points.xSigma : GraphFloats();
    // The store may still hold an earlier X mode. Resetting it keeps XBarsPossible and the graph
    // from using X errors that are not allowed.
    if (!session.XErrorsAllowed) {
        d.modes.xErrorMode = XModeNotSet;
        d.modes.xErrorValue = 0;
    }
    d.yErrorsRaw = session.YErrorsEntered ? points.yErrorsRaw : zeros;
    d.xErrorsRaw = session.XErrorsEntered ? points.xErrorsRaw : zeros;
    d.reducedChiSquare = store.ReducedChiSquare;
    // Without a fit the function stays at its defaults: number 0 and no parameters.
    if (session.FitDone) {
        d.function.number = store.FunctionNumber;
        d.function.paramCount = store.ParamCount;
        d.function.params = store.FitParams;
        d.function.text = store.UserFunctionText;
    }
    d.title = store.GraphTitle;
    d.xLabel = store.GraphXLabel;
    d.yLabel = store.GraphYLabel;
    return d;
}

} // namespace frontend

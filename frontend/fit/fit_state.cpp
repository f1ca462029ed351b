/*
 * Copies the data set's record into the FitInput the fit screen works from: the counts, the data
 * arrays resized to one common length, the error modes, the function choice and the initial
 * parameters, with the X mode and X errors only when the session allows them.
 */
#include "fit/fit_state.h"

#include <algorithm>

namespace frontend {

FitInput ReadFitInput(const DataSet& dataSet) {
    const DataStore& store = dataSet.record();
    FitInput input;
    input.capacity = store.Capacity;
    input.pointCount = store.PointCount;
    // The data arrays hold at least every point, whatever the capacity says.
    const auto length =
        static_cast<std::int16_t>(std::max<std::int16_t>({store.Capacity, store.PointCount, 0}));
    // Capacity 10 with 12 points gives arrays of 12 elements each.
    input.x = Resized(store.X, length);
    input.y = Resized(store.Y, length);
    input.ySigma = Resized(store.YSigma, length);
    input.yMode = dataSet.yMode();
    input.xErrorsAllowed = dataSet.session().XErrorsAllowed;
    if (input.xErrorsAllowed) {
        input.xMode = dataSet.xMode();
        input.xSigma = Resized(store.XSigma, length);
    }
    input.function = {store.FunctionNumber, store.ParamCount, store.HeldCount, store.VaryFlags};
    input.initialParams = store.InitialParams;
    return input;
}

} // namespace frontend

/*
 * Implements the store operations. Each one copies a group of DataStore fields to or from the
 * caller's variables, with IntoStore or OutOfStore as the direction. Scalar and fixed-size fields
 * go through Copy. Point arrays go through MoveArrays, which sizes each copy to the given length
 * with Resized, padding with zeros or cutting off the end. Any other direction changes nothing,
 * except that a length of zero or less clears the stored arrays, and StoreXSigma has its own case
 * for a negative direction.
 */
#include "session/store.h"

#include <algorithm>

namespace frontend {
namespace {

// A direction other than IntoStore or OutOfStore copies nothing.
template <typename T> void Copy(T& caller, T& stored, std::int16_t direction) {
    if (direction == IntoStore)
        stored = caller;
    else if (direction == OutOfStore)
        caller = stored;
}

// One array item of an operation; the caller's and the store's array of it.
struct ArrayItem {
    Floats& caller;
    Floats& stored;
};

void MoveArrays(std::initializer_list<ArrayItem> items, std::int16_t length, std::int16_t direction) {
    // A length of zero or less empties the stored arrays whatever the direction, and leaves the
    // caller's arrays as they were.
    if (length <= 0) {
        for (const ArrayItem& item : items)
            item.stored.clear();
        return;
    }
    for (const ArrayItem& item : items) {
        if (direction == IntoStore)
            item.stored = Resized(item.caller, length);
        else if (direction == OutOfStore)
            item.caller = Resized(item.stored, length);
    }
}

} // namespace

Floats Resized(const Floats& from, std::int16_t length) {
    // A negative length counts as zero; a shorter source is padded with zeros and a longer one cut
    // off, so 3 values sized to 5 give those 3 values, then 0 and 0.
    Floats result(static_cast<std::size_t>(std::max<int>(length, 0)), 0.0f);
    std::copy_n(from.begin(), std::min(from.size(), result.size()), result.begin());
    return result;
}

void StoreInitialParams(DataStore& store, Params& params, std::int16_t direction) {
    Copy(params, store.InitialParams, direction);
}

void StoreReducedChiSquare(DataStore& store, float& value, std::int16_t direction) {
    Copy(value, store.ReducedChiSquare, direction);
}

void StoreDataName(DataStore& store, QString& text, std::int16_t direction) {
    Copy(text, store.DataName, direction);
}

void StoreFunction(DataStore& store, std::int16_t& number, std::int16_t& paramCount, std::int16_t& heldCount,
                   VaryFlagArray& varyFlags, std::int16_t direction) {
    Copy(number, store.FunctionNumber, direction);
    Copy(paramCount, store.ParamCount, direction);
    Copy(heldCount, store.HeldCount, direction);
    Copy(varyFlags, store.VaryFlags, direction);
}

void StoreFitResults(DataStore& store, Params& params, Params& errors, std::int16_t direction) {
    Copy(params, store.FitParams, direction);
    Copy(errors, store.FitParamErrors, direction);
}

void StoreXMode(DataStore& store, std::int16_t& mode, float& value, std::int16_t direction, bool& byDialog) {
    Copy(mode, store.XErrorMode, direction);
    Copy(value, store.XErrorValue, direction);
    Copy(byDialog, store.XModeByDialog, direction);
}

void StoreYMode(DataStore& store, std::int16_t& kind, std::int16_t& sub, float& value, std::int16_t direction,
                bool& byDialog) {
    Copy(kind, store.YErrorKind, direction);
    Copy(sub, store.YErrorSub, direction);
    Copy(value, store.YErrorValue, direction);
    Copy(byDialog, store.YModeByDialog, direction);
}

void StorePointCount(DataStore& store, std::int16_t& count, std::int16_t direction) {
    Copy(count, store.PointCount, direction);
}

void StoreXSigma(DataStore& store, Floats& xSigma, std::int16_t length, std::int16_t direction) {
    // With a positive length and a negative direction, only the stored X sigmas are resized to
    // length: existing values stay, new ones are zero, and nothing is copied to the caller.
    if (length > 0 && direction < 0) {
        store.XSigma.resize(static_cast<std::size_t>(length), 0.0f);
        return;
    }
    MoveArrays({{xSigma, store.XSigma}}, length, direction);
}

void StoreXErrorsRaw(DataStore& store, Floats& xErrors, std::int16_t length, std::int16_t direction) {
    MoveArrays({{xErrors, store.XErrorsRaw}}, length, direction);
}

void StoreYErrorsRaw(DataStore& store, Floats& yErrors, std::int16_t length, std::int16_t direction) {
    MoveArrays({{yErrors, store.YErrorsRaw}}, length, direction);
}

void StoreSheetChoices(DataStore& store, std::array<QString, 4>& texts, std::array<std::int16_t, 6>& choices,
                       std::int16_t direction) {
    Copy(texts, store.SheetTexts, direction);
    Copy(choices, store.SheetChoices, direction);
}

void StorePoints(DataStore& store, Floats& x, Floats& y, Floats& ySigma, std::int16_t length,
                 std::int16_t direction) {
    // X, Y and the Y sigmas move together at one length; the X sigmas and the raw errors have
    // their own operations.
    MoveArrays({{x, store.X}, {y, store.Y}, {ySigma, store.YSigma}}, length, direction);
}

void StoreUserFunction(DataStore& store, QString& text, std::int16_t direction) {
    Copy(text, store.UserFunctionText, direction);
}

void StoreCapacity(DataStore& store, std::int16_t& length, std::int16_t direction) {
    // Only the Capacity field is copied; no array is resized here.
    Copy(length, store.Capacity, direction);
}

void StoreGraphLabels(DataStore& store, QString& title, QString& xLabel, QString& yLabel,
                      std::array<float, 4>& limits, std::int16_t direction) {
    Copy(title, store.GraphTitle, direction);
    Copy(xLabel, store.GraphXLabel, direction);
    Copy(yLabel, store.GraphYLabel, direction);
    Copy(limits, store.GraphLimits, direction);
}

} // namespace frontend

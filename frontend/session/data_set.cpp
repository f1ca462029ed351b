/*
 * Combines the session flags and the shared data store into one model of the data set. Each edit
 * writes through the Store* calls, brings the arrays up to full length, and recomputes the sigmas
 * from the error modes in followModes. It then clears DataSaved and FitDone. The sigma rule reads
 * the session's entered-error flags, so those flags are set before followModes runs.
 */
#include "session/data_set.h"

#include "session/utilcore_calls.h"

#include <algorithm>

namespace frontend {
namespace {

std::size_t Length(std::int16_t count) {
    // A negative count counts as zero points.
    return static_cast<std::size_t>(std::max<int>(count, 0));
}

// Copies the entered errors of points 1..n into the sigmas.
void CopyEntered(const Floats& raw, Floats& sigma, std::size_t n) {
    // Copies only as far as the shortest of n and the two arrays, so short arrays are never
    // overrun.
    std::copy_n(raw.begin(), std::min({n, raw.size(), sigma.size()}), sigma.begin());
}

// The arrays one application of the sigma rule reads and writes.
struct SigmaArrays {
    std::size_t n;
    const Floats& x;
    const Floats& y;
    const Floats& yRaw;
    const Floats& xRaw;
    Floats& ySigma;
    Floats& xSigma;
};

// The one place where the sigmas are computed from the modes and the values.
void ApplySigmaRule(const SigmaArrays& a, const SigmaRule& rule) {
    // Sig takes an int16 count, so n is capped at MaxPoints before the conversion.
    const auto n = static_cast<std::int16_t>(std::min<std::size_t>(a.n, MaxPoints));
    // In individual mode the sigmas are the entered errors, and stay as they were until errors
    // have been entered; a mode that follows the values recomputes them with Sig; in any other
    // mode they are left alone.
    if (rule.y.individual()) {
        if (rule.yErrorsEntered) CopyEntered(a.yRaw, a.ySigma, a.n);
    } else if (rule.y.followsValues()) {
        Sig(n, rule.y.value, rule.y.kind, rule.y.sub, a.y, a.ySigma);
    }
    // X sigmas are left untouched unless the rule keeps X errors.
    if (!rule.keepsXErrors) return;
    if (rule.x.individual()) {
        if (rule.xErrorsEntered) CopyEntered(a.xRaw, a.xSigma, a.n);
    } else if (rule.x.followsValues()) {
        Sig(n, rule.x.value, YKindGiven, rule.x.mode, a.x, a.xSigma);
    }
}

bool AnyNonPositive(const Floats& sigma, std::size_t n) {
    return std::any_of(sigma.begin(), sigma.begin() + static_cast<std::ptrdiff_t>(std::min(n, sigma.size())),
                       [](float s) { return !(s > 0.0f); });
}

} // namespace

void FollowModes(PointArrays& points, const SigmaRule& rule) {
    // Applies the same rule to a detached PointArrays, leaving the store unchanged.
    ApplySigmaRule({Length(points.count), points.x, points.y, points.yErrorsRaw, points.xErrorsRaw,
                    points.ySigma, points.xSigma},
                   rule);
}

PointArrays PointArrays::Zeros(std::int16_t length) {
    PointArrays points;
    // Every array gets max(length, 0) zeros; count keeps its default.
    points.capacity = length;
    for (Floats* array : points.arrays())
        array->assign(Length(length), 0.0f);
    return points;
}

DataSet::DataSet(Session& session, DataStore& store) : session_(session), store_(store) {}

SigmaRule DataSet::sigmaRule() const {
    return {yMode(), xMode(), keepsXErrors(), session_.YErrorsEntered, session_.XErrorsEntered};
}

QString DataSet::name() const {
    // An empty stored name reads as UntitledDataName.
    return store_.DataName.isEmpty() ? UntitledDataName : store_.DataName;
}

PointArrays DataSet::points() const {
    PointArrays points;
    // With no data in the program the result is an empty PointArrays.
    if (!session_.DataInProgram) return points;
    points.count = store_.PointCount;
    // Capacity is at least the point count: capacity 0 with 5 points gives 5.
    points.capacity = std::max(store_.Capacity, store_.PointCount);
    points.x = Resized(store_.X, points.capacity);
    points.y = Resized(store_.Y, points.capacity);
    points.ySigma = Resized(store_.YSigma, points.capacity);
    points.yErrorsRaw = Resized(store_.YErrorsRaw, points.capacity);
    points.xSigma = Resized(store_.XSigma, points.capacity);
    points.xErrorsRaw = Resized(store_.XErrorsRaw, points.capacity);
    return points;
}

bool DataSet::hasNonPositiveYSigma() const {
    return AnyNonPositive(store_.YSigma, Length(store_.PointCount));
}

bool DataSet::hasNonPositiveXSigma() const {
    return AnyNonPositive(store_.XSigma, Length(store_.PointCount));
}

void DataSet::keepArraysWhole() {
    // Pads each array with zeros up to max(capacity, count), so indexing below the count stays in
    // range before any write.
    const std::size_t length = Length(std::max(store_.Capacity, store_.PointCount));
    for (Floats* array :
         {&store_.X, &store_.Y, &store_.YSigma, &store_.YErrorsRaw, &store_.XSigma, &store_.XErrorsRaw})
        array->resize(length, 0.0f);
}

void DataSet::followModes() {
    if (!session_.DataInProgram) return;
    keepArraysWhole();
    ApplySigmaRule({Length(store_.PointCount), store_.X, store_.Y, store_.YErrorsRaw, store_.XErrorsRaw,
                    store_.YSigma, store_.XSigma},
                   sigmaRule());
}

void DataSet::pointsChanged() {
    // Any change to the points leaves the data unsaved and the fit out of date.
    session_.DataSaved = false;
    invalidateFit();
}

void DataSet::replacePoints(PointArrays points, bool yErrorsEntered, bool xErrorsEntered) {
    // A count of zero or below empties the data set instead.
    if (points.count <= 0) {
        clear();
        return;
    }
    std::int16_t count = points.count;
    std::int16_t capacity = std::max(points.capacity, points.count);
    StorePointCount(store_, count, IntoStore);
    StoreCapacity(store_, capacity, IntoStore);
    StorePoints(store_, points.x, points.y, points.ySigma, capacity, IntoStore);
    StoreYErrorsRaw(store_, points.yErrorsRaw, capacity, IntoStore);
    StoreXSigma(store_, points.xSigma, capacity, IntoStore);
    StoreXErrorsRaw(store_, points.xErrorsRaw, capacity, IntoStore);
    // The flags are set before followModes, because it returns early without DataInProgram and
    // sigmaRule reads the entered flags.
    session_.DataInProgram = true;
    session_.YErrorsEntered = yErrorsEntered;
    session_.XErrorsEntered = xErrorsEntered;
    followModes();
    pointsChanged();
}

void DataSet::setValue(Floats DataStore::*array, int point, float value, bool Session::*entered) {
    // Writes outside the current points, or with no data, are ignored.
    if (!session_.DataInProgram || point < 0 || point >= store_.PointCount) return;
    keepArraysWhole();
    (store_.*array)[static_cast<std::size_t>(point)] = value;
    // The flag is set before followModes. Example: setYError(2, 0.5) in individual Y mode stores
    // 0.5 as raw error 2, sets YErrorsEntered and so makes ySigma[2] 0.5 straight away.
    if (entered) session_.*entered = true;
    followModes();
    pointsChanged();
}

void DataSet::setX(int point, float value) {
    setValue(&DataStore::X, point, value, nullptr);
}

void DataSet::setY(int point, float value) {
    setValue(&DataStore::Y, point, value, nullptr);
}

void DataSet::setYError(int point, float value) {
    setValue(&DataStore::YErrorsRaw, point, value, &Session::YErrorsEntered);
}

void DataSet::setXError(int point, float value) {
    setValue(&DataStore::XErrorsRaw, point, value, &Session::XErrorsEntered);
}

void DataSet::removePoints(int first, int last) {
    // Ranges are inclusive; an empty or out-of-range range does nothing, and removing every point
    // clears the data set.
    if (!session_.DataInProgram || first < 0 || last < first || last >= store_.PointCount) return;
    const int removed = last - first + 1;
    if (removed == store_.PointCount) {
        clear();
        return;
    }
    keepArraysWhole();
    // Every array loses the points, so that each error stays with its point.
    for (Floats* array :
         {&store_.X, &store_.Y, &store_.YSigma, &store_.YErrorsRaw, &store_.XSigma, &store_.XErrorsRaw}) {
        const std::size_t length = array->size();
        array->erase(array->begin() + first, array->begin() + last + 1);
        // Erasing moves the later points down, and resizing pads the end with zeros back to the
        // old length, so capacity is kept. Example: removing points 1..2 of 5 moves points 3 and 4
        // to slots 1 and 2 and zeroes slots 3 and 4.
        array->resize(length, 0.0f);
    }
    std::int16_t count = static_cast<std::int16_t>(store_.PointCount - removed);
    StorePointCount(store_, count, IntoStore);
    followModes();
    pointsChanged();
}

void DataSet::switchXY() {
    if (!session_.DataInProgram) return;
    keepArraysWhole();
    // Only the first count values swap; spare capacity is left alone.
    const auto n = static_cast<std::ptrdiff_t>(std::min(Length(store_.PointCount), store_.X.size()));
    std::swap_ranges(store_.X.begin(), store_.X.begin() + n, store_.Y.begin());
    followModes();
    pointsChanged();
}

void DataSet::clear() {
    std::int16_t zero = 0;
    Floats none;
    StorePointCount(store_, zero, IntoStore);
    StoreCapacity(store_, zero, IntoStore);
    StorePoints(store_, none, none, none, 0, IntoStore);
    StoreYErrorsRaw(store_, none, 0, IntoStore);
    StoreXErrorsRaw(store_, none, 0, IntoStore);
    StoreXSigma(store_, none, 0, IntoStore);
    setName(UntitledDataName);
    session_.DataInProgram = false;
    session_.YErrorsEntered = false;
    session_.XErrorsEntered = false;
    // A cleared data set also counts as unsaved and its fit as not done.
    session_.DataSaved = false;
    invalidateFit();
}

void DataSet::setName(const QString& name) {
    QString text = name;
    StoreDataName(store_, text, IntoStore);
}

void DataSet::markSaved(const QString& path) {
    // The saved path becomes the data set's name.
    setName(path);
    session_.DataSaved = true;
}

void DataSet::setYMode(const YErrorMode& mode, bool byDialog) {
    YErrorMode stored = mode;
    StoreYMode(store_, stored.kind, stored.sub, stored.value, IntoStore, byDialog);
    // Sigmas are recomputed under the new mode, and any earlier fit is out of date.
    session_.YModeSet = true;
    followModes();
    invalidateFit();
}

void DataSet::resetYMode() {
    // Only the kind is cleared; sub and value are written back unchanged, and the sigmas are not
    // recomputed.
    YErrorMode mode = yMode();
    mode.kind = YKindNotSet;
    bool byDialog = false;
    StoreYMode(store_, mode.kind, mode.sub, mode.value, IntoStore, byDialog);
    session_.YModeSet = false;
    invalidateFit();
}

void DataSet::setXMode(const XErrorMode& mode, bool byDialog) {
    XErrorMode stored = mode;
    StoreXMode(store_, stored.mode, stored.value, IntoStore, byDialog);
    session_.XModeSet = true;
    followModes();
    invalidateFit();
}

void DataSet::allowXErrors(bool allowed) {
    session_.XErrorsAllowed = allowed;
    // Once X errors are allowed with data loaded, the X sigmas are resized to the stored capacity
    // and then recomputed; the fit is invalidated either way.
    if (allowed && session_.DataInProgram) {
        Floats unused;
        StoreXSigma(store_, unused, store_.Capacity, ResizeInStore);
        followModes();
    }
    invalidateFit();
}

void DataSet::chooseFunction(const FunctionChoice& function) {
    // The fit is kept only when a function was already chosen and the number is unchanged, even if
    // the other fields differ.
    if (!session_.FunctionChosen || function.number != store_.FunctionNumber) invalidateFit();
    FunctionChoice stored = function;
    StoreFunction(store_, stored.number, stored.paramCount, stored.heldCount, stored.varyFlags, IntoStore);
    session_.FunctionChosen = true;
}

void DataSet::setEstimates(const Params& estimates) {
    Params stored = estimates;
    // New estimates leave FitDone as it is.
    StoreInitialParams(store_, stored, IntoStore);
    session_.EstimatesEntered = true;
}

void DataSet::setUserFunctionText(const QString& text) {
    QString stored = text;
    StoreUserFunction(store_, stored, IntoStore);
    invalidateFit();
}

void DataSet::recordFit(float reducedChiSquare, const Params& params, const Params& errors) {
    Params fitted = params, uncertainties = errors;
    StoreReducedChiSquare(store_, reducedChiSquare, IntoStore);
    StoreFitResults(store_, fitted, uncertainties, IntoStore);
    // Only recording a fit sets FitDone; every change to the data, modes or function clears it.
    session_.FitDone = true;
}

void DataSet::invalidateFit() {
    session_.FitDone = false;
}

} // namespace frontend

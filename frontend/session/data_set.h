// The data-set model: the one owner of the data set in the session record and the data store.
//
// It holds (as the documented fields of Session and DataStore) the points with their errors as
// entered, the sigmas the fits use, the Y and X error modes, the chosen function with its estimates,
// and the last fit's results. Screens, drivers and transfers read it freely but change it only
// through the commands below, so that its rules hold in one place:
//
// - The sigmas follow the modes and the values, always. Y: percentage (kind 1, sub 1) value * Y,
//   keeping the sign of Y; constant (1, 2) the value; square root (-1) sqrt|Y|; none (0) 1;
//   individual (1, 3) the entered errors once there are any. X, whenever X errors are allowed or an
//   X mode is set: percentage and constant from X likewise, individual the entered X errors. A mode
//   that is not set, and an individual mode whose errors were never entered, leave the sigmas as
//   they are. The rule is applied by one function, after every command that changes values, raw
//   errors or modes.
// - A change of the points, an error mode, the Error Type or the function number makes the last
//   fit stale: FitDone becomes false. Only recordFit() sets it; invalidateFit() is there for the
//   screens' other reasons (the fit screen unloading, a held parameter changed in the linear
//   edition).
// - A data set in the program keeps all six point arrays at its Capacity.
//
// The documented store operations (session/store.h) are the copies in and out of DataStore this
// class makes; they stay passive, as documented, and nothing but this class and the start-up uses
// them to change the store.
//
// A new screen, driver or transfer takes a DataSet& in its constructor: it reads record() and
// session() (or the helpers below) and calls the commands. A transfer that brings a whole data set
// (the spreadsheet) calls replacePoints(), then setYMode() / setXMode() with byDialog false, then
// setName().
#ifndef FRONTEND_SESSION_DATA_SET_H
#define FRONTEND_SESSION_DATA_SET_H

#include "session/store.h"

#include <array>

namespace frontend {

// The name of a data set that did not come from a file, and of the data screen without data.
inline const QString UntitledDataName = QStringLiteral("Untitled");

struct YErrorMode {
    std::int16_t kind = YKindNotSet;
    std::int16_t sub = 0;
    float value = 0; // a fraction for the percentage, the constant for the constant error

    bool isSet() const { return kind == YKindGiven || kind == YKindNone || kind == YKindSquareRoot; }
    bool individual() const { return kind == YKindGiven && sub == YSubIndividual; }
    // The Y sigmas follow the Y values (percentage, constant, square root, none).
    bool followsValues() const {
        return kind == YKindSquareRoot || kind == YKindNone ||
               (kind == YKindGiven && (sub == YSubPercentage || sub == YSubConstant));
    }
};

struct XErrorMode {
    std::int16_t mode = XModeNotSet;
    float value = 0;

    bool isSet() const { return mode >= XModePercentage && mode <= XModeIndividual; }
    bool individual() const { return mode == XModeIndividual; }
    // The X sigmas follow the X values (percentage or constant).
    bool followsValues() const { return mode == XModePercentage || mode == XModeConstant; }
};

// Points with their errors, element i - 1 holding point i: a copy of the data set (points()), or a
// data set being built (a file read, typed entry) before replacePoints() takes it.
struct PointArrays {
    std::int16_t count = 0;
    std::int16_t capacity = 0;
    Floats x, y, ySigma, yErrorsRaw, xSigma, xErrorsRaw;

    // Every array, for what is done to all of them alike.
    std::array<Floats*, 6> arrays() { return {&x, &y, &ySigma, &yErrorsRaw, &xSigma, &xErrorsRaw}; }
    // Empty arrays of `length` zeros each.
    static PointArrays Zeros(std::int16_t length);
};

// What the sigmas follow besides the values: the modes, and whether errors were entered.
struct SigmaRule {
    YErrorMode y;
    XErrorMode x;
    bool keepsXErrors = false;
    bool yErrorsEntered = false;
    bool xErrorsEntered = false;
};

// The rule above applied to points 1..count of points that are not (yet) the data set's, such as
// points being typed; the data set applies the same function to its own.
void FollowModes(PointArrays& points, const SigmaRule& rule);

// The function of the fitting function dialog.
struct FunctionChoice {
    std::int16_t number = 0;
    std::int16_t paramCount = 0;
    std::int16_t heldCount = 0;
    VaryFlagArray varyFlags{};
};

class DataSet {
  public:
    DataSet(Session& session, DataStore& store);

    const Session& session() const { return session_; }
    const DataStore& record() const { return store_; }

    bool holdsData() const { return session_.DataInProgram; }
    std::int16_t pointCount() const { return store_.PointCount; }
    YErrorMode yMode() const { return {store_.YErrorKind, store_.YErrorSub, store_.YErrorValue}; }
    XErrorMode xMode() const { return {store_.XErrorMode, store_.XErrorValue}; }
    // Whether the X sigmas and raw X errors are kept: X errors allowed or an X mode set.
    bool keepsXErrors() const { return session_.XErrorsAllowed || session_.XModeSet; }
    SigmaRule sigmaRule() const;
    // The data set's name: the path it was last read from or saved to, or "Untitled".
    QString name() const;
    // A copy of the points, every array at the capacity (at least the point count).
    PointArrays points() const;
    // Whether some sigma of the points 1..n is zero or negative (Y, or X).
    bool hasNonPositiveYSigma() const;
    bool hasNonPositiveXSigma() const;

    // --- the points
    // A new data set, or the same one grown: the values and raw errors of `points`, with the
    // entered-errors flags; the sigmas follow the modes. The data set is in the program and not saved.
    void replacePoints(PointArrays points, bool yErrorsEntered, bool xErrorsEntered);
    // One value of point `point` (from 0); an error makes the errors of that kind entered.
    void setX(int point, float value);
    void setY(int point, float value);
    void setYError(int point, float value);
    void setXError(int point, float value);
    // Removes points first..last (from 0), later points moving up with their errors; removing every
    // point clears the data set.
    void removePoints(int first, int last);
    // Exchanges X and Y of every point; the raw errors stay where they are.
    void switchXY();
    // Empties the points, raw errors and sigmas (count and capacity 0), names the data set
    // "Untitled" and clears DataInProgram, YErrorsEntered, XErrorsEntered and DataSaved (what the
    // documentation calls ClearAllData). The error modes, the function and the parameters stay.
    void clear();
    // DataName.
    void setName(const QString& name);
    // The points equal the file at path now: DataSaved, and path is the name.
    void markSaved(const QString& path);

    // --- the error modes
    void setYMode(const YErrorMode& mode, bool byDialog);
    // The Error Type's reset: the Y mode not set (the other Y fields as they were).
    void resetYMode();
    void setXMode(const XErrorMode& mode, bool byDialog);
    // The Error Type: X errors allowed or not. Allowing them with data in the program sizes the X
    // sigmas to the capacity, keeping those there are.
    void allowXErrors(bool allowed);

    // --- the function
    void chooseFunction(const FunctionChoice& function);
    void setEstimates(const Params& estimates);
    // The user-defined function's text as typed (the function, then its derivatives, one a line).
    // Storing it makes the last fit stale.
    void setUserFunctionText(const QString& text);

    // --- the fit
    void recordFit(float reducedChiSquare, const Params& params, const Params& errors);
    void invalidateFit();

  private:
    // One value of a point; `entered`, when given, is the flag the value makes true.
    void setValue(Floats DataStore::*array, int point, float value, bool Session::*entered);
    // Sizes the point arrays to the capacity (or the count, were it larger), keeping their contents.
    void keepArraysWhole();
    // The one place where the sigmas are computed from the modes and the values.
    void followModes();
    void pointsChanged();

    Session& session_;
    DataStore& store_;
};

} // namespace frontend

#endif

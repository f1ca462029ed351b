/*
 * Exercises DataSet on a three-point set built in the fixture, and checks what each edit leaves in
 * the Session flags and the DataStore arrays. The fixture starts the session, fills arrays of
 * capacity 100 and hands them to replacePoints. Each test then drives DataSet methods and reads
 * the store directly. The tests cover how Y and X sigmas are recomputed from the error modes, how
 * removing points shifts the error arrays and finally empties the set, which changes make a
 * recorded fit stale, and how a save names the data.
 */
#include "session/data_set.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// A data set of three points (10, -20, 4 at X 1, 2, 3) with entered errors, no mode set.
class DataSetTest : public testing::Test {
  protected:
    // StartUp runs first, so the session and store begin with both error modes not set, and
    // YModeSet starts false.
    DataSetTest() {
        StartUp(session, store, "/opt/fit");
        // Every array is sized to a capacity of 100 while count limits the used points to 3;
        // Resized pads each short list with zeros up to 100.
        PointArrays points = PointArrays::Zeros(100);
        points.count = 3;
        points.x = Resized({1, 2, 3}, 100);
        points.y = Resized({10, -20, 4}, 100);
        points.yErrorsRaw = Resized({0.5f, 0.25f, 2}, 100);
        points.xErrorsRaw = Resized({0.1f, 0.2f, 0.3f}, 100);
        // Both flags are true, so the X and Y errors count as entered, which the individual modes
        // below need.
        dataSet.replacePoints(points, true, true);
    }

    // Only the three used points are compared; the rest of each capacity-100 array is padding.
    Floats firstThree(const Floats& v) const { return Floats(v.begin(), v.begin() + 3); }

    Session session;
    DataStore store;
    DataSet dataSet{session, store};
};

TEST_F(DataSetTest, YSigmasFollowTheModeAndTheValues) {
    const struct {
        const char* name;
        YErrorMode mode;
        Floats sigmas;
    } cases[] = {
        {"percentage keeps the sign of Y", {YKindGiven, YSubPercentage, 0.1f}, {1, -2, 0.4f}},
        {"constant", {YKindGiven, YSubConstant, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {"square root of |Y|", {YKindSquareRoot, 0, 0}, {std::sqrt(10.0f), std::sqrt(20.0f), 2}},
        {"none", {YKindNone, 0, 0}, {1, 1, 1}},
        {"individual: the entered errors", {YKindGiven, YSubIndividual, 0}, {0.5f, 0.25f, 2}},
    };
    // Every case sets its mode on the same points, so the expected sigmas come from Y = 10, -20,
    // 4: 10% gives 1, -2, 0.4, and the square-root kind gives sqrt(10), sqrt(20), 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dataSet.setYMode(c.mode, true);
        EXPECT_EQ(firstThree(store.YSigma), c.sigmas);
        EXPECT_TRUE(session.YModeSet);
    }
    // Every change of the values takes the sigmas along.
    dataSet.setYMode({YKindGiven, YSubPercentage, 0.1f}, true);
    // With 10% set, changing Y[1] from -20 to 30 recomputes that sigma to 3.
    dataSet.setY(1, 30);
    EXPECT_FLOAT_EQ(store.YSigma[1], 3.0f);
    // After the exchange the Y values are the old X values 1, 2, 3, so 10% of them gives 0.1, 0.2,
    // 0.3.
    dataSet.switchXY();
    EXPECT_EQ(firstThree(store.YSigma), (Floats{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(firstThree(store.YErrorsRaw), (Floats{0.5f, 0.25f, 2})) << "the raw errors stay where they are";
}

TEST_F(DataSetTest, AModeWithoutItsErrorsOrNotSetLeavesTheSigmas) {
    dataSet.setYMode({YKindGiven, YSubConstant, 9}, true);
    // Once the mode is reset, a later value change leaves the constant sigmas of 9 as they were.
    dataSet.resetYMode();
    dataSet.setY(0, 50);
    EXPECT_EQ(firstThree(store.YSigma), (Floats{9, 9, 9}));
    EXPECT_FALSE(session.YModeSet);

    // Individual errors that were never entered: the sigmas stay until they are.
    PointArrays points = dataSet.points();
    // The same points go back with both flags false, so the errors count as not entered and
    // choosing the individual mode next has nothing to copy.
    dataSet.replacePoints(points, false, false);
    dataSet.setYMode({YKindGiven, YSubIndividual, 0}, true);
    EXPECT_EQ(firstThree(store.YSigma), (Floats{9, 9, 9}));
    // Entering one error marks the Y errors entered and fills the sigmas from the raw errors, with
    // the new 0.75 at index 1.
    dataSet.setYError(1, 0.75f);
    EXPECT_TRUE(session.YErrorsEntered);
    EXPECT_EQ(firstThree(store.YSigma), (Floats{0.5f, 0.75f, 2}));
}

TEST_F(DataSetTest, XSigmasFollowWheneverXErrorsAreKept) {
    dataSet.setX(0, 5);
    // With X errors not allowed and no X mode set, the X sigmas stay at zero after a value change.
    EXPECT_EQ(firstThree(store.XSigma), (Floats{0, 0, 0})) << "neither allowed nor a mode set";

    // An X mode set while X errors are no longer allowed: the X sigmas still follow the X values.
    dataSet.allowXErrors(true);
    dataSet.setXMode({XModePercentage, 0.5f}, true);
    dataSet.allowXErrors(false);
    dataSet.setX(0, 8);
    // 50% of the X values 8, 2, 3 gives 4, 1, 1.5, so the mode set earlier still drives the X
    // sigmas after X errors are disallowed.
    EXPECT_EQ(firstThree(store.XSigma), (Floats{4, 1, 1.5f}));

    // Switching to the individual mode copies the raw X errors, and a later setXError updates the
    // sigma at its index.
    dataSet.setXMode({XModeIndividual, 0}, true);
    EXPECT_EQ(firstThree(store.XSigma), (Floats{0.1f, 0.2f, 0.3f}));
    dataSet.setXError(2, 0.9f);
    EXPECT_FLOAT_EQ(store.XSigma[2], 0.9f);
}

TEST_F(DataSetTest, RemovedPointsTakeTheirErrorsAlongAndTheLastOneClearsTheSet) {
    dataSet.setYMode({YKindGiven, YSubIndividual, 0}, true);
    // Removing from 0 to 0 takes out one point, the first. The capacity and the array sizes stay
    // at 100 while the later values move down.
    dataSet.removePoints(0, 0);
    EXPECT_EQ(store.PointCount, 2);
    EXPECT_EQ(store.Capacity, 100);
    EXPECT_EQ(store.X.size(), 100u);
    EXPECT_EQ(Floats(store.Y.begin(), store.Y.begin() + 2), (Floats{-20, 4}));
    EXPECT_EQ(Floats(store.YSigma.begin(), store.YSigma.begin() + 2), (Floats{0.25f, 2}));
    EXPECT_EQ(Floats(store.XErrorsRaw.begin(), store.XErrorsRaw.begin() + 2), (Floats{0.2f, 0.3f}));

    // Removing the two remaining points clears the set: the flags fall, the arrays are emptied and
    // the name returns to Untitled, but the stored error modes remain.
    dataSet.removePoints(0, 1);
    EXPECT_FALSE(session.DataInProgram || session.YErrorsEntered || session.XErrorsEntered);
    EXPECT_EQ(store.PointCount, 0);
    EXPECT_TRUE(store.X.empty() && store.YSigma.empty() && store.XErrorsRaw.empty());
    EXPECT_EQ(dataSet.name(), "Untitled");
    EXPECT_EQ(store.YErrorSub, YSubIndividual) << "the modes stay";
}

TEST_F(DataSetTest, EveryChangeOfPointsModesOrFunctionMakesTheFitStale) {
    dataSet.chooseFunction({3, 2, 0, {1, 1}});
    const struct {
        const char* name;
        std::function<void(DataSet&)> change;
        bool stale;
    } cases[] = {
        {"a value", [](DataSet& d) { d.setX(0, 7); }, true},
        {"removed points", [](DataSet& d) { d.removePoints(2, 2); }, true},
        {"X and Y exchanged", [](DataSet& d) { d.switchXY(); }, true},
        {"the Y mode",
         [](DataSet& d) {
             d.setYMode({YKindNone, 0, 0}, true);
         },
         true},
        {"the X mode",
         [](DataSet& d) {
             d.setXMode({XModeConstant, 1}, true);
         },
         true},
        {"the Error Type", [](DataSet& d) { d.allowXErrors(true); }, true},
        {"another function",
         [](DataSet& d) {
             d.chooseFunction({1, 2, 0, {1, 1}});
         },
         true},
        {"the same function again",
         [](DataSet& d) {
             // The previous case has already chosen function 1 with 2 parameters, so a different
             // held count and different vary flags do not make the fit stale; this case relies on
             // that order.
             d.chooseFunction({1, 2, 1, {1, 0}});
         },
         false},
        {"new estimates",
         [](DataSet& d) {
             d.setEstimates({1, 2});
         },
         false},
        {"a save", [](DataSet& d) { d.markSaved("/tmp/run.dat"); }, false},
        {"cleared", [](DataSet& d) { d.clear(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case records a fit first, so FitDone is true before the change and only the change
        // decides the outcome.
        dataSet.recordFit(1.5f, {1, 2}, {0.1f, 0.2f});
        ASSERT_TRUE(session.FitDone);
        c.change(dataSet);
        EXPECT_EQ(session.FitDone, !c.stale);
    }
    // The fit is stale or not, yet the last recorded chi-square and parameters stay in the store,
    // even after the final clear.
    EXPECT_EQ(store.ReducedChiSquare, 1.5f);
    EXPECT_EQ(store.FitParams[1], 2.0f);
}

TEST_F(DataSetTest, NewPointsAreUnsavedAndASaveNamesThem) {
    // A save sets DataSaved and names the set after the path; a later edit clears DataSaved but
    // keeps the name.
    dataSet.markSaved("/data/run1.dat");
    EXPECT_TRUE(session.DataSaved);
    EXPECT_EQ(dataSet.name(), "/data/run1.dat");
    dataSet.setY(2, 1);
    EXPECT_FALSE(session.DataSaved);
    EXPECT_EQ(dataSet.name(), "/data/run1.dat");

    // The copy a screen takes holds every array at the capacity.
    const PointArrays copy = dataSet.points();
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.capacity, 100);
    EXPECT_EQ(copy.xErrorsRaw.size(), 100u);
    EXPECT_EQ(copy.y[2], 1.0f);
}

} // namespace
} // namespace frontend

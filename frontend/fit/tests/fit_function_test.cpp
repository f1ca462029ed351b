// The fitting function dialog's driver without its widgets: what the dialog shows when it opens and
// what Continue stores.
#include "fit/fit_function.h"

#include "platform/scripted_services.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// Each test starts from a freshly started session and store, with the dialogs scripted so that
// every message shown is recorded and can be answered in advance.
class FitFunctionTest : public testing::Test {
  protected:
    FitFunctionTest() { StartUp(session, store, "/opt/fit"); }

    // The dialog's driver of the edition, opened.
    FitFunctionDriver& open(Edition edition) {
        // emplace destroys any driver opened before, so a second open builds a new driver that can
        // only show what the first one stored in the session and store.
        driver.emplace(edition, session, dataSet, dialogs);
        driver->open();
        return *driver;
    }

    Session session;
    DataStore store;
    // Declared after session and store because it is built from them, and members are constructed
    // in declaration order.
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
    std::optional<FitFunctionDriver> driver;
};

TEST_F(FitFunctionTest, ContinueStoresTheFunctionTheEstimatesAndTheHeldParameters) {
    FitFunctionDriver& fn = open(Edition::NonLinear);
    // With nothing stored yet, no option is selected and there are no estimate texts.
    EXPECT_EQ(fn.storedOption(), -1);
    EXPECT_EQ(fn.estimateTexts(), std::nullopt);
    // Option 4 stores function number 5, as the later check of FunctionNumber shows.
    fn.choose(4); // Exponential #2, three parameters
    ASSERT_TRUE(fn.takeEstimate(0, " 1.5 "));
    ASSERT_TRUE(fn.takeEstimate(2, "-0.25"));
    // One held box out of three gives HeldCount 1 and a vary flag of 0 at that index.
    EXPECT_EQ(fn.continueWith({{"1.5", "0", "-0.25"}, {false, true, false}}).next,
              ContinueOutcome::Next::Close);
    EXPECT_TRUE(session.FunctionChosen && session.EstimatesEntered);
    EXPECT_EQ(store.FunctionNumber, 5);
    EXPECT_EQ(store.ParamCount, 3);
    EXPECT_EQ(store.HeldCount, 1);
    EXPECT_EQ(store.VaryFlags[1], 0);
    EXPECT_EQ(store.InitialParams[2], -0.25f);
    EXPECT_TRUE(dialogs.transcript().empty());

    // Opened again, the dialog shows what was stored.
    FitFunctionDriver& again = open(Edition::NonLinear);
    EXPECT_EQ(again.storedOption(), 4);
    // The stored estimate 1.5 comes back formatted with two decimals.
    EXPECT_EQ(again.estimateTexts()->at(0), "1.50");
    EXPECT_TRUE(again.held(1));
    EXPECT_FALSE(again.held(2));
}

TEST_F(FitFunctionTest, RefusalsLeaveTheFocusWhereTheTroubleIsAndStoreNothing) {
    using Next = ContinueOutcome::Next;
    FitFunctionDriver& fn = open(Edition::NonLinear);
    fn.choose(0);
    // A rejected estimate shows the first of the three messages checked below.
    EXPECT_FALSE(fn.takeEstimate(1, "abc"));
    const ContinueOutcome empty = fn.continueWith({{"1", ""}, {false, false}});
    EXPECT_EQ(empty.next, Next::StayOnEstimate);
    EXPECT_EQ(empty.box, 1);
    // Holding both parameters is refused, reported with box index 1, and shows the third message.
    const ContinueOutcome allHeld = fn.continueWith({{"1", "2"}, {true, true}});
    EXPECT_EQ(allHeld.next, Next::StayOnHold);
    EXPECT_EQ(allHeld.box, 1);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Data Entry Error, please correct estimate.", "Please enter parameter estimate",
                           "At least one parameter must be allowed to vary"}));
    EXPECT_FALSE(session.FunctionChosen || session.EstimatesEntered);
}

TEST_F(FitFunctionTest, TheUserFunctionStaysInUseUntilABuiltInFunctionIsStored) {
    session.Advanced = true;
    // Stores function 11 with two parameters, both varying, as if the user function editor had
    // done it.
    dataSet.chooseFunction({11, 2, 0, {1, 1}});
    session.UserFnInUse = true;
    FitFunctionDriver& fn = open(Edition::NonLinear);
    EXPECT_EQ(fn.storedOption(), UserDefinedOption);
    fn.choose(0);
    // A refused Continue must not clear UserFnInUse, since the stored function is unchanged.
    EXPECT_EQ(fn.continueWith({{"1", "2"}, {true, true}}).next, ContinueOutcome::Next::StayOnHold);
    EXPECT_TRUE(session.UserFnInUse) << "the user function is still the stored one";
    EXPECT_EQ(fn.continueWith({{"1", "2"}, {false, false}}).next, ContinueOutcome::Next::Close);
    EXPECT_FALSE(session.UserFnInUse);
    EXPECT_EQ(store.FunctionNumber, 1);

    session.UserFnCancelled = true;
    fn.choose(UserDefinedOption);
    // Choosing the user option clears UserFnCancelled and hands over to the editor without
    // touching FunctionNumber.
    EXPECT_EQ(fn.continueWith({}).next, ContinueOutcome::Next::RunEditorAndClose);
    EXPECT_FALSE(session.UserFnCancelled);
    EXPECT_EQ(store.FunctionNumber, 1) << "the editor stores the user function, not the dialog";
}

TEST_F(FitFunctionTest, TessalyAsksBeforeAFunctionThatCannotUseXErrorsAndAHeldBoxMakesTheFitStale) {
    dataSet.allowXErrors(true);
    FitFunctionDriver& fn = open(Edition::Linear);
    fn.choose(4); // Elliptic 1st kind
    // Cancel on the question about X errors keeps the dialog open and stores nothing.
    dialogs.answer(MessageAnswer::Cancel);
    EXPECT_EQ(fn.continueWith({{"1"}, {false}}).next, ContinueOutcome::Next::Stay);
    EXPECT_FALSE(session.FunctionChosen);

    dataSet.recordFit(1, {}, {});
    // Changing a held box after a recorded fit clears FitDone.
    fn.holdChanged();
    EXPECT_FALSE(session.FitDone);
    session.Advanced = true;
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_EQ(fn.continueWith({{"1"}, {false}}).next, ContinueOutcome::Next::Close);
    EXPECT_EQ(store.FunctionNumber, 5);
}

} // namespace
} // namespace frontend

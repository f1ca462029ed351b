/*
 * Tests AllowXErrors, which turns on X errors for a data set and decides what happens to the
 * current Y error mode. The fixture starts from a session that has a Y mode, data, a chosen
 * function and a finished fit, with the Y kind set to YKindNone by dialog. A YKindNone Y mode
 * makes AllowXErrors ask an OK/Cancel question. Cancel keeps Y errors only, while OK resets the Y
 * mode and grows XSigma to the store's capacity. Any other Y kind is allowed without a question.
 * FitReady is then checked to see which modes a fit still needs.
 */
#include "start/error_type.h"

#include "platform/scripted_services.h"
#include "session/helpers.h"
#include "session/store.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

class ErrorType : public testing::Test {
  protected:
    // Every flag starts true so each test can see which ones AllowXErrors clears. XSigma holds two
    // values against a Capacity of 200, so a resize shows up as a change in size.
    ErrorType() {
        StartUp(session, store, "/opt/fit");
        dialogs.setProductWord("Tessaly");
        session.YModeSet = session.DataInProgram = session.FunctionChosen = session.FitDone = true;
        store.YErrorKind = YKindNone;
        store.YModeByDialog = true;
        store.Capacity = 200;
        store.XSigma = {0.5f, 0.25f};
    }
    Session session;
    DataStore store;
    // Declared after session and store because it is built from references to both, and members
    // are initialised in declaration order.
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
};

// Even a refusal invalidates the fit: FitDone goes false while XErrorsAllowed stays off and the Y
// kind is untouched.
TEST_F(ErrorType, CancelInTheQuestionKeepsYErrorsOnlyAndTheYMode) {
    dialogs.answer(MessageAnswer::Cancel);
    EXPECT_EQ(AllowXErrors(dataSet, dialogs), AllowXErrorsOutcome::Kept);
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    const DialogRecord& asked = dialogs.transcript()[0];
    EXPECT_EQ(asked.title, "Inconsistent error mode settings");
    EXPECT_EQ(asked.icon, MessageIcon::Information);
    EXPECT_EQ(asked.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(asked.text,
              "The Y Error mode is currently set to 'autoscale to reduced chi-squared = 1'. This Y "
              "error mode is not allowed when using X errors.  Please click \r\n\r\n  -- OK to allow X "
              "errors and reset the Y Error mode, or\r\n\r\n  -- Cancel to retain the current (use Y "
              "Errors only) setting.");
    EXPECT_FALSE(session.XErrorsAllowed);
    EXPECT_TRUE(session.YModeSet);
    EXPECT_EQ(store.YErrorKind, YKindNone);
    EXPECT_FALSE(session.FitDone);
}

// OK makes AllowXErrors clear both the Y mode and the dialog origin of the Y kind. It also extends
// the X sigmas to the store's capacity.
TEST_F(ErrorType, OkResetsTheYModeAndTheFitWaitsForNewModes) {
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_EQ(AllowXErrors(dataSet, dialogs), AllowXErrorsOutcome::AllowedYModeReset);
    EXPECT_TRUE(session.XErrorsAllowed);
    EXPECT_FALSE(session.YModeSet);
    EXPECT_EQ(store.YErrorKind, YKindNotSet);
    EXPECT_FALSE(store.YModeByDialog);
    // Worked example: {0.5, 0.25} grows to 200 entries, index 1 keeps 0.25 and index 2 onward are
    // zero.
    ASSERT_EQ(store.XSigma.size(), 200u); // resized to Capacity, keeping what was there
    EXPECT_EQ(store.XSigma[1], 0.25f);
    EXPECT_EQ(store.XSigma[2], 0.0f);
    EXPECT_FALSE(FitReady(session));

    // With X errors allowed, a Y mode alone does not make the fit ready. After UseYErrorsOnly, the
    // Y mode set here is enough.
    session.YModeSet = true;
    EXPECT_FALSE(FitReady(session)); // an X mode is needed as well
    UseYErrorsOnly(dataSet);
    EXPECT_TRUE(FitReady(session)); // and going back to Y errors only makes the fit ready at once
}

// A given Y kind is compatible with X errors, so no dialog is recorded and YModeSet stays true.
// With DataInProgram false, XSigma keeps its two entries.
TEST_F(ErrorType, OtherYModesAskNothing) {
    store.YErrorKind = YKindGiven;
    session.DataInProgram = false;
    EXPECT_EQ(AllowXErrors(dataSet, dialogs), AllowXErrorsOutcome::Allowed);
    EXPECT_TRUE(dialogs.transcript().empty());
    EXPECT_TRUE(session.XErrorsAllowed && session.YModeSet);
    EXPECT_EQ(store.XSigma.size(), 2u); // no data: nothing resized
}

} // namespace
} // namespace frontend

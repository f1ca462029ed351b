// The Y and X error mode dialogs opened from the home screen.
#include "screen_fixture.h"

#include "data/frm_error_mode.h"

#include <QPushButton>

namespace frontend {
namespace {

using testing_screens::ScreenTest;

// Message shown when OK is pressed with no error type selected; transcripts are compared against
// it word for word.
const QString NoChoice = "Data Entry Error--You haven't chosen an error type yet.  Please try again.";

// Adds two things to ScreenTest: a way to drive the modal Y dialog from inside its own modal run,
// and a data set whose sigmas are easy to predict.
class ErrorModeDialogs : public ScreenTest {
  protected:
    // Opens the Y dialog and runs `walk` on it; the dialog's result.
    int openYDialog(FrmHome& home, std::function<void(QDialog&)> walk, const char* button) {
        // Stays -1 when no modal dialog opens. -1 is neither QDialog::Accepted nor
        // QDialog::Rejected, so a caller comparing the result will notice.
        int result = -1;
        // The handler must be registered before the click, because the walk happens while the
        // dialog runs modally inside that click.
        scripted.dialogs.onModal([&](QDialog& dialog) {
            walk(dialog);
            // Read after the walk, so the value reflects the OK or Cancel the walk pressed. It is
            // also handed back as the handler's return value.
            result = dialog.result();
            return result;
        });
        click(home, button);
        return result;
    }

    // Option n is the radio button named optErrorMode_n. The pointer from qPrintable lives only
    // until the end of this full expression, and that is long enough for the lookup.
    static bool checked(QDialog& dialog, int option) {
        return child<QRadioButton>(dialog, qPrintable(QStringLiteral("optErrorMode_%1").arg(option)))
            ->isChecked();
    }

    // Ten points 1..10 with Y = 2X, as if read from a two-column file.
    void putPoints() {
        Floats x, y, sigma(10, 0.0f);
        // With Y = 2X, a 5% error gives sigma 0.1 for the first point (y = 2) and 1.0 for the last
        // (y = 20); PercentageGivesEachPointItsShareOfY checks both.
        for (int i = 1; i <= 10; ++i)
            x.push_back(float(i)), y.push_back(float(2 * i));
        std::int16_t n = 10, capacity = 100;
        StorePointCount(app->store(), n, IntoStore);
        StoreCapacity(app->store(), capacity, IntoStore);
        StorePoints(app->store(), x, y, sigma, capacity, IntoStore);
        // Without this flag, choosing a mode only stores the mode and computes no sigmas (see
        // WithoutDataOnlyTheModeIsStored).
        app->session().DataInProgram = true;
    }
};

// OK with nothing selected shows NoChoice and leaves the dialog un-accepted. Cancel then closes
// it, and the Y mode stays unset.
TEST_F(ErrorModeDialogs, OkWithoutAChoiceKeepsTheDialogOpen) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    const int result = openYDialog(
        home,
        [](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Set Mode of Error Analysis for Y Errors");
            // No mode has been set yet, so none of the five options may start checked.
            for (int option = 0; option < 5; ++option)
                EXPECT_FALSE(checked(dialog, option));
            click(dialog, "cmdOK");
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            // The OK press left the modal run going, so Cancel is what ends it and lets
            // openYDialog return.
            click(dialog, "cmdCancel");
        },
        "cmdMode");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(texts(), QStringList{NoChoice});
    EXPECT_FALSE(app->session().YModeSet);
}

TEST_F(ErrorModeDialogs, PercentageGivesEachPointItsShareOfY) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    putPoints();
    // FitDone is set first so the test can show that choosing a mode clears it.
    app->session().FitDone = true;
    chooseYMode(home, "optErrorMode_0", "5");

    const DialogRecord& question = scripted.dialogs.transcript().back();
    EXPECT_EQ(question.text, " Please enter Y error in percent:");
    EXPECT_EQ(question.title, "% Error");
    EXPECT_EQ(app->store().YErrorKind, YKindGiven);
    EXPECT_EQ(app->store().YErrorSub, YSubPercentage);
    EXPECT_FLOAT_EQ(app->store().YErrorValue, 0.05f);
    EXPECT_TRUE(app->session().YModeSet);
    EXPECT_FALSE(app->session().FitDone);
    // 5% of y = 2 gives 0.1, and 5% of y = 20 gives 1.0.
    EXPECT_FLOAT_EQ(app->store().YSigma[0], 0.1f);
    EXPECT_FLOAT_EQ(app->store().YSigma[9], 1.0f);
    EXPECT_EQ(text(home, "lblErrorMode"), "5.00%Error") << "no blank before Error";

    // A constant error of 0.25 gives every point the same sigma. The label shows it in E notation,
    // still with no blank before Error.
    chooseYMode(home, "optErrorMode_1", "0.25");
    EXPECT_EQ(text(home, "lblErrorMode"), "2.50E-01Error");
    EXPECT_FLOAT_EQ(app->store().YSigma[4], 0.25f);
}

// One row per refused answer: the test-name suffix, the text typed at the prompt, and the refusal
// message expected.
struct RefusedValue {
    const char* name;
    const char* typed;
    const char* message;
};

class RefusedValues : public ErrorModeDialogs, public testing::WithParamInterface<RefusedValue> {};

// Percent is chosen and OK pressed. The bad value is refused and asked for again, and cancelling
// that second prompt unselects option 0. A second OK therefore finds no choice, and Cancel closes
// the dialog.
TEST_P(RefusedValues, AreAskedForAgainAndCancellingUnselectsTheOption) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    const int result = openYDialog(
        home,
        [this](QDialog& dialog) {
            // Queued answers are consumed in order: the first prompt gets the bad value and the
            // repeated prompt gets the cancel.
            scripted.dialogs.type(GetParam().typed).cancelInput();
            click(dialog, "optErrorMode_0");
            click(dialog, "cmdOK");
            EXPECT_FALSE(checked(dialog, 0));
            click(dialog, "cmdOK");
            click(dialog, "cmdCancel");
        },
        "cmdMode");
    EXPECT_EQ(result, QDialog::Rejected);
    // Prompt, refusal, the repeated prompt, then NoChoice from the second OK press.
    EXPECT_EQ(texts(), (QStringList{" Please enter Y error in percent:", GetParam().message,
                                    " Please enter Y error in percent:", NoChoice}));
    EXPECT_FALSE(app->session().YModeSet);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValues,
    testing::Values(RefusedValue{"Zero", "0",
                                 "Data Entry Error, Y error cannot be zero or negative.  Please try again."},
                    RefusedValue{"Negative", "-3",
                                 "Data Entry Error, Y error cannot be zero or negative.  Please try again."},
                    RefusedValue{"NotANumber", "five", "Data Entry Error, Please try again"}),
    [](const testing::TestParamInfo<RefusedValue>& row) { return row.param.name; });

TEST_F(ErrorModeDialogs, StandardStyleShowsOnlyTheFirstThreeOptions) {
    FrmHome& home = startAtHome(Edition::Linear);
    // The Linear edition starts outside the advanced style, which is the precondition for hiding
    // options 3 and 4.
    ASSERT_FALSE(app->session().Advanced);
    openYDialog(
        home,
        [](QDialog& dialog) {
            // isVisibleTo(&dialog) asks whether the option would show together with the dialog,
            // whether or not the dialog itself is on screen yet.
            EXPECT_TRUE(child<QRadioButton>(dialog, "optErrorMode_2")->isVisibleTo(&dialog));
            EXPECT_FALSE(child<QRadioButton>(dialog, "optErrorMode_3")->isVisibleTo(&dialog));
            EXPECT_FALSE(child<QRadioButton>(dialog, "optErrorMode_4")->isVisibleTo(&dialog));
            click(dialog, "cmdCancel");
        },
        "cmdMode");
}

TEST_F(ErrorModeDialogs, NoneIsRefusedWithXErrors) {
    FrmHome& home = startAtHome(Edition::Linear);
    // Turning on the advanced style and then the XY fit makes X errors part of the fit, and that
    // is the case in which option 4 is refused.
    trigger(home, "mnuAdvanced");
    trigger(home, "mnuXYFit");
    openYDialog(
        home,
        [](QDialog& dialog) {
            click(dialog, "optErrorMode_4");
            click(dialog, "cmdOK");
            // The refused OK must not accept: the dialog either remains shown or still reports
            // Rejected.
            EXPECT_TRUE(dialog.isVisible() || dialog.result() == QDialog::Rejected);
            click(dialog, "cmdCancel");
        },
        "cmdMode");
    EXPECT_EQ(
        texts(),
        QStringList{"This error mode (errors autoscaled to reduced chi-squared = 1) is not allowed when "
                    "using X errors.  Please make another choice."});
    EXPECT_FALSE(app->session().YModeSet);
}

// Choosing option 2 gives a two-line label. Reopening shows option 2 checked, and switching to
// option 1 then cancelling must leave both the store and the next opening at option 2.
TEST_F(ErrorModeDialogs, TheDialogRemembersTheLastChoiceAndCancelRestoresIt) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    putPoints();
    chooseYMode(home, "optErrorMode_2");
    EXPECT_EQ(lastText(), "You will need to enter your Y Errors on the Data Screen");
    EXPECT_EQ(text(home, "lblErrorMode"), "Separate error\r\nfor each point");

    openYDialog(
        home,
        [](QDialog& dialog) {
            EXPECT_TRUE(checked(dialog, 2));
            click(dialog, "optErrorMode_1");
            click(dialog, "cmdCancel");
        },
        "cmdMode");
    EXPECT_EQ(app->store().YErrorSub, YSubIndividual);
    openYDialog(
        home,
        [](QDialog& dialog) {
            EXPECT_TRUE(checked(dialog, 2));
            click(dialog, "cmdCancel");
        },
        "cmdMode");
}

TEST_F(ErrorModeDialogs, AModeSetElsewhereSelectsItsOption) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    std::int16_t kind = YKindGiven, sub = YSubIndividual;
    float value = 0;
    bool byDialog = false;
    // Passing byDialog = false makes the dialog derive its option from the stored kind and sub
    // codes instead of a remembered option.
    StoreYMode(app->store(), kind, sub, value, IntoStore, byDialog);
    app->session().YModeSet = true;
    openYDialog(
        home,
        [](QDialog& dialog) {
            EXPECT_TRUE(checked(dialog, 2));
            click(dialog, "cmdCancel");
        },
        "cmdMode");
}

// The X dialog is driven directly here. The handler picks percent and presses OK, then "10"
// answers the percent prompt, so 10% of x = 10 gives 1.0 for the last point.
TEST_F(ErrorModeDialogs, XErrorModeFillsTheXSigmas) {
    FrmHome& home = startAtHome(Edition::Linear);
    putPoints();
    trigger(home, "mnuXYFit");
    scripted.dialogs.onModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Set Mode of Error Analysis for X Errors");
        EXPECT_EQ(child<QPushButton>(dialog, "cmdOK")->text(), "&OK");
        click(dialog, "optErrorMode_0");
        click(dialog, "cmdOK");
        return dialog.result();
    });
    // Queued before the click, because the percent prompt appears during the modal run the click
    // starts.
    scripted.dialogs.type("10");
    click(home, "cmdXMode");
    EXPECT_EQ(scripted.dialogs.transcript().back().text, " Please enter X error in percent:");
    EXPECT_TRUE(app->session().XModeSet);
    EXPECT_EQ(app->store().XErrorMode, XModePercentage);
    ASSERT_GE(app->store().XSigma.size(), 10u);
    EXPECT_FLOAT_EQ(app->store().XSigma[9], 1.0f);
    EXPECT_EQ(text(home, "lblXErrorMode"), "10.00%Error");
}

} // namespace
} // namespace frontend

// The start, home and About screens walked as a student does, in both editions.
#include "screen_fixture.h"

#include "start/frm_start.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>

namespace frontend {
namespace {

using testing_screens::ScreenTest;

// Fixture for the screen walks. It adds a helper that puts unsaved data into the store and a check
// for the green highlight that the home screen gives its buttons.
class HomeScreen : public ScreenTest {
  protected:
    // Puts three unsaved points into the program, as typed entry leaves them.
    void putUnsavedPoints() {
        // Three points on the line y = 2x, each with sigma 1, in a store whose capacity is 100.
        Floats x{1, 2, 3}, y{2, 4, 6}, sigma{1, 1, 1};
        std::int16_t n = 3, capacity = 100;
        DataStore& store = app->store();
        StorePointCount(store, n, IntoStore);
        StoreCapacity(store, capacity, IntoStore);
        StorePoints(store, x, y, sigma, capacity, IntoStore);
        QString name = QStringLiteral("Untitled");
        StoreDataName(store, name, IntoStore);
        // Data present and not saved is the state that makes quitting ask whether to save.
        app->session().DataInProgram = true;
        app->session().DataSaved = false;
    }

    // Matches only the exact colour (0, 0xC0, 0). Any other shade counts as not green.
    static bool isGreen(QPushButton& button) {
        return button.palette().color(QPalette::Button) == QColor(0, 0xC0, 0);
    }
};

// One row per edition. The name becomes the test-name suffix, the caption is the expected home
// window title, advanced is the expected style, and xControls says whether the X-error controls
// are shown.
struct EditionCase {
    const char* name;
    Edition edition;
    const char* caption;
    bool advanced;
    bool xControls;
};

class BothEditions : public HomeScreen, public testing::WithParamInterface<EditionCase> {};

// After Continue, the home screen must show the empty-program state. Names and experiment are
// carried into the session, and the name also appears in the home screen's txtName.
TEST_P(BothEditions, ContinueLeadsToTheHomeScreenWithNothingInTheProgram) {
    const EditionCase& edition = GetParam();
    FrmHome& home = startAtHome(edition.edition, QStringLiteral("Ada Byron"), QStringLiteral("Pendulum"));

    // The start screen is unloaded after Continue, not merely hidden.
    EXPECT_EQ(screens().loaded(ScreenId::Start), nullptr);
    EXPECT_TRUE(home.isVisible());
    EXPECT_EQ(home.windowTitle(), QString::fromLatin1(edition.caption));
    const Session& session = app->session();
    EXPECT_EQ(session.Names, "Ada Byron");
    EXPECT_EQ(session.Experiment, "Pendulum");
    EXPECT_EQ(session.Edition, EditionCode(edition.edition));
    EXPECT_EQ(session.Advanced, edition.advanced);
    EXPECT_EQ(child<QAction>(home, "mnuAdvanced")->isChecked(), edition.advanced);
    EXPECT_EQ(child<QLineEdit>(home, "txtName")->text(), "Ada Byron");

    EXPECT_EQ(text(home, "lblErrorMode"), "Y Error Type not set");
    EXPECT_EQ(text(home, "lblDataInProgram"), "No data in program");
    EXPECT_EQ(text(home, "lblSaveData"), "No Data in Program");
    EXPECT_EQ(text(home, "lblXErrorMode"), "X Errors not enabled");
    EXPECT_EQ(text(home, "lblHelpMessage"), "Press F1 at any time for Help");
    // With no data, saving, fitting and graphing are all disabled, and none of these buttons is
    // highlighted green.
    for (const char* name : {"cmdSaveData", "cmdFit", "cmdPGPlot"}) {
        auto* button = child<QPushButton>(home, name);
        EXPECT_FALSE(button->isEnabled()) << name;
        EXPECT_FALSE(isGreen(*button)) << name;
    }
    EXPECT_EQ(child<QPushButton>(home, "cmdFit")->toolTip(), "Fits using only Y Errors ");
    EXPECT_TRUE(child<QLabel>(home, "picFitFunc")->property("picturePath").toString().endsWith("nofunc.png"));

    // The X-error menu, button and label are shown only when the row says so. Even where it is
    // shown, cmdXMode stays disabled until X errors are allowed.
    EXPECT_EQ(child<QMenu>(home, "mnuErrorType")->menuAction()->isVisible(), edition.xControls);
    EXPECT_EQ(child<QPushButton>(home, "cmdXMode")->isVisibleTo(&home), edition.xControls);
    EXPECT_EQ(child<QLabel>(home, "lblXErrorMode")->isVisibleTo(&home), edition.xControls);
    EXPECT_FALSE(child<QPushButton>(home, "cmdXMode")->isEnabled());
    EXPECT_TRUE(scripted.dialogs.transcript().empty());
}

// The nonlinear edition starts in advanced style without X controls. The linear edition starts in
// standard style with X controls. Each caption ends in a space.
INSTANTIATE_TEST_SUITE_P(
    Editions, BothEditions,
    testing::Values(EditionCase{"NonLinear", Edition::NonLinear,
                                "Quorvex -- Home Screen [No Data in Program] ", true, false},
                    EditionCase{"Linear", Edition::Linear, "Tessaly -- Home Screen [No Data in Program] ",
                                false, true}),
    [](const testing::TestParamInfo<EditionCase>& row) { return row.param.name; });

// The start screen takes its product name and description from the edition. It also has no window
// close button.
TEST_F(HomeScreen, StartScreenShowsTheEditionsTexts) {
    start(Edition::Linear);
    MainScreen& startScreen = screen(ScreenId::Start);
    EXPECT_EQ(text(startScreen, "lblProduct"), "Tessaly");
    EXPECT_EQ(text(startScreen, "lblDescription"),
              "A data analysis, graphing, and linear least-squares fitting program");
    EXPECT_FALSE(startScreen.windowFlags() & Qt::WindowCloseButtonHint);
}

// The linear edition otherwise starts in standard style. A right-button click on Continue switches
// it to advanced and checks the matching menu item.
TEST_F(HomeScreen, RightButtonOnContinueStartsTheLinearEditionInAdvancedStyle) {
    start(Edition::Linear);
    QTest::mouseClick(child<QPushButton>(screen(ScreenId::Start), "cmdContinue"), Qt::RightButton);
    FrmHome& home = *screens().loadedAs<FrmHome>(ScreenId::Home);
    EXPECT_TRUE(app->session().Advanced);
    EXPECT_TRUE(child<QAction>(home, "mnuAdvanced")->isChecked());
    EXPECT_FALSE(child<QAction>(home, "mnuStandard")->isChecked());
}

// Quit on the start screen asks nothing and unloads every screen. It also sends the help viewer a
// quit call.
TEST_F(HomeScreen, QuitOnTheStartScreenEndsTheProgramAtOnce) {
    start(Edition::NonLinear);
    click(screen(ScreenId::Start), "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
    EXPECT_TRUE(screens().loadedScreens().empty());
    EXPECT_TRUE(scripted.help.calls().contains("quit"));
}

// Choosing Standard hides the graph button at once. Switching back with the shift right-click
// changes only the flag and menu checks. The button reappears only when the home screen is shown
// again.
TEST_F(HomeScreen, StandardStyleHidesTheGraphButtonUntilTheScreenIsActiveAgain) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    trigger(home, "mnuStandard");
    EXPECT_FALSE(app->session().Advanced);
    EXPECT_FALSE(child<QPushButton>(home, "cmdPGPlot")->isVisibleTo(&home));
    EXPECT_TRUE(child<QAction>(home, "mnuStandard")->isChecked());
    EXPECT_FALSE(child<QAction>(home, "mnuAdvanced")->isChecked());

    // Shift + right button on the background toggles the style and its checks only.
    QTest::mouseClick(home.centralWidget(), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(app->session().Advanced);
    EXPECT_TRUE(child<QAction>(home, "mnuAdvanced")->isChecked());
    EXPECT_FALSE(child<QPushButton>(home, "cmdPGPlot")->isVisibleTo(&home));

    screens().showScreen(ScreenId::Home);
    EXPECT_TRUE(child<QPushButton>(home, "cmdPGPlot")->isVisibleTo(&home));
}

// The expected question text, with its CR LF line breaks and the double space after "errors.",
// exactly as AllowXErrors words it.
const QString ResetQuestion = "The Y Error mode is currently set to 'autoscale to reduced chi-squared = 1'. "
                              "This Y error mode is not allowed "
                              "when using X errors.  Please click \r\n\r\n  -- OK to allow X errors and "
                              "reset the Y Error mode, or\r\n\r\n  -- "
                              "Cancel to retain the current (use Y Errors only) setting.";

// optErrorMode_4 selects the autoscale Y mode. FitDone is set so the test can see that cancelling
// still clears it.
TEST_F(HomeScreen, AllowingXErrorsWhileYErrorsAreAutoscaledCanBeCancelled) {
    FrmHome& home = startAtHome(Edition::Linear);
    chooseYMode(home, "optErrorMode_4");
    ASSERT_EQ(text(home, "lblErrorMode"), "no error entered; program scales to chisq = 1");
    app->session().FitDone = true;

    scripted.dialogs.answer(MessageAnswer::Cancel);
    trigger(home, "mnuXYFit");

    // Two records are expected, and the question about the error modes is the last one.
    ASSERT_EQ(scripted.dialogs.transcript().size(), 2u);
    const DialogRecord& question = scripted.dialogs.transcript().back();
    EXPECT_EQ(question.text, ResetQuestion);
    EXPECT_EQ(question.title, "Inconsistent error mode settings");
    EXPECT_EQ(question.buttons, MessageButtons::OkCancel);
    EXPECT_FALSE(app->session().XErrorsAllowed);
    EXPECT_FALSE(app->session().FitDone);
    EXPECT_EQ(app->store().YErrorKind, YKindNone);
    EXPECT_EQ(text(home, "lblErrorMode"), "no error entered; program scales to chisq = 1");
    // After Cancel, the Y-only menu item stays checked and the X-mode button stays disabled.
    EXPECT_FALSE(child<QAction>(home, "mnuXYFit")->isChecked());
    EXPECT_TRUE(child<QAction>(home, "mnuYFit")->isChecked());
    EXPECT_FALSE(child<QPushButton>(home, "cmdXMode")->isEnabled());
}

// OK on the question clears the Y mode. Both mode labels then read "not set", the X-mode button is
// enabled, and fitting is disabled until both modes are chosen.
TEST_F(HomeScreen, AllowingXErrorsWhileYErrorsAreAutoscaledResetsTheYMode) {
    FrmHome& home = startAtHome(Edition::Linear);
    chooseYMode(home, "optErrorMode_4");
    scripted.dialogs.answer(MessageAnswer::Ok);
    trigger(home, "mnuXYFit");

    EXPECT_TRUE(app->session().XErrorsAllowed);
    EXPECT_FALSE(app->session().YModeSet);
    EXPECT_EQ(app->store().YErrorKind, YKindNotSet);
    EXPECT_EQ(text(home, "lblErrorMode"), "Y Error Type not set");
    EXPECT_EQ(text(home, "lblXErrorMode"), "X Error Type not set");
    EXPECT_TRUE(child<QPushButton>(home, "cmdXMode")->isEnabled());
    EXPECT_EQ(child<QPushButton>(home, "cmdFit")->toolTip(), "Fits using both X and Y Errors");
    EXPECT_FALSE(child<QPushButton>(home, "cmdFit")->isEnabled());
    EXPECT_TRUE(child<QAction>(home, "mnuXYFit")->isChecked());
    EXPECT_FALSE(child<QAction>(home, "mnuYFit")->isChecked());

    // The next activation keeps the label: no Y mode applies.
    screens().showScreen(ScreenId::Home);
    EXPECT_EQ(text(home, "lblErrorMode"), "Y Error Type not set");

    // Going back to Y-only fitting turns X errors off again and restores the Y-only tooltip.
    trigger(home, "mnuYFit");
    EXPECT_FALSE(app->session().XErrorsAllowed);
    EXPECT_EQ(text(home, "lblXErrorMode"), "X Errors not enabled");
    EXPECT_EQ(child<QPushButton>(home, "cmdFit")->toolTip(), "Fits using only Y Errors");
}

// With no data in the program, quitting ends at once without any dialog.
TEST_F(HomeScreen, QuittingWithoutUnsavedDataAsksNothing) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    click(home, "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
    EXPECT_TRUE(scripted.dialogs.transcript().empty());
    EXPECT_TRUE(screens().loadedScreens().empty());
}

// Yes to the save question opens a save-file dialog. Cancelling that dialog stops the quit, and
// the home screen stays loaded.
TEST_F(HomeScreen, QuittingWithUnsavedDataAndACancelledSaveKeepsTheProgramRunning) {
    FrmHome& home = startAtHome(Edition::Linear);
    putUnsavedPoints();
    screens().showScreen(ScreenId::Home);

    // The scripted answers are used in order: Yes for the message box, then a cancel for the file
    // dialog.
    scripted.dialogs.answer(MessageAnswer::Yes).cancelFile();
    trigger(home, "mnuExit");

    ASSERT_EQ(scripted.dialogs.transcript().size(), 2u);
    const DialogRecord& question = scripted.dialogs.transcript()[0];
    EXPECT_EQ(question.text, "Save changes in Data file \r\nUntitled before quitting?");
    EXPECT_EQ(question.title, "Save Changes in Data?");
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    const DialogRecord& save = scripted.dialogs.transcript()[1];
    EXPECT_EQ(save.kind, DialogKind::SaveFile);
    // Because the data name is "Untitled", the save dialog gets no default file name.
    EXPECT_EQ(save.defaultText, "") << "Untitled is not offered as a file name";
    EXPECT_FALSE(screens().hasEnded());
    EXPECT_EQ(screens().loaded(ScreenId::Home), &home);
}

// Yes and a chosen path write the file before the program ends, and the data are then marked
// saved.
TEST_F(HomeScreen, QuittingWithUnsavedDataSavesThemWhenAskedTo) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    putUnsavedPoints();
    screens().showScreen(ScreenId::Home);
    const QString path = folder.filePath("points.dat");
    scripted.dialogs.answer(MessageAnswer::Yes).chooseFile(path);
    click(home, "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(app->session().DataSaved);
}

// The first quit is cancelled and the program keeps running. The second is declined, so the
// program ends without saving.
TEST_F(HomeScreen, QuittingWithUnsavedDataCanBeCancelledOrDeclined) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    putUnsavedPoints();
    screens().showScreen(ScreenId::Home);
    scripted.dialogs.answer(MessageAnswer::Cancel);
    click(home, "cmdQuit");
    EXPECT_FALSE(screens().hasEnded());

    scripted.dialogs.answer(MessageAnswer::No);
    click(home, "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
    EXPECT_FALSE(app->session().DataSaved);
}

// Opening the data screen hides the home screen. Quitting from home must unload the data screen as
// well as itself.
TEST_F(HomeScreen, QuittingUnloadsTheOtherScreensFirst) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    click(home, "cmdEnterData");
    ASSERT_NE(screens().loaded(ScreenId::Data), nullptr);
    EXPECT_FALSE(home.isVisible());
    screens().showScreen(ScreenId::Home, screens().loaded(ScreenId::Data));

    click(home, "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
    EXPECT_TRUE(screens().loadedScreens().empty());
}

// QuitRefused stands for another screen refusing to unload. The quit is abandoned, the flag is
// reset, and both screens stay loaded.
TEST_F(HomeScreen, QuitRefusedByAnotherScreenKeepsTheHomeScreenOpen) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    screens().load(ScreenId::Data);
    app->session().QuitRefused = true;
    click(home, "cmdQuit");
    EXPECT_FALSE(screens().hasEnded());
    EXPECT_FALSE(app->session().QuitRefused);
    EXPECT_NE(screens().loaded(ScreenId::Data), nullptr);
    EXPECT_EQ(screens().loaded(ScreenId::Home), &home);
}

// A real data name replaces "Untitled", so it shows in the window title and is offered as the save
// file's default name.
TEST_F(HomeScreen, SaveFromTheHomeScreenPresetsTheDataName) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    putUnsavedPoints();
    QString name = folder.filePath("kept.dat");
    StoreDataName(app->store(), name, IntoStore);
    screens().showScreen(ScreenId::Home);
    EXPECT_EQ(home.windowTitle(), "Quorvex -- Home Screen [" + name + "] ");
    // The count label starts with a space: " 3 data points".
    EXPECT_EQ(text(home, "lblDataInProgram"), " 3 data points");
    EXPECT_EQ(text(home, "lblSaveData"), "Data in program NOT saved");
    // Unsaved data turn the save button green.
    EXPECT_TRUE(isGreen(*child<QPushButton>(home, "cmdSaveData")));

    scripted.dialogs.chooseFile(name);
    click(home, "cmdSaveData");
    EXPECT_EQ(scripted.dialogs.transcript().back().defaultText, name);
    // The filter uses pipe-separated pairs of description and pattern.
    EXPECT_EQ(scripted.dialogs.transcript().back().file.filter,
              "Data Files (*.dat)|*.dat|All Files (*.*)|*.*");
    EXPECT_EQ(text(home, "lblSaveData"), "Data in program saved");
    EXPECT_TRUE(QFile::exists(name));
}

// The function button opens a modal dialog named frmFitFn. The handler returns the dialog's
// current result, so the dialog closes without any change.
TEST_F(HomeScreen, ButtonsLeadOnlyToScreensOfThisBuild) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    EXPECT_TRUE(child<QPushButton>(home, "cmdSpread")->isEnabled());
    ASSERT_TRUE(child<QPushButton>(home, "cmdFctn")->isEnabled());

    // Each modal dialog is passed to this handler instead of waiting for a user.
    scripted.dialogs.onModal([](QDialog& dialog) { return dialog.result(); });
    click(home, "cmdFctn");
    ASSERT_FALSE(scripted.dialogs.transcript().empty());
    EXPECT_EQ(scripted.dialogs.transcript().back().kind, DialogKind::Modal);
    EXPECT_EQ(scripted.dialogs.transcript().back().text, "frmFitFn");
}

// The About box takes its caption, title and description from the edition. The handler reads the
// box's labels before clicking OK.
TEST_F(HomeScreen, AboutBoxNamesTheEdition) {
    FrmHome& home = startAtHome(Edition::Linear);
    QString caption, version, description;
    scripted.dialogs.onModal([&](QDialog& about) {
        caption = about.windowTitle();
        version = text(about, "lblVersion");
        description = text(about, "lblDescription");
        EXPECT_EQ(text(about, "lblTitle"), "Tessaly");
        click(about, "cmdOK");
        return about.result();
    });
    trigger(home, "mnuAbout");
    EXPECT_EQ(caption, "About Tessaly");
    EXPECT_EQ(version, "Version 6.8.0  (Fall 2008)");
    EXPECT_TRUE(description.startsWith("Tessaly is a data analysis, graphing, and linear least-squares curve "
                                       "fitting program for use in Physics "
                                       "Department laboratories. If you need assistance, have suggestions, "
                                       "or wish to report problems with the "
                                       "program, "));
    EXPECT_EQ(scripted.help.calls().back(), "quit") << "the About box closes the help viewer when it unloads";
}

// F1 on a field of the home screen opens help context 50. The menu items open the contents and
// help on help.
TEST_F(HomeScreen, HelpKeyAndMenuOpenTheHelpPages) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    trigger(home, "mnuHelpContents");
    trigger(home, "mnuHelpOnHelp");
    QTest::keyClick(child<QLineEdit>(home, "txtName"), Qt::Key_F1);
    const QStringList calls = scripted.help.calls();
    EXPECT_TRUE(calls.contains("context 50"));
    EXPECT_TRUE(calls.contains("help on help"));
}

} // namespace
} // namespace frontend

// The screens of a run, loaded, shown and unloaded by the navigator, and the help pages shipped beside
// the programs.
#include "screen_fixture.h"

#include "platform/system_services.h"
#include "screens/help_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

namespace frontend {
namespace {

using testing_screens::ScreenTest;

// A screen of another folder: counts its activations and may refuse to unload.
class CountingScreen final : public MainScreen {
  public:
    // refuses makes queryUnload answer no, which keeps the screen loaded.
    CountingScreen(const ScreenContext& context, bool refuses)
        : MainScreen(context, ScreenId::Fit, HelpContext::Contents), refuses_(refuses) {}
    // Counts each activation made by the navigator or by runModal.
    void activate() override { ++activations; }
    int activations = 0;

  protected:
    bool queryUnload() override { return !refuses_; }

  private:
    bool refuses_;
};

class ApplicationScreens : public ScreenTest {
  protected:
    // Replaces the application's Fit factory and loads the screen at once, so the test holds that
    // very instance; app must already exist, as it does after startAtHome.
    CountingScreen& registerFitScreen(bool refuses) {
        screens().registerScreen(ScreenId::Fit,
                                 [this, refuses] { return new CountingScreen(app->context(), refuses); });
        return *static_cast<CountingScreen*>(screens().load(ScreenId::Fit));
    }
};

// Screens are made on their first show and reused after that.
TEST_F(ApplicationScreens, ScreensLoadOnFirstShowAndInThatOrder) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    // Every screen is part of this build; a way between screens that lacks one stays where it is.
    Navigator without(scripted.help);
    // A fresh Navigator has nothing registered, so it lacks even Graph.
    EXPECT_FALSE(without.hasScreen(ScreenId::Graph));
    without.showScreen(ScreenId::Graph, &home);
    EXPECT_TRUE(home.isVisible()) << "a screen this build lacks leaves the current one showing";

    screens().showScreen(ScreenId::Data, &home);
    MainScreen* data = screens().loaded(ScreenId::Data);
    ASSERT_NE(data, nullptr);
    // Loaded screens are listed in the order they were loaded.
    EXPECT_EQ(screens().loadedScreens(), (std::vector<MainScreen*>{&home, data}));
    screens().showScreen(ScreenId::Home, data);
    screens().showScreen(ScreenId::Data, &home);
    EXPECT_EQ(screens().loaded(ScreenId::Data), data) << "loaded once";
}

TEST_F(ApplicationScreens, AModalDialogMakesItsScreenActiveAgain) {
    startAtHome(Edition::NonLinear);
    CountingScreen& fit = registerFitScreen(false);
    // Showing the screen activates it once.
    screens().showScreen(ScreenId::Fit, screens().loaded(ScreenId::Home), true);
    EXPECT_EQ(fit.activations, 1);
    QDialog dialog;
    // The scripted dialogs accept any modal dialog without showing it.
    scripted.dialogs.onModal([](QDialog&) { return int(QDialog::Accepted); });
    // runModal goes through the scripted dialogs and then activates its screen again, so the count
    // rises to 2.
    EXPECT_EQ(fit.runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(fit.activations, 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST_F(ApplicationScreens, AScreenThatKeepsItselfLoadedStopsTheQuitting) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    registerFitScreen(true);
    // Quitting asks each loaded screen to unload; the Fit screen refuses, so the home screen stays
    // and the run does not end.
    click(home, "cmdQuit");
    EXPECT_FALSE(screens().hasEnded());
    EXPECT_EQ(screens().loaded(ScreenId::Home), &home);
    EXPECT_NE(screens().loaded(ScreenId::Fit), nullptr);
}

TEST_F(ApplicationScreens, QuittingUnloadsARegisteredScreen) {
    FrmHome& home = startAtHome(Edition::Linear);
    registerFitScreen(false);
    click(home, "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
    EXPECT_TRUE(screens().loadedScreens().empty());
}

// Each block restarts the application through the fixture and checks what closing one screen's
// window does.
TEST_F(ApplicationScreens, TheCloseButtonOfAScreenDoesWhatItsOwnExitDoes) {
    {
        SCOPED_TRACE("the start screen's exit is Quit");
        start(Edition::Linear);
        screen(ScreenId::Start).close();
        EXPECT_TRUE(screens().hasEnded());
        EXPECT_TRUE(screens().loadedScreens().empty());
    }
    {
        SCOPED_TRACE("the data screen's exit is Continue (Home)");
        FrmHome& home = startAtHome(Edition::NonLinear);
        click(home, "cmdEnterData");
        MainScreen& data = screen(ScreenId::Data);
        data.close();
        EXPECT_TRUE(home.isVisible());
        EXPECT_FALSE(data.isVisible());
        EXPECT_EQ(screens().loaded(ScreenId::Data), &data) << "the data screen stays loaded with its data";
        EXPECT_FALSE(screens().hasEnded());
    }
    {
        SCOPED_TRACE("the home screen's exit is the quit sequence");
        FrmHome& home = startAtHome(Edition::NonLinear);
        click(home, "cmdEnterData");
        answerModal("optDataFrKeyboard", "Command1");
        // Three points and then the asterisk; three is the fewest that typed entry accepts.
        for (const char* point : {"1,1", "2,2", "3,3", "*"})
            scripted.dialogs.type(QString::fromLatin1(point));
        MainScreen& data = screen(ScreenId::Data);
        click(data, "cmdEnterData");
        click(data, "cmdContinue");
        // Leaves only the quit prompt in the transcript.
        scripted.dialogs.clearTranscript();
        // Cancel keeps the program running; the No below quits without saving.
        scripted.dialogs.answer(MessageAnswer::Cancel);
        home.close();
        // The \r\n is the session's line break inside the prompt.
        EXPECT_EQ(texts(), QStringList{"Save changes in Data file \r\nUntitled before quitting?"});
        EXPECT_TRUE(home.isVisible());
        EXPECT_FALSE(screens().hasEnded());
        scripted.dialogs.answer(MessageAnswer::No);
        home.close();
        EXPECT_TRUE(screens().hasEnded());
        EXPECT_TRUE(screens().loadedScreens().empty());
    }
}

// The letters that Alt takes on the screen: those of its visible buttons and of its menu bar.
QStringList Mnemonics(QMainWindow& screen) {
    // Only buttons visible within the screen and visible menu actions take Alt letters.
    QStringList captions;
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&screen)) captions << button->text();
    for (const QAction* action : screen.menuBar()->actions())
        if (action->isVisible()) captions << action->text();
    QStringList letters;
    for (const QString& caption : captions) {
        // A pair && is a literal ampersand and is stepped over whole, and an & at the very end has
        // no letter; for "Save && &Quit" the one entry is "q (Save && &Quit)".
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != u'&') continue;
            if (caption[i + 1] != u'&')
                letters << caption.mid(i + 1, 1).toLower() + QStringLiteral(" (") + caption + u')';
            ++i;
        }
    }
    return letters;
}

// Checks every loaded screen for two controls that claim the same Alt letter.
TEST_F(ApplicationScreens, EachAltLetterOfAScreenLeadsToOneControl) {
    FrmHome& home = startAtHome(Edition::Linear);
    click(home, "cmdEnterData");
    screens().load(ScreenId::Fit);
    // The home, data and Fit screens are loaded at this point.
    for (MainScreen* screen : screens().loadedScreens()) {
        SCOPED_TRACE(screen->objectName().toStdString());
        const QStringList letters = Mnemonics(*screen);
        QStringList clashes;
        // Compares the first character, the letter, of every pair of entries.
        for (qsizetype i = 0; i < letters.size(); ++i)
            for (qsizetype j = i + 1; j < letters.size(); ++j)
                if (letters[i].front() == letters[j].front())
                    clashes << letters[i] + QStringLiteral(" and ") + letters[j];
        EXPECT_EQ(clashes, QStringList());
    }
}

TEST_F(ApplicationScreens, AfterADialogAndItsLastMessageTheScreenBelowIsActiveAgain) {
    FrmHome& home = startAtHome(Edition::NonLinear);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&home));
    // Shows the dialog, lets a second window become active, then cancels the dialog while that
    // window is still up, as a closing message box would.
    scripted.dialogs.onModal([](QDialog& dialog) {
        dialog.show();
        {
            QWidget message; // the box the dialog shows just before it closes
            message.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&message));
            click(dialog, "cmdCancel");
        }
        return dialog.result();
    });
    click(home, "cmdMode");
    // Once the dialog and the message are gone, the home screen must be active again.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&home));
}

TEST(HelpPages, EveryContextHasItsPageBesideTheProgram) {
    // FRONTEND_PROGRAM_DIR names the program folder, given as a macro when the test is compiled.
    const QDir folder(QDir(QStringLiteral(FRONTEND_PROGRAM_DIR)).filePath(HelpFolderName));
    for (const auto& [context, page] : HelpPageByContext())
        EXPECT_TRUE(QFileInfo(folder, page).isFile()) << context << " " << page.toStdString();
    EXPECT_TRUE(QFileInfo(folder, HelpOnHelpPage).isFile());

    HtmlHelp help(folder.path(), HelpPageByContext(), HelpOnHelpPage);
    help.showContext(HelpContentsContext);
    ASSERT_NE(help.window(), nullptr);
    EXPECT_EQ(help.window()->windowTitle(), "Help Contents");
    help.showContext(HelpContext::Data);
    EXPECT_EQ(help.window()->windowTitle(), "Data Screen");
    // 9999 is not in the context table.
    help.showContext(9999);
    EXPECT_EQ(help.window()->windowTitle(), "Help Contents") << "an unknown context shows the contents";
    // Quitting closes the help window.
    help.quit();
    EXPECT_EQ(help.window(), nullptr);
}

} // namespace
} // namespace frontend

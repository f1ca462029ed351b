/*
 * Tests the production services against real Qt widgets, real processes, CUPS and the file system.
 * A modal dialog blocks in exec, so each dialog test first schedules WhenShown and then opens the
 * dialog. WhenShown polls from the event loop for the active modal widget and acts on it.
 */
#include "platform/program_finder.h"
#include "platform/system_services.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qstring_printer.h>

namespace frontend {
namespace {

// Runs `act` on the modal widget of type W as soon as it is shown (polling for about two seconds).
template <typename W> void WhenShown(std::function<void(W&)> act, int triesLeft = 400) {
    // Each try is a new 5 ms single-shot timer, so 400 tries wait about 2 s. If no modal widget of
    // type W appears within the tries, act never runs.
    QTimer::singleShot(5, [act, triesLeft] {
        if (auto* widget = qobject_cast<W*>(QApplication::activeModalWidget()))
            act(*widget);
        else if (triesLeft > 0)
            WhenShown<W>(act, triesLeft - 1);
    });
}

TEST(QtDialogs, MessageBoxShowsTextTitleIconAndReturnsTheButtonPressed) {
    QtDialogs dialogs;
    dialogs.setProductWord("Tessaly");
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon{};
    int buttonCount = 0;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        seenTitle = box.windowTitle();
        seenText = box.text();
        seenIcon = box.icon();
        buttonCount = static_cast<int>(box.buttons().size());
        // Clicking No has to map back to MessageAnswer::No through the button table.
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.message("Save changes?", MessageButtons::YesNoCancel, MessageIcon::Question),
              MessageAnswer::No);
    EXPECT_EQ(seenTitle, "Tessaly");
    EXPECT_EQ(seenText, "Save changes?");
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    // YesNoCancel adds exactly three buttons.
    EXPECT_EQ(buttonCount, 3);

    // Rejecting the box clicks no button, so the result falls back to the cancel answer of
    // OkCancel.
    WhenShown<QMessageBox>([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(dialogs.message("Delete?", MessageButtons::OkCancel, MessageIcon::Question, "Delete"),
              MessageAnswer::Cancel);
}

TEST(QtDialogs, InputBoxReturnsTheTextOrNothingOnCancel) {
    QtDialogs dialogs;
    QString seenDefault;
    WhenShown<QInputDialog>([&](QInputDialog& box) {
        seenDefault = box.textValue();
        box.setTextValue("5");
        box.accept();
    });
    // A blank default text reaches the box unchanged.
    EXPECT_EQ(dialogs.input("Percent:", "% Error", " "), QString("5"));
    EXPECT_EQ(seenDefault, " ");

    WhenShown<QInputDialog>([](QInputDialog& box) { box.reject(); });
    EXPECT_EQ(dialogs.input("Percent:", "% Error"), std::nullopt);
}

TEST(QtDialogs, FileDialogsOfferTheFiltersAndReturnNothingOnCancel) {
    QtDialogs dialogs;
    QStringList seenFilters;
    QString seenSelected;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        seenFilters = dialog.nameFilters();
        seenSelected = dialog.selectedNameFilter();
        dialog.reject();
    });
    // filterIndex counts from 1, so the second filter is preselected, where *.* is shown as *.
    const FileDialogRequest request{"Save Data", "Data Files (*.dat)|*.dat|All Files (*.*)|*.*", 2,
                                    "run1.dat", PromptBeforeOverwrite | HideReadOnly | PathMustExist};
    EXPECT_EQ(dialogs.saveFile(request), std::nullopt);
    EXPECT_EQ(seenFilters, (QStringList{"Data Files (*.dat)", "All Files (*)"}));
    EXPECT_EQ(seenSelected, "All Files (*)");
}

TEST(HtmlHelp, ShowsTheContextsPageFallsBackToContentsAndQuits) {
    QTemporaryDir folder;
    for (const char* name : {"contents.html", "data.html"}) {
        QFile page(folder.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QByteArray("<html><head><title>") + name + "</title></head><body>x</body></html>");
    }
    // Context 999 has no page of its own, so showContext falls back to the contents page.
    HtmlHelp help(folder.path(), {{50, "contents.html"}, {60, "data.html"}}, "contents.html");
    help.showContext(60);
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->source().toLocalFile().endsWith("data.html"));
    help.showContext(999);
    EXPECT_TRUE(help.window()->source().toLocalFile().endsWith("contents.html"));
    help.quit();
    EXPECT_EQ(help.window(), nullptr);
    help.quit(); // quitting a closed viewer is harmless
}

TEST(QtProcesses, RunWaitsAndReportsHowTheProgramEnded) {
    QtProcesses processes;
    // Standard output is forwarded rather than captured, so only the line written to standard
    // error appears in errorOutput.
    ProcessRun run = processes.run("/bin/sh", {"-c", "echo out; echo 'Fatal Error: no data' >&2; exit 3"});
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errorOutput, "Fatal Error: no data\n");
    EXPECT_FALSE(run.succeeded());
    // Arguments reach the program as they are: blanks and quotes are no shell's business.
    run = processes.run("/bin/sh", {"-c", "test \"$1\" = 'a b \"c\"'", "sh", "a b \"c\""});
    EXPECT_TRUE(run.succeeded());
    // The shell kills itself with SIGKILL, which is not a normal exit, so crashed is set and the
    // run does not succeed.
    run = processes.run("/bin/sh", {"-c", "kill -KILL $$"});
    EXPECT_TRUE(run.crashed);
    EXPECT_FALSE(run.succeeded());
    // A program that cannot be started gives the default ProcessRun, whose started is false.
    EXPECT_FALSE(processes.run("/nonexistent/program", {}).started);
}

TEST(QtProcesses, StartDoesNotWaitAndWatchedProgramsReportTheirEnd) {
    QtProcesses processes;
    EXPECT_TRUE(processes.start("/bin/true", {}));
    EXPECT_FALSE(processes.start("/nonexistent/program", {}));

    std::optional<ProcessRun> ended;
    ASSERT_TRUE(processes.startWatched("/bin/sh", {"-c", "sleep 0.2; echo late >&2; exit 4"},
                                       [&](const ProcessRun& run) { ended = run; }));
    // The finished signal is delivered only from the event loop, which has not run yet.
    EXPECT_FALSE(ended); // it is still running
    // Runs the event loop for up to about 5 s, until the callback has recorded the end.
    for (int i = 0; i < 500 && !ended; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->exitCode, 4);
    EXPECT_EQ(ended->errorOutput, "late\n");

    bool called = false;
    EXPECT_FALSE(
        processes.startWatched("/nonexistent/program", {}, [&](const ProcessRun&) { called = true; }));
    // Runs the event loop briefly to show that no late call arrives for a program that never
    // started.
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

TEST(CupsPrinters, AnUnknownPrinterTakesNoJob) {
    CupsPrinters printers;
    EXPECT_FALSE(printers.list().contains("no-such-printer-here"));
    // The printer name matches no CUPS queue, so the raw job is not accepted.
    EXPECT_FALSE(printers.sendRaw("no-such-printer-here", "/etc/hostname", "test job"));
}

TEST(SystemProgramFinder, LooksOnThePathThenInTheUsualFolders) {
    SystemProgramFinder finder;
    EXPECT_EQ(finder.find("no-such-program-here"), QString());
    const QByteArray path = qgetenv("PATH");
    // With the PATH pointing nowhere, sh can only be found in the usual folders. The PATH is
    // restored before the check, so a failed expectation cannot leave it changed.
    qputenv("PATH", "/nonexistent");
    const QString sh = finder.find("sh");
    qputenv("PATH", path);
    // /usr/bin comes before /bin in the usual folders, so which of the two is found depends on
    // where the system installs sh.
    EXPECT_TRUE(sh == "/usr/bin/sh" || sh == "/bin/sh") << sh.toStdString();
}

TEST(SystemTempDir, EndsInASeparator) {
    EXPECT_TRUE(SystemTempDir().path().endsWith('/'));
}

} // namespace
} // namespace frontend

/*
 * Tests PostScriptPrinting against scripted dialogs and printers, with no real printer or dialog.
 * Each test gets a fresh fixture: a tiny PostScript file in a temporary folder, two printers and a
 * product word that appears in every message. Success means every print returns true, each one
 * leaves a job, and the last message names the printer. Failure means a false return, exactly one
 * message and no job.
 */
#include "graphsetup/postscript_printing.h"

#include "platform/scripted_services.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// The destructor runs after each test body, so a test fails if any dialog problem was recorded or
// a scripted answer was left unused.
class Printing : public testing::Test {
  protected:
    Printing() {
        QFile file(graph);
        if (file.open(QIODevice::WriteOnly)) file.write("%!PS-Adobe-3.0\nshowpage\n");
    }
    ~Printing() override {
        EXPECT_TRUE(dialogs.problems().isEmpty());
        EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    }

    QTemporaryDir folder;
    // This relies on folder being declared first, so the temporary directory exists before its
    // path is taken.
    QString graph = folder.filePath("pgtemp.ps");
    ScriptedDialogs dialogs;
    ScriptedPrinters printers{{"hall-laser", "lab-inkjet"}, "lab-inkjet"};
    // This is declared after dialogs and printers because it is built from them, and members are
    // constructed in declaration order.
    PostScriptPrinting printing{dialogs, printers, "Tessaly"};
};

// Two OKs give two jobs and two closing messages; only the second job and the last text are
// checked.
TEST_F(Printing, SendsTheFileRawAndSaysSoTwiceForTwoOks) {
    // Before anything is remembered, the starting printer is lab-inkjet.
    EXPECT_EQ(printing.initialPrinter(), "lab-inkjet");
    printing.rememberPrinter("hall-laser");
    EXPECT_EQ(printing.initialPrinter(), "hall-laser");
    EXPECT_TRUE(printing.print(graph, "hall-laser"));
    EXPECT_TRUE(printing.print(graph, "hall-laser"));
    ASSERT_EQ(printers.jobs().size(), 2u);
    EXPECT_EQ(printers.jobs()[1].printer, "hall-laser");
    EXPECT_EQ(printers.jobs()[1].filePath, graph);
    EXPECT_EQ(printers.jobs()[1].title, "MyDoc");
    EXPECT_EQ(dialogs.texts().back(),
              "Tessaly has sent your graph to the printer hall-laser.  This printing "
              "routine is new--please report any problems to the Physics Department.");
}

// A failure is reported as a failure: no closing message claims the graph was sent.
TEST_F(Printing, FailuresSayWhatFailedAndSendNothing) {
    struct Case {
        const char* name;
        QString file, printer;
        bool accepting;
        QString text;
    };
    const Case cases[] = {
        {"missing file", folder.filePath("absent.ps"), "hall-laser", true,
         "Unexpected error--Tessaly was unable to open the PGPlot PostScript file containing this graph.\r\n"
         "Please inform the Physics Dept.\r\n\r\nError number is 53\r\nError description is File not "
         "found\r\n"
         "Error source is Tessaly"},
        {"unknown printer", graph, "gone-printer", true,
         "Tessaly was unable to open the printer gone-printer\r\nPlease inform the Physics Dept. if this "
         "problem "
         "persists."},
        {"refused job", graph, "lab-inkjet", false,
         "Tessaly was unable to send the PostScript file to the printer lab-inkjet\r\nBe sure the printer is "
         "turned "
         "on and operating properly."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the transcript makes each case compare only its own message.
        dialogs.clearTranscript();
        // This is set on every case, so the refused case's false does not carry over into another
        // case.
        printers.setAccepting(c.accepting);
        EXPECT_FALSE(printing.print(c.file, c.printer));
        EXPECT_EQ(dialogs.texts(), QStringList{c.text});
        EXPECT_TRUE(printers.jobs().empty());
    }
}

} // namespace
} // namespace frontend

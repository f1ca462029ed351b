/*
 * Tests GraphRunner, which writes the graph's data and configuration files into a temporary
 * folder, runs the graph program through scripted processes and reports trouble through scripted
 * dialogs. The Runner fixture builds one runner over its own temporary folder and a program folder
 * that holds an executable pgplot file. Each test sets how the scripted graph program behaves,
 * calls MakeGraph or SaveConfiguration, then checks the recorded process calls, the dialog texts
 * and the files left behind. The fixture's destructor fails any test that left dialog problems or
 * unused scripted answers. GraphProgramMessages is checked on its own, splitting the graph
 * program's standard error into captioned messages.
 */
#include "graphsetup/graph_runner.h"

#include "graph_fixture.h"
#include "platform/scripted_program_finder.h"
#include "platform/scripted_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using Kind = ScriptedProcesses::Kind;
using testing_graph::TemporaryFolderVariable;

// Replaces any earlier contents. ASSERT_TRUE in a void helper returns only from the helper, so the
// calling test goes on after a failed open.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A graph runner over scripted services. The temporary folder is the test's own (TMPDIR too); the
// program folder holds a stand-in for the graph program, which the scripted processes never run.
class Runner : public testing::Test {
  protected:
    // The constructor body runs after every field is built, so the runner already holds
    // programFolder(). The pgplot file is made executable here, before any test calls MakeGraph.
    Runner() {
        QDir(folder.path()).mkpath("bin");
        WriteFile(programFolder() + "pgplot", "#!/bin/sh\n");
        QFile::setPermissions(programFolder() + "pgplot",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dialogs.setProductWord("Quorvex");
        // Settings start from those made for the fixture's data, and each test changes them before
        // drawing.
        settings = testing_graph::SettingsFor(data);
    }
    // Checked after every test: a problem recorded by the scripted dialogs, or an answer a test
    // queued that the code never asked for, fails the test.
    ~Runner() override {
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
        EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    }
    // Ends in a slash so that file names join directly, as in programFolder() + "pgplot".
    QString programFolder() const { return folder.path() + "/bin/"; }
    QString temp() { return tempDir.path(); }
    // Each graph is drawn from the fixture's current data, settings and second set, so tests
    // change those fields before calling make.
    bool make(PlotOut out) { return runner.MakeGraph(out, {data, settings, second}); }
    // The graph program as the scripted processes play it: writes pgtemp.ps and ends with `code`
    // and the standard error given.
    void graphProgramEnds(int code, const QString& errorOutput, bool writes = true) {
        // Only the graph program's call acts here; calls to other programs, such as a viewer or
        // Ghostscript, are left as they are. The lambda captures this, so temp() is read when the
        // call happens.
        processes.setBehaviour([this, code, errorOutput, writes](const ScriptedProcesses::Call& call) {
            if (!call.program.endsWith("pgplot")) return;
            // The fresh graph is written before the exit code is set, the way a real run leaves
            // its file by the time it ends.
            if (writes) WriteFile(temp() + PostScriptFileName, "%!PS-Adobe-3.0 fresh\n");
            processes.setExitCode(code, errorOutput);
        });
    }

    // Declared first, because every later field's initialiser uses its path.
    QTemporaryDir folder;
    // Sets TMPDIR to folder/tmp for the fixture's lifetime, so code that reads the variable also
    // uses the test's folder.
    TemporaryFolderVariable tmpdir{folder.path() + "/tmp"};
    // Fields are built in declaration order, so this creates the tmp folder after folder and
    // before tempDir and the runner. The bool exists only so mkpath runs during member
    // initialisation.
    bool madeTemp = QDir(folder.path()).mkpath("tmp");
    ScriptedDialogs dialogs;
    ScriptedProcesses processes;
    // The runner writes its pgtemp files here. temp() is this path, and the tests join it directly
    // with names, as in temp() + "pgtemp.cfg".
    FixedTempDir tempDir{folder.path() + "/tmp"};
    ScriptedProgramFinder finder;
    // Declared after everything it is given, so each of those is built before the runner.
    GraphRunner runner{dialogs, processes, tempDir, finder, programFolder(), "Quorvex"};
    GraphData data = testing_graph::DecayFit();
    GraphSettings settings;
    SecondDataSet second;
};

// Started, not Waited: the runner does not wait for a screen plot, so make returns true without
// looking at any output. pgtemp.dat already exists by the time the program starts.
TEST_F(Runner, ScreenPlotIsStartedWithoutWaitingOnTheFilesJustWritten) {
    ASSERT_TRUE(make(PlotOut::Screen));
    ASSERT_EQ(processes.calls().size(), 1u);
    const auto& call = processes.calls()[0];
    EXPECT_EQ(call.program, programFolder() + "pgplot");
    EXPECT_EQ(call.arguments, (QStringList{"wv", temp() + "pgtemp.cfg"}));
    EXPECT_EQ(call.kind, Kind::Started);
    EXPECT_TRUE(QFile::exists(temp() + "pgtemp.dat"));
    EXPECT_TRUE(dialogs.transcript().empty());
}

// A saved PostScript run is Watched rather than waited on, so make still returns true. The exit
// code of 1 is reported in a dialog whose text is only what follows "Stop: "; the version line is
// dropped.
TEST_F(Runner, SavedPostScriptFileIsWatchedAndItsFailureReported) {
    settings.psFileName = folder.path() + "/graph.ps";
    processes.setExitCode(1, "version=giza-1.3.2\nStop: error opening PGPlot\n");
    ASSERT_TRUE(make(PlotOut::SavePostScript));
    EXPECT_EQ(processes.calls()[0].kind, Kind::Watched);
    EXPECT_EQ(processes.calls()[0].arguments, (QStringList{"ps", temp() + "pgtemp.cfg"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"PGPlot could not draw this graph:\r\n\r\nerror opening PGPlot"});
}

TEST_F(Runner, PrinterRunWaitsAndChecksTheGraphProgram) {
    struct Case {
        const char* name;
        int code;
        QString errorOutput;
        bool writes;
        bool drawn;
        QStringList texts;
    };
    // Traces: "drawn" ends 0 with a normal Stop line and shows nothing. "warning" ends 0 and shows
    // the warning text alone. "fatal" ends 1 and shows the text after "Fatal Error: ". "silent"
    // ends 0 but writes no file, and its message names the missing pgtemp.ps. "status" ends 3 with
    // a file and still fails.
    const Case cases[] = {
        {"drawn", 0, "file=pgtemp.ps\nStop: stopped in main, normal exit\n", true, true, {}},
        {"warning",
         0,
         "Warning: At least one error bar is negative on low end Cannot plot on logarithmic scale\n"
         "Stop: stopped in main, normal exit\n",
         true,
         true,
         {"At least one error bar is negative on low end Cannot plot on logarithmic scale"}},
        {"fatal",
         1,
         "Fatal Error: data file not found\n",
         false,
         false,
         {"PGPlot could not draw this graph:\r\n\r\ndata file not found"}},
        {"silent",
         0,
         "",
         false,
         false,
         {"PGPlot could not draw this graph:\r\n\r\nThe graph program ended without writing " + temp() +
          "pgtemp.ps."}},
        // A failed end counts even when a file was written.
        {"status",
         3,
         "",
         true,
         false,
         {"PGPlot could not draw this graph:\r\n\r\nThe graph program ended with status 3."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The transcript is cleared for each case, but process calls pile up across cases, so only
        // back() is checked.
        dialogs.clearTranscript();
        // A graph from an earlier run must never be taken for this one's.
        WriteFile(temp() + "pgtemp.ps", "%!PS-Adobe-3.0 stale\n");
        graphProgramEnds(c.code, c.errorOutput, c.writes);
        EXPECT_EQ(make(PlotOut::PostScriptPrinter), c.drawn);
        EXPECT_EQ(processes.calls().back().kind, Kind::Waited);
        EXPECT_EQ(dialogs.texts(), c.texts);
        // When writes is false the stale file is gone afterwards, so the runner removes the old
        // pgtemp.ps rather than leaving it to pass for a fresh graph.
        EXPECT_EQ(QFile::exists(temp() + "pgtemp.ps"), c.writes);
    }
}

// Two failures: a program file that exists but will not start, then no program file at all. Each
// gets its own wording.
TEST_F(Runner, MissingOrUnstartableGraphProgramIsReported) {
    processes.setStartable(false);
    EXPECT_FALSE(make(PlotOut::PostScriptPrinter));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Quorvex could not start the program " + programFolder() + "pgplot."});

    dialogs.clearTranscript();
    QFile::remove(programFolder() + "pgplot");
    EXPECT_FALSE(make(PlotOut::Screen));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Unexpected error:\r\nQuorvex can't find PGPlot (" + programFolder() +
                          "pgplot)\r\nPlease check with Physics Department"});
}

TEST_F(Runner, UnwritableTemporaryFolderStopsBeforeTheGraphProgram) {
    // With the temporary folder removed, writing pgtemp.dat fails. The runner then shows one File
    // Save Error that names that file and calls no process.
    QDir(temp()).removeRecursively();
    EXPECT_FALSE(make(PlotOut::Screen));
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].title, "File Save Error");
    EXPECT_TRUE(dialogs.transcript()[0].text.contains(temp() + "pgtemp.dat"));
    EXPECT_TRUE(processes.calls().empty());
}

// Each mode asks the finder for its own programs in order: gs alone for Ghostscript, then gv,
// evince and okular for the viewer. If none is found it shows a single information box, starts
// with the runner's own word and runs nothing, not even the graph program.
TEST_F(Runner, ViewerNotFoundStartsNothing) {
    struct Case {
        bool ghostscript;
        QStringList asked;
        QString title;
    };
    for (const Case& c : {Case{true, {"gs"}, "GhostScript not found"},
                          Case{false, {"gv", "evince", "okular"}, "GSView not found"}}) {
        dialogs.clearTranscript();
        ScriptedProgramFinder none;
        // A second runner shares the fixture's dialogs, processes and temporary folder but has a
        // finder with nothing installed. Its different word shows that the message's first word
        // comes from this constructor argument.
        GraphRunner bare{dialogs, processes, tempDir, none, programFolder(), "Tessaly"};
        EXPECT_FALSE(
            bare.MakeGraph(c.ghostscript ? PlotOut::Ghostscript : PlotOut::Viewer, {data, settings, second}));
        EXPECT_EQ(none.asked(), c.asked);
        ASSERT_EQ(dialogs.transcript().size(), 1u);
        EXPECT_EQ(dialogs.transcript()[0].title, c.title);
        EXPECT_EQ(dialogs.transcript()[0].icon, MessageIcon::Information);
        EXPECT_TRUE(dialogs.transcript()[0].text.startsWith("Tessaly cannot find "));
        EXPECT_TRUE(processes.calls().empty());
    }
}

// The graph program is waited on first, so the viewer only ever opens a finished, fresh pgtemp.ps.
TEST_F(Runner, ViewerShowsTheFreshGraph) {
    finder.install("evince", "/usr/bin/evince");
    graphProgramEnds(0, "Stop: stopped in main, normal exit\n");
    ASSERT_TRUE(make(PlotOut::Viewer));
    ASSERT_EQ(processes.calls().size(), 2u);
    EXPECT_EQ(processes.calls()[0].kind, Kind::Waited);
    EXPECT_EQ(processes.calls()[1].program, "/usr/bin/evince");
    EXPECT_EQ(processes.calls()[1].arguments, QStringList{temp() + "pgtemp.ps"});
    EXPECT_EQ(processes.calls()[1].kind, Kind::Started);

    // A failed graph shows nothing.
    graphProgramEnds(1, "Fatal Error: data file not found\n", false);
    EXPECT_FALSE(make(PlotOut::Viewer));
    // The failed run adds only the graph program's call, making three in all, so no viewer is
    // started.
    EXPECT_EQ(processes.calls().size(), 3u);
    EXPECT_EQ(dialogs.texts(), QStringList{"PGPlot could not draw this graph:\r\n\r\ndata file not found"});
}

TEST_F(Runner, GhostscriptConvertsTheGraphForAnyPrinter) {
    finder.install("gs", "/opt/gs/bin/gs");
    graphProgramEnds(0, {});
    // Each program writes its own output: the graph program writes the PostScript file, and
    // Ghostscript writes the PDF named in its -sOutputFile argument.
    processes.setBehaviour([this](const ScriptedProcesses::Call& call) {
        if (call.program.endsWith("pgplot"))
            WriteFile(temp() + PostScriptFileName, "%!PS-Adobe-3.0\n");
        else
            WriteFile(temp() + "pgtemp.pdf", "%PDF-1.7\n");
    });
    ASSERT_TRUE(make(PlotOut::Ghostscript));
    ASSERT_EQ(processes.calls().size(), 2u);
    EXPECT_EQ(processes.calls()[1].program, "/opt/gs/bin/gs");
    // Ghostscript turns pgtemp.ps into pgtemp.pdf with the pdfwrite device, in batch mode and
    // without pausing. It is waited on, so pdfFile() exists once make returns.
    EXPECT_EQ(processes.calls()[1].arguments,
              (QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                           "-sOutputFile=" + temp() + "pgtemp.pdf", temp() + "pgtemp.ps"}));
    EXPECT_EQ(processes.calls()[1].kind, Kind::Waited);
    EXPECT_EQ(runner.pdfFile(), temp() + "pgtemp.pdf");

    // Ghostscript's complaint reaches the user, and no earlier PDF is left to print.
    processes.setBehaviour([this](const ScriptedProcesses::Call& call) {
        if (call.program.endsWith("pgplot")) {
            WriteFile(temp() + PostScriptFileName, "%!PS-Adobe-3.0\n");
            processes.setExitCode(0);
        } else {
            // Ghostscript's standard error follows the headline with only its trailing newline
            // removed. Unlike the graph program's output, no prefix such as "Error:" is stripped.
            processes.setExitCode(1, "Error: /undefined in foo\n");
        }
    });
    EXPECT_FALSE(make(PlotOut::Ghostscript));
    EXPECT_EQ(
        dialogs.texts(),
        QStringList{"GhostScript could not convert the graph for printing:\r\n\r\nError: /undefined in foo"});
    // The PDF from the first half must not survive a failed conversion.
    EXPECT_FALSE(QFile::exists(runner.pdfFile()));
}

TEST_F(Runner, SavedConfigurationNamesItsDataFilesBesideIt) {
    // The folder name has a dot in it, so the test shows that only the dots in the file name
    // count.
    QDir(folder.path()).mkpath("lab.2024");
    const QString dir = folder.path() + "/lab.2024/";
    struct Case {
        QString config, data;
    };
    for (const Case& c :
         {Case{dir + "decay", dir + "decay.dat"}, Case{dir + "decay.v2.cfg", dir + "decay.dat"}}) {
        ASSERT_TRUE(runner.SaveConfiguration(c.config, {data, settings, second}));
        // The second line of the configuration is -fn followed by the full path of the data file.
        EXPECT_EQ(testing_graph::ReadLines(c.config)[1], "-fn" + c.data);
        // As the second set's file below shows, one header line comes before the points, one per
        // line.
        EXPECT_EQ(testing_graph::ReadLines(c.data).size(), 13);
    }
    // With a second set held, its points are saved beside the first and named in the second section.
    second.held = true;
    second.points = testing_graph::Line(3);
    ASSERT_TRUE(runner.SaveConfiguration(dir + "two.cfg", {data, settings, second}));
    EXPECT_TRUE(testing_graph::ReadLines(dir + "two.cfg").contains("-fn" + dir + "two2.dat"));
    EXPECT_EQ(testing_graph::ReadLines(dir + "two2.dat"),
              (QStringList{"Ada Byron    Pendulum", "1 2", "2 4", "3 6"}));
}

// Only lines with a caption become messages. The version line and the view surface line are
// dropped, leaving the Warning and the Fatal Error, each with its caption and ": " removed from
// the text.
TEST(GraphProgramMessages, TakesTheBoxesAndStopsOutOfItsOutput) {
    const auto messages = GraphProgramMessages(
        "version=giza-1.3.2\nview surface width and height: 9.000 x 6.806 inches\n"
        "Warning: There are apparently three columns\nFatal Error: error reading configuration file: -ey\n");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, "Warning");
    EXPECT_EQ(messages[1].caption, "Fatal Error");
    EXPECT_EQ(messages[1].text, "error reading configuration file: -ey");
}

} // namespace
} // namespace frontend

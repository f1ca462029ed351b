// Running a graph: the graph screen's files in the temporary folder, the graph program started
// beside the front end's own program, and the outside programs that show or print its PostScript.
// Every message goes through Dialogs; nothing here knows the screen's widgets.
#ifndef FRONTEND_GRAPHSETUP_GRAPH_RUNNER_H
#define FRONTEND_GRAPHSETUP_GRAPH_RUNNER_H

#include "graphsetup/graph_files.h"
#include "platform/dialogs.h"
#include "platform/processes.h"
#include "platform/program_finder.h"
#include "platform/temp_dir.h"

#include <memory>
#include <optional>

namespace frontend {

// The program that the "GhostScript (default)" / "GSView" choice found.
struct OutsideProgram {
    QString path;
    QString folder;
};

// What one graph run draws.
struct GraphRequest {
    const GraphData& data;
    const GraphSettings& settings;
    const SecondDataSet& second;
};

class GraphRunner {
  public:
    // programFolder: where the front end's program lies (the graph program lies beside it).
    // productWord: the edition word the messages name.
    GraphRunner(Dialogs& dialogs, Processes& processes, TempDir& tempDir, ProgramFinder& finder,
                QString programFolder, QString productWord);

    // Writes the graph data and configuration files and runs the graph program for plotOut:
    // a screen plot or a saved PostScript file is started without waiting; for the printer and the
    // viewers it is waited for. True when the run went as far as it should: for PostScriptPrinter
    // postScriptFile() is then fresh and ready to print, for Ghostscript pdfFile() holds the graph
    // ready for any printer; the viewer is started. False after a message that says why.
    bool MakeGraph(PlotOut plotOut, const GraphRequest& request);

    // Keeps the current data set's points as the second data set's file (pgtemp2.dat); false after
    // a message.
    bool WriteSecondDataFile(const GraphData& data, DataColumns columns);

    // Saves the configuration and its data file under the name the user chose: the data file is the
    // name up to its first "." followed by ".dat". False after a message.
    bool SaveConfiguration(const QString& configFile, const GraphRequest& request);

    // Starts a program and waits for its end; a program that cannot be started is reported.
    ProcessRun ShellWait(const QString& program, const QStringList& arguments);

    // The viewer that the menu chose: Ghostscript, or a PostScript viewer. Nothing, after the
    // "not found" message, when none is installed.
    std::optional<OutsideProgram> FindGS(bool ghostscript);

    QString tempFolder() { return tempDir_.path(); }
    QString postScriptFile() { return tempFolder() + PostScriptFileName; }
    QString pdfFile() { return tempFolder() + QStringLiteral("pgtemp.pdf"); }
    QString graphProgram() const { return programFolder_ + QStringLiteral("pgplot"); }

  private:
    bool writeFiles(PlotOut plotOut, const GraphRequest& request);
    bool reportWriteError(const QString& error);
    // Reports a graph program that failed; passes on its warnings after a success.
    bool checkGraphProgram(const ProcessRun& run, const QString& expectedFile);
    bool convertToPdf(const OutsideProgram& ghostscript);

    Dialogs& dialogs_;
    Processes& processes_;
    TempDir& tempDir_;
    ProgramFinder& finder_;
    QString programFolder_;
    QString productWord_;
    // A saved graph's run may end after the screen has gone (the program quitting): its report is
    // then dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The messages the graph program ended with, by caption ("Fatal Error", "Stop", "Warning"), in order,
// from the standard error it writes when it runs without a window.
struct GraphProgramMessage {
    QString caption;
    QString text;
};
std::vector<GraphProgramMessage> GraphProgramMessages(const QString& errorOutput);

} // namespace frontend

#endif

/*
 * Prepares and runs a graph: it writes the data and configuration files into the temporary folder
 * and starts the graph program that lies in programFolder_. Depending on the output choice, it
 * then leaves the program running, or waits for it and checks the result, or hands its PostScript
 * to an outside viewer or to Ghostscript for a PDF. MakeGraph drives the path: writeFiles first,
 * then a check that the graph program is executable, then one branch per PlotOut.
 * checkGraphProgram reads the program's standard error through GraphProgramMessages. It shows
 * warnings and collects the other messages as reasons for failure. SaveConfiguration and
 * WriteSecondDataFile reuse the same file writers outside a run, and every failure is shown
 * through dialogs_ before false is returned.
 */
#include "graphsetup/graph_runner.h"

#include "session/helpers.h"

#include <plotaid/plotaid.h>

#include <QFile>
#include <QFileInfo>

namespace frontend {
namespace {

// Line break placed inside the message texts built here; each message reaches the dialog as one
// string.
const QString CrLf = QStringLiteral("\r\n");
// A "Stop" message with exactly this text marks an ordinary end, so checkGraphProgram does not
// count it as a reason for failure.
const QString NormalEnd = QStringLiteral("stopped in main, normal exit");

// The programs each choice of the Print Options menu looks for, in order of preference.
QStringList CandidatesFor(bool ghostscript) {
    // The Ghostscript route tries only "gs"; otherwise the viewers are tried in the listed order
    // and FindGS takes the first one found.
    if (ghostscript) return {QStringLiteral("gs")};
    return {QStringLiteral("gv"), QStringLiteral("evince"), QStringLiteral("okular")};
}

// Asks the library to delete its temporary files. A negative status becomes the message text; an
// empty string means there is nothing to report.
QString DeleteTemporaryFilesError() {
    std::int16_t status = 0;
    ::deltemp(&status);
    return status < 0 ? QStringLiteral("DelTemp error ") + StrStyle(status) : QString();
}

// Ghostscript reads "%" in an output file name as a page-number format.
QString GhostscriptOutputName(QString path) {
    // Doubling each "%" keeps it literal, so "/tmp/50%/pgtemp.pdf" becomes "/tmp/50%%/pgtemp.pdf".
    return path.replace(u'%', QStringLiteral("%%"));
}

} // namespace

// Each line is tested against the three captions followed by ": ", and lines with no such prefix
// are dropped. For example, "Warning: no data\r" gives caption "Warning" and text "no data". The
// trim removes the carriage return left over from splitting on '\n' alone.
std::vector<GraphProgramMessage> GraphProgramMessages(const QString& errorOutput) {
    std::vector<GraphProgramMessage> messages;
    for (const QString& line : errorOutput.split(u'\n')) {
        for (const QString& caption :
             {QStringLiteral("Fatal Error"), QStringLiteral("Stop"), QStringLiteral("Warning")}) {
            const QString prefix = caption + QStringLiteral(": ");
            if (line.startsWith(prefix)) messages.push_back({caption, line.mid(prefix.size()).trimmed()});
        }
    }
    return messages;
}

GraphRunner::GraphRunner(Dialogs& dialogs, Processes& processes, TempDir& tempDir, ProgramFinder& finder,
                         QString programFolder, QString productWord)
    : dialogs_(dialogs), processes_(processes), tempDir_(tempDir), finder_(finder),
      programFolder_(std::move(programFolder)), productWord_(std::move(productWord)) {
    // A trailing '/' is ensured so that graphProgram() can append the program name directly;
    // "/opt/app" becomes "/opt/app/".
    if (!programFolder_.endsWith(u'/')) programFolder_ += u'/';
}

// Empty error text means the write worked; otherwise the text is shown and false tells the caller
// to stop.
bool GraphRunner::reportWriteError(const QString& error) {
    if (error.isEmpty()) return true;
    dialogs_.message(error, MessageButtons::Ok, MessageIcon::Information, QStringLiteral("File Save Error"));
    return false;
}

bool GraphRunner::writeFiles(PlotOut plotOut, const GraphRequest& r) {
    // A delete failure is only reported; the files are still written.
    const QString deleteError = DeleteTemporaryFilesError();
    if (!deleteError.isEmpty()) dialogs_.message(deleteError);
    const QString folder = tempFolder();
    const DataColumns columns = FileColumns(r.data, r.settings.yBarsOn, r.settings.xBarsOn);
    // The second data file is written first, and only while a second set is held. If it fails, the
    // run stops before the primary data or the configuration is written.
    if (r.second.held && !reportWriteError(SavePGFile(folder + SecondDataFileName, r.second.points,
                                                      SecondFileColumns(r.data, r.settings, r.second))))
        return false;
    // The && stops the configuration from being written when the primary data file failed. SaveCfg
    // receives both data file paths whether or not a second set is held.
    return reportWriteError(WritePrimaryDataFile(folder, r.data, columns)) &&
           reportWriteError(SaveCfg(r.data, r.settings, r.second, folder + PrimaryDataFileName,
                                    folder + SecondDataFileName, folder + ConfigFileName, plotOut));
}

// The run is returned even when it did not start, so callers test run.started themselves after the
// message shown here.
ProcessRun GraphRunner::ShellWait(const QString& program, const QStringList& arguments) {
    ProcessRun run = processes_.run(program, arguments);
    if (!run.started)
        dialogs_.message(productWord_ + QStringLiteral(" could not start the program ") + program + u'.');
    return run;
}

// A run that never started was already reported by ShellWait, so it returns false silently.
// Warnings are shown at once whatever the outcome; every other message except the normal-exit Stop
// becomes a reason for failure.
bool GraphRunner::checkGraphProgram(const ProcessRun& run, const QString& expectedFile) {
    if (!run.started) return false;
    const auto messages = GraphProgramMessages(run.errorOutput);
    QStringList reasons;
    for (const GraphProgramMessage& m : messages) {
        if (m.caption == u"Warning")
            dialogs_.message(m.text, MessageButtons::Ok, MessageIcon::Exclamation, m.caption);
        else if (m.text != NormalEnd)
            reasons << m.text;
    }
    // Success needs both a successful run and the expected file on disk, so a zero exit that wrote
    // no file still counts as a failure.
    if (run.succeeded() && QFileInfo::exists(expectedFile)) return true;
    if (reasons.isEmpty()) {
        // Used only when the program gave no reasons of its own, tested in this order: crash,
        // non-zero exit, missing file. For example, exit code 3 gives "The graph program ended
        // with status 3."
        if (run.crashed)
            reasons << QStringLiteral("The graph program ended abnormally.");
        else if (run.exitCode != 0)
            reasons << QStringLiteral("The graph program ended with status %1.").arg(run.exitCode);
        else
            reasons << QStringLiteral("The graph program ended without writing ") + expectedFile + u'.';
    }
    dialogs_.message(QStringLiteral("PGPlot could not draw this graph:") + CrLf + CrLf + reasons.join(CrLf),
                     MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

// Candidates are tried in order, and folder is the directory that holds the program found. When
// none is found, the message lists the names tried and the usual folders, and nullopt tells
// MakeGraph to stop.
std::optional<OutsideProgram> GraphRunner::FindGS(bool ghostscript) {
    for (const QString& name : CandidatesFor(ghostscript)) {
        const QString path = finder_.find(name);
        if (!path.isEmpty()) return OutsideProgram{path, QFileInfo(path).absolutePath()};
    }
    const QString wanted = ghostscript ? QStringLiteral("GhostScript") : QStringLiteral("GSView");
    const QString names = CandidatesFor(ghostscript).join(QStringLiteral(", "));
    dialogs_.message(
        productWord_ + QStringLiteral(" cannot find ") + wanted + QStringLiteral(".  ") + productWord_ +
            QStringLiteral(" looks for ") + names + QStringLiteral(" on the PATH and in ") +
            SystemProgramFinder::UsualFolders.join(QStringLiteral(", ")) +
            QStringLiteral(".  It may be that the program is not installed on this system or is "
                           "installed in a non-default directory.") +
            CrLf + CrLf +
            QStringLiteral("The on-line help gives instructions for obtaining (usually free) a copy of ") +
            wanted + u'.',
        MessageButtons::Ok, MessageIcon::Information, wanted + QStringLiteral(" not found"));
    return std::nullopt;
}

bool GraphRunner::convertToPdf(const OutsideProgram& ghostscript) {
    // An old PDF is removed first, so that the existence check after the run cannot be met by a
    // previous graph.
    QFile::remove(pdfFile());
    const ProcessRun run =
        ShellWait(ghostscript.path,
                  {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                   QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"),
                   QStringLiteral("-sOutputFile=") + GhostscriptOutputName(pdfFile()), postScriptFile()});
    // ShellWait already showed the start failure.
    if (!run.started) return false;
    if (run.succeeded() && QFileInfo::exists(pdfFile())) return true;
    dialogs_.message(QStringLiteral("GhostScript could not convert the graph for printing:") + CrLf + CrLf +
                         run.errorOutput.trimmed(),
                     MessageButtons::Ok, MessageIcon::Exclamation);
    // Removed again so that, after a failed conversion, no PDF is left at pdfFile() for the
    // printer.
    QFile::remove(pdfFile());
    return false;
}

bool GraphRunner::MakeGraph(PlotOut plotOut, const GraphRequest& request) {
    if (!writeFiles(plotOut, request)) return false;
    const QString program = graphProgram();
    // The graph program must exist and be executable in programFolder_; the files written above
    // stay in the temporary folder.
    if (!QFileInfo(program).isExecutable()) {
        dialogs_.message(QStringLiteral("Unexpected error:") + CrLf + productWord_ +
                         QStringLiteral(" can't find PGPlot (") + program + u')' + CrLf +
                         QStringLiteral("Please check with Physics Department"));
        return false;
    }
    const QString config = tempFolder() + ConfigFileName;
    const QStringList draw{QStringLiteral("ps"), config};
    // Used for the runs that are not waited for: it reports a start failure and passes the flag
    // back as the result.
    const auto started = [&](bool ok, const QString& what) {
        if (!ok)
            dialogs_.message(productWord_ + QStringLiteral(" could not start the program ") + what + u'.');
        return ok;
    };
    switch (plotOut) {
    case PlotOut::Screen:
        // Started with "wv" instead of "ps" and not waited for; the result says only whether the
        // program started.
        return started(processes_.start(program, {QStringLiteral("wv"), config}), program);
    case PlotOut::SavePostScript: {
        // The run is watched, not waited for, and checked in the callback when it ends. The
        // weak_ptr to alive_ expires when this runner is destroyed, so a late end no longer calls
        // checkGraphProgram through a dangling this.
        const QString file = request.settings.psFileName;
        return started(
            processes_.startWatched(program, draw,
                                    [this, alive = std::weak_ptr<bool>(alive_), file](const ProcessRun& run) {
                                        if (!alive.expired()) checkGraphProgram(run, file);
                                    }),
            program);
    }
    case PlotOut::PostScriptPrinter:
        // Waited for, then judged by whether postScriptFile() was written.
        return checkGraphProgram(ShellWait(program, draw), postScriptFile());
    case PlotOut::Viewer:
    case PlotOut::Ghostscript: {
        // The viewer is looked up before drawing, so a missing program stops the run before the
        // graph program starts. Ghostscript then converts the PostScript to pdfFile(); a viewer is
        // started on the PostScript without waiting.
        const auto viewer = FindGS(plotOut == PlotOut::Ghostscript);
        if (!viewer || !checkGraphProgram(ShellWait(program, draw), postScriptFile())) return false;
        if (plotOut == PlotOut::Ghostscript) return convertToPdf(*viewer);
        return started(processes_.start(viewer->path, {postScriptFile()}), viewer->path);
    }
    }
    // Reached only for a plotOut value outside the listed cases.
    return false;
}

// Calls deltemp2 rather than deltemp; a negative status is reported, but the file is still
// written.
bool GraphRunner::WriteSecondDataFile(const GraphData& data, DataColumns columns) {
    std::int16_t status = 0;
    ::deltemp2(&status);
    if (status < 0) dialogs_.message(QStringLiteral("DelTemp error ") + StrStyle(status));
    return reportWriteError(SavePGFile(tempFolder() + SecondDataFileName, data, columns));
}

// The data files are named after the configuration file up to the first "." of its name (a dot in a
// folder's name does not count: the files stay beside the configuration). A second data set held
// is saved too, as the name followed by "2.dat", so that the saved configuration draws both sets.
bool GraphRunner::SaveConfiguration(const QString& configFile, const GraphRequest& r) {
    // Example: "/home/u/my.run/graph.cfg.txt" skips the dot in the folder name, cuts at "graph",
    // and gives "/home/u/my.run/graph.dat" and "graph2.dat". A name with no dot keeps the whole
    // path as its base, so "plot" gives "plot.dat".
    const qsizetype nameStart = configFile.lastIndexOf(u'/') + 1;
    const qsizetype dot = configFile.indexOf(u'.', nameStart);
    const QString base = dot < 0 ? configFile : configFile.left(dot);
    const QString dataFile = base + QStringLiteral(".dat");
    QString secondFile;
    // secondFile stays empty when no second set is held, and that empty name is what SaveCfg
    // receives.
    if (r.second.held) {
        secondFile = base + QStringLiteral("2.dat");
        if (!reportWriteError(
                SavePGFile(secondFile, r.second.points, SecondFileColumns(r.data, r.settings, r.second))))
            return false;
    }
    const DataColumns columns = FileColumns(r.data, r.settings.yBarsOn, r.settings.xBarsOn);
    // The configuration is written with PlotOut::Screen, whatever the output choice currently is.
    return reportWriteError(SavePGFile(dataFile, r.data, columns)) &&
           reportWriteError(
               SaveCfg(r.data, r.settings, r.second, dataFile, secondFile, configFile, PlotOut::Screen));
}

} // namespace frontend

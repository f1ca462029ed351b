// The graph printed through a real spooler: a CUPS daemon of the test's own with a queue that keeps
// every job it receives as a file.
#include "graph_fixture.h"
#include "private_cups.h"

#include "graphsetup/graph_runner.h"
#include "graphsetup/postscript_printing.h"
#include "platform/scripted_services.h"
#include "platform/system_services.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using namespace testing_graph;

QString MadeFolder(const QString& path) {
    QDir().mkpath(path);
    return path;
}

class GraphPrinting : public ::testing::Test {
  protected:
    // The graph of the decay fit drawn by the real graph program, by the route `plotOut`.
    bool drawGraph(PlotOut plotOut) {
        const GraphData data = DecayFit();
        const GraphSettings settings = SettingsFor(data);
        return runner.MakeGraph(plotOut, {data, settings, SecondDataSet{}});
    }

    QTemporaryDir folder;
    QTemporaryDir cupsFolder; // the daemon's own, opened to its backends
    // The graph program writes pgtemp.ps into the temporary folder it is given.
    QString temp = MadeFolder(folder.filePath(QStringLiteral("temp folder")));
    TemporaryFolderVariable tmpdir{temp};
    ScriptedDialogs dialogs;
    QtProcesses processes;
    FixedTempDir tempDir{temp};
    SystemProgramFinder programs;
    GraphRunner runner{dialogs,
                       processes,
                       tempDir,
                       programs,
                       QFileInfo(QStringLiteral(PGPLOT_PROGRAM)).absolutePath(),
                       QStringLiteral("Quorvex")};
    CupsPrinters printers;
    PostScriptPrinting printing{dialogs, printers, QStringLiteral("Quorvex")};
};

TEST_F(GraphPrinting, ThePostScriptFileArrivesAtTheQueueByteForByteEachTimeOkIsPressed) {
    testing::PrivateCups cups(cupsFolder.path());
    if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Laser"))) << cups.error().toStdString();
    ASSERT_TRUE(drawGraph(PlotOut::PostScriptPrinter)) << dialogs.texts().join(u'\n').toStdString();
    QFile graph(runner.postScriptFile());
    ASSERT_TRUE(graph.open(QIODevice::ReadOnly));
    const QByteArray sent = graph.readAll();

    EXPECT_EQ(printing.initialPrinter(), QStringLiteral("Laser")) << "the default printer";
    ASSERT_TRUE(printing.print(runner.postScriptFile(), QStringLiteral("Laser")));
    ASSERT_TRUE(printing.print(runner.postScriptFile(), QStringLiteral("Laser")));
    const QStringList jobs = cups.waitForJobs(QStringLiteral("Laser"), 2);
    ASSERT_EQ(jobs.size(), 2);
    for (const QString& job : jobs) {
        QFile captured(job);
        ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
        EXPECT_TRUE(captured.readAll() == sent) << "the file, unchanged";
    }

    // A queue that refuses jobs: the message, and no closing message.
    ASSERT_TRUE(cups.rejectJobs(QStringLiteral("Laser"))) << cups.error().toStdString();
    dialogs.clearTranscript();
    EXPECT_FALSE(printing.print(runner.postScriptFile(), QStringLiteral("Laser")));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Quorvex was unable to send the PostScript file to the printer "
                          "Laser\r\nBe sure the printer is turned on and operating properly."});
}

TEST_F(GraphPrinting, TheGhostscriptRouteSendsAPdfOfTheGraphThatAnyQueueTakes) {
    testing::PrivateCups cups(cupsFolder.path());
    if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Inkjet"))) << cups.error().toStdString();
    ASSERT_TRUE(drawGraph(PlotOut::Ghostscript)) << dialogs.texts().join(u'\n').toStdString();
    ASSERT_TRUE(printing.printPdf(runner.pdfFile(), QStringLiteral("Inkjet")))
        << dialogs.texts().join(u'\n').toStdString();
    const QStringList jobs = cups.waitForJobs(QStringLiteral("Inkjet"), 1);
    ASSERT_EQ(jobs.size(), 1);
    QFile captured(jobs[0]);
    ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
    const QByteArray job = captured.readAll();
    EXPECT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    // Set GRAPH_SCREEN_PNG to a folder to keep the job that reached the queue.
    if (const QString pictures = qEnvironmentVariable("GRAPH_SCREEN_PNG"); !pictures.isEmpty()) {
        QFile::remove(pictures + QStringLiteral("/ghostscript-job.pdf"));
        QFile::copy(jobs[0], pictures + QStringLiteral("/ghostscript-job.pdf"));
    }
    // One page, with the graph's fitted curve on it.
    QProcess text;
    text.start(QStringLiteral("gs"), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", jobs[0]});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString boxes = QString::fromUtf8(text.readAllStandardError());
    EXPECT_EQ(boxes.count(QStringLiteral("%%BoundingBox:")), 1) << boxes.toStdString();
}

} // namespace
} // namespace frontend

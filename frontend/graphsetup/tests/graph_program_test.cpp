// The graph files as the screen writes them, drawn by the real graph program into PostScript, the
// way the printer and viewer runs draw them: the page is where it should be and the curve drawn is
// the fitted function.
#include "graphsetup/fit_annotation.h"
#include "graphsetup/graph_runner.h"

#include "graph_fixture.h"
#include "platform/program_finder.h"
#include "platform/scripted_services.h"
#include "platform/system_services.h"
#include "postscript_drawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using testing_graph::PostScriptDrawing;
using testing_graph::TemporaryFolderVariable;

using Function = std::function<double(double)>;

// Four numbers of a "%%BoundingBox:" comment.
std::vector<int> BoxOf(const QByteArray& text) {
    const auto match = QRegularExpression(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))")
                           .match(QString::fromLatin1(text));
    if (!match.hasMatch()) return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
            match.captured(4).toInt()};
}

// What Ghostscript finds drawn on the page.
std::vector<int> DrawnBox(const QString& file) {
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", file});
    gs.waitForFinished(-1);
    return BoxOf(gs.readAllStandardError());
}

// One axis of the page: device = scale * world + offset, world in log10 on a logarithmic axis.
struct AxisMap {
    double scale = 1, offset = 0;
    bool logarithmic = false;
    double toDevice(double world) const { return scale * (logarithmic ? std::log10(world) : world) + offset; }
    double toWorld(double device) const {
        const double w = (device - offset) / scale;
        return logarithmic ? std::pow(10.0, w) : w;
    }
};

// The axis through two points whose world and device places are known.
AxisMap Through(double world1, double device1, double world2, double device2, bool logarithmic) {
    AxisMap map;
    map.logarithmic = logarithmic;
    const double w1 = logarithmic ? std::log10(world1) : world1,
                 w2 = logarithmic ? std::log10(world2) : world2;
    map.scale = (device2 - device1) / (w2 - w1);
    map.offset = device1 - map.scale * w1;
    return map;
}

// The real processes, telling when a watched program has ended.
class WatchedProcesses final : public Processes {
  public:
    bool start(const QString& program, const QStringList& arguments) override {
        return real_.start(program, arguments);
    }
    bool startWatched(const QString& program, const QStringList& arguments, Finished finished) override {
        return real_.startWatched(program, arguments, [this, finished](const ProcessRun& run) {
            finished(run);
            ended_ = true;
        });
    }
    ProcessRun run(const QString& program, const QStringList& arguments) override {
        return real_.run(program, arguments);
    }
    bool waitForEnd() {
        for (int i = 0; i < 3000 && !ended_; ++i)
            QTest::qWait(10);
        return ended_;
    }

  private:
    QtProcesses real_;
    bool ended_ = false;
};

// A sanitized graph program leaves the system libraries' own leaks unreported, as its own tests do.
const testing_graph::EnvironmentVariable LeakSuppressions("LSAN_OPTIONS",
                                                          "suppressions=" PGPLOT_LSAN_SUPPRESSIONS);

// A run of the graph program through the runner and real processes, in a folder of the test's own.
struct DrawnGraph {
    bool drawn = false;
    QStringList messages;
    QByteArray postScript;
    PostScriptDrawing drawing;
};

// What a test draws: the current data set, the screen's settings, and a second set held.
struct Scene {
    GraphData data = testing_graph::DecayFit();
    GraphSettings settings = testing_graph::SettingsFor(data);
    SecondDataSet second;
    QString tempFolderName = QStringLiteral("tmp"); // below the test's folder
};

DrawnGraph Draw(const QString& tempFolder, const Scene& scene, const QString& shotName) {
    TemporaryFolderVariable tmpdir(tempFolder);
    ScriptedDialogs dialogs;
    QtProcesses processes;
    FixedTempDir tempDir(tempFolder);
    SystemProgramFinder finder;
    GraphRunner runner(dialogs, processes, tempDir, finder, QFileInfo(PGPLOT_PROGRAM).absolutePath(),
                       "Quorvex");
    DrawnGraph graph;
    graph.drawn = runner.MakeGraph(PlotOut::PostScriptPrinter, {scene.data, scene.settings, scene.second});
    graph.messages = dialogs.texts();
    QFile file(runner.postScriptFile());
    if (file.open(QIODevice::ReadOnly)) graph.postScript = file.readAll();
    graph.drawing = testing_graph::ReadDrawing(graph.postScript);
    // Set GRAPHSETUP_SHOTS to a folder to keep the graphs for a look.
    const QString shots = qEnvironmentVariable("GRAPHSETUP_SHOTS");
    if (!shots.isEmpty())
        QFile::copy(runner.postScriptFile(), shots + u'/' + shotName + QStringLiteral(".ps"));
    return graph;
}

struct DrawCase {
    const char* name;
    std::function<void(Scene&)> prepare;
    std::size_t firstMarkers;        // markers of the first data set
    std::vector<Function> functions; // the fitted curve of each section, in order
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphProgramRun : public testing::Test {
  protected:
    QString temp(const QString& name = QStringLiteral("tmp")) {
        const QString path = folder.path() + u'/' + name + u'/';
        QDir().mkpath(path);
        return path;
    }
    QTemporaryDir folder;
};

class GraphProgram : public testing::WithParamInterface<DrawCase>, public GraphProgramRun {};

TEST_P(GraphProgram, DrawsThePointsAndTheFittedCurve) {
    const DrawCase& c = GetParam();
    Scene scene;
    scene.settings.pointStyle = 16; // solid squares: one rectangle per point
    c.prepare(scene);
    const GraphData& data = scene.data;
    const QString tempFolder = temp(scene.tempFolderName);
    const DrawnGraph graph = Draw(tempFolder, scene, QString::fromLatin1(c.name));
    ASSERT_TRUE(graph.drawn) << graph.messages.join('\n').toStdString();
    EXPECT_TRUE(graph.messages.isEmpty()) << graph.messages.join('\n').toStdString();

    // The page: everything drawn lies inside the declared box and fills most of it.
    const auto declared = BoxOf(graph.postScript);
    const auto drawn = DrawnBox(tempFolder + PostScriptFileName);
    ASSERT_EQ(declared.size(), 4u);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_GT(drawn[0], declared[0]);
    EXPECT_GT(drawn[1], declared[1]);
    EXPECT_LT(drawn[2], declared[2]);
    EXPECT_LT(drawn[3], declared[3]);
    EXPECT_GT(drawn[2] - drawn[0], (declared[2] - declared[0]) * 7 / 10);

    // The axes, from the first and last points' markers; then every vertex of every curve lies on
    // its section's function.
    const auto& markers = graph.drawing.rectangles;
    ASSERT_GE(markers.size(), c.firstMarkers);
    const std::size_t last = c.firstMarkers - 1;
    const bool logX = scene.settings.axisType == 3, logY = scene.settings.axisType >= 2;
    const AxisMap xAxis =
        Through(data.x[0], markers[0].center().x(), data.x[last], markers[last].center().x(), logX);
    const AxisMap yAxis =
        Through(data.y[0], markers[0].center().y(), data.y[last], markers[last].center().y(), logY);
    const auto curves = graph.drawing.curves();
    ASSERT_EQ(curves.size(), c.functions.size());
    // A curve is clipped to the frame; the clipped ends lie on a chord, not on the function.
    for (std::size_t k = 0; k < curves.size(); ++k) {
        int off = 0;
        for (std::size_t i = 1; i + 1 < curves[k].size(); ++i) {
            const QPointF& vertex = curves[k][i];
            const double expected = yAxis.toDevice(c.functions[k](xAxis.toWorld(vertex.x())));
            if (std::fabs(vertex.y() - expected) > 0.6 + 1e-5 * std::fabs(expected)) ++off;
        }
        EXPECT_EQ(off, 0) << "curve " << k;
    }
}

GraphFunction Polynomial(const GraphParams& coefficients) {
    QStringList terms{"a1"};
    for (int i = 2; i <= 10; ++i)
        terms << QStringLiteral("a%1*z^%2").arg(i).arg(i - 1);
    return {12, 10, coefficients, terms.join('+')};
}

double PolynomialAt(const GraphParams& a, double x) {
    double y = 0;
    for (int i = 9; i >= 0; --i)
        y = y * x + a[static_cast<std::size_t>(i)];
    return y;
}

// a1 z + a2 written out to the 200 characters a function text holds.
QString LongFunction() {
    QString text = QStringLiteral("a1*z+a2+0*(z");
    while (text.size() < 196)
        text += QStringLiteral("+z");
    return text + QStringLiteral("+10)");
}

const GraphParams TenCoefficients{50, -20, 6, -1, 0.1f, -0.005f, 1e-4f, 1e-5f, -2e-6f, 1e-7f};

void LineWithErrorBars(Scene& scene, std::int16_t n) {
    GraphData& data = scene.data;
    GraphSettings& settings = scene.settings;
    data = testing_graph::Line(n);
    data.modes = {YKindGiven, YSubIndividual, 0, XModeNotSet, 0};
    data.yModeSet = data.yErrorsEntered = data.fitDone = true;
    data.function = {1, 2, {0.5f, 2}, {}};
    settings.xMax = static_cast<float>(n + 1);
    settings.yMax = static_cast<float>(2 * n + 2);
    settings.yBarsOn = true;
    settings.errBarStep = 100;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GraphProgram,
    testing::Values(
        DrawCase{"TwoHundredCharacterFunction",
                 [](Scene& s) {
                     // Points on y = 2x; the curve runs through them only when the whole
                     // text is read.
                     ASSERT_EQ(LongFunction().size(), 200);
                     LineWithErrorBars(s, 12);
                     s.data.function = {12, 2, {2, 0}, LongFunction()};
                 },
                 12,
                 {[](double x) { return 2 * x; }}},
        DrawCase{"LongTemporaryPathWithABlank",
                 [](Scene& s) {
                     s.tempFolderName = QStringLiteral("graph files of Ada Byron/a folder whose name "
                                                       "is long enough to pass eighty characters");
                     s.settings.yBarsOn = true;
                 },
                 12,
                 {[](double x) { return 100.5 * std::exp(-0.401 * x); }}},
        DrawCase{"PercentErrors", [](Scene& s) { s.settings.yBarsOn = true; }, 12, {[](double x) {
                     return 100.5 * std::exp(-0.401 * x);
                 }}},
        DrawCase{"AnnotationFromTheFit",
                 [](Scene& s) {
                     FitSummary fit;
                     fit.functionNumber = s.data.function.number;
                     fit.paramCount = s.data.function.paramCount;
                     fit.params = s.data.function.params;
                     fit.errors = {1.27f, 0.0034f};
                     fit.varyFlags = {1, 1};
                     fit.reducedChiSquare = s.data.reducedChiSquare;
                     fit.probability = 0.417f;
                     fit.advanced = true;
                     s.settings.noteOn = true;
                     s.settings.noteX = 0.5f;
                     s.settings.noteY = 1;
                     s.settings.noteLines = AnnotationFromFit(fit).lines;
                     s.settings.yBarsOn = true;
                 },
                 12,
                 {[](double x) { return 100.5 * std::exp(-0.401 * x); }}},
        DrawCase{"SemiLog",
                 [](Scene& s) {
                     s.settings.axisType = 2;
                     s.settings.yMin = 5;
                 },
                 12,
                 {[](double x) { return 100.5 * std::exp(-0.401 * x); }}},
        DrawCase{"TenParametersOfAUserFunction",
                 [](Scene& s) {
                     s.data.function = Polynomial(TenCoefficients);
                     s.settings.yMin = -20;
                 },
                 12,
                 {[](double x) { return PolynomialAt(TenCoefficients, x); }}},
        DrawCase{
            "NineHundredNinetyNinePoints", [](Scene& s) { LineWithErrorBars(s, 999); }, 999, {[](double x) {
                return 0.5 + 2 * x;
            }}},
        DrawCase{"AThousandPoints", [](Scene& s) { LineWithErrorBars(s, 1000); }, 1000, {[](double x) {
                     return 0.5 + 2 * x;
                 }}},
        DrawCase{"SecondDataSet",
                 [](Scene& s) {
                     s.settings.yBarsOn = true;
                     SecondDataSet& second = s.second;
                     second.held = true;
                     second.plotFunction = second.fitDone = second.yModeSet = second.yBarsOn = true;
                     second.modes = {YKindGiven, YSubConstant, 4, XModeNotSet, 0};
                     second.function = {2, 2, {3, 1.5f}, {}};
                     second.lineStyle = 2;
                     second.points = testing_graph::Line(6);
                     for (int i = 0; i < 6; ++i)
                         second.points.y[i] = 3 * std::pow(second.points.x[i], 1.5f);
                 },
                 12,
                 {[](double x) { return 100.5 * std::exp(-0.401 * x); },
                  [](double x) { return 3 * std::pow(x, 1.5); }}}),
    [](const testing::TestParamInfo<DrawCase>& row) { return std::string(row.param.name); });

// A saved graph goes where the student chose, however long the path and whatever blanks it holds;
// the run is not waited for, and its end is reported.
TEST_F(GraphProgramRun, SavedPostScriptFileUnderALongPathWithBlanks) {
    const QString folderName = folder.path() + QStringLiteral("/Lab reports of Ada Byron/graphs for week 3/");
    QDir().mkpath(folderName);
    Scene scene;
    scene.settings.psFileName = folderName + QStringLiteral("decay of sample 1, portrait and small.ps");
    ASSERT_GT(scene.settings.psFileName.size(), 80);
    scene.settings.orientation = 1;
    scene.settings.psSize = 0;
    TemporaryFolderVariable tmpdir(temp());
    ScriptedDialogs dialogs;
    QtProcesses processes;
    FixedTempDir tempDir(temp());
    SystemProgramFinder finder;
    GraphRunner runner(dialogs, processes, tempDir, finder, QFileInfo(PGPLOT_PROGRAM).absolutePath(),
                       "Quorvex");
    ASSERT_TRUE(runner.MakeGraph(PlotOut::SavePostScript, {scene.data, scene.settings, scene.second}));
    for (int i = 0; i < 1000 && !QFile::exists(scene.settings.psFileName); ++i)
        QTest::qWait(10);
    QTest::qWait(100); // the program's end is reported from the event loop
    QFile file(scene.settings.psFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%!PS-Adobe-3.0"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(temp() + PostScriptFileName));
}

// The program may quit, and the graph screen go, while a saved graph is still being drawn: the run's
// end is then not reported (here the run fails, for a folder that does not exist).
TEST_F(GraphProgramRun, ASavedGraphsRunOutlivingTheScreenIsNotReported) {
    Scene scene;
    scene.settings.psFileName = folder.path() + QStringLiteral("/no such folder/decay.ps");
    TemporaryFolderVariable tmpdir(temp());
    ScriptedDialogs dialogs;
    QtProcesses processes;
    FixedTempDir tempDir(temp());
    SystemProgramFinder finder;
    {
        GraphRunner runner(dialogs, processes, tempDir, finder, QFileInfo(PGPLOT_PROGRAM).absolutePath(),
                           "Quorvex");
        ASSERT_TRUE(runner.MakeGraph(PlotOut::SavePostScript, {scene.data, scene.settings, scene.second}));
    }
    QTest::qWait(2000);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// The graph program keeps the first section's error column for a second section that names no
// source of its own: the second file then carries that column too, and no warning comes up.
TEST_F(GraphProgramRun, SecondSetWithoutBarsAfterIndividualErrors) {
    Scene scene;
    LineWithErrorBars(scene, 12);
    scene.settings.pointStyle = 16;
    scene.second.held = true;
    scene.second.points = testing_graph::Line(12);
    scene.second.modes = {YKindGiven, YSubPercentage, 0.05f, XModeNotSet, 0};
    scene.second.yModeSet = true;
    const DrawnGraph graph = Draw(temp(), scene, "SecondSetWithoutBars");
    EXPECT_TRUE(graph.drawn);
    EXPECT_TRUE(graph.messages.isEmpty()) << graph.messages.join('\n').toStdString();
    EXPECT_EQ(graph.drawing.rectangles.size(), 24u);
}

} // namespace
} // namespace frontend

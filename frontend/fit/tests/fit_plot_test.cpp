// The plot of a fit: what it is made of (the points as the fit used them, the curve by the edition's
// own evaluator, the normalised residuals, the refusals of logarithmic axes), and the plot on the fit
// screen as a student uses it: F5, the Plot tab, the right-click menu, the mouse over a point, copy
// and save.
#include "fit/fit_plot.h"
#include "fit/fit_plot_view.h"
#include "fit/frm_fit.h"

#include "fit_fixture.h"
#include "screen_fixture.h"

#include <curvlib/curvlib.h>

#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <cmath>
#include <qcustomplot.h>

namespace frontend {
namespace {

using testing::RecordingEngines;

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// The fit driver after one run of the edition on the data the test put in the store.
struct DriverRun {
    Session session;
    DataStore store;
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
    FitEngines engines;

    FitState fit(Edition edition) {
        FitDriver driver(edition, dataSet, dialogs, engines);
        EXPECT_FALSE(driver.activate().stopped);
        EXPECT_TRUE(driver.run()) << dialogs.texts().join(u'\n').toStdString();
        return driver.state();
    }
};

// A hand-made fit of points (x, y) with Y errors and calculated Y, for the plot's own rules.
FitState MadeFit(std::vector<float> x, std::vector<float> y, std::vector<float> sigma,
                 std::vector<float> yCalc) {
    FitState state;
    state.input.pointCount = static_cast<std::int16_t>(x.size());
    state.input.x = x;
    state.input.y = y;
    state.input.ySigma = sigma;
    state.result.reportedYSigma = sigma;
    state.result.yCalc = yCalc;
    for (std::size_t i = 0; i < x.size(); ++i)
        state.result.residuals.push_back(y[i] - yCalc[i]);
    return state;
}

ModelFunction Line(double a, double b) {
    return [=](double x) { return a + b * x; };
}

TEST(FitPlotModel, WorkedExampleInBothEditionsDrawsTheFitAsTheReportHasIt) {
    for (Edition edition : {Edition::NonLinear, Edition::Linear}) {
        SCOPED_TRACE(static_cast<int>(edition));
        DriverRun run;
        testing::SetUpWorkedExample(run.session, run.store, edition);
        const FitState state = run.fit(edition);
        const FitPlot plot = PlotOfFit(edition, state);

        ASSERT_EQ(plot.points().size(), 7u);
        EXPECT_FALSE(plot.xErrors());
        for (std::size_t i = 0; i < 7; ++i) {
            const PlotPoint& p = plot.points()[i];
            EXPECT_EQ(p.x, static_cast<double>(i + 1));
            EXPECT_EQ(p.ySigma, 0.05f);
            EXPECT_EQ(p.normalisedResidual,
                      static_cast<double>(state.result.residuals[i]) / state.result.reportedYSigma[i]);
        }
        // The curve is A exp(BX) at the fitted A, B over X = 1 ... 7, with no break.
        const float a = state.result.params[0], b = state.result.params[1];
        EXPECT_NEAR(a, 5.007, 0.001);
        for (bool logX : {false, true}) {
            const CurveSamples curve = plot.curve(logX, false);
            ASSERT_EQ(curve.x.size(), static_cast<std::size_t>(FitPlot::CurveSampleCount));
            EXPECT_EQ(curve.x.front(), 1.0);
            EXPECT_EQ(curve.x.back(), 7.0);
            for (std::size_t k = 0; k < curve.x.size(); ++k)
                ASSERT_NEAR(curve.y[k], a * std::exp(b * curve.x[k]), 2e-6 * a) << curve.x[k];
        }
        // Half way between two samples of the even curve, on a logarithmic X axis.
        EXPECT_NE(plot.curve(false, false).x[1], plot.curve(true, false).x[1]);
    }
}

TEST(FitPlotModel, ErrorsAsTheFitUsedThem) {
    // No Y errors (kind 0): the bars are the errors scaled to a reduced chi-square of 1, as reported.
    DriverRun run;
    testing::SetUpWorkedExample(run.session, run.store, Edition::NonLinear);
    run.store.YErrorKind = YKindNone;
    run.store.YSigma.assign(100, 1.0f);
    const FitState none = run.fit(Edition::NonLinear);
    const FitPlot plot = PlotOfFit(Edition::NonLinear, none);
    const float scaled = std::sqrt(none.result.chiSquare);
    ASSERT_GT(scaled, 0.0f);
    EXPECT_LT(scaled, 0.5f);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(plot.points()[i].ySigma, scaled);
        EXPECT_NEAR(plot.points()[i].normalisedResidual, none.result.residuals[i] / scaled, 1e-6);
    }

    // A percentage error of a negative Y is negative: its bar is its size; a zero error gives no
    // normalised residual, and the text says why.
    const FitPlot signs(MadeFit({1, 2}, {-2, 3}, {-0.2f, 0}, {-2.1f, 3}).input,
                        MadeFit({1, 2}, {-2, 3}, {-0.2f, 0}, {-2.1f, 3}).result, Line(0, 1));
    EXPECT_EQ(signs.points()[0].ySigma, 0.2f);
    EXPECT_NEAR(signs.points()[0].normalisedResidual, 0.5, 1e-6);
    EXPECT_TRUE(std::isnan(signs.points()[1].normalisedResidual));
    EXPECT_TRUE(signs.pointText(1).endsWith(QStringLiteral("(no Y error to compare with)")));
}

TEST(FitPlotModel, XErrorsOfATessalyFitWithBothErrors) {
    DriverRun run;
    testing::SetUpLine(run.session, run.store, Edition::Linear, 6);
    run.session.XErrorsAllowed = run.session.XErrorsEntered = true;
    run.store.XErrorMode = XModeConstant;
    run.store.XErrorValue = 0.2f;
    run.store.XSigma.assign(100, 0.2f);
    FitState state = run.fit(Edition::Linear);
    FitPlot plot = PlotOfFit(Edition::Linear, state);
    ASSERT_TRUE(plot.xErrors());
    EXPECT_EQ(plot.points()[3].xSigma, 0.2f);
    EXPECT_EQ(plot.pointText(3).section(u'\n', 1, 1), QStringLiteral("X = 4.000E+00 \u00B1 2.00E-01"));
    // The X range holds the bars.
    EXPECT_LT(plot.xRange(false).lower, 0.8);
    EXPECT_GT(plot.xRange(false).upper, 6.2);

    state.result.usedXErrors = false; // Fit using only Y Errors
    EXPECT_FALSE(FitPlot(state.input, state.result, Line(1, 2)).xErrors());
}

TEST(FitPlotModel, CurveBreaksWhereTheModelHasNoValueAndAcrossPoles) {
    struct Case {
        const char* name;
        ModelFunction model;
        double from, to;
        std::vector<double> breaksNear; // X of every NaN of the curve
    };
    const std::vector<Case> cases{
        {"straight line crossing zero", Line(-2, 1), 0, 4, {}},
        {"pole with a change of sign", [](double x) { return 1 / (x - 2.01); }, 0, 4, {2.01}},
        {"pole at a sample", [](double x) { return x == 2 ? Nan : 1 / (x - 2); }, 0, 4, {2}},
        {"steep but finite", [](double x) { return std::tanh(50 * (x - 2.01)); }, 0, 4, {}},
        {"no value below zero", [](double x) { return std::sqrt(x); }, -1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveSamples curve = SampleCurve(c.model, c.from, c.to, 101, false);
        std::vector<double> breaks;
        for (std::size_t k = 0; k < curve.x.size(); ++k)
            if (std::isnan(curve.y[k]) && curve.x[k] >= 0) breaks.push_back(curve.x[k]);
        ASSERT_EQ(breaks.size(), c.breaksNear.size());
        for (std::size_t k = 0; k < breaks.size(); ++k)
            EXPECT_NEAR(breaks[k], c.breaksNear[k], 0.03);
    }
    // Below zero the square root has no value: every sample there is a break.
    const CurveSamples root = SampleCurve([](double x) { return std::sqrt(x); }, -1, 1, 101, false);
    for (std::size_t k = 0; k < root.x.size(); ++k)
        EXPECT_EQ(std::isnan(root.y[k]), root.x[k] < 0) << root.x[k];
}

TEST(FitPlotModel, UserFunctionThroughTheEvaluatorBreaksAtItsPole) {
    // a1 / (x - a2) with numeric derivatives (12), as the user-function editor leaves it in the store.
    std::array<char, CURVLIB_TEXT_LEN> text;
    std::array<char, CURVLIB_MESSAGE_LEN> message;
    text.fill(' ');
    message.fill(' ');
    const std::string typed = "a1/(z-a2)";
    std::copy(typed.begin(), typed.end(), text.begin());
    const std::int16_t store = 0, slot = 0;
    holdstringbuf(text.data(), message.data(), &store, &slot);

    FitState state =
        MadeFit({0, 1, 3, 4}, {-0.5f, -1, 1, 0.5f}, {0.1f, 0.1f, 0.1f, 0.1f}, {-0.5f, -1, 1, 0.5f});
    state.input.function = {12, 2, 0, {1, 1}};
    state.result.params = {1.0f, 2.0f};
    const FitPlot plot = PlotOfFit(Edition::NonLinear, state);
    const CurveSamples curve = plot.curve(false, false);
    std::vector<double> breaks;
    for (std::size_t k = 0; k < curve.x.size(); ++k) {
        if (std::isnan(curve.y[k]))
            breaks.push_back(curve.x[k]);
        else
            ASSERT_NEAR(curve.y[k], 1 / (static_cast<float>(curve.x[k]) - 2.0f),
                        1e-4 * std::fabs(curve.y[k]));
    }
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_NEAR(breaks[0], 2.0, 0.02);
    // The Y range is not blown up by the pole: the points' span at most beyond them each way.
    EXPECT_GT(plot.yRange(false, false).lower, -4);
    EXPECT_LT(plot.yRange(false, false).upper, 4);
}

TEST(FitPlotModel, LogarithmicAxesOnlyForValuesAboveZero) {
    const FitState state = MadeFit({0.5f, 1, 2}, {3, -0.5f, 0}, {0.1f, 0.1f, 0.1f}, {3, -0.5f, 0});
    const FitPlot plot(state.input, state.result, Line(4, -2));
    EXPECT_FALSE(plot.logRefusal(PlotAxis::X));
    EXPECT_EQ(
        plot.logRefusal(PlotAxis::Y).value_or(QString()),
        QStringLiteral("A logarithmic Y axis needs every Y above zero, and point 2 has Y = -5.000E-01.  "
                       "The Y axis stays linear."));
    const FitState atZero = MadeFit({1, 0}, {1, 2}, {0.1f, 0.1f}, {1, 2});
    EXPECT_EQ(FitPlot(atZero.input, atZero.result, Line(0, 1)).logRefusal(PlotAxis::X).value_or(QString()),
              QStringLiteral("A logarithmic X axis needs every X above zero, and point 2 has X = 0.000E+00.  "
                             "The X axis stays linear."));

    // On a logarithmic Y axis the curve breaks where it is not above zero, and a bar that would
    // reach zero stops at the bottom of the axis.
    const FitState positive = MadeFit({1, 2, 3}, {2, 0.05f, 1}, {0.5f, 0.1f, 0.2f}, {2, 0.05f, 1});
    const FitPlot logPlot(positive.input, positive.result, Line(3, -1.5));
    for (std::size_t k = 0; k < logPlot.curve(false, true).y.size(); ++k) {
        const double x = logPlot.curve(false, true).x[k];
        EXPECT_EQ(std::isnan(logPlot.curve(false, true).y[k]), 3 - 1.5 * x <= 0) << x;
    }
    const std::vector<double> below = logPlot.errorsBelow(false, true);
    EXPECT_EQ(below[0], 0.5);
    EXPECT_GT(0.05 - below[1], 0.0);
    EXPECT_NEAR((0.05 - below[1]) / logPlot.yRange(false, true).lower, 1, 1e-6);
    EXPECT_EQ(logPlot.errorsBelow(false, false)[1], 0.1f);
}

TEST(FitPlotModel, NearestPointWithinTheRadius) {
    const std::vector<std::pair<double, double>> at{{10, 10}, {14, 10}, {100, 100}};
    EXPECT_EQ(NearestPoint(at, {13, 11}, 8), 1u);
    EXPECT_EQ(NearestPoint(at, {10, 17}, 8), 0u);
    EXPECT_FALSE(NearestPoint(at, {50, 50}, 8));
    EXPECT_FALSE(NearestPoint({}, {10, 10}, 8));
}

// The fit screen of a program started at the home screen, with engines the test can make refuse.
class FitPlotScreen : public testing_screens::ScreenTest {
  protected:
    FrmFit& fitScreen(Edition edition, const std::function<void(Session&, DataStore&)>& load) {
        FrmHome& home = startAtHome(edition);
        screens().registerScreen(ScreenId::Fit, [this] {
            return new FrmFit(app->context(), app->session(), app->dataSet(), engines,
                              {scripted.printers, scripted.tempDir});
        });
        load(app->session(), app->store());
        screens().showScreen(ScreenId::Home);
        click(home, "cmdFit");
        FrmFit* screen = screens().loadedAs<FrmFit>(ScreenId::Fit);
        if (!screen || !screen->isVisible())
            throw std::runtime_error("no fit screen: " + texts().join(u'\n').toStdString());
        screen->resize(900, 760);
        return *screen;
    }

    // Clicks the Plot tab.
    static FitPlotView& showPlotTab(FrmFit& screen) {
        QTabBar* bar = child<QTabWidget>(screen, "tabFit")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(screen.plotView().isVisible());
        return screen.plotView();
    }

    // Right-clicks the plot and chooses the menu item.
    static void chooseFromPlotMenu(FitPlotView& view, const char* item) {
        QCustomPlot& canvas = view.canvas();
        QTest::mouseClick(&canvas, Qt::RightButton, {}, canvas.rect().center());
        QMenu* menu = child<QMenu>(view, "mnuPlot");
        if (!menu->isVisible()) {
            // The platform opens context menus on release: say so as the window system would.
            QContextMenuEvent event(QContextMenuEvent::Mouse, canvas.rect().center(),
                                    canvas.mapToGlobal(canvas.rect().center()));
            QApplication::sendEvent(&canvas, &event);
        }
        ASSERT_TRUE(menu->isVisible());
        QAction* action = child<QAction>(view, item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        EXPECT_FALSE(menu->isVisible());
    }

    static std::vector<double> Values(QCPGraph& graph) {
        std::vector<double> values;
        for (auto it = graph.data()->constBegin(); it != graph.data()->constEnd(); ++it)
            values.push_back(it->value);
        return values;
    }

    RecordingEngines engines;
};

TEST_F(FitPlotScreen, WorkedExampleAfterF5PointsBarsCurveAndResiduals) {
    FrmFit& screen = fitScreen(Edition::NonLinear, testing::LoadWorkedExample);
    FitPlotView& view = showPlotTab(screen);
    EXPECT_TRUE(child<QLabel>(view, "lblPlotEmpty")->isVisible());
    EXPECT_FALSE(view.canvas().isVisible());

    QTest::keyClick(&screen, Qt::Key_F5);
    ASSERT_TRUE(app->session().FitDone);
    EXPECT_FALSE(child<QLabel>(view, "lblPlotEmpty")->isVisible());
    ASSERT_TRUE(view.canvas().isVisible());

    const FitState& state = screen.driver().state();
    ASSERT_EQ(view.pointsGraph().dataCount(), 7);
    EXPECT_EQ(view.yErrorBars().dataCount(), 7);
    EXPECT_EQ(view.yErrorBars().data()->at(2).errorPlus, 0.05f);
    EXPECT_FALSE(view.xErrorBars().visible());
    const std::vector<double> residuals = Values(view.residualGraph());
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(residuals[i],
                  static_cast<double>(state.result.residuals[i]) / state.result.reportedYSigma[i]);
    // The curve, point by point, is the non-linear library's exponential at the fitted parameters.
    auto& curve = *view.curveGraph().data();
    ASSERT_EQ(curve.size(), FitPlot::CurveSampleCount);
    for (auto it = curve.constBegin(); it != curve.constEnd(); ++it) {
        const float x = static_cast<float>(it->key);
        EXPECT_EQ(it->value, ModelValue(Edition::NonLinear, 3, 2, state.result.params, x));
        EXPECT_NEAR(it->value, state.result.params[0] * std::exp(state.result.params[1] * x), 1e-5);
    }
    EXPECT_TRUE(static_cast<QCPTextElement*>(view.canvas().plotLayout()->element(0, 0))
                    ->text()
                    .startsWith(QStringLiteral("Exponential: Y = A Exp(BX)")));

    // The mouse over point 3 shows its values.
    QApplication::processEvents();
    QCPGraph& points = view.pointsGraph();
    const QPointF third = points.coordsToPixels(3, state.input.y[2]);
    QTest::mouseMove(&view.canvas(), third.toPoint() + QPoint(2, 1));
    const QString shown = child<QLabel>(view, "lblPlotPoint")->text();
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("Point 3;   X = 3.000E+00;   Y = 2.043E+00 \u00B1 5.00E-02;")))
        << shown.toStdString();
    // Below, the residual of point 6 tells the same.
    const QPointF sixth = view.residualGraph().coordsToPixels(6, view.plot().points()[5].normalisedResidual);
    QTest::mouseMove(&view.canvas(), sixth.toPoint());
    EXPECT_TRUE(child<QLabel>(view, "lblPlotPoint")->text().startsWith(QStringLiteral("Point 6;")));
    QTest::mouseMove(&view.canvas(), view.canvas().rect().topLeft() + QPoint(3, 3));
    EXPECT_EQ(child<QLabel>(view, "lblPlotPoint")->text(),
              QStringLiteral("Point at a data point to read its values."));

    // Semi-log, then log-log, then back.
    chooseFromPlotMenu(view, "mnuPlotLogY");
    EXPECT_EQ(view.dataRect().axis(QCPAxis::atLeft)->scaleType(), QCPAxis::stLogarithmic);
    chooseFromPlotMenu(view, "mnuPlotLogX");
    EXPECT_EQ(view.residualRect().axis(QCPAxis::atBottom)->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(view.dataRect().axis(QCPAxis::atBottom)->range(),
              view.residualRect().axis(QCPAxis::atBottom)->range());
    chooseFromPlotMenu(view, "mnuPlotLogX");
    chooseFromPlotMenu(view, "mnuPlotLogY");
    EXPECT_EQ(view.dataRect().axis(QCPAxis::atLeft)->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(view.dataRect().axis(QCPAxis::atBottom)->scaleType(), QCPAxis::stLinear);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

TEST_F(FitPlotScreen, AFailedFitLeavesThePlotAndANewDataSetClearsIt) {
    FrmFit& screen = fitScreen(Edition::NonLinear, testing::LoadWorkedExample);
    FitPlotView& view = showPlotTab(screen);
    QTest::keyClick(&screen, Qt::Key_F5);
    const std::vector<double> before = Values(view.curveGraph());
    ASSERT_FALSE(before.empty());

    engines.afterCall = [](testing::EngineResults& r) { *r.chisq = -1; };
    QTest::keyClick(&screen, Qt::Key_F5);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("chisq:  -1")));
    EXPECT_EQ(Values(view.curveGraph()), before);
    EXPECT_TRUE(view.canvas().isVisible());

    // A change of the points makes the fit stale: the screen shows no fit, and says so.
    app->dataSet().setY(0, 3.8f);
    screens().showScreen(ScreenId::Fit);
    EXPECT_TRUE(child<QLabel>(view, "lblPlotEmpty")->isVisible());
    EXPECT_TRUE(view.plot().empty());
}

TEST_F(FitPlotScreen, LogarithmicYRefusedWithAPointBelowZero) {
    FrmFit& screen = fitScreen(Edition::Linear, [](Session& session, DataStore& store) {
        testing::LoadLine(session, store, 5);
        store.Y[1] = -0.5f;
    });
    FitPlotView& view = showPlotTab(screen);
    QTest::keyClick(&screen, Qt::Key_F5);
    chooseFromPlotMenu(view, "mnuPlotLogY");
    EXPECT_EQ(lastText(), QStringLiteral("A logarithmic Y axis needs every Y above zero, and point 2 has Y = "
                                         "-5.000E-01.  The Y axis stays linear."));
    EXPECT_EQ(scripted.dialogs.transcript().back().icon, MessageIcon::Exclamation);
    EXPECT_FALSE(child<QAction>(view, "mnuPlotLogY")->isChecked());
    EXPECT_EQ(view.dataRect().axis(QCPAxis::atLeft)->scaleType(), QCPAxis::stLinear);
    chooseFromPlotMenu(view, "mnuPlotLogX"); // every X is above zero
    EXPECT_EQ(view.dataRect().axis(QCPAxis::atBottom)->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(texts().size(), 1);
}

TEST_F(FitPlotScreen, TessalyFitWithXErrorsDrawsBothBars) {
    FrmFit& screen = fitScreen(Edition::Linear, [](Session& session, DataStore& store) {
        testing::LoadLine(session, store, 6);
        session.XErrorsAllowed = session.XErrorsEntered = session.XModeSet = true;
        store.XErrorMode = XModeConstant;
        store.XErrorValue = 0.2f;
        store.XSigma.assign(100, 0.2f);
    });
    FitPlotView& view = showPlotTab(screen);
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_TRUE(view.xErrorBars().visible());
    EXPECT_EQ(view.xErrorBars().data()->at(4).errorMinus, 0.2f);
    // Fit using only Y Errors: the X bars go.
    trigger(screen, "mnuRunFitxy");
    EXPECT_FALSE(view.xErrorBars().visible());
}

TEST_F(FitPlotScreen, CopyAndSaveThePicture) {
    FrmFit& screen = fitScreen(Edition::NonLinear, testing::LoadWorkedExample);
    FitPlotView& view = showPlotTab(screen);
    QTest::keyClick(&screen, Qt::Key_F5);

    QApplication::clipboard()->clear();
    chooseFromPlotMenu(view, "mnuPlotCopy");
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), view.canvas().size());

    const QString png = folder.filePath(QStringLiteral("decay.png"));
    const QString svg = folder.filePath(QStringLiteral("decay.svg"));
    const QString pdf = folder.filePath(QStringLiteral("decay.pdf"));
    for (const QString& path : {png, svg, pdf}) {
        scripted.dialogs.chooseFile(path);
        chooseFromPlotMenu(view, "mnuPlotSave");
    }
    const DialogRecord& asked = scripted.dialogs.transcript().back();
    EXPECT_EQ(asked.kind, DialogKind::SaveFile);
    EXPECT_TRUE(asked.file.flags & PromptBeforeOverwrite);

    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pngFile.read(8).startsWith("\x89PNG\r\n"));
    EXPECT_EQ(QImage(png).size(), view.canvas().size());
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray drawing = svgFile.readAll();
    EXPECT_TRUE(drawing.contains("<svg"));
    EXPECT_TRUE(drawing.contains("(Y - Ycalc) / error"));
    EXPECT_TRUE(drawing.contains("Exponential: Y = A Exp(BX)"));
    if (const QString keep = qEnvironmentVariable("FIT_PLOT_PICTURES"); !keep.isEmpty())
        for (const QString& path : {png, svg, pdf})
            QFile::copy(path, keep + u'/' + QFileInfo(path).fileName());
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString words = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("(Y - Ycalc) / error"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Exponential: Y = A Exp(BX)")));

    // A name without an ending is a PNG picture; another ending is refused in plain words.
    scripted.dialogs.chooseFile(folder.filePath(QStringLiteral("plain")));
    chooseFromPlotMenu(view, "mnuPlotSave");
    EXPECT_TRUE(QImage(folder.filePath(QStringLiteral("plain.png"))).size().isValid());
    scripted.dialogs.chooseFile(folder.filePath(QStringLiteral("decay.jpg")));
    chooseFromPlotMenu(view, "mnuPlotSave");
    EXPECT_EQ(lastText(),
              QStringLiteral("The plot is saved as a PNG picture (.png), an SVG drawing (.svg) or a PDF "
                             "document (.pdf).  Please end the file name with one of these."));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("decay.jpg"))));
    // A folder that does not exist: nothing written, and the student is told.
    scripted.dialogs.chooseFile(folder.filePath(QStringLiteral("gone/decay.png")));
    chooseFromPlotMenu(view, "mnuPlotSave");
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("The plot could not be saved as ")));
    // Cancelled: nothing.
    const int shown = static_cast<int>(texts().size());
    scripted.dialogs.cancelFile();
    chooseFromPlotMenu(view, "mnuPlotSave");
    EXPECT_EQ(texts().size(), shown);
}

} // namespace
} // namespace frontend

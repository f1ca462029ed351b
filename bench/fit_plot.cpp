// The fit screen's plot with 16000 points: one redraw of the points with their error bars, the
// curve and the residuals (what every drag, zoom and change of axes costs), on linear and on
// logarithmic axes, and the making of the plot after a fit (the curve sampled by the evaluator).
#include "fit/fit_plot_view.h"
#include "platform/scripted_services.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>

namespace {

using namespace frontend;

// 16000 points on a decaying exponential with a little noise, fitted by the exponential model.
FitState ExponentialFit() {
    constexpr std::int16_t n = 16000;
    FitState state;
    FitInput& in = state.input;
    FitResult& out = state.result;
    in.capacity = in.pointCount = n;
    in.function = {3, 2, 0, {1, 1}};
    out.params = {5.0f, -0.3f};
    for (int i = 0; i < n; ++i) {
        const float x = 0.001f * static_cast<float>(i + 1);
        const float fitted = 5.0f * std::exp(-0.3f * x);
        const float noise = 0.01f * static_cast<float>((i * 7919) % 13 - 6) / 6.0f;
        in.x.push_back(x);
        in.y.push_back(fitted * (1.0f + noise));
        in.ySigma.push_back(0.05f);
        out.reportedYSigma.push_back(0.05f);
        out.yCalc.push_back(fitted);
        out.residuals.push_back(in.y.back() - fitted);
    }
    return state;
}

void MakePlot(benchmark::State& state) {
    const FitState fit = ExponentialFit();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlotOfFit(Edition::NonLinear, fit));
}

void Redraw(benchmark::State& state, bool logAxes) {
    ScriptedDialogs dialogs;
    FitPlotView view(dialogs);
    view.resize(880, 680);
    view.show();
    view.showFit(PlotOfFit(Edition::NonLinear, ExponentialFit()), QStringLiteral("Exponential"));
    if (logAxes)
        for (const char* item : {"mnuPlotLogX", "mnuPlotLogY"})
            view.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    QCoreApplication::processEvents();
    for (auto _ : state)
        view.canvas().replot(QCustomPlot::rpImmediateRefresh);
    if (!dialogs.texts().isEmpty()) state.SkipWithError("a box was shown");
    state.counters["points"] = view.pointsGraph().dataCount();
}

BENCHMARK(MakePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, linear, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, logarithmic, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

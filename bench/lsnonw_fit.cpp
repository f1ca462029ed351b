// lsnonw on 1000 and 16000 points: the built-in exponential (model 3), and the double exponential
// a1 exp(-a2 z) + a3 exp(-a4 z) typed as function 11 (typed derivatives) and as function 12
// (central differences). Function 12 is also fitted point by point, with the kept conversions of
// its text and converting the text afresh at every evaluation, which shows what evaluating blocks
// of points and keeping the conversions save.
#include <array>
#include <string>

#include "curvlib/curvlib.h"
#include "expression/tparse.h"
#include "fit_data.h"
#include "models.h"

namespace {

void storeText(int16_t slot, const std::string& text) {
    std::string padded = text;
    padded.resize(CURVLIB_TEXT_LEN, ' ');
    char message[CURVLIB_MESSAGE_LEN];
    const int16_t store = 0;
    holdstringbuf(padded.data(), message, &store, &slot);
}

void fit(benchmark::State& state, const bench::FitData& d, int16_t funcnum) {
    std::vector<float> yfit(d.x.size());
    const int16_t npts = d.size(), wtflag = 1, nhold = 0, spare = npts, np = 10;
    const std::array<int16_t, 10> ia{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float chisq = 0;
    int16_t niter = 0;
    for (auto _ : state) {
        std::array<float, 10> a{}, siga{};
        std::copy(d.start.begin(), d.start.end(), a.begin());
        auto nparm = static_cast<int16_t>(d.start.size());
        float prob = 0, flamda = 0;
        lsnonw(d.x.data(), d.y.data(), d.sigy.data(), &npts, &wtflag, &nparm, &nhold, a.data(), siga.data(),
               ia.data(), &funcnum, &chisq, &prob, &flamda, &niter, yfit.data(), &spare, &np);
        benchmark::DoNotOptimize(chisq);
    }
    state.counters["iterations"] = niter;
    state.counters["chisq"] = chisq;
}

int size(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void Model3(benchmark::State& state) {
    fit(state, bench::cached(bench::exponentialData, size(state)), 3);
}

void Function11(benchmark::State& state) {
    storeText(0, bench::kDoubleExponential);
    for (int16_t j = 1; j <= 4; ++j)
        storeText(j, bench::kDoubleExponentialDerivatives[j - 1]);
    fit(state, bench::cached(bench::doubleExponentialData, size(state)), 11);
}

void Function12(benchmark::State& state) {
    storeText(0, bench::kDoubleExponential);
    fit(state, bench::cached(bench::doubleExponentialData, size(state)), 12);
}

void Function12PointByPoint(benchmark::State& state, bool keepConversions) {
    curvlib::useBlockEvaluation(false);
    curvlib::useConversionCache(keepConversions);
    Function12(state);
    curvlib::useConversionCache(true);
    curvlib::useBlockEvaluation(true);
}

} // namespace

BENCHMARK(Model3)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(Function11)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(Function12)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Function12PointByPoint, kept, true)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Function12PointByPoint, fresh, false)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    std::vector<bench::FitData> sets = bench::atEverySize(bench::exponentialData);
    for (auto& d : bench::atEverySize(bench::doubleExponentialData))
        sets.push_back(std::move(d));
    return bench::benchmarkMain(argc, argv, sets);
}

// The linear edition's engines. On a straight line with errors in X and Y, at 1000 and 16000
// points: lslinw with the X errors, joliette and lybanon; lslinw with Y errors only beside them.
// On 16000 points about a parabola (model 4): joliette and lybanon, the quadratic fits that use
// X errors.
#include <array>

#include "fit_data.h"
#include "slopelib/slopelib.h"
#include "xyerrlib/xyerrlib.h"

namespace {

// 16000 points scattered about y = 2 - 0.5 x + 0.03 x^2, x from 0 to 16.
const bench::FitData& parabola() {
    // Made on the first call only and kept, so no timed loop pays for building it.
    static const bench::FitData d = [] {
        constexpr int n = 16000;
        bench::FitData p{"parabola-16000", {}, {}, {}, {}, {1.0f, 1.0f, 1.0f}};
        for (int i = 0; i < n; ++i) {
            // x steps by 0.001 up to 15.999; at i = 1000, x is 1 and the curve gives 2 - 0.5 +
            // 0.03 = 1.53.
            const double xi = 0.001 * i;
            // Stays within -1 .. 1, so each x moves by at most 0.01, its X error; the Y offset
            // below likewise stays within 0.05, its Y error.
            const double scatter = std::sin(12.9898 * (i + 1));
            p.x.push_back(static_cast<float>(xi + 0.01 * scatter));
            p.y.push_back(static_cast<float>(2 - 0.5 * xi + 0.03 * xi * xi + 0.05 * std::cos(7.1 * i)));
            p.sigx.push_back(0.01f);
            p.sigy.push_back(0.05f);
        }
        return p;
    }();
    return d;
}

// One flag per slot of the ten-slot parameter arrays that np = 10 declares.
const std::array<int16_t, 10> kAllFitted{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// start must hold at most ten values; the slots after them stay zero.
std::array<float, 10> startOf(const bench::FitData& d) {
    std::array<float, 10> a{};
    std::copy(d.start.begin(), d.start.end(), a.begin());
    return a;
}

void lslinwFit(benchmark::State& state, const bench::FitData& d, bool withXErrors) {
    std::vector<float> yfit(d.x.size());
    const std::array<float, 2> noXErrors{0, 0};
    const int16_t n = d.size(), kind = 1, nparm = 2, nhold = 0, model = 1, np = 10;
    // Without X errors the fit gets the two-element zero array and the length 2 instead of sigx.
    const int16_t nsigx = withXErrors ? n : 2;
    float chisq = 0;
    for (auto _ : state) {
        // Rebuilt each pass so every timed fit starts from the set's estimates, whatever the last
        // call left in a and siga.
        std::array<float, 10> a = startOf(d), siga{};
        float prob = 0;
        // n goes in twice, as the point count and as the length of yfit.
        lslinw(d.x.data(), d.y.data(), d.sigy.data(), &n, &kind, &nparm, &nhold, a.data(), siga.data(),
               kAllFitted.data(), &model, &chisq, &prob, yfit.data(), &n, &np,
               withXErrors ? d.sigx.data() : noXErrors.data(), &nsigx);
        benchmark::DoNotOptimize(chisq);
    }
    // Reports the chi-square of the last pass beside the times.
    state.counters["chisq"] = chisq;
}

void jolietteFit(benchmark::State& state, const bench::FitData& d, int16_t model) {
    std::vector<float> yfit(d.x.size());
    // nparm follows the set: 2 for the straight line, 3 for the parabola.
    const int16_t n = d.size(), nparm = static_cast<int16_t>(d.start.size()), np = 10;
    float chisq = 0;
    for (auto _ : state) {
        std::array<float, 10> a = startOf(d), siga{};
        float prob = 0;
        joliette(d.x.data(), d.y.data(), d.sigx.data(), d.sigy.data(), &n, &nparm, a.data(), siga.data(),
                 &model, &chisq, &prob, yfit.data(), &n, &np);
        benchmark::DoNotOptimize(chisq);
    }
    state.counters["chisq"] = chisq;
}

void lybanonFit(benchmark::State& state, const bench::FitData& d, int16_t model) {
    std::vector<float> yfit(d.x.size());
    const int16_t n = d.size(), kind = 1, nparm = static_cast<int16_t>(d.start.size()), nhold = 0, np = 10;
    float chisq = 0;
    for (auto _ : state) {
        std::array<float, 10> a = startOf(d), siga{};
        float prob = 0;
        lybanon(d.x.data(), d.y.data(), d.sigx.data(), d.sigy.data(), &n, &kind, &nparm, &nhold, &model,
                kAllFitted.data(), &n, &np, yfit.data(), a.data(), siga.data(), &chisq, &prob);
        benchmark::DoNotOptimize(chisq);
    }
    state.counters["chisq"] = chisq;
}

int size(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void LslinwYErrors(benchmark::State& state) {
    // cached makes each size's line once, so all four straight-line benchmarks fit the same
    // points.
    lslinwFit(state, bench::cached(bench::straightLineData, size(state)), false);
}
void LslinwXErrors(benchmark::State& state) {
    lslinwFit(state, bench::cached(bench::straightLineData, size(state)), true);
}
void Joliette(benchmark::State& state) {
    jolietteFit(state, bench::cached(bench::straightLineData, size(state)), 1);
}
void Lybanon(benchmark::State& state) {
    lybanonFit(state, bench::cached(bench::straightLineData, size(state)), 1);
}
void JolietteQuadratic(benchmark::State& state) {
    jolietteFit(state, parabola(), 4);
}
void LybanonQuadratic(benchmark::State& state) {
    lybanonFit(state, parabola(), 4);
}

} // namespace

// Each line fit runs at 1000 and at 16000 points, which size() reads back.
BENCHMARK(LslinwYErrors)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(LslinwXErrors)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(Joliette)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(Lybanon)->ArgsProduct({bench::kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(JolietteQuadratic)->Unit(benchmark::kMillisecond);
BENCHMARK(LybanonQuadratic)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // --write-data writes only the straight-line sets, not the parabola.
    return bench::benchmarkMain(argc, argv, bench::atEverySize(bench::straightLineData));
}

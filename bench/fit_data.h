// The data sets of the fit benchmarks, and the main program they share. scipy_compare.py fits the
// same sets with scipy: a benchmark program started with --write-data=FOLDER writes its sets there
// (one text file each, every float in the shortest decimal that reads back as it) and ends.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The numbers of points every fit is measured at. The x of every set span 0 to 16 whatever their
// number, so that a fit of 1000 points and one of 16000 take the same course.
inline const std::vector<int64_t> kSizes = {1000, 16000};
constexpr double kXRange = 16.0;

struct FitData {
    std::string name;
    std::vector<float> x, y, sigy, sigx; // sigx empty: no X errors
    std::vector<float> start;            // the estimates every fit of the set starts from
    int16_t size() const { return static_cast<int16_t>(x.size()); }
};

// Standard normal deviates from a fixed seed: the same scatter on every machine.
class Scatter {
  public:
    double next() {
        // Box-Muller on two uniform numbers in (0, 1) from a 64-bit linear congruential generator.
        const double u = uniform(), v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.141592653589793 * v);
    }

  private:
    double uniform() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;
    }
    uint64_t state_ = 20240601;
};

// y = 5 exp(-0.3 x) with a scatter of 0.01, the uncertainty of every y; model 3 from (4, -0.2).
inline FitData exponentialData(int n) {
    FitData d{"exponential-" + std::to_string(n), {}, {}, {}, {}, {4.0f, -0.2f}};
    Scatter scatter;
    for (int i = 0; i < n; ++i) {
        const double x = kXRange * i / n;
        d.x.push_back(static_cast<float>(x));
        d.y.push_back(static_cast<float>(5.0 * std::exp(-0.3 * x) + 0.01 * scatter.next()));
        d.sigy.push_back(0.01f);
    }
    return d;
}

// The typed double exponential and its derivatives by a1 .. a4.
inline const char* const kDoubleExponential = "a1*exp(-a2*z)+a3*exp(-a4*z)";
inline const char* const kDoubleExponentialDerivatives[] = {"exp(-a2*z)", "-a1*z*exp(-a2*z)", "exp(-a4*z)",
                                                            "-a3*z*exp(-a4*z)"};

// y = 5 exp(-0.3 x) + 2 exp(-2 x) with a scatter of 0.01; fitted from (4, 0.2, 1.5, 1.5).
inline FitData doubleExponentialData(int n) {
    FitData d{"double-exponential-" + std::to_string(n), {}, {}, {}, {}, {4.0f, 0.2f, 1.5f, 1.5f}};
    Scatter scatter;
    for (int i = 0; i < n; ++i) {
        const double x = kXRange * i / n;
        d.x.push_back(static_cast<float>(x));
        d.y.push_back(
            static_cast<float>(5.0 * std::exp(-0.3 * x) + 2.0 * std::exp(-2.0 * x) + 0.01 * scatter.next()));
        d.sigy.push_back(0.01f);
    }
    return d;
}

// A straight line y = 2 - 0.5 x measured with errors in both: X errors of 0.08 and Y errors of
// 0.05, each point scattered by its errors, so that the X errors weigh as much as the Y errors.
// Fitted from (1, 1).
inline FitData straightLineData(int n) {
    FitData d{"straight-line-" + std::to_string(n), {}, {}, {}, {}, {1.0f, 1.0f}};
    Scatter scatter;
    for (int i = 0; i < n; ++i) {
        const double x = kXRange * i / n;
        d.x.push_back(static_cast<float>(x + 0.08 * scatter.next()));
        d.y.push_back(static_cast<float>(2.0 - 0.5 * x + 0.05 * scatter.next()));
        d.sigx.push_back(0.08f);
        d.sigy.push_back(0.05f);
    }
    return d;
}

// make(n), made once.
inline const FitData& cached(FitData (*make)(int), int n) {
    static std::map<std::pair<FitData (*)(int), int>, FitData> sets;
    const auto [at, made] = sets.try_emplace({make, n});
    if (made) at->second = make(n);
    return at->second;
}

// The sets make makes at every size of kSizes.
inline std::vector<FitData> atEverySize(FitData (*make)(int)) {
    std::vector<FitData> sets;
    for (const int64_t n : kSizes)
        sets.push_back(make(static_cast<int>(n)));
    return sets;
}

// Writes set into folder/<name>.txt: a line "# start a1 a2 ...", then per point "x y sigy" and,
// with X errors, "sigx".
inline bool writeData(const FitData& d, const std::string& folder) {
    std::ofstream out(folder + "/" + d.name + ".txt");
    const auto put = [&out](float v) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        out.write(text, end - text);
    };
    out << "# start";
    for (float s : d.start) {
        out << ' ';
        put(s);
    }
    out << '\n';
    for (std::size_t i = 0; i < d.x.size(); ++i) {
        put(d.x[i]);
        out << ' ';
        put(d.y[i]);
        out << ' ';
        put(d.sigy[i]);
        if (!d.sigx.empty()) {
            out << ' ';
            put(d.sigx[i]);
        }
        out << '\n';
    }
    return static_cast<bool>(out);
}

// The main program of a benchmark whose data sets are sets: --write-data=FOLDER writes them and
// ends; anything else runs the benchmarks.
inline int benchmarkMain(int argc, char** argv, const std::vector<FitData>& sets) {
    constexpr const char* kWriteData = "--write-data=";
    if (argc == 2 && std::strncmp(argv[1], kWriteData, std::strlen(kWriteData)) == 0) {
        const std::string folder = argv[1] + std::strlen(kWriteData);
        for (const auto& d : sets)
            if (!writeData(d, folder)) {
                std::fprintf(stderr, "cannot write %s into %s\n", d.name.c_str(), folder.c_str());
                return 1;
            }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

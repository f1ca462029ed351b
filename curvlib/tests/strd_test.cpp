// NIST StRD sets whose models are built-in models, fitted unweighted (every sigy = 1, wtflag = 0)
// from both certified start values. 32-bit arithmetic bounds the digits that can be reached.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "curvlib/curvlib.h"
#include "store_access.h"
#include "strd.h"

namespace {

struct StrdCase {
    const char* set;
    int16_t funcnum;
    double sign; // the built-in model's parameters are sign * NIST's (a1 = -b1, a2 = -b2 for model 4)
    int start;
    double minDigits; // parameters, their uncertainties and the residual sum of squares;
                      // negative: the fit is expected to fail with the square-root message
};

void PrintTo(const StrdCase& c, std::ostream* os) {
    *os << c.set << " start " << c.start;
}

class Strd : public testing::TestWithParam<StrdCase> {};

TEST_P(Strd, ReachesTheCertifiedValues) {
    const StrdCase& c = GetParam();
    const testsupport::StrdSet set = testsupport::loadStrd(c.set);
    std::vector<float> x(set.x.begin(), set.x.end()), y(set.y.begin(), set.y.end());
    std::vector<float> sigy(x.size(), 1.0f), yfit(x.size());
    int16_t npts = static_cast<int16_t>(x.size()), wtflag = 0, nhold = 0, spare = npts, np = 10, niter = 0;
    auto nparm = static_cast<int16_t>(set.parameters.size());
    std::array<float, 10> a{}, siga{};
    std::array<int16_t, 10> ia{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int j = 0; j < nparm; ++j) {
        const auto& p = set.parameters[j];
        a[j] = static_cast<float>(c.sign * (c.start == 1 ? p.start1 : p.start2));
    }
    float chisq = 0, prob = 0, flamda = 0;
    lsnonw(x.data(), y.data(), sigy.data(), &npts, &wtflag, &nparm, &nhold, a.data(), siga.data(), ia.data(),
           &c.funcnum, &chisq, &prob, &flamda, &niter, yfit.data(), &spare, &np);
    if (c.minDigits < 0) {
        EXPECT_EQ(chisq, -1.0f);
        EXPECT_EQ(store_access::storedMessage().substr(0, 26), "Tarvex SQRT error in FITN;");
        return;
    }
    ASSERT_GT(chisq, 0.0f);

    const int dof = npts - nparm;
    double worst = 16;
    for (int j = 0; j < nparm; ++j) {
        const auto& p = set.parameters[j];
        const double dA = testsupport::significantDigits(c.sign * a[j], p.certified);
        const double dS = testsupport::significantDigits(siga[j], p.certifiedSd);
        std::printf("  %s start %d: a%d %.2f digits, sd %.2f digits\n", c.set, c.start, j + 1, dA, dS);
        worst = std::min({worst, dA, dS});
    }
    const double dR =
        testsupport::significantDigits(static_cast<double>(chisq) * dof, set.residualSumOfSquares);
    std::printf("  %s start %d: RSS %.2f digits, %d iterations\n", c.set, c.start, dR, niter);
    worst = std::min(worst, dR);
    EXPECT_GE(worst, c.minDigits);
}

// BoxBOD (higher difficulty): from start 1 the first steps drive b2 above 100, where the model no
// longer depends on it, and the covariance cannot be formed; from start 2 the relative-change test
// of 1e-4 on chi-square stops the iteration in the flat valley with three digits.
INSTANTIATE_TEST_SUITE_P(
    BuiltInModels, Strd,
    testing::Values(StrdCase{"DanWood", 2, 1.0, 1, 5.0}, StrdCase{"DanWood", 2, 1.0, 2, 5.0},
                    StrdCase{"Misra1a", 4, -1.0, 1, 4.0}, StrdCase{"Misra1a", 4, -1.0, 2, 4.0},
                    StrdCase{"BoxBOD", 4, -1.0, 1, -1.0}, StrdCase{"BoxBOD", 4, -1.0, 2, 3.0}));

} // namespace

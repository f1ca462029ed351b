// Fits with the user-defined models 11 and 12 through lsnonw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "curvlib/curvlib.h"
#include "expression/tparse.h"
#include "expression_test_support.h"
#include "store_access.h"
#include "strd.h"

namespace {

using store_access::storeText;

// The message slot is 80 blank-padded characters. It is trimmed so that it can be compared with
// plain strings.
std::string storedMessage() {
    return expression_test::trimmed(store_access::storedMessage());
}

// lsnonw's outputs. `a` carries the starting values in and the fitted values out, and yfit has one
// entry per point.
struct Fit {
    std::array<float, 10> a{}, siga{};
    float chisq = 0, prob = 0, flamda = 0;
    int16_t niter = 0;
    std::vector<float> yfit;
};

using Floats = std::vector<float>;

// A fit of every parameter in start, except that the last `held` of them keep their values.
Fit fit(int16_t funcnum, const Floats& x, const Floats& y, const Floats& sigy, int16_t wtflag, Floats start,
        int16_t held = 0) {
    Fit out;
    std::copy(start.begin(), start.end(), out.a.begin());
    out.yfit.resize(x.size());
    auto nparm = static_cast<int16_t>(start.size());
    const auto npts = static_cast<int16_t>(x.size());
    // np = 10 is the length of the a, siga and ia arrays; spare is passed as the point count.
    const int16_t nhold = held, spare = npts, np = 10;
    std::array<int16_t, 10> ia{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // In ia, 1 fits a parameter and 0 holds it. For example, with nparm = 3 and held = 1, ia
    // becomes 1, 1, 0, 1, …; entries beyond nparm stay 1.
    std::fill(ia.begin() + nparm - held, ia.begin() + nparm, int16_t{0});
    lsnonw(x.data(), y.data(), sigy.data(), &npts, &wtflag, &nparm, &nhold, out.a.data(), out.siga.data(),
           ia.data(), &funcnum, &out.chisq, &out.prob, &out.flamda, &out.niter, out.yfit.data(), &spare, &np);
    return out;
}

// Seven points near 5·exp(-0.3x), each with σ = 0.05. The fit gives a1 ≈ 5.0073 and a2 ≈ -0.30031.
const std::vector<float> kX = {1, 2, 3, 4, 5, 6, 7};
const std::vector<float> kY = {3.7141f, 2.7341f, 2.0428f, 1.496f, 1.1257f, 0.8165f, 0.6223f};
const std::vector<float> kSig(7, 0.05f);

// Text 0 is the model, and texts 1 and 2 are its derivatives by a1 and by a2. Function 11 with
// these typed derivatives must match the built-in model 3 in iterations, lambda and float-equal
// parameters. Function 12, which differentiates numerically, only has to come within 1e-5 relative
// of it (1e-4 for the uncertainties).
TEST(ExpressionFit, TypedDerivativesReproduceTheExponentialModel) {
    storeText(0, "a1*exp(a2*z)");
    storeText(1, "exp(a2*z)");
    storeText(2, "a1*z*exp(a2*z)");
    const Fit builtIn = fit(3, kX, kY, kSig, 1, {4, -0.2f});
    const Fit typed = fit(11, kX, kY, kSig, 1, {4, -0.2f});
    EXPECT_NEAR(typed.a[0], 5.0073, 1e-4);
    EXPECT_NEAR(typed.a[1], -0.30031, 1e-5);
    EXPECT_NEAR(typed.chisq, 0.053918, 1e-5);
    EXPECT_NEAR(typed.prob, 0.99818, 1e-5);
    EXPECT_EQ(typed.niter, builtIn.niter);
    EXPECT_EQ(typed.flamda, builtIn.flamda);
    for (int j = 0; j < 2; ++j) {
        EXPECT_FLOAT_EQ(typed.a[j], builtIn.a[j]);
        EXPECT_NEAR(typed.siga[j], builtIn.siga[j], 1e-5 * builtIn.siga[j]);
    }
    EXPECT_NEAR(typed.chisq, builtIn.chisq, 1e-5 * builtIn.chisq);
    for (std::size_t i = 0; i < kX.size(); ++i)
        EXPECT_FLOAT_EQ(typed.yfit[i], builtIn.yfit[i]);

    const Fit numerical = fit(12, kX, kY, kSig, 1, {4, -0.2f});
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(numerical.a[j], builtIn.a[j], 1e-5 * std::fabs(builtIn.a[j]));
        EXPECT_NEAR(numerical.siga[j], builtIn.siga[j], 1e-4 * builtIn.siga[j]);
    }
    EXPECT_NEAR(numerical.chisq, builtIn.chisq, 1e-5 * builtIn.chisq);
}

// Numbers with an exponent in the function text act as the numbers they are.
TEST(ExpressionFit, NumbersWithAnExponentInTheFunction) {
    // The data are exactly 3·exp(-x/0.001) + 0.5 at x = 0.0005 … 0.0035. The factor 1E2/1e+2
    // equals 1, so the fit must return a1 = 3 and a2 = 0.5.
    Floats x, y;
    for (int i = 1; i <= 7; ++i) {
        x.push_back(0.0005f * static_cast<float>(i));
        y.push_back(static_cast<float>(3.0 * std::exp(-x.back() / 1e-3) + 0.5));
    }
    storeText(0, "a1*exp(-z/1e-3)+a2*1E2/1e+2");
    const Fit result = fit(12, x, y, Floats(x.size(), 0.01f), 1, {1, 0});
    // A failed fit returns chisq = -1, so a positive chisq shows the fit ran. On failure the
    // stored message is printed.
    ASSERT_GT(result.chisq, 0.0f) << storedMessage();
    EXPECT_NEAR(result.a[0], 3.0f, 1e-4);
    EXPECT_NEAR(result.a[1], 0.5f, 1e-4);
}

// The same fit is run with the conversion cache on and then off, and every output must be
// identical. The cache is switched back on afterwards so that later tests run as before.
TEST(ExpressionFit, KeptConversionsFitExactlyAsFreshOnes) {
    storeText(0, "a1*exp(a2*z)");
    const Fit kept = fit(12, kX, kY, kSig, 1, {4, -0.2f});
    curvlib::useConversionCache(false);
    const Fit fresh = fit(12, kX, kY, kSig, 1, {4, -0.2f});
    curvlib::useConversionCache(true);
    EXPECT_EQ(fresh.a, kept.a);
    EXPECT_EQ(fresh.siga, kept.siga);
    EXPECT_EQ(fresh.chisq, kept.chisq);
    EXPECT_EQ(fresh.prob, kept.prob);
    EXPECT_EQ(fresh.niter, kept.niter);
    EXPECT_EQ(fresh.yfit, kept.yfit);
}

// With a2 = 3, z - 3 is negative at z = 1 and z = 2, so the square root fails. lsnonw returns
// chisq = -1 and stores the evaluator's message followed by ": cannot calculate function".
TEST(ExpressionFit, FunctionThatCannotBeEvaluatedFailsTheFit) {
    storeText(0, "a1*sqrt(z-a2)");
    const Fit failed = fit(12, kX, kY, kSig, 1, {4, 3});
    EXPECT_EQ(failed.chisq, -1.0f);
    EXPECT_EQ(storedMessage(), "can't take square root of neg number in Funcp: cannot calculate function");
}

// start selects the certified starting set, 1 or 2.
struct StrdCase {
    const char* set;
    const char* model;
    int start;
    double minDigits; // least over the parameters, their uncertainties and the residual sum of squares
};

// gtest prints the case with this instead of as raw bytes, so failures name the set and the start.
void PrintTo(const StrdCase& c, std::ostream* os) {
    *os << c.set << " start " << c.start;
}

class ExpressionStrd : public testing::TestWithParam<StrdCase> {};

// The least number of correct digits over the parameters, their uncertainties and the residual
// sum of squares.
double worstDigits(const testsupport::StrdSet& set, const Fit& result) {
    const auto nparm = static_cast<int>(set.parameters.size());
    // 16 is the ceiling; every score below can only lower it.
    double worst = 16;
    for (int j = 0; j < nparm; ++j) {
        const auto& p = set.parameters[j];
        worst = std::min({worst, testsupport::significantDigits(result.a[j], p.certified),
                          testsupport::significantDigits(result.siga[j], p.certifiedSd)});
    }
    // The code treats chisq as the residual sum of squares divided by npts − nparm and multiplies
    // it back. For example, with 14 points and 2 parameters, RSS = 12·chisq.
    const double rss = static_cast<double>(result.chisq) * (static_cast<int>(set.x.size()) - nparm);
    // nparm is the set's own count, so a held extra parameter is neither scored nor counted in the
    // degrees of freedom.
    return std::min(worst, testsupport::significantDigits(rss, set.residualSumOfSquares));
}

// Unweighted fits (every sigy = 1, wtflag = 0) with central-difference derivatives; then the same
// fit with one more parameter in the model, a(p+1) z, held at 0, which must not lose a digit.
TEST_P(ExpressionStrd, ReachesTheCertifiedValuesAlsoWithAHeldParameter) {
    const StrdCase& c = GetParam();
    const testsupport::StrdSet set = testsupport::loadStrd(c.set);
    const std::vector<float> x(set.x.begin(), set.x.end()), y(set.y.begin(), set.y.end());
    const std::vector<float> sigy(x.size(), 1.0f);
    std::vector<float> start;
    for (const auto& p : set.parameters)
        start.push_back(static_cast<float>(c.start == 1 ? p.start1 : p.start2));

    storeText(0, c.model);
    // wtflag 0 with every sigy = 1 gives an unweighted fit.
    const Fit free = fit(12, x, y, sigy, 0, start);
    ASSERT_GT(free.chisq, 0.0f) << storedMessage();
    const double freeDigits = worstDigits(set, free);

    // Appends a term one index past the model. Misra1a, for example, becomes
    // "a1*(1-exp(-a2*z))+a3*z", with a3 starting at 0 and held there by held = 1.
    storeText(0, std::string(c.model) + "+a" + std::to_string(start.size() + 1) + "*z");
    start.push_back(0.0f);
    const Fit held = fit(12, x, y, sigy, 0, start, 1);
    ASSERT_GT(held.chisq, 0.0f) << storedMessage();
    // The held parameter must come back exactly 0, not merely near it.
    EXPECT_EQ(held.a[start.size() - 1], 0.0f);
    const double heldDigits = worstDigits(set, held);

    std::printf("  %s start %d: %.1f digits in %d iterations; %.1f in %d with a held parameter\n", c.set,
                c.start, freeDigits, free.niter, heldDigits, held.niter);
    EXPECT_GE(freeDigits, c.minDigits);
    // Holding an extra parameter at 0 must not cost a digit anywhere.
    EXPECT_GE(heldDigits, freeDigits);
}

// The models in the user-function syntax.
constexpr const char* kMisra1 = "a1*(1-exp(-a2*z))";
// Chwirut1 and Chwirut2 share this three-parameter model.
constexpr const char* kChwirut = "exp(-a1*z)/(a2+a3*z)";
// Eight parameters: one decaying exponential plus two Gaussian peaks, shared by Gauss1 to Gauss3.
constexpr const char* kGauss = "a1*exp(-a2*z)+a3*exp(-(z-a4)^2/a5^2)+a6*exp(-(z-a7)^2/a8^2)";
// A cubic over a cubic with seven parameters, shared by Hahn1 and Thurber.
constexpr const char* kRational33 = "(a1+a2*z+a3*z^2+a4*z^3)/(1+a5*z+a6*z^2+a7*z^3)";

// The least digits measured, less about half a digit. Sets or starts from which the fit does
// not reach the certified values in 32-bit arithmetic are left out: Lanczos1-3, MGH10,
// Bennett5, ENSO, and start 1 of MGH09, MGH17, Eckerle4 and BoxBOD.
INSTANTIATE_TEST_SUITE_P(
    UserFunctions, ExpressionStrd,
    testing::Values(StrdCase{"Misra1a", kMisra1, 2, 4.5}, StrdCase{"Misra1a", kMisra1, 1, 4.5},
                    StrdCase{"Chwirut2", kChwirut, 2, 3.0}, StrdCase{"Chwirut2", kChwirut, 1, 3.5},
                    StrdCase{"Chwirut1", kChwirut, 2, 3.0}, StrdCase{"Chwirut1", kChwirut, 1, 3.5},
                    StrdCase{"Gauss1", kGauss, 2, 4.0}, StrdCase{"Gauss1", kGauss, 1, 4.0},
                    StrdCase{"Gauss2", kGauss, 2, 4.0}, StrdCase{"Gauss2", kGauss, 1, 4.0},
                    StrdCase{"Gauss3", kGauss, 2, 3.5}, StrdCase{"Gauss3", kGauss, 1, 3.5},
                    StrdCase{"DanWood", "a1*z^a2", 2, 5.0}, StrdCase{"DanWood", "a1*z^a2", 1, 5.0},
                    StrdCase{"Misra1b", "a1*(1-(1+a2*z/2)^(-2))", 2, 4.0},
                    StrdCase{"Misra1b", "a1*(1-(1+a2*z/2)^(-2))", 1, 4.0},
                    StrdCase{"Misra1c", "a1*(1-(1+2*a2*z)^(-0.5))", 2, 4.0},
                    StrdCase{"Misra1c", "a1*(1-(1+2*a2*z)^(-0.5))", 1, 4.5},
                    StrdCase{"Misra1d", "a1*a2*z*((1+a2*z)^(-1))", 2, 5.0},
                    StrdCase{"Misra1d", "a1*a2*z*((1+a2*z)^(-1))", 1, 4.0},
                    StrdCase{"Kirby2", "(a1+a2*z+a3*z^2)/(1+a4*z+a5*z^2)", 2, 2.5},
                    StrdCase{"Kirby2", "(a1+a2*z+a3*z^2)/(1+a4*z+a5*z^2)", 1, 3.5},
                    StrdCase{"Hahn1", kRational33, 2, 2.5}, StrdCase{"Hahn1", kRational33, 1, 2.5},
                    StrdCase{"MGH17", "a1+a2*exp(-z*a4)+a3*exp(-z*a5)", 2, 1.5},
                    StrdCase{"Roszman1", "a1-a2*z-atan(a3/(z-a4))/pi", 2, 4.0},
                    StrdCase{"Roszman1", "a1-a2*z-atan(a3/(z-a4))/pi", 1, 4.5},
                    StrdCase{"MGH09", "a1*(z^2+z*a2)/(z^2+z*a3+a4)", 2, 1.5},
                    StrdCase{"Thurber", kRational33, 2, 2.5}, StrdCase{"Thurber", kRational33, 1, 1.5},
                    StrdCase{"BoxBOD", kMisra1, 2, 3.0}, StrdCase{"Rat42", "a1/(1+exp(a2-a3*z))", 2, 4.0},
                    StrdCase{"Rat42", "a1/(1+exp(a2-a3*z))", 1, 4.0},
                    StrdCase{"Eckerle4", "(a1/a2)*exp(-0.5*((z-a3)/a2)^2)", 2, 2.0},
                    StrdCase{"Rat43", "a1/((1+exp(a2-a3*z))^(1/a4))", 2, 2.5},
                    StrdCase{"Rat43", "a1/((1+exp(a2-a3*z))^(1/a4))", 1, 3.0}));

} // namespace

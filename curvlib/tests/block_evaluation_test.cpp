// Blocks of points give what the evaluation point by point gives, bit for bit: every model over
// points on which some texts fail part way through a block, and whole fits of the NIST sets
// through a typed function.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "curvlib/curvlib.h"
#include "expression_test_support.h"
#include "model_passes.h"
#include "store_access.h"
#include "strd.h"

namespace {

using model_passes::byBlocks;
using model_passes::Pass;
using model_passes::pointByPoint;
using store_access::storedMessage;
using store_access::storeMessage;
using store_access::storeText;

constexpr int16_t kParameters = 5;

// 150 points (three blocks) rising from -2 to 6 and the same falling, so that texts that fail
// below or above some z fail part way through a block, after points that did not; and points
// around 0, where the impedance models have no value.
std::vector<std::vector<float>> pointSets() {
    std::vector<float> rising, falling, aroundZero;
    for (int i = 0; i < 150; ++i) {
        rising.push_back(-2.0f + 8.0f * static_cast<float>(i) / 149.0f);
        falling.push_back(6.0f - 8.0f * static_cast<float>(i) / 149.0f);
    }
    for (float x : {1.0f, 0.0f, 2.0f, 0.0f, 0.0f, -1.0f})
        aroundZero.push_back(x);
    return {rising, falling, aroundZero};
}

// Parameter sets: ordinary values, a zero (its step is 0.001), and the smallest float, which has
// no step (p + h rounds back to p).
const std::array<float, 10> kParameterSets[] = {
    {1.5f, 0.3f, 2.0f, 0.7f, 0.1f},
    {-0.5f, 0.0f, 3.0f, 1.0f, 2.5f},
    {1.0f, 2.0f, 1e-45f, 0.5f, 1.0f},
};

class BlockEvaluation : public testing::Test {
  protected:
    void TearDown() override {
        const int16_t off = 0;
        maprootbuf(&off);
        for (int16_t slot = 0; slot < CURVLIB_TEXT_SLOTS; ++slot)
            storeText(slot, "");
    }
};

// Every typed text of the corpus as function 12, and as function 11 with other texts of the
// corpus as its derivatives; with the square-root switch off and on.
TEST_F(BlockEvaluation, UserModelsGiveWhatFuncsnGivesPointByPoint) {
    const auto& corpus = expression_test::kCorpus;
    const auto points = pointSets();
    int failedPart = 0; // passes that failed after some points did not
    for (const int16_t root : {int16_t{0}, int16_t{1}}) {
        maprootbuf(&root);
        for (std::size_t t = 0; t < corpus.size(); ++t) {
            storeText(0, corpus[t]);
            for (int16_t slot = 1; slot <= kParameters; ++slot)
                storeText(slot, corpus[(t + 7 * slot) % corpus.size()]);
            for (const int16_t funcnum : {int16_t{11}, int16_t{12}})
                for (const auto& a : kParameterSets)
                    for (const auto& x : points) {
                        const Pass expected = pointByPoint(funcnum, x, a, kParameters);
                        EXPECT_EQ(byBlocks(funcnum, x, a, kParameters), expected)
                            << "function " << funcnum << " text " << corpus[t] << " a1 = " << a[0];
                        failedPart +=
                            expected.evaluated > 0 && expected.evaluated < static_cast<int>(x.size());
                    }
        }
    }
    EXPECT_GT(failedPart, 20); // the corpus does fail part way through
}

TEST_F(BlockEvaluation, BuiltInModelsGiveWhatFuncsnGivesPointByPoint) {
    for (int16_t funcnum = 1; funcnum <= 13; ++funcnum)
        for (const auto& a : kParameterSets)
            for (const auto& x : pointSets())
                EXPECT_EQ(byBlocks(funcnum, x, a, kParameters), pointByPoint(funcnum, x, a, kParameters))
                    << "model " << funcnum;
}

// A whole fit: the parameters, uncertainties, chi-square, probability, lambda, iterations, the
// fitted curve and the message slot.
struct FitOutcome {
    std::array<uint32_t, 10> a{}, siga{};
    uint32_t chisq = 0, prob = 0, flamda = 0;
    int16_t niter = 0;
    std::vector<uint32_t> yfit;
    std::string message;
    bool operator==(const FitOutcome&) const = default;
};

template <std::size_t N> std::array<uint32_t, N> bitsOf(const std::array<float, N>& values) {
    std::array<uint32_t, N> bits;
    for (std::size_t i = 0; i < N; ++i)
        bits[i] = std::bit_cast<uint32_t>(values[i]);
    return bits;
}

FitOutcome fitBy(bool blocks, const testsupport::StrdSet& set, const std::vector<float>& start) {
    curvlib::useBlockEvaluation(blocks);
    storeMessage("untouched");
    const std::vector<float> x(set.x.begin(), set.x.end()), y(set.y.begin(), set.y.end());
    const std::vector<float> sigy(x.size(), 1.0f);
    std::vector<float> yfit(x.size(), -99.0f);
    std::array<float, 10> a{}, siga{};
    std::copy(start.begin(), start.end(), a.begin());
    const std::array<int16_t, 10> ia{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const auto npts = static_cast<int16_t>(x.size());
    const int16_t wtflag = 1, nhold = 0, funcnum = 12, spare = npts, np = 10;
    auto nparm = static_cast<int16_t>(start.size());
    float chisq = 0, prob = 0, flamda = 0;
    FitOutcome out;
    lsnonw(x.data(), y.data(), sigy.data(), &npts, &wtflag, &nparm, &nhold, a.data(), siga.data(), ia.data(),
           &funcnum, &chisq, &prob, &flamda, &out.niter, yfit.data(), &spare, &np);
    curvlib::useBlockEvaluation(true);
    out.a = bitsOf(a);
    out.siga = bitsOf(siga);
    out.chisq = std::bit_cast<uint32_t>(chisq);
    out.prob = std::bit_cast<uint32_t>(prob);
    out.flamda = std::bit_cast<uint32_t>(flamda);
    for (float v : yfit)
        out.yfit.push_back(std::bit_cast<uint32_t>(v));
    out.message = storedMessage();
    return out;
}

struct StrdModel {
    const char* set;
    const char* text;
};

// Every NIST set with one predictor and at most ten parameters, its model typed as function 12,
// from both certified starts (the linear sets, which have none, from all ones), converging or not.
TEST(BlockEvaluationFits, EveryNistSetFitsAsPointByPoint) {
    const char* gauss = "a1*exp(-a2*z)+a3*exp(-(z-a4)^2/a5^2)+a6*exp(-(z-a7)^2/a8^2)";
    const char* lanczos = "a1*exp(-a2*z)+a3*exp(-a4*z)+a5*exp(-a6*z)";
    const char* rational33 = "(a1+a2*z+a3*z^2+a4*z^3)/(1+a5*z+a6*z^2+a7*z^3)";
    const char* quintic = "a1+a2*z+a3*z^2+a4*z^3+a5*z^4+a6*z^5";
    const StrdModel sets[] = {
        {"Misra1a", "a1*(1-exp(-a2*z))"},
        {"Chwirut2", "exp(-a1*z)/(a2+a3*z)"},
        {"Chwirut1", "exp(-a1*z)/(a2+a3*z)"},
        {"Lanczos3", lanczos},
        {"Gauss1", gauss},
        {"Gauss2", gauss},
        {"DanWood", "a1*z^a2"},
        {"Misra1b", "a1*(1-(1+a2*z/2)^(-2))"},
        {"Kirby2", "(a1+a2*z+a3*z^2)/(1+a4*z+a5*z^2)"},
        {"Hahn1", rational33},
        {"MGH17", "a1+a2*exp(-z*a4)+a3*exp(-z*a5)"},
        {"Lanczos1", lanczos},
        {"Lanczos2", lanczos},
        {"Gauss3", gauss},
        {"Misra1c", "a1*(1-(1+2*a2*z)^(-0.5))"},
        {"Misra1d", "a1*a2*z*((1+a2*z)^(-1))"},
        {"Roszman1", "a1-a2*z-atan(a3/(z-a4))/pi"},
        {"ENSO",
         "a1+a2*cos(2*pi*z/12)+a3*sin(2*pi*z/12)+a5*cos(2*pi*z/a4)+a6*sin(2*pi*z/a4)+a8*cos(2*pi*z/a7)"
         "+a9*sin(2*pi*z/a7)"},
        {"MGH09", "a1*(z^2+z*a2)/(z^2+z*a3+a4)"},
        {"Thurber", rational33},
        {"BoxBOD", "a1*(1-exp(-a2*z))"},
        {"Rat42", "a1/(1+exp(a2-a3*z))"},
        {"MGH10", "a1*exp(a2/(z+a3))"},
        {"Eckerle4", "(a1/a2)*exp(-0.5*((z-a3)/a2)^2)"},
        {"Rat43", "a1/((1+exp(a2-a3*z))^(1/a4))"},
        {"Bennett5", "a1*(a2+z)^(-1/a3)"},
        {"Norris", "a1+a2*z"},
        {"Pontius", "a1+a2*z+a3*z^2"},
        {"NoInt1", "a1*z"},
        {"NoInt2", "a1*z"},
        {"Wampler1", quintic},
        {"Wampler2", quintic},
        {"Wampler3", quintic},
        {"Wampler4", quintic},
        {"Wampler5", quintic},
    };
    for (const auto& [name, text] : sets) {
        const testsupport::StrdSet set = testsupport::loadStrd(name);
        storeText(0, text);
        const bool linear = set.parameters.front().start1 == 0 && set.parameters.front().start2 == 0;
        for (int start = 1; start <= (linear ? 1 : 2); ++start) {
            std::vector<float> a;
            for (const auto& p : set.parameters)
                a.push_back(linear ? 1.0f : static_cast<float>(start == 1 ? p.start1 : p.start2));
            EXPECT_EQ(fitBy(true, set, a), fitBy(false, set, a)) << name << " start " << start;
        }
    }
}

} // namespace

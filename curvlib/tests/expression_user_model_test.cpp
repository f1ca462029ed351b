// The user-defined models 11 (typed derivatives) and 12 (central differences) through funcsnbuf.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "curvlib/curvlib.h"
#include "expression_test_support.h"
#include "store_access.h"

namespace {

using expression_test::padded;
using expression_test::trimmed;

using store_access::storedMessage;
using store_access::storeText;

// The value funcsnbuf's outputs start with, so a test can tell which of them the call wrote.
constexpr float kUnwritten = -99.0f;

// Holds the outputs of one funcsnbuf call. y and every dyda entry start at kUnwritten, and nparm
// is passed in and out; the failing cases expect funcsnbuf to set it to -1.
struct Evaluation {
    float y = kUnwritten;
    std::array<float, 10> dyda;
    int16_t nparm;
    Evaluation() { dyda.fill(kUnwritten); }
};

// Calls funcsnbuf with leading dimension 10. a is taken by reference so a test can check
// afterwards that the call left it unchanged.
Evaluation evaluate(int16_t funcnum, float x, std::array<float, 10>& a, int16_t nparm) {
    Evaluation out;
    out.nparm = nparm;
    const int16_t np = 10;
    funcsnbuf(&x, a.data(), &out.y, out.dyda.data(), &funcnum, &out.nparm, &np);
    return out;
}

class ExpressionUserModel : public ::testing::Test {
  protected:
    // Clears every text slot, then stores a1*exp(a2*z) in slot 0 and its derivatives with respect
    // to a1 and a2 in slots 1 and 2. This is the same function as built-in model 3: at x = 2 with
    // a = 1.5, -0.5 that model gives 1.5*e^-1 ≈ 0.5518.
    void SetUp() override {
        for (int16_t i = 0; i < CURVLIB_TEXT_SLOTS; ++i)
            storeText(i, "");
        storeText(0, "a1*exp(a2*z)");
        storeText(1, "exp(a2*z)");
        storeText(2, "a1*z*exp(a2*z)");
    }
};

// Model 3 is the reference. Model 11 must match its value and derivatives to float precision, and
// model 12's central differences must match to a relative 1e-5. With nparm 2, model 11 must leave
// dyda[2] at the sentinel.
TEST_F(ExpressionUserModel, TypedAndNumericalDerivativesAgreeWithTheExponentialModel) {
    std::array<float, 10> a{5.0073f, -0.30031f};
    for (float x : {0.0f, 1.0f, 2.5f, 7.0f}) {
        const auto builtIn = evaluate(3, x, a, 2);
        const auto typed = evaluate(11, x, a, 2);
        const auto numerical = evaluate(12, x, a, 2);
        EXPECT_EQ(typed.nparm, 2);
        EXPECT_EQ(numerical.nparm, 2);
        EXPECT_FLOAT_EQ(typed.y, builtIn.y) << x;
        EXPECT_FLOAT_EQ(numerical.y, builtIn.y) << x;
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(typed.dyda[i], builtIn.dyda[i]) << x << " a" << i + 1;
            EXPECT_NEAR(numerical.dyda[i], builtIn.dyda[i], 1e-5 * std::fabs(builtIn.dyda[i]) + 1e-7)
                << x << " a" << i + 1;
        }
        EXPECT_EQ(typed.dyda[2], kUnwritten);
    }
}

// With a1 = 0 the difference step is 0.001. For a1^3 the central quotient is then exactly h
// squared, and the derivative with respect to a2 is z = 3.
TEST_F(ExpressionUserModel, NumericalStepAtAZeroParameterIs0001) {
    storeText(0, "a1^3+a2*z");
    std::array<float, 10> a{0.0f, 2.0f};
    const auto out = evaluate(12, 3, a, 2);
    ASSERT_EQ(out.nparm, 2);
    // (h^3 - (-h)^3) / 2h = h^2 with h = 0.001 as a 32-bit float.
    const double h = static_cast<double>(0.001f);
    EXPECT_FLOAT_EQ(out.dyda[0], static_cast<float>(h * h));
    EXPECT_FLOAT_EQ(out.dyda[1], 3.0f);
}

// One failing call: the model, the texts for slots 0 and 2, a1 and a2, how far the outputs get
// written, and the message expected in the store.
struct FailureCase {
    int16_t funcnum;
    const char* function;
    const char* derivative2; // text of slot 2 (model 11)
    std::array<float, 2> a;
    int written; // how many dyda values are written before the failure; -1: not even y
    std::string message;
};

// Each case must set nparm to -1 and leave the reason, plus a suffix naming the failing stage, as
// the stored message. It must also write y and dyda only up to that stage and leave a unchanged.
// For example, ln(z-a1) at z = 1, a1 = 5 fails on the function itself, so nothing is written.
// a2+sqrt(1-a1) fails on the first derivative, so only y is written.
TEST_F(ExpressionUserModel, FailureLeavesTheReasonAndStopsWhereItFailed) {
    const std::string logFailure = "can't take log of 0 or negative number in Funcp";
    const std::string sqrtFailure = "can't take square root of neg number in Funcp";
    const std::string bracketFailure = "Parser Error in RPN: Missing right bracket";
    const std::string powerFailure = "can't take neg. number to a real exponent in Funcp";
    const FailureCase cases[] = {
        {11, "ln(z-a1)", "z", {5, 1}, -1, logFailure + ": cannot calculate function"},
        {12, "ln(z-a1)", "", {5, 1}, -1, logFailure + ": cannot calculate function"},
        {11, "a1*z", "ln(a2-z)", {1, 1}, 1, logFailure + ": cannot calculate analytic deriv"},
        {11, "a1*z+a2", "(z", {1, 1}, 1, bracketFailure + ": cannot calculate analytic deriv"},
        {12, "z+sqrt(a2-1)", "", {1, 1}, 1, sqrtFailure + ": cannot calc 2nd numerical deriv"},
        {12, "z+sqrt(1-a2)", "", {1, 1}, 1, sqrtFailure + ": cannot calc 1st numerical deriv"},
        {12, "a2+sqrt(1-a1)", "", {1, 1}, 0, sqrtFailure + ": cannot calc 1st numerical deriv"},
        // The smallest float has no step: p + h rounds back to p.
        {12, "a1+a2", "", {1, 1e-45f}, 1, "Delta = 0 in numerical deriv"},
        // Cut to the 80 characters of the message slot.
        {12,
         "z+(-1)^(a1+1)",
         "",
         {0, 1},
         0,
         (powerFailure + ": cannot calc 1st numerical deriv").substr(0, 80)},
    };
    for (const auto& c : cases) {
        // Slot 2 is overwritten for every case; the model 12 cases store an empty text there.
        storeText(0, c.function);
        storeText(2, c.derivative2);
        std::array<float, 10> a{c.a[0], c.a[1]};
        const auto before = a;
        const auto out = evaluate(c.funcnum, 1, a, 2);
        EXPECT_EQ(out.nparm, -1) << c.function;
        EXPECT_EQ(storedMessage(), padded(c.message, CURVLIB_MESSAGE_LEN)) << c.function;
        // y must be written exactly when written is 0 or more, and dyda entry i exactly when i is
        // below written.
        EXPECT_EQ(out.y == kUnwritten, c.written < 0) << c.function;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(out.dyda[i] != kUnwritten, i < c.written) << c.function << " dyda " << i + 1;
        EXPECT_EQ(a, before) << c.function; // the caller's parameters are not changed
    }
}

// Running model 12 must not alter the stored function: reading slot 0 back through holdstringbuf
// returns the text as it was stored.
TEST_F(ExpressionUserModel, StoredTextIsNotChangedByTheEvaluation) {
    std::array<float, 10> a{1, 2};
    evaluate(12, 1, a, 2);
    char text[CURVLIB_TEXT_LEN], message[CURVLIB_MESSAGE_LEN];
    const int16_t mode = 1, index = 0;
    holdstringbuf(text, message, &mode, &index);
    EXPECT_EQ(trimmed({text, CURVLIB_TEXT_LEN}), "a1*exp(a2*z)");
}

} // namespace

/*
 * Checks ellipticK against reference values and at its pole. Checks that solveLeastSquares solves
 * a badly conditioned polynomial fit exactly and refuses dependent or too few rows. Checks that
 * widened returns, bit for bit, the double that std::from_chars reads from the shortest decimal of
 * the float, over hand-picked and random floats.
 */
#include <fitcore/engine_call.h>
#include <fitcore/least_squares.h>
#include <fitcore/models.h>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

TEST(EllipticK, ByTheArithmeticGeometricMean) {
    const double pi = std::numbers::pi;
    // A complementary modulus of 1 means a modulus of 0, where K is exactly pi/2 with no rounds of
    // the mean.
    EXPECT_DOUBLE_EQ(fitcore::ellipticK(1.0), pi / 2);
    EXPECT_NEAR(fitcore::ellipticK(std::cos(pi / 4)), 1.854074677301372, 1e-15);
    EXPECT_NEAR(fitcore::ellipticK(std::cos(80 * pi / 180)), 3.153385251887839, 1e-14);
    // A complementary modulus of 0 is the pole of K.
    EXPECT_TRUE(std::isinf(fitcore::ellipticK(0.0)));
}

// At x near 100 the columns 1, x and x^2 are nearly dependent, which tests the accuracy of the
// solver.
TEST(SolveLeastSquares, SolvesExactlyAndRefusesDependentColumns) {
    // y = 1 + 2 (x - 100) + 1e-3 (x - 100)^2 in the columns 1, x, x^2 with x around 100.
    const int m = 8;
    std::vector<double> a, b;
    for (int i = 0; i < m; ++i) {
        const double x = 100.0 + i, u = x - 100.0;
        a.insert(a.end(), {1.0, x, x * x});
        b.push_back(1.0 + 2.0 * u + 1e-3 * u * u);
    }
    // Expanding gives y = (1 - 200 + 10) + (2 - 0.2) x + 1e-3 x^2, so the expected coefficients
    // are -189, 1.8 and 0.001.
    const auto s = fitcore::solveLeastSquares(a, b, m, 3);
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(s.coef[2], 1e-3, 1e-12);
    EXPECT_NEAR(s.coef[1], 2.0 - 0.2, 1e-9);
    EXPECT_NEAR(s.coef[0], 1.0 - 200.0 + 10.0, 1e-7);

    // The rows (1,2), (2,4), (3,6) are stored row by row, and the second column is twice the
    // first.
    std::vector<double> dependent{1, 2, 2, 4, 3, 6};
    EXPECT_FALSE(fitcore::solveLeastSquares(dependent, {1, 2, 3}, 3, 2).ok);
    EXPECT_FALSE(fitcore::solveLeastSquares({1, 2}, {1, 2}, 1, 2).ok); // fewer rows than columns
}

// The double of the shortest decimal that reads back as the float, read by std::from_chars.
double typedValue(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // from_chars leaves its target untouched when it fails, so the float's own value is the
    // fallback.
    double wide = value;
    std::from_chars(text, written.ptr, wide);
    return wide;
}

// widened reads most decimals with one exact operation instead of a general decimal reader; it
// must give the same double for every kind of float.
TEST(Widened, IsTheDoubleOfTheDecimalThatReadsBackAsTheFloat) {
    const float largest = std::numeric_limits<float>::max(),
                smallest = std::numeric_limits<float>::denorm_min();
    // Signed zeros, powers of ten on both sides of the float range, the largest and smallest
    // floats, a subnormal and integers near the limit of float precision.
    std::vector<float> values = {0.1f,
                                 0.01f,
                                 -0.05f,
                                 0.0f,
                                 -0.0f,
                                 1.0f,
                                 16.0f,
                                 1e22f,
                                 1e23f,
                                 1e-22f,
                                 1e-23f,
                                 2.5e-8f,
                                 7e-23f,
                                 33554432.0f,
                                 123456792.0f,
                                 largest,
                                 -largest,
                                 smallest,
                                 std::numeric_limits<float>::min()};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> ordinary(-1000.0f, 1000.0f);
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns reach every exponent, including subnormals. Infinities and NaNs are
        // skipped here and checked separately below.
        const auto bits = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(bits)) values.push_back(bits);
        values.push_back(ordinary(random));
    }
    for (float v : values)
        ASSERT_EQ(std::bit_cast<uint64_t>(fitcore::widened(v)), std::bit_cast<uint64_t>(typedValue(v))) << v;
    // Equality with the double literal 0.1, not with 0.100000001490116.
    EXPECT_EQ(fitcore::widened(0.1f), 0.1);
    EXPECT_TRUE(std::isinf(fitcore::widened(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(fitcore::widened(std::numeric_limits<float>::quiet_NaN())));
}

} // namespace

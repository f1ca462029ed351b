/*
 * Turns the pointer arguments of a 32-bit fit routine into an EngineCall, widens its float arrays
 * into Points, and writes a FitOutcome back through the same pointers. engineCall only copies
 * pointers and counts; usable() then decides whether npts, length, np and the pointers allow
 * reading and writing, and fail() writes only as far as that permits. Widening prints each float
 * in its shortest decimal form with std::to_chars and reads that text back as a double. The quick
 * path is used when the digits and exponent allow exact double arithmetic, std::from_chars
 * otherwise.
 */
#include <common/probability.h>
#include <fitcore/engine_call.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace fitcore {

EngineCall engineCall(int funcnum, const float* x, const int16_t* npts, const int16_t* length, float* a,
                      float* siga, const int16_t* np, float* chisq, float* prob, float* yfit) {
    EngineCall call;
    call.funcnum = funcnum;
    call.x = x;
    // A missing point count becomes -1, which usable() rejects. A missing length becomes 0, so
    // only npts 0 passes. A missing np gives slots() 0, below the count of any model.
    call.npts = npts ? *npts : -1;
    call.length = length ? *length : 0;
    call.a = a;
    call.siga = siga;
    call.np = np ? *np : 0;
    call.chisq = chisq;
    call.prob = prob;
    call.yfit = yfit;
    return call;
}

int EngineCall::slots() const {
    // For example, np 12 gives 10 writable slots and np -3 gives 0.
    return std::clamp(np, 0, kParameterSlots);
}

bool EngineCall::usable() const {
    const int count = parameterCount(funcnum);
    return x && a && siga && chisq && prob && yfit && count > 0 && slots() >= count && npts >= 0 &&
           npts <= length;
}

Params EngineCall::start() const {
    Params p{};
    // Slots beyond the model, or beyond slots(), stay 0 in the returned Params.
    for (int j = 0; j < std::min(parameterCount(funcnum), slots()); ++j)
        p[j] = a[j];
    return p;
}

FreeMask EngineCall::freeMask(const int16_t* ia) const {
    // The first three entries start true and any further ones false; when ia is given, each model
    // slot within slots() follows ia instead.
    FreeMask free{true, true, true};
    if (ia)
        for (int j = 0; j < std::min(parameterCount(funcnum), slots()); ++j)
            free[j] = ia[j] != 0;
    return free;
}

namespace {

// The exact decimal m 10^e as the nearest double, when a single correctly rounded operation on
// exact doubles gives it: m below 2^53 and 10^|e| exact (|e| <= 22). Nothing otherwise.
std::optional<double> nearestDouble(uint64_t m, int e) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kLargestExact = 22;
    // Here both m and 10^|e| are exact doubles, so the single multiply or divide rounds correctly.
    // For example, "0.1" gives m 1 and e -1, which is computed as 1 / 10.
    if (m >= (uint64_t{1} << 53) || e > kLargestExact || e < -kLargestExact) return std::nullopt;
    const auto mantissa = static_cast<double>(m);
    return e >= 0 ? mantissa * kPowersOfTen[e] : mantissa / kPowersOfTen[-e];
}

// The double nearest the decimal text, as std::from_chars reads it: [-]digits[.digits][e[+-]digits].
double readDecimal(const char* begin, const char* end) {
    const char* c = begin;
    const bool negative = c < end && *c == '-';
    if (negative) ++c;
    uint64_t m = 0;
    int digits = 0, exponent = 0;
    bool fraction = false;
    // Each digit is added to m, and each digit after the point lowers the exponent by one, so
    // "12.5" gives m 125 and exponent -1.
    for (; c < end && *c != 'e'; ++c) {
        if (*c == '.') {
            fraction = true;
            continue;
        }
        m = m * 10 + static_cast<uint64_t>(*c - '0');
        exponent -= fraction ? 1 : 0;
        // The break leaves c short of end, so the quick path is skipped and from_chars reads the
        // whole text.
        if (++digits > 17) break; // more than any float needs: let from_chars read it
    }
    if (c < end && *c == 'e') {
        int written = 0;
        // to_chars writes exponents such as "e+20", but from_chars does not accept a plus sign on
        // an integer, so the sign is stepped over first.
        std::from_chars(c + 1 + (c[1] == '+' ? 1 : 0), end, written);
        exponent += written;
        c = end;
    }
    const auto quick = c == end ? nearestDouble(m, exponent) : std::nullopt;
    if (quick) return negative ? -*quick : *quick;
    double wide = 0;
    // The fallback reads the original text, sign included.
    std::from_chars(begin, end, wide);
    return wide;
}

} // namespace

double widened(float value) {
    // Infinity and NaN are returned unchanged, because readDecimal only parses digits.
    if (!std::isfinite(value)) return value;
    char text[32];
    // This is the shortest decimal that reads back as the same float. For example, 0.1f prints as
    // "0.1" and widens to the double 0.1 rather than 0.100000001490116...
    const auto written = std::to_chars(text, text + sizeof text, value);
    return written.ec == std::errc{} ? readDecimal(text, written.ptr) : value;
}

namespace {

// The values widened; a run of equal values (as in a column of equal errors) is converted once.
std::vector<double> widenedValues(const float* values, int n) {
    std::vector<double> wide(n);
    for (int i = 0; i < n; ++i)
        wide[i] = i > 0 && std::bit_cast<uint32_t>(values[i]) == std::bit_cast<uint32_t>(values[i - 1])
                      ? wide[i - 1]
                      : widened(values[i]);
    return wide;
}

void writeFitted(const EngineCall& call, const std::vector<double>& x, const Params& a) {
    // Writes npts values, so x must hold at least npts entries.
    for (int i = 0; i < call.npts; ++i)
        call.yfit[i] = static_cast<float>(modelValue(call.funcnum, x[i], a));
}

} // namespace

void EngineCall::fail() const {
    // Each pointer is checked on its own, because fail() also runs for calls that usable()
    // rejects.
    if (siga)
        for (int j = 0; j < slots(); ++j)
            siga[j] = 0.0f;
    if (chisq) *chisq = -1.0f;
    if (prob) *prob = 0.0f;
    // The fitted curve is written only when the counts are known to fit; it uses the start
    // parameters over the widened x.
    if (usable()) writeFitted(*this, widenedValues(x, npts), start());
}

void EngineCall::succeed(const FitOutcome& outcome, const FreeMask& free, const Points& points) const {
    const int count = parameterCount(funcnum);
    // dof is above 0 whenever outcome.ok, so the division is defined. For example, chi^2 12 with
    // dof 4 gives chisq 3 and scales each sigma by sqrt 3.
    const double reduced = outcome.chiSquare / outcome.dof;
    const double scale = std::sqrt(reduced);
    // Every touched slot is cleared first, so held parameters and slots beyond the model read 0;
    // only free parameters are written below.
    for (int j = 0; j < slots(); ++j)
        siga[j] = 0.0f;
    for (int j = 0; j < count; ++j) {
        if (!free[j]) continue;
        a[j] = static_cast<float>(outcome.a[j]);
        siga[j] = static_cast<float>(outcome.sigma[j] * scale);
    }
    *chisq = static_cast<float>(reduced);
    *prob = static_cast<float>(common::chiSquareProbability(outcome.chiSquare, outcome.dof));
    // The curve is computed at the widened x the fit used, not at the raw floats.
    writeFitted(*this, points.x, outcome.a);
}

void EngineCall::finish(const FitOutcome& outcome, const FreeMask& free, const Points& points) const {
    if (outcome.ok)
        succeed(outcome, free, points);
    else
        fail();
}

std::optional<Points> readPoints(const EngineCall& call, const float* y, const float* sigy, bool unitYErrors,
                                 const float* sigx) {
    // Nothing is read before this check: usable() bounds npts by length, and sigy may be null only
    // when unitYErrors is set.
    if (!call.usable() || !y || (!unitYErrors && !sigy)) return std::nullopt;
    Points points;
    const int n = call.npts;
    points.x = widenedValues(call.x, n);
    points.y = widenedValues(y, n);
    points.sigmaY = unitYErrors ? std::vector<double>(n, 1.0) : widenedValues(sigy, n);
    // Without sigx, sigmaX stays empty, and fitEffectiveVariance then fails on its size check.
    if (sigx) points.sigmaX = widenedValues(sigx, n);
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(points.x[i]) || !std::isfinite(points.y[i])) return std::nullopt;
        if (!std::isfinite(points.sigmaY[i]) || !(points.sigmaY[i] > 0)) return std::nullopt;
        if (sigx && (!std::isfinite(points.sigmaX[i]) || points.sigmaX[i] < 0)) return std::nullopt;
    }
    return points;
}

} // namespace fitcore

/*
 * Runs one of four curve-fitting libraries through a single typed call and turns what comes back
 * into a FitOutcome. fit() builds a LibraryCall whose output pointers point into the outcome it
 * returns. It clears the floating-point flags, hands the call to the virtual callLibrary(), and
 * then sorts the result into three cases: a negative chi-square is a refusal, a non-finite value
 * is an arithmetic run error, and anything else is fitted. ModelValue evaluates one model point
 * outside a fit, and checkZeros wraps trapzero.
 */
#include "fit/engines.h"

#include <curvlib/curvlib.h>
#include <slopelib/slopelib.h>
#include <utilcore/utilcore.h>
#include <xyerrlib/xyerrlib.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <limits>
#include <new>

namespace frontend {
namespace {

constexpr int OverflowError = 6;
constexpr int OutOfMemoryError = 7;
constexpr int DivisionByZeroError = 11;

bool AllFinite(const float* values, std::size_t count) {
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// holdstringbuf mode 3: the last message of the non-linear engine's message slot, without its padding.
QString LastEngineMessage() {
    std::array<char, CURVLIB_TEXT_LEN> text;
    std::array<char, CURVLIB_MESSAGE_LEN> message;
    // Both buffers start as spaces, so whatever the call leaves unwritten is trimmed away along
    // with the padding.
    text.fill(' ');
    message.fill(' ');
    const std::int16_t mode = 3, status = 0;
    ::holdstringbuf(text.data(), message.data(), &mode, &status);
    return QString::fromLatin1(message.data(), CURVLIB_MESSAGE_LEN).trimmed();
}

// lsnonwsteps: how many steps the last non-linear fit accepted.
std::int16_t LastFitSteps() {
    std::int16_t steps = 0;
    ::lsnonwsteps(&steps);
    return steps;
}

} // namespace

// A value outside the four enumerators falls through the switch and gets the empty string.
const char* EngineName(FitEngine engine) {
    switch (engine) {
    case FitEngine::Lsnonw:
        return "lsnonw";
    case FitEngine::Lslinw:
        return "lslinw";
    case FitEngine::Joliette:
        return "joliette";
    case FitEngine::Lybanon:
        return "lybanon";
    }
    return "";
}

float ModelValue(Edition edition, std::int16_t functionNumber, std::int16_t paramCount, const Params& params,
                 float x) {
    // A model that has no value at x writes nothing (or a user function fails): NaN stays.
    float y = std::numeric_limits<float>::quiet_NaN();
    std::array<float, ParamSlots> derivatives{};
    const std::int16_t np = ParamSlots;
    if (edition == Edition::Linear) {
        ::funcslbuf(&x, params.data(), &y, derivatives.data(), &functionNumber, &np);
        return y;
    }
    // The count goes by address; a negative count coming back is taken as failure, and NaN is
    // returned whatever y holds.
    std::int16_t count = std::clamp<std::int16_t>(paramCount, 0, ParamSlots);
    ::funcsnbuf(&x, params.data(), &y, derivatives.data(), &functionNumber, &count, &np);
    return count < 0 ? std::numeric_limits<float>::quiet_NaN() : y;
}

FitOutcome FitEngines::fit(const FitRequest& r) {
    FitOutcome out;
    out.params = r.params;
    const auto points = static_cast<std::size_t>(std::max<std::int16_t>(r.pointCount, 0));
    // The size is the largest of pointCount, capacity and 1, with negatives counted as 0, so the
    // library has room for capacity entries and data() is never null. For example, pointCount 0
    // and capacity -3 give one element.
    out.yCalc.assign(
        std::max({points, static_cast<std::size_t>(std::max<std::int16_t>(r.capacity, 0)), std::size_t(1)}),
        0.0f);
    // chisq, prob, flamda and niter start at 0, so an engine that writes none of them reports
    // chi-square 0.
    LibraryCall call{r.engine,
                     r.x.data(),
                     r.y.data(),
                     r.ySigma.data(),
                     r.xSigma.data(),
                     r.pointCount,
                     r.yKind,
                     r.paramCount,
                     r.heldCount,
                     r.functionNumber,
                     r.capacity,
                     ParamSlots,
                     static_cast<std::int16_t>(r.xSigma.size()),
                     r.varyFlags.data(),
                     out.params.data(),
                     out.paramErrors.data(),
                     out.yCalc.data(),
                     0,
                     0,
                     0,
                     0};
    bool divisionByZero = false;
    try {
        // Clearing the flags first means FE_DIVBYZERO reflects only this call. The flag picks
        // between the division-by-zero and overflow messages, and only when some result is not
        // finite.
        std::feclearexcept(FE_ALL_EXCEPT);
        callLibrary(call);
        divisionByZero = std::fetestexcept(FE_DIVBYZERO) != 0;
    } catch (const std::bad_alloc&) {
        out.status = FitStatus::RunError;
        out.errorNumber = OutOfMemoryError;
        out.message = QStringLiteral("Out of memory");
        return out;
    }
    out.chiSquare = call.chisq;
    out.probability = call.prob;
    if (r.engine == FitEngine::Lsnonw) {
        out.lambda = call.flamda;
        out.iterations = call.niter;
    }

    // Only lsnonw has a message slot to read; the other engines refuse without a reason.
    if (out.chiSquare < 0) {
        out.status = FitStatus::Refused;
        if (r.engine == FitEngine::Lsnonw) out.message = LastEngineMessage();
        return out;
    }
    // Only the first paramCount parameters and errors, and the first pointCount fitted Y values,
    // are checked; any slots beyond them are not examined.
    const auto parameters = static_cast<std::size_t>(std::clamp<std::int16_t>(r.paramCount, 0, ParamSlots));
    if (!std::isfinite(out.chiSquare) || !AllFinite(out.params.data(), parameters) ||
        !AllFinite(out.paramErrors.data(), parameters) || !AllFinite(out.yCalc.data(), points)) {
        out.status = FitStatus::RunError;
        out.errorNumber = divisionByZero ? DivisionByZeroError : OverflowError;
        out.message = divisionByZero ? QStringLiteral("Division by zero") : QStringLiteral("Overflow");
        return out;
    }
    // The step count is asked for only after an lsnonw fit that passed both checks above.
    out.stayedAtEstimates = r.engine == FitEngine::Lsnonw && LastFitSteps() == 0;
    return out;
}

void FitEngines::callLibrary(LibraryCall& c) {
    // Each library takes the same values in its own order and subset: joliette gets no kind, held
    // count or vary flags, and lsnonw gets no X errors.
    switch (c.engine) {
    case FitEngine::Lsnonw: {
        // lsnonw may rewrite its parameter count; the caller's count stays as the function has it.
        std::int16_t nparm = c.nparm;
        ::lsnonw(c.x, c.y, c.sigy, &c.npts, &c.kind, &nparm, &c.nhold, c.a, c.siga, c.ia, &c.funcnum,
                 &c.chisq, &c.prob, &c.flamda, &c.niter, c.yfit, &c.length, &c.np);
        return;
    }
    case FitEngine::Lslinw:
        ::lslinw(c.x, c.y, c.sigy, &c.npts, &c.kind, &c.nparm, &c.nhold, c.a, c.siga, c.ia, &c.funcnum,
                 &c.chisq, &c.prob, c.yfit, &c.length, &c.np, c.sigx, &c.nsigx);
        return;
    case FitEngine::Joliette:
        ::joliette(c.x, c.y, c.sigx, c.sigy, &c.npts, &c.nparm, c.a, c.siga, &c.funcnum, &c.chisq, &c.prob,
                   c.yfit, &c.length, &c.np);
        return;
    case FitEngine::Lybanon:
        ::lybanon(c.x, c.y, c.sigx, c.sigy, &c.npts, &c.kind, &c.nparm, &c.nhold, &c.funcnum, c.ia, &c.length,
                  &c.np, c.yfit, c.a, c.siga, &c.chisq, &c.prob);
        return;
    }
}

ZeroChecks FitEngines::checkZeros(std::span<const float> x, std::span<const float> y,
                                  std::span<const float> ySigma, std::int16_t count, std::int16_t dimension,
                                  std::int16_t functionNumber) {
    std::int16_t flagX = 0, flagY = 0, flagSigma = 0;
    ::trapzero(x.data(), y.data(), ySigma.data(), &functionNumber, &count, &dimension, &flagX, &flagY,
               &flagSigma);
    // A flag counts as found only when trapzero sets it to exactly 1.
    return {flagX == 1, flagY == 1, flagSigma == 1};
}

} // namespace frontend

#include "models.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "curvlib/curvlib.h"
#include "expression/tparse.h"
#include "text_store.h"

namespace curvlib {
namespace {

// The exponentials and the power are formed and evaluated in double and rounded once: the
// results of a fit (down to the final lambda) depend on it.
float expOf(float a, float x) {
    return static_cast<float>(std::exp(static_cast<double>(a) * x));
}
float powOf(float x, float p) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(p)));
}

// The frequency factor of the impedance models is 6.28318, not the float nearest to 2 pi.
constexpr float kTwoPi = 6.28318f;

// Built-in model F at x: the value into y, the derivatives into dyda[0 .. parameters of F).
// Models 9 and 10 at x = 0 write nothing.
template <int16_t F> void builtInModel(float x, const float* a, float& y, float* dyda) {
    if constexpr (F == 1) {
        y = a[0] + a[1] * x;
        dyda[0] = 1.0f;
        dyda[1] = x;
    } else if constexpr (F == 2) {
        const float p = powOf(x, a[1]);
        y = a[0] * p;
        dyda[0] = p;
        dyda[1] = y * std::log(x);
    } else if constexpr (F == 3) {
        const float e = expOf(a[1], x);
        y = a[0] * e;
        dyda[0] = e;
        dyda[1] = y * x;
    } else if constexpr (F == 4) {
        const float e = expOf(a[1], x);
        y = a[0] * (e - 1.0f);
        dyda[0] = e - 1.0f;
        dyda[1] = a[0] * x * e;
    } else if constexpr (F == 5) {
        const float e = expOf(a[2], x);
        y = a[0] - (a[0] - a[1]) * e;
        dyda[0] = 1.0f - e;
        dyda[1] = e;
        dyda[2] = -(a[0] - a[1]) * x * e;
    } else if constexpr (F == 6) {
        const float e = expOf(a[1], x);
        y = a[0] * e + a[2];
        dyda[0] = e;
        dyda[1] = a[0] * x * e;
        dyda[2] = 1.0f;
    } else if constexpr (F == 7) {
        y = 1.0f / (a[0] + a[1] / x);
        dyda[0] = -y * y;
        dyda[1] = -y * y / x;
    } else if constexpr (F == 8) {
        const float t = a[1] * x - a[2];
        const float s = std::sqrt(t * t + a[3] * a[3]);
        y = a[0] * s;
        dyda[0] = s;
        dyda[1] = a[0] * x * t / s;
        dyda[2] = -a[0] * t / s;
        dyda[3] = a[0] * a[3] / s;
    } else if constexpr (F == 9) {
        if (x == 0.0f) return;
        const float w = kTwoPi * x;
        const float b = w * a[2] - 1.0f / (w * a[3]);
        const float a2sq = a[1] * a[1];
        const float d = 1.0f + a2sq * b * b;
        const float a2cube = a2sq * a[1];
        y = a[0] + a[1] / d;
        dyda[0] = 1.0f;
        dyda[1] = (1.0f - a2sq * b * b) / (d * d);
        dyda[2] = -2.0f * a2cube * b * w / (d * d);
        dyda[3] = -2.0f * a2cube * b / (w * a[3] * a[3] * d * d);
    } else if constexpr (F == 10) {
        if (x == 0.0f) return;
        const float w = kTwoPi * x;
        const float b = w * a[2] - 1.0f / (w * a[3]);
        const float g = 1.0f / a[1];
        const float q = g * g + b * b;
        y = w * a[0] - b / q;
        dyda[0] = w;
        dyda[1] = -2.0f * b / (a[1] * a[1] * a[1] * q * q);
        dyda[2] = w * (b * b - g * g) / (q * q);
        dyda[3] = (b * b - g * g) / (w * a[3] * a[3] * q * q);
    }
}

// The number of parameters of built-in model F.
template <int16_t F> constexpr int kBuiltInParameters = F == 5 || F == 6 ? 3 : F >= 8 ? 4 : 2;

// Calls f(std::integral_constant<int16_t, F>{}) for a built-in model F; returns false, calling
// nothing, for any other number.
template <class Call> bool withBuiltInModel(int16_t funcnum, Call&& f) {
    // clang-format off
    switch (funcnum) {
    case 1: f(std::integral_constant<int16_t, 1>{}); return true;
    case 2: f(std::integral_constant<int16_t, 2>{}); return true;
    case 3: f(std::integral_constant<int16_t, 3>{}); return true;
    case 4: f(std::integral_constant<int16_t, 4>{}); return true;
    case 5: f(std::integral_constant<int16_t, 5>{}); return true;
    case 6: f(std::integral_constant<int16_t, 6>{}); return true;
    case 7: f(std::integral_constant<int16_t, 7>{}); return true;
    case 8: f(std::integral_constant<int16_t, 8>{}); return true;
    case 9: f(std::integral_constant<int16_t, 9>{}); return true;
    case 10: f(std::integral_constant<int16_t, 10>{}); return true;
    default: return false;
    }
    // clang-format on
}

// Built-in model F at the points x[0 .. n) into y and the columns of dyda (see ModelPass). Each
// point starts from the derivatives of the one before, last those of the point before the block,
// as FUNCSN leaves them; columns from the model's parameters to nparm are those.
template <int16_t F>
void builtInBlock(const float* x, int n, const float* a, float* y, float* dyda, int nparm,
                  const std::array<float, CURVLIB_MAX_FIT_PARMS>& last) {
    std::array<float, CURVLIB_MAX_FIT_PARMS> d = last;
    for (int k = 0; k < n; ++k) {
        float value = 0.0f;
        builtInModel<F>(x[k], a, value, d.data());
        y[k] = value;
        for (int j = 0; j < kBuiltInParameters<F>; ++j)
            dyda[j * kBlockPoints + k] = d[j];
    }
    for (int j = kBuiltInParameters<F>; j < nparm; ++j)
        std::fill_n(dyda + j * kBlockPoints, n, d[j]);
}

bool blockEvaluation = true;

} // namespace

void useBlockEvaluation(bool enabled) {
    blockEvaluation = enabled;
}

void FUNCSN(float x, const float* a, float& y, float* dyda, int16_t funcnum, int16_t& nparm, int16_t np) {
    if (funcnum == 11 || funcnum == 12)
        USERFUNCSN(x, a, y, dyda, funcnum, nparm, np);
    else
        withBuiltInModel(funcnum, [&](auto model) { builtInModel<model.value>(x, a, y, dyda); });
}

ModelPass::ModelPass(int16_t funcnum, const float* a, int16_t nparm, int16_t np)
    : funcnum_(funcnum), nparm_(std::clamp<int16_t>(nparm, 0, CURVLIB_MAX_FIT_PARMS)), np_(np), a_(a) {
    if (!blockEvaluation || (funcnum != 11 && funcnum != 12) || nparm < 1 || nparm > kMaxUserParameters)
        return;
    // The function text, and for typed derivatives the derivative texts.
    std::array<const char*, CURVLIB_TEXT_SLOTS> texts{};
    const int count = funcnum == 11 ? nparm + 1 : 1;
    for (int slot = 0; slot < count; ++slot)
        texts[slot] = storedText(slot).data();
    program_ = blockProgramOf(std::span(texts.data(), count), nparm);
}

int ModelPass::evaluate(const float* x, int n, float* y, float* dyda) {
    if (n <= 0) return 0;
    if (!evaluateBlock(x, n, y, dyda)) return evaluateEach(x, n, y, dyda);
    for (int j = 0; j < nparm_; ++j)
        derivatives_[j] = dyda[j * kBlockPoints + n - 1];
    return n;
}

bool ModelPass::evaluateBlock(const float* x, int n, float* y, float* dyda) {
    if (!blockEvaluation) return false;
    const auto builtIn = [&](auto model) {
        builtInBlock<model.value>(x, n, a_, y, dyda, nparm_, derivatives_);
    };
    if (withBuiltInModel(funcnum_, builtIn)) return true;
    return program_ && USERFUNCSN_BLOCK(*program_, x, n, a_, y, dyda, funcnum_, nparm_);
}

int ModelPass::evaluateEach(const float* x, int n, float* y, float* dyda) {
    for (int k = 0; k < n; ++k) {
        float value = 0.0f;
        int16_t count = nparm_;
        FUNCSN(x[k], a_, value, derivatives_.data(), funcnum_, count, np_);
        if (count < 0) return k;
        y[k] = value;
        for (int j = 0; j < nparm_; ++j)
            dyda[j * kBlockPoints + k] = derivatives_[j];
    }
    return n;
}

} // namespace curvlib

extern "C" CURVLIB_API void funcsnbuf(const float* x, const float* a, float* y, float* dyda,
                                      const int16_t* funcnum, int16_t* nparm, const int16_t* np) {
    curvlib::FUNCSN(*x, a, *y, dyda, *funcnum, *nparm, *np);
}

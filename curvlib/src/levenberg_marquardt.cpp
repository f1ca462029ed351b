#include "levenberg_marquardt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "models.h"

namespace curvlib {
namespace {

// Working values of MRQMIN, kept between the calls of one fit; a negative lambda resets them.
struct StepState {
    int mfit = 0;
    float ochisq = 0.0f;
    std::array<float, kMaxFitParameters> atry{};
    std::array<float, kMaxFitParameters> beta{};
    std::array<float, kMaxFitParameters> da{};
    int accepted = 0; // steps that lowered chi-square since the fit began
};
StepState state;

// The model's values and derivatives at a block of points (see ModelPass), with the weights.
struct Block {
    std::array<float, kBlockPoints> ymod;
    std::array<float, kMaxFitParameters * kBlockPoints> dyda;
    std::array<double, kBlockPoints> weight;
};

// What MRQCOF sums over the points: the lower triangle of the curvature matrix row by row, the
// gradient and chi-square, over the fitted parameters.
struct Sums {
    std::array<int, kMaxFitParameters> fitted{}; // the fitted parameters (from 0)
    int mfit = 0;
    std::array<float, kMaxFitParameters*(kMaxFitParameters + 1) / 2> curvature{};
    std::array<float, kMaxFitParameters> gradient{};
    double chiSquare = 0.0;

    // Adds the first n points of block, whose measured values are y. Each sum takes its terms in
    // the order of the points. M is mfit when it is known as the code is compiled, else 0.
    template <int M> void add(const Block& block, const float* y, int n) {
        const int count = M > 0 ? M : mfit;
        std::array<float, (M > 0 ? M : kMaxFitParameters)> d;
        for (int k = 0; k < n; ++k) {
            const double s = block.weight[k];
            const float dy = y[k] - block.ymod[k];
            for (int j = 0; j < count; ++j)
                d[j] = block.dyda[fitted[j] * kBlockPoints + k];
            for (int j = 0, jk = 0; j < count; ++j) {
                const auto wt = static_cast<float>(d[j] * s);
                for (int m = 0; m <= j; ++m, ++jk)
                    curvature[jk] += wt * d[m];
                gradient[j] += dy * wt;
            }
            chiSquare += (dy * dy) * s;
        }
    }
};

// Calls f(std::integral_constant<int, mfit>{}) for the fit of up to four parameters, the most a
// built-in model has; with 0 for more.
template <class F> void withFittedCount(int mfit, F&& f) {
    // clang-format off
    switch (mfit) {
    case 1: return f(std::integral_constant<int, 1>{});
    case 2: return f(std::integral_constant<int, 2>{});
    case 3: return f(std::integral_constant<int, 3>{});
    case 4: return f(std::integral_constant<int, 4>{});
    default: return f(std::integral_constant<int, 0>{});
    }
    // clang-format on
}

int countFitted(const int16_t* ia, int nparm) {
    return static_cast<int>(std::count_if(ia, ia + nparm, [](int16_t v) { return v != 0; }));
}

} // namespace

void MRQCOF(const float* x, const float* y, const float* sigy, int16_t npts, const float* a,
            const int16_t* ia, int16_t nparm, float* alpha, float* beta, int16_t np, float& chisq,
            int16_t funcnum) {
    Sums sums;
    for (int l = 0; l < nparm; ++l)
        if (ia[l] != 0) sums.fitted[sums.mfit++] = l;

    ModelPass pass(funcnum, a, nparm, np);
    Block block;
    for (int first = 0; first < npts; first += kBlockPoints) {
        const int n = std::min<int>(kBlockPoints, npts - first);
        const int evaluated = pass.evaluate(x + first, n, block.ymod.data(), block.dyda.data());
        // The square of the uncertainty is a float; only the weight and the sums are double.
        for (int k = 0; k < evaluated; ++k)
            block.weight[k] = 1.0 / static_cast<double>(sigy[first + k] * sigy[first + k]);
        withFittedCount(sums.mfit, [&](auto fitted) { sums.add<fitted.value>(block, y + first, evaluated); });
        if (evaluated < n) { // the model failed at a point
            chisq = -1.0f;
            return;
        }
    }
    for (int j = 1, jk = 0; j <= sums.mfit; ++j) {
        for (int k = 1; k <= j; ++k, ++jk)
            at(alpha, np, j, k) = at(alpha, np, k, j) = sums.curvature[jk];
        beta[j - 1] = sums.gradient[j - 1];
    }
    chisq = static_cast<float>(sums.chiSquare);
}

void GAUSSJ(float* a, int n, int np, float* b, int m, int /*mp*/) {
    std::array<int, kMaxEquations + 1> indxc{}, indxr{}, ipiv{};
    n = std::min(n, kMaxEquations);
    int irow = 1, icol = 1;
    for (int i = 1; i <= n; ++i) {
        float big = 0.0f;
        for (int j = 1; j <= n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv[k] == 0 && std::fabs(at(a, np, j, k)) >= big) {
                    big = std::fabs(at(a, np, j, k));
                    irow = j;
                    icol = k;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 1; l <= n; ++l)
                std::swap(at(a, np, irow, l), at(a, np, icol, l));
            for (int l = 1; l <= m; ++l)
                std::swap(at(b, np, irow, l), at(b, np, icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        const float pivinv = 1.0f / at(a, np, icol, icol);
        at(a, np, icol, icol) = 1.0f;
        for (int l = 1; l <= n; ++l)
            at(a, np, icol, l) *= pivinv;
        for (int l = 1; l <= m; ++l)
            at(b, np, icol, l) *= pivinv;
        for (int ll = 1; ll <= n; ++ll) {
            if (ll == icol) continue;
            const float dum = at(a, np, ll, icol);
            at(a, np, ll, icol) = 0.0f;
            for (int l = 1; l <= n; ++l)
                at(a, np, ll, l) -= at(a, np, icol, l) * dum;
            for (int l = 1; l <= m; ++l)
                at(b, np, ll, l) -= at(b, np, icol, l) * dum;
        }
    }
    for (int l = n; l >= 1; --l) {
        if (indxr[l] == indxc[l]) continue;
        for (int k = 1; k <= n; ++k)
            std::swap(at(a, np, k, indxr[l]), at(a, np, k, indxc[l]));
    }
}

void COVSRT(float* covar, int np, int nparm, const int16_t* ia, int mfit) {
    for (int i = mfit + 1; i <= nparm; ++i)
        for (int j = 1; j <= i; ++j)
            at(covar, np, i, j) = at(covar, np, j, i) = 0.0f;
    int k = mfit;
    for (int j = nparm; j >= 1; --j) {
        if (ia[j - 1] == 0) continue;
        for (int i = 1; i <= nparm; ++i)
            std::swap(at(covar, np, i, k), at(covar, np, i, j));
        for (int i = 1; i <= nparm; ++i)
            std::swap(at(covar, np, k, i), at(covar, np, j, i));
        --k;
    }
}

int acceptedSteps() {
    return state.accepted;
}

void MRQMIN(const float* x, const float* y, const float* sigy, int16_t npts, float* a, const int16_t* ia,
            int16_t nparm, float* covar, float* alpha, int16_t np, float& chisq, int16_t funcnum,
            float& alamda) {
    StepState& s = state;
    if (alamda < 0.0f) {
        s.mfit = countFitted(ia, nparm);
        s.accepted = 0;
        alamda = 0.001f;
        MRQCOF(x, y, sigy, npts, a, ia, nparm, alpha, s.beta.data(), np, chisq, funcnum);
        if (chisq < 0.0f) return;
        s.ochisq = chisq;
        std::copy_n(a, nparm, s.atry.begin());
    }
    const int mfit = s.mfit;
    for (int tries = 0;;) {
        for (int j = 1; j <= mfit; ++j) {
            for (int k = 1; k <= mfit; ++k)
                at(covar, np, j, k) = at(alpha, np, j, k);
            at(covar, np, j, j) = at(alpha, np, j, j) * (1.0f + alamda);
            s.da[j - 1] = s.beta[j - 1];
        }
        GAUSSJ(covar, mfit, np, s.da.data(), 1, 1);
        if (alamda == 0.0f) {
            COVSRT(covar, np, nparm, ia, mfit);
            return;
        }
        for (int l = 1, j = 0; l <= nparm; ++l)
            if (ia[l - 1] != 0) s.atry[l - 1] = a[l - 1] + s.da[j++];
        // A step too small to change any parameter needs no pass over the data: at a itself
        // MRQCOF gives back alpha, beta and ochisq, and the try is rejected.
        if (std::memcmp(s.atry.data(), a, sizeof(float) * static_cast<std::size_t>(nparm)) != 0)
            MRQCOF(x, y, sigy, npts, s.atry.data(), ia, nparm, covar, s.da.data(), np, chisq, funcnum);
        else
            chisq = s.ochisq;
        if (chisq < 0.0f) return;
        if (chisq < s.ochisq) {
            alamda *= 0.1f;
            s.ochisq = chisq;
            ++s.accepted;
            for (int j = 1; j <= mfit; ++j) {
                for (int k = 1; k <= mfit; ++k)
                    at(alpha, np, j, k) = at(covar, np, j, k);
                s.beta[j - 1] = s.da[j - 1];
            }
            std::copy_n(s.atry.begin(), nparm, a);
            return;
        }
        // A rejected step is tried again with ten times the lambda, up to 20 tries in one call,
        // whether parameters are held or not.
        alamda *= 10.0f;
        chisq = s.ochisq;
        if (++tries == 20) return;
    }
}

} // namespace curvlib

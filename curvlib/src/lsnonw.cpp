/*
 * Runs a whole weighted nonlinear least-squares fit. After the arguments are checked, MRQMIN is
 * called from the estimates until the relative change in chi-square is no longer above
 * kConvergence, or kMaxIterations is reached. One more call with lambda 0 then builds the
 * covariance matrix. ModelPass tabulates the fitted curve, and siga comes from the covariance
 * diagonal scaled by the reduced chi-square. Failures set chisq to -1, or leave it NaN, and return
 * early; lastAcceptedSteps keeps MRQMIN's count for lsnonwsteps.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "curvlib/curvlib.h"
#include "levenberg_marquardt.h"
#include "models.h"
#include "probability.h"
#include "text_store.h"

namespace curvlib {
namespace {

// When no iteration converges, the loop ends with niter at kMaxIterations + 1.
constexpr int kMaxIterations = 100;
// With previous 100 and chisq 99.995 the change is 0.005 / 99.995, about 5e-5, so the loop stops;
// on the first pass previous is 0, so the change is 1.
constexpr float kConvergence = 0.0001f;
// Upper bound on the parameter dimension, so hostile input cannot ask for huge matrices.
constexpr int kMaxDimension = 100;

constexpr const char* kSqrtMessage =
    "Tarvex SQRT error in FITN; please check fitting function, parameter estimates. ";
constexpr const char* kNoFreedomMessage =
    "Too few data points: there must be more data points than fitted parameters.";
constexpr const char* kParameterCountMessage =
    "Bad parameter count: a fit takes 1 to 20 parameters within the array dimension.";
constexpr const char* kZeroFrequencyMessage =
    "Real Z and Imag Z need a frequency above 0: a data point has X = 0.";

// The impedance models have no value at x = 0 (FUNCSN writes nothing there), so such a point
// would enter the sums with a stale model value and stale derivatives.
bool impedanceAtZeroFrequency(const float* x, int16_t npts, int16_t funcnum) {
    // Only these two function numbers have no value at x = 0.
    if (funcnum != 9 && funcnum != 10) return false;
    for (int i = 0; i < npts; ++i)
        if (x[i] == 0.0f) return true;
    return false;
}

// Returns the message for arguments the iteration cannot work with, or nullptr.
const char* badArguments(const float* x, int16_t npts, int16_t nparm, int16_t nhold, int16_t np,
                         int16_t funcnum) {
    if (nparm < 1 || nparm > kMaxFitParameters || np < nparm || np > kMaxDimension)
        return kParameterCountMessage;
    // Degrees of freedom: 5 points, 4 parameters and 1 held leaves 5 - 3 = 2, which passes.
    if (npts - (nparm - nhold) <= 0) return kNoFreedomMessage;
    if (impedanceAtZeroFrequency(x, npts, funcnum)) return kZeroFrequencyMessage;
    return nullptr;
}

// Steps the last fit accepted, for lsnonwsteps.
int16_t lastAcceptedSteps = 0;

void fail(float& chisq, const char* message) {
    chisq = -1.0f;
    setMessage(message);
}

} // namespace

void LSNONW(const float* x, const float* y, const float* sigy, int16_t npts, int16_t wtflag, int16_t& nparm,
            int16_t nhold, float* a, float* siga, const int16_t* ia, int16_t funcnum, float& chisq,
            float& prob, float& flamda, int16_t& niter, float* yfit, int16_t np) {
    // Reset first, so a rejected call reports 0 accepted steps.
    lastAcceptedSteps = 0;
    if (const char* message = badArguments(x, npts, nparm, nhold, np, funcnum)) return fail(chisq, message);

    std::vector<float> covar(static_cast<std::size_t>(np) * np, 0.0f);
    std::vector<float> alpha(covar.size(), 0.0f);
    std::vector<float> dyda(static_cast<std::size_t>(kMaxFitParameters) * kBlockPoints);
    std::vector<float> sqrtDiagonal(static_cast<std::size_t>(np), 0.0f);

    // A negative lambda makes MRQMIN start a new fit from a.
    float alamda = -1.0f;
    float previous = 0.0f;
    for (niter = 1; niter <= kMaxIterations; ++niter) {
        MRQMIN(x, y, sigy, npts, a, ia, nparm, covar.data(), alpha.data(), np, chisq, funcnum, alamda);
        lastAcceptedSteps = static_cast<int16_t>(acceptedSteps());
        // A NaN chi-square returns with chisq left NaN and no message stored.
        if (chisq < 0.0f || std::isnan(chisq)) return;
        const float change = std::fabs((previous - chisq) / chisq);
        if (!(change > kConvergence)) break; // 0/0 (an exact model) counts as converged
        previous = chisq;
    }

    // flamda gets the lambda left by the last step, before it is set to 0 below.
    flamda = alamda;
    alamda = 0.0f;
    // With lambda 0, MRQMIN inverts the last accepted curvature matrix into covar and spreads it
    // over all nparm parameters; a is not changed.
    MRQMIN(x, y, sigy, npts, a, ia, nparm, covar.data(), alpha.data(), np, chisq, funcnum, alamda);
    if (chisq < 0.0f) return;

    ModelPass pass(funcnum, a, nparm, np);
    for (int first = 0; first < npts; first += kBlockPoints) {
        const int n = std::min<int>(kBlockPoints, npts - first);
        // yfit is written directly, a block at a time; dyda is only scratch here.
        if (pass.evaluate(x + first, n, yfit + first, dyda.data()) < n) {
            nparm = -1; // as FUNCSN leaves it when the model fails
            chisq = -1.0f;
            return;
        }
    }

    for (int j = 1; j <= nparm; ++j) {
        const float c = at(covar.data(), np, j, j);
        if (c < 0.0f || std::isnan(c)) return fail(chisq, kSqrtMessage);
        sqrtDiagonal[j - 1] = std::sqrt(c);
    }

    // chisq becomes chi-square per degree of freedom, so siga[j] = sqrt(chisq / nu * covar(j, j)).
    const auto nu = static_cast<int16_t>(npts - (nparm - nhold));
    chisq /= static_cast<float>(nu);
    const float scale = std::sqrt(chisq);
    for (int j = 0; j < nparm; ++j)
        siga[j] = scale * sqrtDiagonal[j];
    // Without weights, prob keeps whatever the caller passed in.
    if (wtflag != 0) prob = PCHISQ(chisq, nu);
}

} // namespace curvlib

extern "C" CURVLIB_API void lsnonw(const float* x, const float* y, const float* sigy, const int16_t* npts,
                                   const int16_t* wtflag, int16_t* nparm, const int16_t* nhold, float* a,
                                   float* siga, const int16_t* ia, const int16_t* funcnum, float* chisq,
                                   float* prob, float* flamda, int16_t* niter, float* yfit,
                                   const int16_t* /*spare*/, const int16_t* np) {
    // Every argument arrives by pointer and is dereferenced here.
    curvlib::LSNONW(x, y, sigy, *npts, *wtflag, *nparm, *nhold, a, siga, ia, *funcnum, *chisq, *prob, *flamda,
                    *niter, yfit, *np);
}

extern "C" CURVLIB_API void lsnonwsteps(int16_t* steps) {
    *steps = curvlib::lastAcceptedSteps;
}

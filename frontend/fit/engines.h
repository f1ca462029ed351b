// The fit engines behind one typed adapter: a request in, an outcome with a status and a message out.
//
// The driver says which engine runs and with what (FitRequest); fit() makes the library call and
// judges what came back: a negative reduced chi-square is the engine's refusal (with the non-linear
// engine's reason from its message slot), a value that is not finite is an arithmetic error (C++
// raises none of its own), and running out of memory is one too.
//
// The libraries take every argument by address and their counts as 16-bit integers; LibraryCall is
// that argument list, made in one place (fit()) and handed to callLibrary(), the one place that
// calls the engines. Tests derive from FitEngines and override callLibrary() to watch the arguments
// as the libraries take them, or to change what comes back.
#ifndef FRONTEND_FIT_ENGINES_H
#define FRONTEND_FIT_ENGINES_H

#include "session/store.h"

#include <QString>
#include <span>

namespace frontend {

enum class FitEngine { Lsnonw, Lslinw, Joliette, Lybanon };

// "lsnonw", "lslinw", "joliette" or "lybanon".
const char* EngineName(FitEngine engine);

struct FitRequest {
    FitEngine engine = FitEngine::Lsnonw;
    // X, Y and the Y errors of the data set, at least pointCount elements each.
    std::span<const float> x, y, ySigma;
    // The X errors: for lslinw the array as passed, its length being the count that goes with it
    // (the capacity, or two zeros for a fit without X errors); for joliette and lybanon at least
    // pointCount elements; unused by lsnonw.
    std::span<const float> xSigma;
    std::int16_t pointCount = 0;
    std::int16_t capacity = 0; // the declared length of the data arrays
    std::int16_t yKind = 0;    // whether the Y errors are measured (the Y error kind)
    std::int16_t functionNumber = 0;
    std::int16_t paramCount = 0;
    std::int16_t heldCount = 0;
    VaryFlagArray varyFlags{};
    Params params{}; // starting values
};

enum class FitStatus {
    Fitted,
    Refused,  // the engine returned a negative reduced chi-square; message: its reason, if it gives one
    RunError, // errorNumber 6 (overflow), 7 (out of memory) or 11 (division by zero); message: its
              // description
};

// What an engine fitted.
struct FittedValues {
    Params params{};
    Params paramErrors{};
    float chiSquare = 0;
    float probability = 0;
    float lambda = 0;            // lsnonw only
    std::int16_t iterations = 0; // lsnonw only
    Floats yCalc;
    // The non-linear engine accepted no step: the values it returned are the estimates it started from.
    bool stayedAtEstimates = false;
};

struct FitOutcome : FittedValues {
    FitStatus status = FitStatus::Fitted;
    QString message;
    int errorNumber = 0;
};

// What trapzero found among the points: values the function cannot take.
struct ZeroChecks {
    bool x = false;
    bool y = false;
    bool ySigma = false;
};

// One engine call, every argument as the library takes it. Outputs point into a FitOutcome.
struct LibraryCall {
    FitEngine engine;
    const float* x;
    const float* y;
    const float* sigy;
    const float* sigx;
    std::int16_t npts;
    std::int16_t kind; // lsnonw's wtflag, lslinw's and lybanon's ykind
    std::int16_t nparm;
    std::int16_t nhold;
    std::int16_t funcnum;
    std::int16_t length; // the capacity (lsnonw's spare)
    std::int16_t np;     // the length of the parameter arrays
    std::int16_t nsigx;  // lslinw: the length of the X-error array
    const std::int16_t* ia;
    float* a;
    float* siga;
    float* yfit;
    float chisq;
    float prob;
    float flamda;
    std::int16_t niter;
};

// The value at x of model `functionNumber` at the parameters `params`, by the edition's own
// evaluator: funcsnbuf in the non-linear edition (user-defined functions too, from the texts in
// curvlib's store), funcslbuf in the linear one. NaN where the model has no value at x.
float ModelValue(Edition edition, std::int16_t functionNumber, std::int16_t paramCount, const Params& params,
                 float x);

class FitEngines {
  public:
    virtual ~FitEngines() = default;

    FitOutcome fit(const FitRequest& request);
    // trapzero over the first `count` points of arrays declared `dimension` long.
    ZeroChecks checkZeros(std::span<const float> x, std::span<const float> y, std::span<const float> ySigma,
                          std::int16_t count, std::int16_t dimension, std::int16_t functionNumber);

  protected:
    // The engine call itself (curvlib32, slopelib32 or xyerrlib).
    virtual void callLibrary(LibraryCall& call);
};

} // namespace frontend

#endif

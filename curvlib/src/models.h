// Model evaluation by function number: the built-in models 1 to 10 and the dispatch to the
// user-defined function (11 and 12), point by point and block by block.
#pragma once

#include <array>
#include <cstdint>

#include "curvlib/curvlib.h"
#include "expression/block_program.h"

namespace curvlib {

// Value of model funcnum at x into y and its derivatives by a(1..nparm) into dyda. A user-defined
// model that cannot be evaluated sets nparm to -1. Models 9 and 10 at x = 0 and unknown numbers
// write nothing.
void FUNCSN(float x, const float* a, float& y, float* dyda, int16_t funcnum, int16_t& nparm, int16_t np);

// The user-defined branch of FUNCSN (funcnum 11: typed derivatives, 12: central differences).
void USERFUNCSN(float x, const float* a, float& y, float* dyda, int16_t funcnum, int16_t& nparm, int16_t np);

// The user-defined model at the points x[0 .. n) (n <= kBlockPoints) from program, which holds its
// function text and, for funcnum 11, its derivative texts 1 .. nparm (at most 10): values into
// y[k], the derivative by parameter j (from 0) into dyda[j * kBlockPoints + k]. False when
// USERFUNCSN fails at one of the points: y is then left alone, dyda is not to be used.
bool USERFUNCSN_BLOCK(BlockProgram& program, const float* x, int n, const float* a, float* y, float* dyda,
                      int16_t funcnum, int16_t nparm);

// FUNCSN at many points with one parameter set, as the fit's passes over the data and the
// tabulation of the fitted curve need it. The results are those of FUNCSN point by point, bit for
// bit; they are worked out a block of points at a time (the texts of a user-defined model looked
// up once for the pass, not at every point), and only where a block fails is each of its points
// evaluated by FUNCSN, which then leaves its message as it does.
class ModelPass {
  public:
    ModelPass(int16_t funcnum, const float* a, int16_t nparm, int16_t np);

    // FUNCSN, with a copy of nparm, at the points x[0 .. n), n <= kBlockPoints: values into y[k],
    // the derivative by parameter j (from 0) into dyda[j * kBlockPoints + k]; dyda has room for
    // CURVLIB_MAX_FIT_PARMS such columns.
    // Returns the number of points before the first at which FUNCSN fails, n when it fails at none;
    // y is written for those points only. A point at which FUNCSN writes nothing (models 9 and 10
    // at x = 0, an unknown model) gets y = 0 and the derivatives of the point before it in the
    // pass (0 at the first).
    int evaluate(const float* x, int n, float* y, float* dyda);

  private:
    // The points as a block; false when the block fails (or blocks are not evaluated).
    bool evaluateBlock(const float* x, int n, float* y, float* dyda);
    // The points one at a time by FUNCSN; returns as evaluate does.
    int evaluateEach(const float* x, int n, float* y, float* dyda);

    int16_t funcnum_, nparm_, np_;
    const float* a_;
    BlockProgram* program_ = nullptr;                        // a user-defined model's, for blocks
    std::array<float, CURVLIB_MAX_FIT_PARMS> derivatives_{}; // those of the last point evaluated
};

// For measurements and tests only: false makes ModelPass evaluate every point by FUNCSN; true
// (the default) evaluates blocks of points.
void useBlockEvaluation(bool enabled);

} // namespace curvlib

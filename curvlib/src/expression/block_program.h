// Postfix programs evaluated over a block of points at a time: each operation applied to every
// point of the block before the next operation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "expression/evaluator.h"
#include "expression/tokenizer.h"

namespace curvlib {

// Points in a block: enough that an operation's loop outweighs choosing it, few enough that the
// values of a program's operations stay in the processor's first cache.
constexpr int kBlockPoints = 64;

// One or more postfix programs compiled together into one graph of operations. Every value is
// made by the operation runPostfix makes it with, from operands of the same bits, so each program
// gives at every point the bits the point-by-point evaluation gives. What the graph saves:
//  - an operation that recurs, within a program or across them (a function and its typed
//    derivatives share exp(-a2*z)), is done once, and one of constants only once at all;
//  - when one parameter takes another value, only the operations that depend on it are done
//    again; the rest keep their values from the run with every parameter as given.
class BlockProgram {
  public:
    // The programs, decoded with the same parameter count; nothing when one of them fails at every
    // point: it holds an unknown character or a number that cannot be read, an operation lacks
    // operands, it leaves other than one value, or an operation on constants fails.
    static std::optional<BlockProgram> compile(std::span<const PostfixProgram* const> programs);

    // Evaluates every program at the points z[0 .. n), n <= kBlockPoints, with the parameters a
    // (only those the programs name are read). False when an operation fails at one of the points:
    // which point, and why, is for the evaluation point by point to tell.
    bool run(const float* z, int n, const float* a);
    // The values of program k at the points of the last run.
    const double* values(int k) const { return &storage_[roots_[k]]; }

    // Evaluates the first program again at the points of the last run, with parameter j (from 0)
    // at value and every other parameter as in the last run. False as for run.
    bool runWith(int j, float value);
    // The values of the last runWith(j, ...), until the next runWith.
    const double* valuesWith(int j) const { return &storage_[changed_[j].root]; }

  private:
    // One operation on blocks of values: the block at out from the blocks at left and right
    // (offsets into storage_). A load of a parameter or of z has no operands.
    struct Step {
        Op op;
        int parameter = -1; // Parameter: which
        std::size_t out = 0, left = 0, right = 0;
    };
    // What runWith(j, ...) does again, and where it leaves the first program's values.
    struct Changed {
        std::vector<Step> steps;
        std::size_t root = 0;
    };

    // Runs steps on the first n points; parameter j, if one of them loads it, is value.
    bool execute(const std::vector<Step>& steps, int n, const float* z, const float* a, int j, float value);

    // kBlockPoints values for every operation, then for every operation that depends on a
    // parameter the values runWith gives it.
    std::vector<double> storage_;
    std::vector<Step> steps_; // every operation that is not of constants alone, in order
    std::vector<std::size_t> roots_;
    std::array<Changed, kMaxUserParameters> changed_;
    int points_ = 0; // of the last run
};

} // namespace curvlib

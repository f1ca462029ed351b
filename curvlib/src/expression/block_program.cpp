#include "expression/block_program.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

namespace curvlib {
namespace {

// An operation of the graph, before its values have a place.
struct Node {
    Op op;
    int left = -1, right = -1; // operands; an operation of one operand has only a right one
    double number = 0;         // a constant's value
    int parameter = -1;        // Parameter: which
    uint16_t parameters = 0;   // bit j: the value depends on parameter j
    bool constant = false;     // of constants alone: number holds the value
};

// Builds the graph: every operation once, found again by what it is and what it operates on.
class Graph {
  public:
    std::vector<Node> nodes;

    // The node for n, made when there is none yet.
    int find(const Node& n) {
        const auto key =
            std::make_tuple(n.op, n.left, n.right, std::bit_cast<uint64_t>(n.number), n.parameter);
        const auto [at, made] = known_.try_emplace(key, static_cast<int>(nodes.size()));
        if (made) nodes.push_back(n);
        return at->second;
    }

    // The operation op on operands (left -1 for one operand); nothing when it is an operation on
    // constants that fails.
    std::optional<int> operation(Op op, int left, int right) {
        Node n{.op = op, .left = left, .right = right};
        n.parameters =
            static_cast<uint16_t>(nodes[right].parameters | (left >= 0 ? nodes[left].parameters : 0));
        // The square root of a constant waits for the evaluation: the switch decides then.
        const bool constant = nodes[right].constant && (left < 0 || nodes[left].constant) && op != Op::Sqrt;
        if (constant) {
            const double l = left >= 0 ? nodes[left].number : 0;
            Failure failure = Failure::None;
            withOperation(op,
                          [&](auto o) { failure = apply<o.value>(l, nodes[right].number, false, n.number); });
            if (failure != Failure::None) return std::nullopt;
            n.constant = true;
        }
        return find(n);
    }

  private:
    std::map<std::tuple<Op, int, int, uint64_t, int>, int> known_;
};

// The root of program in graph, or nothing when the program fails at every point.
std::optional<int> addProgram(Graph& graph, const PostfixProgram& program) {
    std::vector<int> stack;
    for (const auto& instruction : program.code) {
        std::optional<int> node;
        switch (instruction.op) {
        case Op::Number:
            node = graph.find({.op = Op::Number, .number = instruction.number, .constant = true});
            break;
        case Op::Pi:
            node = graph.find({.op = Op::Number, .number = kPi, .constant = true});
            break;
        case Op::E:
            node = graph.find({.op = Op::Number, .number = kE, .constant = true});
            break;
        case Op::Variable:
            node = graph.find({.op = Op::Variable});
            break;
        case Op::Parameter:
            node = graph.find({.op = Op::Parameter,
                               .parameter = instruction.index,
                               .parameters = static_cast<uint16_t>(1u << instruction.index)});
            break;
        case Op::UnknownCharacter:
        case Op::BadNumber:
            return std::nullopt;
        default: {
            const std::size_t operands = takesTwoOperands(instruction.op) ? 2 : 1;
            if (stack.size() < operands) return std::nullopt;
            const int right = stack.back();
            stack.pop_back();
            int left = -1;
            if (operands == 2) {
                left = stack.back();
                stack.pop_back();
            }
            node = graph.operation(instruction.op, left, right);
            if (!node) return std::nullopt;
        }
        }
        if (stack.size() == kValueStackSize) return std::nullopt;
        stack.push_back(*node);
    }
    if (stack.size() != 1) return std::nullopt;
    return stack.front();
}

// Operation op on the first n values of the blocks l and r into out; true when it fails at one.
template <Op op> bool applyToBlock(const double* l, const double* r, double* out, int n, bool mapRoot) {
    bool failed = false;
    for (int k = 0; k < n; ++k)
        failed |= apply<op>(l[k], r[k], mapRoot, out[k]) != Failure::None;
    return failed;
}

} // namespace

std::optional<BlockProgram> BlockProgram::compile(std::span<const PostfixProgram* const> programs) {
    Graph graph;
    std::vector<int> roots;
    for (const PostfixProgram* program : programs) {
        const auto root = addProgram(graph, *program);
        if (!root) return std::nullopt;
        roots.push_back(*root);
    }
    const auto& nodes = graph.nodes;
    const auto count = nodes.size();

    // Every node has a block of values; those that depend on a parameter have a second one, for
    // the values with that parameter changed.
    std::vector<std::size_t> changedOffset(count, 0);
    std::size_t blocks = count;
    for (std::size_t i = 0; i < count; ++i)
        if (nodes[i].parameters != 0) changedOffset[i] = blocks++ * kBlockPoints;
    const auto offset = [](auto i) { return static_cast<std::size_t>(i) * kBlockPoints; };

    BlockProgram program;
    program.storage_.assign(blocks * kBlockPoints, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const Node& n = nodes[i];
        if (n.constant) {
            std::fill_n(program.storage_.begin() + static_cast<std::ptrdiff_t>(offset(i)), kBlockPoints,
                        n.number);
            continue;
        }
        // A load has no operands and an operation of one operand no left one: they point at the
        // first block, which is never read through them.
        const int right = std::max(n.right, 0), left = n.left >= 0 ? n.left : right;
        program.steps_.push_back({n.op, n.parameter, offset(i), offset(left), offset(right)});
        for (int j = 0; j < kMaxUserParameters; ++j) {
            const auto dependsOnJ = [&](int o) { return (nodes[o].parameters & (1u << j)) != 0; };
            if (!dependsOnJ(static_cast<int>(i))) continue;
            const auto changed = [&](int o) { return dependsOnJ(o) ? changedOffset[o] : offset(o); };
            program.changed_[j].steps.push_back(
                {n.op, n.parameter, changedOffset[i], changed(left), changed(right)});
        }
    }
    for (int root : roots)
        program.roots_.push_back(offset(root));
    const int first = roots.front();
    for (int j = 0; j < kMaxUserParameters; ++j)
        program.changed_[j].root =
            (nodes[first].parameters & (1u << j)) != 0 ? changedOffset[first] : offset(first);
    return program;
}

bool BlockProgram::execute(const std::vector<Step>& steps, int n, const float* z, const float* a, int j,
                           float value) {
    const bool mapRoot = squareRootMapped();
    for (const Step& step : steps) {
        double* out = &storage_[step.out];
        if (step.op == Op::Variable) {
            std::copy_n(z, n, out);
        } else if (step.op == Op::Parameter) {
            std::fill_n(out, n, static_cast<double>(step.parameter == j ? value : a[step.parameter]));
        } else {
            const double* l = &storage_[step.left];
            const double* r = &storage_[step.right];
            bool failed = false;
            withOperation(step.op, [&](auto op) { failed = applyToBlock<op.value>(l, r, out, n, mapRoot); });
            if (failed) return false;
        }
    }
    return true;
}

bool BlockProgram::run(const float* z, int n, const float* a) {
    points_ = n;
    return execute(steps_, n, z, a, -1, 0.0f);
}

bool BlockProgram::runWith(int j, float value) {
    // The steps redone depend on parameter j: none loads z or another parameter.
    return execute(changed_[j].steps, points_, nullptr, nullptr, j, value);
}

} // namespace curvlib

// The operations of a postfix user-function program and what each does to its operands: the one
// definition that the evaluation point by point and the evaluation over blocks of points share,
// so that both give every value the same bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace curvlib {

// In three runs: no operand, two operands (Add .. Power), one operand (Negate ..).
// clang-format off
enum class Op : uint8_t {
    Number, Variable, Parameter, Pi, E,
    UnknownCharacter, // reported, then the previous value is pushed again
    BadNumber,        // a run of digits and points that is not a number
    Add, Subtract, Multiply, Divide, Power,
    Negate, Abs, Exp, Ln, Log10, Sqrt, Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh,
    Asinh, Acosh, Atanh,
};
// clang-format on

constexpr bool takesOperands(Op op) {
    return op >= Op::Add;
}
constexpr bool takesTwoOperands(Op op) {
    return op >= Op::Add && op <= Op::Power;
}

// Why an operation cannot be carried out on its operands.
enum class Failure : uint8_t {
    None,
    DivideByZero,
    NegativeToRealPower,
    ZeroToNegativePower,
    LogOfNonPositive,
    SqrtOfNegative,
    InfiniteTangent,
    AcoshOfAtMostOne,
    AtanhOutsideOpenUnit,
};

// The evaluator's message for a failure (nullptr for Failure::None).
const char* failureMessage(Failure failure);

double ARCSINH(double v); // ln(v + sqrt(v^2 + 1))
double ARCCOSH(double v); // ln(v + sqrt(v^2 - 1))
double ARCTANH(double v); // ln((1 + v) / (1 - v)) / 2

// Integer powers are formed by repeated multiplication up to this exponent, beyond it by pow
// (the same value to within rounding, without a loop of up to 1e308 steps).
constexpr double kRepeatedMultiplicationLimit = 1024;

inline double integerPower(double base, double exponent) {
    const double magnitude = std::fabs(exponent);
    if (magnitude > kRepeatedMultiplicationLimit) return std::pow(base, exponent);
    double result = 1;
    for (int n = 0; n < static_cast<int>(magnitude); ++n)
        result *= base;
    return exponent < 0 ? 1 / result : result;
}

// Operation op on the left operand l and the right operand r (an operation of one operand takes
// r): sets v and returns Failure::None, or returns why it cannot, leaving v alone. mapRoot is the
// square-root switch: on, the square root of a negative number is 0.
template <Op op> inline Failure apply(double l, double r, bool mapRoot, double& v) {
    static_assert(takesOperands(op));
    if constexpr (op == Op::Add) {
        v = l + r;
    } else if constexpr (op == Op::Subtract) {
        v = l - r;
    } else if constexpr (op == Op::Multiply) {
        v = l * r;
    } else if constexpr (op == Op::Divide) {
        if (r == 0) return Failure::DivideByZero;
        v = l / r;
    } else if constexpr (op == Op::Power) {
        if (r == std::trunc(r))
            v = integerPower(l, r);
        else if (l < 0)
            return Failure::NegativeToRealPower;
        else if (l == 0 && r < 0)
            return Failure::ZeroToNegativePower;
        else
            v = std::pow(l, r);
    } else if constexpr (op == Op::Negate) {
        v = -r;
    } else if constexpr (op == Op::Abs) {
        v = std::fabs(r);
    } else if constexpr (op == Op::Exp) {
        v = std::exp(r);
    } else if constexpr (op == Op::Ln) {
        if (r <= 0) return Failure::LogOfNonPositive;
        v = std::log(r);
    } else if constexpr (op == Op::Log10) {
        if (r <= 0) return Failure::LogOfNonPositive;
        v = std::log10(r);
    } else if constexpr (op == Op::Sqrt) {
        if (r < 0 && !mapRoot) return Failure::SqrtOfNegative;
        v = r < 0 ? 0 : std::sqrt(r);
    } else if constexpr (op == Op::Sin) {
        v = std::sin(r);
    } else if constexpr (op == Op::Cos) {
        v = std::cos(r);
    } else if constexpr (op == Op::Tan) {
        if (std::cos(r) == 0) return Failure::InfiniteTangent;
        v = std::tan(r);
    } else if constexpr (op == Op::Asin) {
        v = std::asin(r);
    } else if constexpr (op == Op::Acos) {
        v = std::acos(r);
    } else if constexpr (op == Op::Atan) {
        v = std::atan(r);
    } else if constexpr (op == Op::Sinh) {
        v = std::sinh(r);
    } else if constexpr (op == Op::Cosh) {
        v = std::cosh(r);
    } else if constexpr (op == Op::Tanh) {
        v = std::tanh(r);
    } else if constexpr (op == Op::Asinh) {
        v = ARCSINH(r);
    } else if constexpr (op == Op::Acosh) {
        if (r <= 1) return Failure::AcoshOfAtMostOne;
        v = ARCCOSH(r);
    } else if constexpr (op == Op::Atanh) {
        if (std::fabs(r) >= 1) return Failure::AtanhOutsideOpenUnit;
        v = ARCTANH(r);
    }
    return Failure::None;
}

// Calls f(std::integral_constant<Op, op>{}) for an operation op that takes operands, so that f
// can call apply<op> with the operation known; does nothing for any other op.
template <class F> void withOperation(Op op, F&& f) {
    // clang-format off
    switch (op) {
    case Op::Add: return f(std::integral_constant<Op, Op::Add>{});
    case Op::Subtract: return f(std::integral_constant<Op, Op::Subtract>{});
    case Op::Multiply: return f(std::integral_constant<Op, Op::Multiply>{});
    case Op::Divide: return f(std::integral_constant<Op, Op::Divide>{});
    case Op::Power: return f(std::integral_constant<Op, Op::Power>{});
    case Op::Negate: return f(std::integral_constant<Op, Op::Negate>{});
    case Op::Abs: return f(std::integral_constant<Op, Op::Abs>{});
    case Op::Exp: return f(std::integral_constant<Op, Op::Exp>{});
    case Op::Ln: return f(std::integral_constant<Op, Op::Ln>{});
    case Op::Log10: return f(std::integral_constant<Op, Op::Log10>{});
    case Op::Sqrt: return f(std::integral_constant<Op, Op::Sqrt>{});
    case Op::Sin: return f(std::integral_constant<Op, Op::Sin>{});
    case Op::Cos: return f(std::integral_constant<Op, Op::Cos>{});
    case Op::Tan: return f(std::integral_constant<Op, Op::Tan>{});
    case Op::Asin: return f(std::integral_constant<Op, Op::Asin>{});
    case Op::Acos: return f(std::integral_constant<Op, Op::Acos>{});
    case Op::Atan: return f(std::integral_constant<Op, Op::Atan>{});
    case Op::Sinh: return f(std::integral_constant<Op, Op::Sinh>{});
    case Op::Cosh: return f(std::integral_constant<Op, Op::Cosh>{});
    case Op::Tanh: return f(std::integral_constant<Op, Op::Tanh>{});
    case Op::Asinh: return f(std::integral_constant<Op, Op::Asinh>{});
    case Op::Acosh: return f(std::integral_constant<Op, Op::Acosh>{});
    case Op::Atanh: return f(std::integral_constant<Op, Op::Atanh>{});
    default: return;
    }
    // clang-format on
}

} // namespace curvlib

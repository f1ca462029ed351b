/*
 * Evaluates the encoded postfix texts of user functions. compilePostfix turns a blank-padded
 * postfix text into a list of instructions, reading numbers and resolving parameter codes against
 * nparm. runPostfix walks that list on a value stack for one z and the parameters a, and reports a
 * failure as error 1 with a message. FUNCP chains the two for a single evaluation, while a
 * compiled PostfixProgram can also be run again. A process-wide square-root switch, set through
 * maprootbuf and MAPROOT and read by squareRootMapped when an evaluation starts, decides how the
 * square root of a negative number is treated.
 */
#include "expression/evaluator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "curvlib/curvlib.h"
#include "expression/tokenizer.h"

namespace curvlib {
namespace {

// Process-wide: 1 when square roots of negative numbers are mapped, else 0; only MAPROOT mode 0
// writes it, so a setting lasts until the next maprootbuf call.
int16_t squareRootSwitch = 0;

// Only so many characters of a number are read.
constexpr std::size_t kNumberDigitsRead = 15;
// How much of a bad number its message quotes.
constexpr std::size_t kBadNumberQuoted = 30;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number is one or more digits with at most one point among them: 12, 1.5, .5, 5.
bool isNumber(std::string_view run) {
    int digits = 0, points = 0;
    for (char c : run) {
        if (isDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    // For example "12.34.5" has two points and fails, "." has no digit and fails, while "5." and
    // ".5" pass.
    return digits > 0 && points <= 1;
}

double readNumber(std::string_view run) {
    // Only the first 15 characters are parsed, so a longer number is read from its prefix; if
    // from_chars accepts nothing, value stays 0.
    const auto read = run.substr(0, kNumberDigitsRead);
    double value = 0;
    std::from_chars(read.data(), read.data() + read.size(), value, std::chars_format::fixed);
    return value;
}

// The one-character tokens of a postfix text other than numbers and parameter codes.
struct TokenOp {
    char token;
    Op op;
};
// Searched in order by operatorOf; a character that is neither here nor an accepted parameter code
// becomes UnknownCharacter.
constexpr std::array<TokenOp, 26> kTokenOps = {{
    {'z', Op::Variable}, {'P', Op::Pi},     {'e', Op::E},     {'+', Op::Add},    {'-', Op::Subtract},
    {'*', Op::Multiply}, {'/', Op::Divide}, {'^', Op::Power}, {'_', Op::Negate}, {'A', Op::Abs},
    {'E', Op::Exp},      {'L', Op::Ln},     {'@', Op::Log10}, {'R', Op::Sqrt},   {'S', Op::Sin},
    {'C', Op::Cos},      {'T', Op::Tan},    {'D', Op::Asin},  {'G', Op::Acos},   {'J', Op::Atan},
    {'K', Op::Sinh},     {'M', Op::Cosh},   {'O', Op::Tanh},  {'N', Op::Asinh},  {'V', Op::Acosh},
    {'B', Op::Atanh},
}};

Op operatorOf(char c) {
    for (const auto& [token, op] : kTokenOps)
        if (token == c) return op;
    return Op::UnknownCharacter;
}

std::string unknownCharacterMessage(unsigned char c) {
    // Codes 127 and above are shown offset by 127: code 130 prints as the character of code 3.
    if (c >= 127)
        return "Ascii character 127 + " + std::string(1, static_cast<char>(c - 127)) +
               "not found in RPNString";
    return "Character " + std::string(1, static_cast<char>(c)) + "not found in RPNString";
}

} // namespace

// runPostfix asks for a message only when the failure is not None, so fail never receives the null
// that None gives.
const char* failureMessage(Failure failure) {
    switch (failure) {
    case Failure::None:
        return nullptr;
    case Failure::DivideByZero:
        return "attempted divide by zero in Funcp";
    case Failure::NegativeToRealPower:
        return "can't take neg. number to a real exponent in Funcp";
    case Failure::ZeroToNegativePower:
        return "can't take 0 to a negative power in Funcp";
    case Failure::LogOfNonPositive:
        return "can't take log of 0 or negative number in Funcp";
    case Failure::SqrtOfNegative:
        return "can't take square root of neg number in Funcp";
    case Failure::InfiniteTangent:
        return "infinite tangent value in Funcp";
    case Failure::AcoshOfAtMostOne:
        return "can't take ArcCosh of value <= 1";
    case Failure::AtanhOutsideOpenUnit:
        return "can't take ArcTanh of value >= 1 or <= -1";
    }
    return nullptr;
}

double ARCSINH(double v) {
    return std::log(v + std::sqrt(v * v + 1));
}
double ARCCOSH(double v) {
    return std::log(v + std::sqrt(v * v - 1));
}
double ARCTANH(double v) {
    return std::log((1 + v) / (1 - v)) / 2;
}

void MAPROOT(int16_t& value, int16_t mode) {
    // Mode 0 stores a flag of exactly 1 as 1 and any other value as 0; mode 1 copies the switch
    // into value; any other mode does nothing.
    if (mode == 0)
        squareRootSwitch = value == 1 ? 1 : 0;
    else if (mode == 1)
        value = squareRootSwitch;
}

bool squareRootMapped() {
    return squareRootSwitch == 1;
}

PostfixProgram compilePostfix(std::string_view postfix, int16_t nparm) {
    PostfixProgram program;
    const std::size_t length = trimmedLength(postfix);
    // A negative nparm gives 0, so no character counts as a parameter; a count above the maximum
    // is capped at it.
    const int parameters = std::clamp<int>(nparm, 0, kMaxUserParameters);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = postfix[i];
        const auto code = static_cast<unsigned char>(c);
        if (isNumberCharacter(c)) {
            // A number runs to the next blank, which is then skipped.
            const auto end = std::min(postfix.find(' ', i), postfix.size());
            const auto run = postfix.substr(i, end - i);
            if (isNumber(run)) {
                program.code.push_back({.op = Op::Number, .number = readNumber(run)});
            } else {
                program.code.push_back(
                    {.op = Op::BadNumber, .index = static_cast<int>(program.badNumbers.size())});
                program.badNumbers.emplace_back(run.substr(0, kBadNumberQuoted));
            }
            // i lands on the blank or the end, and the loop's ++i steps past it.
            i = end;
        } else if (code > parameterCode(0) && code <= parameterCode(parameters)) {
            program.code.push_back({.op = Op::Parameter, .index = code - parameterCode(1)});
        } else {
            const Op op = operatorOf(c);
            program.code.push_back({.op = op, .character = op == Op::UnknownCharacter ? code : uint8_t{0}});
        }
    }
    return program;
}

void runPostfix(const PostfixProgram& program, const float* a, float z, std::string& message, int16_t& error,
                double& value) {
    // z is widened once, so every step works in double.
    const double x = z;
    // Read once, so every square root of this evaluation follows the same setting.
    const bool mapRoot = squareRootMapped();
    ValueStack stack;
    bool popFailed = false;
    const auto fail = [&](std::string why) {
        error = 1;
        message = std::move(why);
    };
    // Each instruction works out v, an operation from its operands, popped in the order right,
    // left; a named failure ends the evaluation at once.
    for (const auto& instruction : program.code) {
        double v = 0;
        switch (instruction.op) {
        case Op::Number:
            v = instruction.number;
            break;
        case Op::Variable:
            v = x;
            break;
        case Op::Parameter:
            v = a[instruction.index];
            break;
        case Op::Pi:
            v = kPi;
            break;
        case Op::E:
            v = kE;
            break;
        case Op::UnknownCharacter:
            // Reported, and the value of the previous token, which is on top, is pushed again.
            fail(unknownCharacterMessage(instruction.character));
            // error stays 1 but the loop goes on; if one value is left at the end, value is still
            // written and the message kept.
            v = stack.count > 0 ? stack.values[stack.count - 1] : 0;
            break;
        case Op::BadNumber:
            return fail("Number " + program.badNumbers[instruction.index] + " cannot be read in Funcp");
        default: {
            const double r = POP(stack, popFailed);
            // Right is popped first: for "z 2 -" r is 2 and l is z, giving z-2; an operation of
            // one operand gets l = 0.
            const double l = takesTwoOperands(instruction.op) ? POP(stack, popFailed) : 0;
            // Checked after both pops, so a short stack is caught whichever pop ran out.
            if (popFailed) return fail("ErrorFlag in FuncP set; probable pop error");
            Failure failure = Failure::None;
            withOperation(instruction.op, [&](auto op) { failure = apply<op.value>(l, r, mapRoot, v); });
            if (failure != Failure::None) return fail(failureMessage(failure));
        }
        }
        PUSH(v, stack);
    }
    // Success writes only value: error and message are left as the caller had them.
    if (stack.count == 1) {
        value = stack.values[0];
    } else {
        fail("ErrorFlag True in FuncP, no function calculated");
        value = 0.0;
    }
}

// Compiles the text afresh on every call; np plays no part.
void FUNCP(const float* a, int16_t /*np*/, float z, std::string_view postfix, int16_t nparm,
           std::string& message, int16_t& error, double& value) {
    runPostfix(compilePostfix(postfix, nparm), a, z, message, error, value);
}

} // namespace curvlib

extern "C" CURVLIB_API void maprootbuf(const int16_t* flag) {
    // Copied because MAPROOT takes a writable reference, which mode 0 leaves unchanged.
    int16_t value = *flag;
    curvlib::MAPROOT(value, 0);
}

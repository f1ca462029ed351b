/*
 * Evaluates a parsed formula by walking its postfix tokens once with an operand stack and
 * returning one value. Literals become values at once, while references and ranges stay references
 * until an operator, a function or the end of the formula reads them. Operators and most functions
 * turn each operand into a single value through scalar. The aggregate functions walk the
 * referenced cells themselves, collecting numbers into a buffer shared by each thread.
 * RoundDecimal rounds through the decimal text of a number, and Evaluate builds a fresh Evaluator
 * for each call.
 */
#include "spreadsheet/formula_evaluator.h"

#include "spreadsheet/number_text.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>

namespace frontend::spreadsheet {
namespace {

// An operand on the evaluation stack: a value, or a reference kept as such until a function or
// operator says how it reads it (SUM skips texts in referenced cells but not typed ones).
struct Operand {
    // The kind decides which fields count: a Value uses value, while a Reference or Range uses
    // sheet and range, and a Reference reads the top-left cell of its range.
    enum class Kind : std::uint8_t { Value, Reference, Range } kind = Kind::Value;
    Value value;
    int sheet = 0;
    CellRange range;
};

Value ErrorValue(ErrorCode code) {
    return Value::Error(code);
}

// A number result, or #NUM! when it is not finite.
Value NumberResult(double x) {
    // Infinity and NaN both fail the test, so 1e308*10 or the square root of an overflow ends as
    // BadNumber and never as a stored infinity.
    return std::isfinite(x) ? Value::Number(x) : ErrorValue(ErrorCode::BadNumber);
}

class Evaluator {
  public:
    Evaluator(const Formula& formula, int ownSheet, const CellSource& cells)
        : formula_(formula), ownSheet_(ownSheet), cells_(cells) {}

    // Returns WrongType when an operator or function finds too few operands on the stack, or when
    // anything other than exactly one operand is left at the end. Bracket tokens only record how
    // the formula was typed, so they push nothing.
    Value run() {
        // Kept from one evaluation to the next: recalculating a column must not allocate for each cell.
        static thread_local std::vector<Operand> stack;
        stack.clear();
        for (const Token& t : formula_.tokens()) {
            switch (t.type) {
            case Token::Type::Number:
                stack.push_back(valueOperand(Value::Number(t.number)));
                break;
            case Token::Type::Text:
                stack.push_back(valueOperand(Value::Text(formula_.string(t.index))));
                break;
            case Token::Type::Logical:
                stack.push_back(valueOperand(Value::Logical(t.number != 0)));
                break;
            case Token::Type::Error:
                stack.push_back(valueOperand(ErrorValue(static_cast<ErrorCode>(t.code))));
                break;
            case Token::Type::Name:
                stack.push_back(valueOperand(ErrorValue(ErrorCode::UnknownName)));
                break;
            case Token::Type::Missing:
                stack.push_back(valueOperand(Value()));
                break;
            case Token::Type::Bracket:
                break;
            case Token::Type::Reference:
            case Token::Type::Range: {
                Operand o;
                // A sheet of 0 means the formula's own sheet; an id the cell source no longer
                // knows gives BadReference before any cell is read.
                o.sheet = t.sheet ? t.sheet : ownSheet_;
                if (!cells_.hasSheet(o.sheet)) {
                    stack.push_back(valueOperand(ErrorValue(ErrorCode::BadReference)));
                    break;
                }
                o.kind = t.type == Token::Type::Reference ? Operand::Kind::Reference : Operand::Kind::Range;
                o.range = t.range();
                stack.push_back(std::move(o));
                break;
            }
            case Token::Type::Operator: {
                const auto op = static_cast<Operator>(t.code);
                // Unary operators replace the top operand in place. A binary operator takes its
                // right operand first because postfix order puts it last: for 7-2 the tokens are 7
                // 2 -, so right is 2, left is 7, and 5 replaces the 7.
                if (op == Operator::Negate || op == Operator::UnaryPlus || op == Operator::Percent) {
                    if (stack.empty()) return ErrorValue(ErrorCode::WrongType);
                    const Value result = unary(op, scalar(stack.back()));
                    stack.back() = valueOperand(result);
                } else {
                    if (stack.size() < 2) return ErrorValue(ErrorCode::WrongType);
                    const Value right = scalar(stack.back());
                    stack.pop_back();
                    const Value result = binary(op, scalar(stack.back()), right);
                    stack.back() = valueOperand(result);
                }
                break;
            }
            case Token::Type::Function: {
                // The arguments are the last count operands, oldest first. The span points into
                // the stack, so call must finish before resize drops them.
                const std::size_t count = t.argumentCount;
                if (stack.size() < count) return ErrorValue(ErrorCode::WrongType);
                const std::span<const Operand> arguments(stack.data() + (stack.size() - count), count);
                Value result = call(static_cast<Function>(t.code), arguments);
                stack.resize(stack.size() - count);
                stack.push_back(valueOperand(std::move(result)));
                break;
            }
            }
        }
        // An empty result becomes 0, so a formula that only reads an empty cell shows 0 rather
        // than nothing.
        if (stack.size() != 1) return ErrorValue(ErrorCode::WrongType);
        const Value result = scalar(stack.back());
        return result.isEmpty() ? Value::Number(0) : result;
    }

  private:
    static Operand valueOperand(Value v) {
        Operand o;
        o.value = std::move(v);
        return o;
    }

    // A one-cell range such as A1:A1 reads like a reference, and any larger range gives WrongType
    // wherever a single value is needed, as in arithmetic. The final return is only reached for a
    // kind outside the enum.
    Value scalar(const Operand& o) const {
        switch (o.kind) {
        case Operand::Kind::Value:
            return o.value;
        case Operand::Kind::Reference:
            return cells_.cellValue(o.sheet, o.range.top, o.range.left);
        case Operand::Kind::Range:
            if (o.range.rows() == 1 && o.range.columns() == 1)
                return cells_.cellValue(o.sheet, o.range.top, o.range.left);
            return ErrorValue(ErrorCode::WrongType);
        }
        return {};
    }

    // A value as a number for arithmetic: empty is 0, a logical value 1 or 0, a text must read as a
    // number; an error stays an error.
    static std::optional<double> toNumber(const Value& v, Value& error) {
        switch (v.kind()) {
        case Value::Kind::Empty:
            return 0.0;
        case Value::Kind::Number:
        case Value::Kind::Logical:
            return v.number();
        case Value::Kind::Text:
            // A text such as "12" reads as 12 through ReadNumber; a text that is no number, such
            // as "abc", reports WrongType through the error parameter.
            if (const auto n = ReadNumber(v.text())) return *n;
            error = ErrorValue(ErrorCode::WrongType);
            return std::nullopt;
        case Value::Kind::Error:
            error = v;
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Empty values and errors give empty text. binary returns errors before concatenating, so an
    // error never reaches here from there.
    static QString toText(const Value& v) {
        switch (v.kind()) {
        case Value::Kind::Number:
            return GeneralNumberText(v.number());
        case Value::Kind::Text:
            return v.text();
        case Value::Kind::Logical:
            return v.logical() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        default:
            return {};
        }
    }

    // UnaryPlus still converts its operand, so +"3" is 3 and +"abc" is WrongType. Percent divides
    // by 100, so 50% is 0.5, and errors pass through unchanged.
    static Value unary(Operator op, const Value& v) {
        Value error;
        const auto x = toNumber(v, error);
        if (!x) return error;
        switch (op) {
        case Operator::Negate:
            return Value::Number(-*x);
        case Operator::Percent:
            return Value::Number(*x / 100);
        default:
            return Value::Number(*x);
        }
    }

    // 0^0 gives BadNumber and 0^-1 gives DivisionByZero. A negative base with a fractional
    // exponent, such as (-8)^(1/3), makes std::pow return NaN, which NumberResult turns into
    // BadNumber.
    static Value power(double base, double exponent) {
        if (base == 0 && exponent == 0) return ErrorValue(ErrorCode::BadNumber);
        if (base == 0 && exponent < 0) return ErrorValue(ErrorCode::DivisionByZero);
        return NumberResult(std::pow(base, exponent));
    }

    // Orders two values as spreadsheets compare them: numbers before texts before logical values,
    // texts without regard to case; an empty value takes the other side's kind.
    static int compare(const Value& a, const Value& b) {
        // The ranks are number 0, text 1, logical 2, so 1 < "a" and "z" < TRUE hold whatever the
        // contents. When both sides are empty, both rank 0 and compare by number().
        const auto rank = [](const Value& v, const Value& other) {
            const Value::Kind kind = v.isEmpty() ? other.kind() : v.kind();
            return kind == Value::Kind::Text ? 1 : kind == Value::Kind::Logical ? 2 : 0;
        };
        const int ra = rank(a, b), rb = rank(b, a);
        if (ra != rb) return ra < rb ? -1 : 1;
        if (ra == 1) {
            const int c = QString::compare(a.text(), b.text(), Qt::CaseInsensitive);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        // Ranks 0 and 2 compare by number(), which covers numbers against numbers and logical
        // values against logical values.
        const double x = a.number(), y = b.number();
        return x < y ? -1 : x > y ? 1 : 0;
    }

    static Value binary(Operator op, const Value& a, const Value& b) {
        // A left error wins over a right one, and errors skip comparison as well as arithmetic.
        if (a.isError()) return a;
        if (b.isError()) return b;
        switch (op) {
        case Operator::Concatenate: {
            const QString text = toText(a) + toText(b);
            // A joined text longer than MaxTextLength becomes a WrongType error instead of a
            // longer text.
            if (text.size() > MaxTextLength) return ErrorValue(ErrorCode::WrongType);
            return Value::Text(text);
        }
        case Operator::Equal:
            return Value::Logical(compare(a, b) == 0);
        case Operator::NotEqual:
            return Value::Logical(compare(a, b) != 0);
        case Operator::Less:
            return Value::Logical(compare(a, b) < 0);
        case Operator::LessOrEqual:
            return Value::Logical(compare(a, b) <= 0);
        case Operator::Greater:
            return Value::Logical(compare(a, b) > 0);
        case Operator::GreaterOrEqual:
            return Value::Logical(compare(a, b) >= 0);
        default:
            break;
        }
        // Only arithmetic operators get past the first switch. Both sides convert as in toNumber,
        // and the left side's error is reported first.
        Value error;
        const auto x = toNumber(a, error);
        if (!x) return error;
        const auto y = toNumber(b, error);
        if (!y) return error;
        switch (op) {
        case Operator::Add:
            return NumberResult(*x + *y);
        case Operator::Subtract:
            return NumberResult(*x - *y);
        case Operator::Multiply:
            return NumberResult(*x * *y);
        case Operator::Divide:
            // The check comes before dividing, so an empty divisor, which reads as 0, also gives
            // DivisionByZero instead of an infinity.
            if (*y == 0) return ErrorValue(ErrorCode::DivisionByZero);
            return NumberResult(*x / *y);
        case Operator::Power:
            return power(*x, *y);
        default:
            return ErrorValue(ErrorCode::WrongType);
        }
    }

    // The numbers that SUM and its kin see: typed values (a logical value counts, a text must be a
    // number) and the numbers in referenced cells (texts and logical values there are skipped).
    // The first error met is returned unless `skipErrors` (COUNT skips what is no number).
    std::optional<Value> gather(std::span<const Operand> arguments, bool skipErrors) {
        // numbers_ is cleared on each call. Typed values convert through toNumber, while cell
        // values count only when they are numbers. With A1=1, A2="2" and A3=TRUE, SUM(A1:A3, TRUE)
        // sees 1 and the typed TRUE, giving 2. A single reference is walked like a one-cell range.
        numbers_.clear();
        std::optional<Value> error;
        for (const Operand& o : arguments) {
            if (o.kind == Operand::Kind::Value) {
                Value bad;
                if (const auto x = toNumber(o.value, bad))
                    numbers_.push_back(*x);
                else if (!skipErrors && !error)
                    error = bad;
                continue;
            }
            cells_.forEachValue(o.sheet, o.range, [&](const Value& v) {
                if (v.isNumber())
                    numbers_.push_back(v.number());
                else if (v.isError() && !skipErrors && !error)
                    error = v;
            });
        }
        return error;
    }

    // Sum of squared deviations from the mean, in two passes for accuracy.
    double squaredDeviations() const {
        // Requires a non-empty numbers_, which every caller checks, since the mean divides by the
        // count. For 2, 4, 6 the mean is 4 and the result is 4+0+4=8, so VAR is 8/2=4.
        double sum = 0;
        for (double x : numbers_)
            sum += x;
        const double mean = sum / static_cast<double>(numbers_.size());
        double squares = 0;
        for (double x : numbers_)
            squares += (x - mean) * (x - mean);
        return squares;
    }

    Value aggregate(Function f, std::span<const Operand> arguments) {
        // COUNT passes skipErrors, so it never returns an error; COUNT(1,"x") is 1 because the
        // text is skipped.
        if (const auto error = gather(arguments, f == Function::Count)) return *error;
        const auto n = static_cast<double>(numbers_.size());
        switch (f) {
        case Function::Count:
            return Value::Number(n);
        case Function::Sum:
        case Function::Average: {
            double sum = 0;
            for (double x : numbers_)
                sum += x;
            if (f == Function::Sum) return NumberResult(sum);
            // SUM of no numbers is 0, but AVERAGE of none divides by zero and reports it.
            if (numbers_.empty()) return ErrorValue(ErrorCode::DivisionByZero);
            return NumberResult(sum / n);
        }
        case Function::Min:
        case Function::Max: {
            // MIN and MAX of no numbers give 0 rather than an error.
            if (numbers_.empty()) return Value::Number(0);
            double best = numbers_.front();
            for (double x : numbers_)
                best = f == Function::Min ? std::min(best, x) : std::max(best, x);
            return Value::Number(best);
        }
        case Function::Stdev:
        case Function::Var:
            // The sample forms divide by n-1, so they need at least two numbers.
            if (numbers_.size() < 2) return ErrorValue(ErrorCode::DivisionByZero);
            return NumberResult(f == Function::Var ? squaredDeviations() / (n - 1)
                                                   : std::sqrt(squaredDeviations() / (n - 1)));
        case Function::Stdevp:
            if (numbers_.empty()) return ErrorValue(ErrorCode::DivisionByZero);
            return NumberResult(std::sqrt(squaredDeviations() / n));
        default:
            return ErrorValue(ErrorCode::WrongType);
        }
    }

    // Empty tests as false, and a text tests true or false only when it reads TRUE or FALSE in any
    // case; any other text gives WrongType. Only the chosen branch is read, so an error in the
    // other branch does not matter. A false test without a third argument gives FALSE.
    Value condition(std::span<const Operand> arguments) const {
        const Value test = scalar(arguments[0]);
        bool truth = false;
        switch (test.kind()) {
        case Value::Kind::Error:
            return test;
        case Value::Kind::Empty:
            break;
        case Value::Kind::Number:
        case Value::Kind::Logical:
            truth = test.number() != 0;
            break;
        case Value::Kind::Text:
            if (test.text().compare(u"TRUE", Qt::CaseInsensitive) == 0)
                truth = true;
            else if (test.text().compare(u"FALSE", Qt::CaseInsensitive) != 0)
                return ErrorValue(ErrorCode::WrongType);
            break;
        }
        if (truth) return scalar(arguments[1]);
        if (arguments.size() < 3) return Value::Logical(false);
        return scalar(arguments[2]);
    }

    // Aggregates get the raw operands so they can tell typed values from referenced cells. The
    // other functions read at most their first two arguments as numbers, returning the first
    // conversion error met. A Missing argument pushes an empty value, which reads as 0, so
    // ROUND(A1,) rounds to 0 digits.
    Value call(Function f, std::span<const Operand> arguments) {
        switch (f) {
        case Function::Sum:
        case Function::Average:
        case Function::Min:
        case Function::Max:
        case Function::Count:
        case Function::Stdev:
        case Function::Stdevp:
        case Function::Var:
            return aggregate(f, arguments);
        case Function::If:
            return condition(arguments);
        case Function::Pi:
            return Value::Number(std::numbers::pi);
        case Function::True:
            return Value::Logical(true);
        case Function::False:
            return Value::Logical(false);
        case Function::Unknown:
            return ErrorValue(ErrorCode::UnknownName);
        default:
            break;
        }
        double x[2] = {0, 0};
        for (std::size_t i = 0; i < arguments.size() && i < 2; ++i) {
            Value error;
            const auto n = toNumber(scalar(arguments[i]), error);
            if (!n) return error;
            x[i] = *n;
        }
        const Value domainError = ErrorValue(ErrorCode::BadNumber);
        switch (f) {
        case Function::Sqrt:
            return x[0] < 0 ? domainError : NumberResult(std::sqrt(x[0]));
        case Function::Exp:
            return NumberResult(std::exp(x[0]));
        case Function::Ln:
            return x[0] <= 0 ? domainError : NumberResult(std::log(x[0]));
        case Function::Log10:
            return x[0] <= 0 ? domainError : NumberResult(std::log10(x[0]));
        case Function::Log: {
            // With one argument the base is 10. LOG(8,2) is ln 8 / ln 2 = 3. Base 1 would divide
            // by ln 1 = 0.
            const double base = arguments.size() > 1 ? x[1] : 10;
            if (x[0] <= 0 || base <= 0) return domainError;
            if (base == 1) return ErrorValue(ErrorCode::DivisionByZero);
            return NumberResult(std::log(x[0]) / std::log(base));
        }
        case Function::Sin:
            return NumberResult(std::sin(x[0]));
        case Function::Cos:
            return NumberResult(std::cos(x[0]));
        case Function::Tan:
            return NumberResult(std::tan(x[0]));
        case Function::Asin:
            return std::abs(x[0]) > 1 ? domainError : NumberResult(std::asin(x[0]));
        case Function::Acos:
            return std::abs(x[0]) > 1 ? domainError : NumberResult(std::acos(x[0]));
        case Function::Atan:
            return NumberResult(std::atan(x[0]));
        case Function::Atan2: // ATAN2(x, y): the angle of the point (x, y)
            if (x[0] == 0 && x[1] == 0) return ErrorValue(ErrorCode::DivisionByZero);
            // std::atan2 takes y first, hence the swapped order; ATAN2(1,1) gives pi/4, and the
            // origin has no angle.
            return NumberResult(std::atan2(x[1], x[0]));
        case Function::Abs:
            return Value::Number(std::abs(x[0]));
        case Function::Power:
            return power(x[0], x[1]);
        case Function::Round:
            return NumberResult(
                RoundDecimal(x[0], static_cast<int>(std::clamp(std::trunc(x[1]), -400.0, 400.0))));
        case Function::Int:
            return NumberResult(std::floor(x[0]));
        case Function::Mod:
            if (x[1] == 0) return ErrorValue(ErrorCode::DivisionByZero);
            // The result takes the divisor's sign: MOD(-7,3) is -7 - 3*floor(-2.33) = -7 + 9 = 2.
            return NumberResult(x[0] - x[1] * std::floor(x[0] / x[1]));
        default:
            return ErrorValue(ErrorCode::WrongType);
        }
    }

    const Formula& formula_;
    int ownSheet_;
    const CellSource& cells_;
    // The numbers an aggregate function sees, kept from one call to the next.
    static thread_local std::vector<double> numbers_;
};

// Each thread has its own buffer, like the stack in run.
thread_local std::vector<double> Evaluator::numbers_;

} // namespace

// Zero, infinity and NaN come back unchanged. For x=2.345 with 2 digits, the text is
// 2.34500000000000e+00, significant is "234500000000000", exponent is 0 and kept is 3; the fourth
// digit '5' rounds "234" up to "235", and "235e-2" reads back as 2.35. Working on 15 significant
// digits lets a binary value just below ...5 still round up, and rounding |x| makes halves go away
// from zero.
double RoundDecimal(double x, int digits) {
    if (x == 0 || !std::isfinite(x)) return x;
    // |x| as 15 significant digits d.dddddddddddddd and a decimal exponent.
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(x), std::chars_format::scientific, 14);
    std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    const std::string significant = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = 0;
    // std::from_chars does not accept a leading '+', so it is skipped.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);

    const int kept = exponent + 1 + digits; // significant digits that stay
    // When kept reaches the 15 significant digits, nothing is dropped. When kept is negative, the
    // rounding position lies above the leading digit, so the result is 0: RoundDecimal(40, -3) is
    // 0.
    if (kept >= static_cast<int>(significant.size())) return x;
    if (kept < 0) return 0;
    std::string integer = significant.substr(0, static_cast<std::size_t>(kept));
    // When kept is 0, integer is empty and only the leading digit decides. For RoundDecimal(60,
    // -2), '6' rounds up to "1" with exponent 2, giving 100; for 40 nothing rounds up and the
    // empty integer gives 0.
    if (significant[static_cast<std::size_t>(kept)] >= '5') {
        int i = static_cast<int>(integer.size()) - 1;
        // The carry turns trailing 9s into 0s and prepends a 1 when all were 9s: 9.995 with 2
        // digits turns "999" into "1000", and "1000e-2" is 10.
        while (i >= 0 && integer[static_cast<std::size_t>(i)] == '9')
            integer[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            integer.insert(integer.begin(), '1');
        else
            ++integer[static_cast<std::size_t>(i)];
    }
    if (integer.empty()) return 0;
    const std::string rounded = integer + 'e' + std::to_string(exponent + 1 - kept);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return x < 0 ? -result : result;
}

// A fresh Evaluator is built for each call, while its stack and number buffer are reused per
// thread.
Value Evaluate(const Formula& formula, int ownSheet, const CellSource& cells) {
    return Evaluator(formula, ownSheet, cells).run();
}

} // namespace frontend::spreadsheet

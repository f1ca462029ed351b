// Helpers of the expression tests: readable forms of encoded and postfix texts, and one call
// of tparsebuf with its outcome.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "curvlib/curvlib.h"

namespace expression_test {

// The one-character code of parameter a(k).
inline std::string code(int k) {
    return std::string(1, static_cast<char>(127 + k));
}

// A postfix text from its tokens separated by blanks: a1 .. a10 become their codes, numbers
// get the blank that ends them, every other token is taken as it stands.
inline std::string postfix(std::string_view tokens) {
    std::istringstream in{std::string(tokens)};
    std::string out, token;
    while (in >> token) {
        if (token.size() >= 2 && token[0] == 'a' && token[1] >= '0' && token[1] <= '9')
            out += code(std::stoi(token.substr(1)));
        else if ((token[0] >= '0' && token[0] <= '9') || token[0] == '.')
            out += token + ' ';
        else
            out += token;
    }
    return out;
}

inline std::string trimmed(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

inline std::string padded(std::string_view s, std::size_t len) {
    std::string out(s.substr(0, len));
    out.resize(len, ' ');
    return out;
}

struct Outcome {
    double value = -99.0; // stays so when tparsebuf does not write it
    int16_t error = -1;
    std::string message; // without its padding
    std::string encoded; // the text as tparsebuf wrote it back, without its padding
};

// Typed texts of every kind: models as students type them, every function, texts that fail
// everywhere (unknown characters, bad numbers, brackets, operators short of operands) and texts
// that fail at some z only. The conversions kept and fresh, and the evaluation over blocks of
// points and point by point, must give the same for each.
// clang-format off
inline const std::vector<std::string> kCorpus = {
    "A1*EXP(-a2*Z)", "2e3^2", "-z^2", "z-+1", "--z", "pie", "(z+1", "z+1)", "12.34.5", "z#", "a5*z",
    "sqrt(z-3)", "a1*(1-exp(-a2*z))", "exp(-a1*z)/(a2+a3*z)", "(a1+a2*z+a3*z^2)/(1+a4*z+a5*z^2)",
    "a1*(z^2+z*a2)/(z^2+z*a3+a4)", "(a1/a2)*exp(-0.5*((z-a3)/a2)^2)", "a1/(1+exp(a2-a3*z))",
    "a1-a2*z-atan(a3/(z-a4))/pi", "log10(z)+ln(z)+asinh(z)+acosh(z)+atanh(z/10)",
    "a1*exp(-a2*z)+a3*exp(-a4*z)", "a1*exp(-a2*z)+a1*exp(-a2*z)*z", "2^3^2*pi/e", "sqrt(-4)+z",
    "1/(z-2)", "tan(z*pi/4)", "z^a2+(-z)^2", "(z-1)^(-0.5)", "acosh(z+a5)*sin(a4*z)-cos(a3)",
    "asin(z/5)+acos(z/7)+abs(z-a1)", "sinh(a2*z)/cosh(z)+tanh(a1)", "a1*z^3-a2*z^2+a3*z-a4+a5/z",
    "ln(0)+z", "a1*(a2+z)^(-1/a3)", "z/z",
};
// clang-format on

inline Outcome tparse(std::string_view text, std::vector<float> a, float z, int16_t nparm) {
    a.resize(10, 0.0f);
    std::string buffer = padded(text, CURVLIB_TEXT_LEN);
    std::string message(CURVLIB_MESSAGE_LEN, 'x');
    Outcome out;
    const int16_t np = 10;
    tparsebuf(buffer.data(), a.data(), &z, &np, &nparm, &out.value, message.data(), &out.error);
    out.message = trimmed(message);
    out.encoded = trimmed(buffer);
    return out;
}

} // namespace expression_test

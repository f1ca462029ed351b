/*
 * Formats floats with a small pattern language: '0' and '#' digit places, a point, an "E+" or "E-"
 * exponent, '%', and literal text, with an optional ';' before a section for negative values.
 * FormatPattern picks the section, and Parse turns it into a Section. Decimal::Of turns the
 * magnitude into decimal digits, and Fill rounds and lays them out. The FormatE, FormatFix,
 * FormatCell and FormatParam wrappers choose a pattern by the value's range. Rounding works on the
 * digit string, so it acts on the digits the float prints as, not on its binary value.
 */
#include "session/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace frontend {
namespace {

// A non-negative decimal number: 0.digits × 10^point, digits without leading zeros ("" for zero).
struct Decimal {
    std::string digits;
    int point = 0;

    // to_chars with no precision yields the shortest digits that read back as the same float;
    // 0.0125f prints "1.25e-02", giving digits "125" and point -2 + 1 = -1, that is 0.125 × 10^-1.
    static Decimal Of(float magnitude) {
        if (magnitude == 0.0f) return {};
        char text[32];
        const auto end =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
        const std::string_view shortest(text, static_cast<std::size_t>(end - text)); // "d.ddde±xx"
        const std::size_t e = shortest.find('e');
        Decimal d;
        for (char c : shortest.substr(0, e))
            if (c != '.') d.digits += c;
        int exponent = 0;
        const std::string_view exponentText = shortest.substr(e + 1);
        // from_chars does not accept a leading '+', so the pointer steps past it; a '-' is parsed
        // as part of the number.
        std::from_chars(exponentText.data() + (exponentText.front() == '+'),
                        exponentText.data() + exponentText.size(), exponent);
        d.point = exponent + 1;
        return d;
    }

    bool isZero() const { return digits.empty(); }

    // Rounds half away from zero to `decimals` digits after the point.
    void roundTo(int decimals) {
        // keep counts the digits that survive: those before the point plus `decimals` after it.
        // For 0.0175 (digits "175", point -1) with 2 decimals, keep is 1, and the '7' rounds the
        // '1' up to "2", that is 0.02.
        const int keep = point + decimals;
        if (keep >= static_cast<int>(digits.size())) return;
        // With keep below zero the first digit lies at least two places past the cut, so the value
        // becomes zero; keep 0 goes on and may round up to a new leading digit (0.006 to 2
        // decimals gives 0.01).
        if (keep < 0) {
            digits.clear();
            return;
        }
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            // Carry: trailing 9s become 0 until a digit can be raised; if all were 9s a leading
            // '1' is added and the point moves right, so 0.995 to 2 decimals becomes "1" with
            // point 1, that is 1.
            int i = keep - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
                digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        // Trailing zeros are dropped so that isZero() sees a value rounded away; an emptied value
        // gets point 0, like a default Decimal.
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) point = 0;
    }

    // The digit at `index` from the first one; zeros before and after the stored digits.
    char digitAt(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)]
                                                                     : '0';
    }
};

struct Section {
    std::string prefix;   // literal text before the number
    int integerZeros = 0; // required integer digits
    // integerPlaces counts both '0' and '#' before the point; only the '0's force digits to be
    // printed.
    int integerPlaces = 0;
    bool hasPoint = false;
    int requiredDecimals = 0;
    int optionalDecimals = 0;
    bool hasExponent = false;
    bool exponentAlwaysSigned = false;
    int exponentDigits = 0;
    bool percent = false;
    std::string suffix; // literal text after the number, "%" included where it stands
};

// Reads one section left to right: literal prefix, integer places, an optional point with
// decimals, an optional exponent, then all the rest as suffix. " #0.00#" gives prefix " ", 2
// integer places with 1 zero, 2 required and 1 optional decimal.
Section Parse(std::string_view text) {
    Section s;
    std::size_t i = 0;
    const auto isPlaceholder = [](char c) { return c == '0' || c == '#'; };
    while (i < text.size() && !isPlaceholder(text[i]) && text[i] != '.') {
        if (text[i] == '%') s.percent = true;
        s.prefix += text[i++];
    }
    for (; i < text.size() && isPlaceholder(text[i]); ++i) {
        ++s.integerPlaces;
        if (text[i] == '0') ++s.integerZeros;
    }
    if (i < text.size() && text[i] == '.') {
        s.hasPoint = true;
        for (++i; i < text.size() && isPlaceholder(text[i]); ++i)
            (text[i] == '0' ? s.requiredDecimals : s.optionalDecimals)++;
    }
    // An 'E' counts as an exponent only when a sign follows it; otherwise it and everything after
    // it go into the suffix.
    if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e') &&
        (text[i + 1] == '+' || text[i + 1] == '-')) {
        s.hasExponent = true;
        s.exponentAlwaysSigned = text[i + 1] == '+';
        for (i += 2; i < text.size() && isPlaceholder(text[i]); ++i)
            ++s.exponentDigits;
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '%') s.percent = true;
        s.suffix += text[i];
    }
    return s;
}

std::string Fill(const Section& s, Decimal d) {
    int exponent = 0;
    // With no integer places the exponent form still keeps one digit before the point.
    const int integerDigits = std::max(s.integerPlaces, 1);
    if (s.hasExponent && !d.isZero()) {
        // The point is moved so that exactly integerDigits digits stand before it, and the
        // exponent takes up the shift: 1234 (digits "1234", point 4) with "0.00E+00" gives
        // exponent 3 and point 1, then rounds to 1.23E+03.
        exponent = d.point - integerDigits;
        d.point = integerDigits;
    }
    d.roundTo(s.requiredDecimals + s.optionalDecimals);
    if (s.hasExponent && d.point > integerDigits) { // 9.999 rounded up to 10.00
        exponent += d.point - integerDigits;
        d.point = integerDigits;
    }

    std::string number;
    // At least as many integer places as the '0's require, with leading zeros where the value has
    // fewer digits: 0.5 (point 0) with "#0.00" prints "0" before the point.
    for (int place = std::max(d.point, s.integerZeros); place > 0; --place)
        number += place > d.point ? '0' : d.digitAt(d.point - place);
    if (s.hasPoint) {
        std::string decimals;
        for (int k = 0; k < s.requiredDecimals + s.optionalDecimals; ++k)
            decimals += d.digitAt(d.point + k);
        // Zero '#' decimals are dropped from the end, never below the required count: 1.5 with
        // "#0.00#" gives "1.50".
        while (static_cast<int>(decimals.size()) > s.requiredDecimals && decimals.back() == '0')
            decimals.pop_back();
        number += '.' + decimals;
    }
    if (s.hasExponent) {
        std::string digits = std::to_string(std::abs(exponent));
        if (static_cast<int>(digits.size()) < s.exponentDigits)
            digits.insert(0, static_cast<std::size_t>(s.exponentDigits) - digits.size(), '0');
        number += 'E';
        if (exponent < 0)
            number += '-';
        else if (s.exponentAlwaysSigned)
            number += '+';
        number += digits;
    }
    return s.prefix + number + s.suffix;
}

bool InOpenRange(float v, float low, float high) {
    return low < v && v < high;
}

} // namespace

QString FormatPattern(float value, std::string_view pattern) {
    const std::size_t split = pattern.find(';');
    // The zero test keeps -0.0 on the positive section without a sign.
    const bool negative = std::signbit(value) && value != 0.0f;
    std::string_view sectionText = pattern.substr(0, split);
    std::string sign;
    if (negative) {
        // The section after ';' writes its own sign, so only the magnitude is formatted; without
        // ';' a '-' is put before the first section.
        if (split != std::string_view::npos)
            sectionText = pattern.substr(split + 1);
        else
            sign = "-";
    }
    // NaN and the infinities never reach the pattern.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return negative ? QStringLiteral("-Inf") : QStringLiteral("Inf");

    const Section section = Parse(sectionText);
    Decimal d = Decimal::Of(std::fabs(value));
    // A '%' anywhere in the section multiplies by 100 by moving the point two places: 0.05 with
    // "0.00%" gives "5.00%".
    if (section.percent && !d.isZero()) d.point += 2;
    return QString::fromStdString(sign + Fill(section, d));
}

// The range limits are the 32-bit floats nearest to 0.01 and 0.001.
constexpr float Hundredth = 0.01f;
constexpr float Thousandth = 0.001f;

QString FormatE2(float v) {
    return FormatPattern(v, " 0.00E+00;-0.00E+00");
}

QString FormatE3(float v) {
    return FormatPattern(v, " 0.000E+00;-0.000E+00");
}

QString FormatFixOrE2(float v) {
    // The range is open at both ends, so 0.01, 100, zero and every negative value take the
    // exponent form.
    return InOpenRange(v, Hundredth, 100.0f) ? FormatPattern(v, " #0.00#;-#0.00#") : FormatE2(v);
}

QString FormatFix2OrE2(float v) {
    return InOpenRange(v, Hundredth, 100.0f) ? FormatPattern(v, " #0.00; -#0.00") : FormatE2(v);
}

QString FormatFix4OrE(float v) {
    // Zero is let in explicitly because the open range excludes it; negative values still take the
    // exponent form.
    return InOpenRange(v, Thousandth, 1000.0f) || v == 0.0f ? FormatPattern(v, " #0.####; -#0.####")
                                                            : FormatPattern(v, " 0.00#E+00;-0.00#E+00");
}

QString FormatCell(float v) {
    const float magnitude = std::fabs(v);
    // This tests the magnitude with a closed lower bound, so negative values and 0.01 itself also
    // get the fixed form here.
    return (Hundredth <= magnitude && magnitude < 100.0f) || v == 0.0f
               ? FormatPattern(v, " #0.00###;-#0.00###")
               : FormatPattern(v, " 0.00###E+00;-0.00###E+00");
}

QString FormatParam(float v) {
    // Negative values fail both tests and take the exponent form; exactly 1 takes the second form.
    if (InOpenRange(v, Hundredth, 1.0f)) return FormatPattern(v, " #0.000#;-#0.000#");
    if (1.0f <= v && v < 100.0f) return FormatPattern(v, " #0.00#;-#0.00#");
    return FormatPattern(v, " 0.00#E+00;-0.00#E+00");
}

} // namespace frontend

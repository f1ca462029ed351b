/*
 * Turns text into doubles and doubles into the texts a cell shows, always with '.' as the decimal
 * point. ReadNumber checks the whole text against the number grammar by hand, and only then hands
 * the digits to std::from_chars. The writers format with std::to_chars and pass the result through
 * Tidy, so exponents read "E" and negative zero reads "0". FormattedNumberText understands a small
 * set of format codes and falls back to GeneralNumberText for anything else.
 * GeneralNumberTextFitting calls GeneralNumberText with fewer and fewer digits until the caller's
 * test accepts the text.
 */
#include "spreadsheet/number_text.h"

#include "spreadsheet/formula_evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace frontend::spreadsheet {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Latin-1 bytes of text, or nothing when it holds any other character (no number does).
std::optional<std::string> AsciiOf(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0x7e) return std::nullopt;
        bytes.push_back(static_cast<char>(c.unicode()));
    }
    return bytes;
}

QString FromChars(const char* first, const char* last) {
    // The length is the distance between the two pointers that to_chars returns, so the buffer
    // needs no terminating zero.
    return QString::fromLatin1(first, static_cast<qsizetype>(last - first));
}

// "1e-05" -> "1E-05"; "-0" -> "0".
QString Tidy(QString text) {
    text.replace(u'e', u'E');
    if (text == u"-0") text = QStringLiteral("0");
    return text;
}

// Inserts thousands separators into the integer digits of a plain number text.
QString Grouped(const QString& plain) {
    const qsizetype start = plain.startsWith(u'-') ? 1 : 0;
    qsizetype end = plain.indexOf(u'.');
    if (end < 0) end = plain.size();
    QString text = plain;
    // Inserting from the rightmost position leftwards keeps the earlier positions valid:
    // "-1234567.89" has start 1 and end 8, so commas go in at 5 and then at 2, giving
    // "-1,234,567.89".
    for (qsizetype i = end - 3; i > start; i -= 3)
        text.insert(i, u',');
    return text;
}

} // namespace

std::optional<double> ReadNumber(QStringView text) {
    text = text.trimmed();
    bool percent = false;
    if (text.endsWith(u'%')) {
        percent = true;
        text.chop(1);
        text = text.trimmed();
    }
    const auto ascii = AsciiOf(text);
    if (!ascii || ascii->empty()) return std::nullopt;
    const std::string& s = *ascii;
    std::size_t i = 0;
    // The sign is skipped because from_chars takes no leading '+'; a '-' is applied afterwards
    // from s[0].
    if (s[i] == '+' || s[i] == '-') ++i;
    const std::size_t mantissa = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    // A lone "." or a bare sign has no digits and reads as nothing; ".5" and "5." each have one
    // and are accepted.
    if (digits == 0) return std::nullopt;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + mantissa, s.data() + s.size(), value);
    // Only a negative exponent can mean a value too small to hold, as in "1e-400"; "1e400" is too
    // large and reads as nothing.
    if (error == std::errc::result_out_of_range) {
        if (!negativeExponent) return std::nullopt;
        value = 0; // below the smallest double
    } else if (error != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    if (s[0] == '-') value = -value;
    // For example, " -1.5e3 % " reads as 1500, turns into -1500 and then into -15.
    if (percent) value /= 100;
    return value;
}

QString ExactNumberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Tidy(FromChars(buffer, result.ptr));
}

QString GeneralNumberText(double value, int significantDigits) {
    char buffer[64];
    // Precision is kept to 1..15 digits. The general form turns scientific when the exponent is
    // below -4 or not below the precision, so 12345 with 3 digits gives "1.23E+04".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                      std::clamp(significantDigits, 1, 15));
    return Tidy(FromChars(buffer, result.ptr));
}

QString GeneralNumberTextFitting(double value, const std::function<bool(const QString&)>& fits) {
    // Each step formats the value afresh, from 15 digits down to 1.
    for (int digits = 15; digits >= 1; --digits) {
        QString text = GeneralNumberText(value, digits);
        if (fits(text)) return text;
    }
    return QStringLiteral("###");
}

QString FormattedNumberText(double value, const QString& code) {
    QStringView rest(code);
    rest = rest.trimmed();
    if (rest.isEmpty() || rest.compare(u"General", Qt::CaseInsensitive) == 0) return GeneralNumberText(value);

    bool grouped = false;
    // For "#,##0.00%", grouped is set and "0.00%" remains; that leaves 2 decimals and a rest of
    // "%".
    if (rest.startsWith(u"#,##")) {
        grouped = true;
        rest = rest.sliced(4);
    }
    if (!rest.startsWith(u'0')) return GeneralNumberText(value);
    while (rest.startsWith(u'0'))
        rest = rest.sliced(1);
    int decimals = 0;
    if (rest.startsWith(u'.')) {
        rest = rest.sliced(1);
        while (rest.startsWith(u'0')) {
            ++decimals;
            rest = rest.sliced(1);
        }
    }
    // Codes with more than 30 decimals show General. With that limit the 400-byte buffer holds any
    // finite double in fixed form, whose integer part has at most 309 digits.
    if (decimals > 30) return GeneralNumberText(value);
    const bool percent = rest == u"%";
    const bool scientific = rest.compare(u"E+00", Qt::CaseInsensitive) == 0;
    if (!rest.isEmpty() && !percent && !scientific) return GeneralNumberText(value);
    if (!std::isfinite(value)) return GeneralNumberText(value);

    char buffer[400];
    // Scientific codes skip both RoundDecimal and grouping.
    if (scientific) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
        return Tidy(FromChars(buffer, result.ptr)); // "1.50E+00"
    }
    if (percent) value *= 100;
    // Rounded as ROUND rounds, so that 2.675 shows as 2.68 with two decimals.
    value = RoundDecimal(value, decimals);
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return GeneralNumberText(value);
    // -0.004 with "0.00" formats as "-0.00": three '0's plus one '.' make size - 1, so the sign is
    // dropped.
    QString text = FromChars(buffer, result.ptr);
    // A value that rounds to zero shows without its minus sign.
    if (text.startsWith(u'-') && text.sliced(1).count(u'0') + text.count(u'.') == text.size() - 1)
        text.remove(0, 1);
    if (grouped) text = Grouped(text);
    if (percent) text += u'%';
    return text;
}

} // namespace frontend::spreadsheet

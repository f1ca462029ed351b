#include "graphsetup/fit_annotation.h"

#include <QStringList>
#include <cmath>

namespace frontend {
namespace {

// Spaced separator between value and uncertainty; the compact style in Items swaps it for its
// trimmed form to save two characters per parameter.
const QString PlusMinus = QStringLiteral(" \\(2233) ");

// The formulas of the built-in models, as the function dialog names their parameters A to E.
const char* const LinearFormulas[] = {
    "y = A + Bx",
    "y = Ax\\uB\\d",
    "y = A e\\uBx\\d",
    "y = A + Bx + Cx\\u2\\d",
    "y = A K(sin x/2)",
    "y = A + Bx\\u2\\d + Cx\\u4\\d",
    "y = A + B ln x",
    "y = A + B/x",
    "1/y = A + Bx",
    "1/y = A + B/x",
    "y = A + B/x\\u2\\d + C/x\\u4\\d",
};
// In the non-linear edition only numbers 1 to 10 index this table, because higher numbers are user
// functions and IsUserFunction routes them away first.
const char* const NonLinearFormulas[] = {
    "y = A + Bx",
    "y = Ax\\uB\\d",
    "y = A e\\uBx\\d",
    "y = A [e\\uBx\\d - 1]",
    "y = A - (A - B) e\\uCx\\d",
    "y = A e\\uBx\\d + C",
    "1/y = A + B/x",
    "y = A [(Bx - C)\\u2\\d + D\\u2\\d]\\u1/2\\d",
    "y = A + B/[1 + B\\u2\\d(Cx - 1/Dx)\\u2\\d]",
    "y = Ax - (Cx - 1/Dx)/[1/B\\u2\\d + (Cx - 1/Dx)\\u2\\d]",
};

// Only the non-linear edition has user functions, and they are numbered from 11 up.
bool IsUserFunction(bool linearEdition, std::int16_t number) {
    return !linearEdition && number > 10;
}

template <std::size_t N> QString Formula(const char* const (&formulas)[N], std::int16_t number) {
    // Numbers are 1-based, and anything outside 1..N, including 0, gives an empty formula instead
    // of reading past the table.
    if (number < 1 || number > static_cast<int>(N)) return {};
    return QString::fromLatin1(formulas[number - 1]);
}

// The text of 10^exponent in the graph's syntax.
QString TimesPowerOfTen(int exponent) {
    return QStringLiteral("\\x10\\u%1\\d").arg(exponent);
}

// A number to `significant` digits, with a power of ten when it is very large or very small.
QString Significant(double value, int significant) {
    // Zero, infinities and NaN have no usable logarithm, so they are printed in QString's default
    // format.
    if (value == 0 || !std::isfinite(value)) return QString::number(value);
    // Example at five digits: 3.14159 has exponent 0 and gets 5-1-0 = 4 decimals, so 3.1416.
    // 12345.6 has exponent 4 and gets 0 decimals, so 12346. 0.00012345 has exponent -4 and becomes
    // 1.2345 with a power of ten of -4.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    if (exponent >= 5 || exponent < -3) {
        const double mantissa = value / std::pow(10.0, exponent);
        return QString::number(mantissa, 'f', significant - 1) + TimesPowerOfTen(exponent);
    }
    // The max keeps the decimal count from going negative when the exponent is at least
    // `significant`.
    return QString::number(value, 'f', std::max(0, significant - 1 - exponent));
}

QString ParameterName(bool userFunction, int i) {
    // User functions call their parameters a1, a2, …; built-in models use A, B, …, as the formula
    // tables do.
    return userFunction ? QStringLiteral("a%1").arg(i + 1) : QString(QChar(u'A' + i));
}

} // namespace

QString ValueWithUncertainty(double value, double uncertainty) {
    // A zero, negative, NaN or infinite uncertainty, or a non-finite value, falls back to the
    // value alone.
    if (!(uncertainty > 0) || !std::isfinite(uncertainty) || !std::isfinite(value))
        return Significant(value, 5);
    // The place of the uncertainty's second significant digit; rounding may carry it one decade up.
    int place = static_cast<int>(std::floor(std::log10(uncertainty))) - 1;
    // Example: 0.0996 gives place -3, but it rounds to 100 units of 0.001, so place moves to -2
    // and the uncertainty prints as 0.10.
    if (std::round(uncertainty / std::pow(10.0, place)) >= 100) ++place;
    const double largest = std::max(std::fabs(value), uncertainty);
    const int exponent = static_cast<int>(std::floor(std::log10(largest)));
    // Value 123456 with uncertainty 789 gives place 1 and exponent 5, so 4 decimals: (1.2346 ±
    // 0.0079) times 10 to the 5.
    if (exponent >= 5 || exponent < -3) {
        const double scale = std::pow(10.0, exponent);
        const int decimals = std::max(0, exponent - place);
        return u'(' + QString::number(value / scale, 'f', decimals) + PlusMinus +
               QString::number(uncertainty / scale, 'f', decimals) + u')' + TimesPowerOfTen(exponent);
    }
    // When the second significant digit is left of the decimal point, both numbers round to whole
    // steps of 10^place. For example, 12344 and 560 at place 1 print as 12340 and 560.
    if (place >= 0) {
        const double step = std::pow(10.0, place);
        return QString::number(std::round(value / step) * step, 'f', 0) + PlusMinus +
               QString::number(std::round(uncertainty / step) * step, 'f', 0);
    }
    // Otherwise -place decimals are shown. For example, 12.345 and 0.0234 (place -3) print as
    // 12.345 and 0.023.
    return QString::number(value, 'f', -place) + PlusMinus + QString::number(uncertainty, 'f', -place);
}

QString FunctionForGraph(bool linearEdition, std::int16_t functionNumber, const QString& userFunctionText) {
    if (IsUserFunction(linearEdition, functionNumber)) {
        const QString text = QStringLiteral("y = ") + userFunctionText.simplified();
        // A long user function is cut to 47 characters plus three dots, so the line is exactly
        // NoteLineLength long.
        return text.size() <= NoteLineLength ? text : text.left(NoteLineLength - 3) + QStringLiteral("...");
    }
    return linearEdition ? Formula(LinearFormulas, functionNumber)
                         : Formula(NonLinearFormulas, functionNumber);
}

namespace {

// The parameters and the chi-square items of the note, spaced out or, when that leaves something
// out, packed tighter.
QStringList Items(const FitSummary& fit, bool compact) {
    const QString equals = compact ? QStringLiteral("=") : QStringLiteral(" = ");
    QStringList items;
    const bool user = IsUserFunction(fit.linearEdition, fit.functionNumber);
    // Only as many parameters as there are slots are read, whatever paramCount says.
    for (int i = 0; i < std::min<int>(fit.paramCount, ParamSlots); ++i) {
        const QString name = ParameterName(user, i) + equals;
        // A held parameter (vary flag 0) has no uncertainty to show, so it gets five significant
        // digits and a "(held)" mark.
        QString value = fit.varyFlags[i] == 0 ? Significant(fit.params[i], 5) + QStringLiteral(" (held)")
                                              : ValueWithUncertainty(fit.params[i], fit.errors[i]);
        if (compact) value.replace(PlusMinus, PlusMinus.trimmed());
        items << name + value;
    }
    // Without y errors there is no chi-square, so neither it nor the probability is listed.
    if (fit.yErrorKind != YKindNone) {
        items << QStringLiteral("\\gx\\u2\\d/\\gn") + equals + Significant(fit.reducedChiSquare, 3);
        if (fit.advanced) items << QStringLiteral("P") + equals + Significant(fit.probability, 3);
    }
    return items;
}

// Lines 2 to 4 filled with the items in order, as many to a line as fit.
FitAnnotation Packed(const QString& function, const QStringList& items, const QString& separator) {
    FitAnnotation note;
    note.lines[0] = function;
    std::size_t line = 1;
    for (const QString& item : items) {
        // An item joins the current line when the joined text stays within 50 characters.
        // Otherwise it opens the next line if one is left and the item fits alone; if not, it is
        // dropped and the note is marked incomplete. After a drop, a later, shorter item can still
        // join the current line.
        const QString joined = note.lines[line].isEmpty() ? item : note.lines[line] + separator + item;
        if (joined.size() <= NoteLineLength)
            note.lines[line] = joined;
        else if (line + 1 < note.lines.size() && item.size() <= NoteLineLength)
            note.lines[++line] = item;
        else
            note.complete = false;
    }
    return note;
}

} // namespace

FitAnnotation AnnotationFromFit(const FitSummary& fit) {
    const QString function = FunctionForGraph(fit.linearEdition, fit.functionNumber, fit.userFunctionText);
    const FitAnnotation spaced = Packed(function, Items(fit, false), QStringLiteral("   "));
    // The spaced layout is kept when it holds every item; otherwise the compact one is returned,
    // complete or not.
    return spaced.complete ? spaced : Packed(function, Items(fit, true), QStringLiteral("  "));
}

} // namespace frontend

/*
 * Derives the texts and readiness test the screens show from the session record and the data
 * store, without changing either. FitReady combines the data, Y mode and function flags, and the X
 * mode flag when X errors are allowed. The label functions read the stored error-mode fields and
 * format their values through FormatPattern. YModeLabel returns std::nullopt where the caller
 * keeps the label's current text.
 */
#include "session/helpers.h"

#include "session/number_format.h"

namespace frontend {

bool FitReady(const Session& s) {
    const bool yReady = s.DataInProgram && s.YModeSet && s.FunctionChosen;
    // XModeSet only counts while X errors are allowed; with XErrorsAllowed false it is ignored
    // even when true.
    return s.XErrorsAllowed ? yReady && s.XModeSet : yReady;
}

QString EditionWord(const QString& editionCode) {
    if (editionCode == u"LIN") return QStringLiteral("Tessaly");
    if (editionCode == u"NON") return QStringLiteral("Quorvex");
    return {};
}

QString EditionWord(Edition edition) {
    return EditionWord(EditionCode(edition));
}

QString DataScreenCaption(Edition edition, const QString& screenName, const QString& dataName) {
    return EditionWord(edition) + QStringLiteral(" -- ") + screenName + QStringLiteral(" [") + dataName +
           QStringLiteral("] ");
}

namespace {

QString SeparateErrors(const Session& session) {
    return QStringLiteral("Separate error") + session.CrLf + QStringLiteral("for each point");
}

} // namespace

std::optional<QString> YModeLabel(const Session& session, const DataStore& store) {
    switch (store.YErrorKind) {
    case YKindGiven:
        if (store.YErrorSub == YSubPercentage)
            return FormatPattern(store.YErrorValue, "0.00%") + QStringLiteral("Error");
        if (store.YErrorSub == YSubConstant)
            return FormatPattern(store.YErrorValue, "0.00E+00") + QStringLiteral("Error");
        // An individual sub mode ignores YErrorValue; any other sub value, including 0, gives no
        // label.
        if (store.YErrorSub == YSubIndividual) return SeparateErrors(session);
        return std::nullopt;
    case YKindSquareRoot:
        return QStringLiteral("Error = SQRT(y)");
    case YKindNone:
        // Kind 0 is also the DataStore field's default, so the text appears only once a Y mode has
        // been set; before that the caller keeps its own text.
        if (session.YModeSet) return QStringLiteral("no error entered; program scales to chisq = 1");
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString XModeLabel(const Session& session, const DataStore& store) {
    if (!session.XErrorsAllowed) return QStringLiteral("X Errors not enabled");
    // A stored X mode is shown only while XModeSet is true; otherwise, or for an unknown mode, the
    // "not set" text below is returned.
    if (session.XModeSet) {
        switch (store.XErrorMode) {
        case XModePercentage:
            return FormatPattern(store.XErrorValue, "0.00%") + QStringLiteral("Error");
        case XModeConstant:
            return FormatPattern(store.XErrorValue, "0.00E+00") + QStringLiteral(" Error");
        case XModeIndividual:
            return SeparateErrors(session);
        default:
            break;
        }
    }
    return QStringLiteral("X Error Type not set");
}

QString StrStyle(long long value) {
    // Negative numbers already carry their '-', so only the others get a blank: 16000 gives "
    // 16000", -5 gives "-5".
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

} // namespace frontend

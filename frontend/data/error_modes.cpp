/*
 * Maps the stored error modes to the option buttons of the Y and X error dialogs, and turns an
 * accepted option into a YErrorMode or XErrorMode on the data set. The OptionOnOpen functions only
 * read Session and DataStore. The Accept functions may ask for a value through AskPositiveValue,
 * then call setYMode or setXMode. When data is present and the new mode is individual, they remind
 * the user to enter or check those errors. Y and X follow the same pattern, except that Y adds
 * square-root and none options and refuses none while X errors are allowed.
 */
#include "data/error_modes.h"

#include "session/utilcore_calls.h"

namespace frontend {
namespace {

const QString NoChoiceMessage =
    QStringLiteral("Data Entry Error--You haven't chosen an error type yet.  Please try again.");

struct ValueQuestion {
    QString prompt;
    QString title;
    QString nonPositiveMessage;
    bool percentage;
};

// Asks until the answer is a positive number; nothing when it is left empty or cancelled. A
// percentage comes back as a fraction.
std::optional<float> AskPositiveValue(Dialogs& dialogs, const ValueQuestion& question) {
    // Keeps asking until the answer is a positive number; a non-number or a value not above zero
    // shows a message and asks again. The negated comparison also refuses NaN. A percentage is
    // divided by 100 in double, so 5 becomes 0.05.
    for (;;) {
        const std::optional<QString> answer = dialogs.input(question.prompt, question.title);
        const QString text = answer.value_or(QString()).trimmed();
        if (text.isEmpty()) return std::nullopt;
        const std::optional<float> value = TrapReal(text);
        if (!value) {
            dialogs.message(QStringLiteral("Data Entry Error, Please try again"));
        } else if (!(*value > 0.0f)) {
            dialogs.message(question.nonPositiveMessage);
        } else {
            return question.percentage ? static_cast<float>(static_cast<double>(*value) / 100.0) : *value;
        }
    }
}

// Builds the prompt, title and refusal for one axis; percentage selects the percent wording
// instead of the constant wording.
ValueQuestion Question(const char* axis, bool percentage) {
    const QString a = QString::fromLatin1(axis);
    return {percentage ? QStringLiteral(" Please enter ") + a + QStringLiteral(" error in percent:")
                       : QStringLiteral(" Please enter constant ") + a + QStringLiteral(" error:"),
            percentage ? QStringLiteral("% Error") : QStringLiteral("Constant Error"),
            QStringLiteral("Data Entry Error, ") + a +
                QStringLiteral(" error cannot be zero or negative.  Please try again."),
            percentage};
}

} // namespace

std::int16_t YModeOptionOnOpen(const Session& session, const DataStore& store, std::int16_t remembered) {
    if (!session.YModeSet) return NoOptionChosen;
    if (store.YModeByDialog) return remembered;
    // A mode not set by this dialog is shown by its kind: given errors as their sub-mode less one,
    // square root as option 3, none as option 4.
    switch (store.YErrorKind) {
    case YKindGiven:
        return static_cast<std::int16_t>(store.YErrorSub - 1);
    case YKindSquareRoot:
        return 3;
    case YKindNone:
        return 4;
    default:
        return NoOptionChosen;
    }
}

std::int16_t XModeOptionOnOpen(const Session& session, const DataStore& store, std::int16_t remembered) {
    if (!session.XModeSet) return NoOptionChosen;
    if (store.XModeByDialog) return remembered;
    // Only modes from percentage through individual map to an option, which is the mode less one;
    // any other mode selects nothing.
    return store.XErrorMode >= XModePercentage && store.XErrorMode <= XModeIndividual
               ? static_cast<std::int16_t>(store.XErrorMode - 1)
               : NoOptionChosen;
}

ModeOkOutcome AcceptYMode(DataSet& dataSet, Dialogs& dialogs, std::int16_t option) {
    YErrorMode mode;
    switch (option) {
    case 0:
    case 1: {
        const std::optional<float> asked = AskPositiveValue(dialogs, Question("Y", option == 0));
        // An empty or cancelled answer leaves the stored mode unchanged.
        if (!asked) return ModeOkOutcome::Unselected;
        mode = {YKindGiven, option == 0 ? YSubPercentage : YSubConstant, *asked};
        break;
    }
    case 2:
        mode = {YKindGiven, YSubIndividual, 0};
        break;
    case 3:
        mode = {YKindSquareRoot, 0, 0};
        break;
    case 4:
        // Refused while X errors are allowed; the dialog stays open so that another option can be
        // chosen.
        if (dataSet.session().XErrorsAllowed) {
            dialogs.message(
                QStringLiteral("This error mode (errors autoscaled to reduced chi-squared = 1) ") +
                QStringLiteral("is not allowed when using X errors.  Please make ") +
                QStringLiteral("another choice."));
            return ModeOkOutcome::StayOpen;
        }
        mode = {YKindNone, 0, 0};
        break;
    default:
        dialogs.message(NoChoiceMessage);
        return ModeOkOutcome::StayOpen;
    }

    dataSet.setYMode(mode, true);
    // The reminder is shown only with data in the program and an individual mode; its wording
    // depends on whether those errors were already entered.
    if (dataSet.holdsData() && mode.individual()) {
        dialogs.message(dataSet.session().YErrorsEntered
                            ? QStringLiteral("Please check your Y Errors on the Data Screen")
                            : QStringLiteral("You will need to enter your Y Errors on the Data Screen"));
    }
    return ModeOkOutcome::Accepted;
}

ModeOkOutcome AcceptXMode(DataSet& dataSet, Dialogs& dialogs, std::int16_t option) {
    XErrorMode mode;
    switch (option) {
    case 0:
    case 1: {
        const std::optional<float> asked = AskPositiveValue(dialogs, Question("X", option == 0));
        if (!asked) return ModeOkOutcome::Unselected;
        mode = {option == 0 ? XModePercentage : XModeConstant, *asked};
        break;
    }
    case 2:
        mode = {XModeIndividual, 0};
        break;
    default:
        dialogs.message(NoChoiceMessage);
        return ModeOkOutcome::StayOpen;
    }

    dataSet.setXMode(mode, true);
    if (dataSet.holdsData() && mode.individual()) {
        dialogs.message(dataSet.session().XErrorsEntered
                            ? QStringLiteral("Please check your X Errors on the Data Screen")
                            : QStringLiteral("You will need to enter your X Errors on the Data Screen"));
    }
    return ModeOkOutcome::Accepted;
}

} // namespace frontend

/*
 * Carries out the two Error Type menu choices on the data set: allowing X errors, after asking the
 * user when the Y mode "none" is set, or going back to Y errors only.
 */
#include "start/error_type.h"

namespace frontend {

AllowXErrorsOutcome AllowXErrors(DataSet& dataSet, Dialogs& dialogs) {
    // The fit is invalidated before any question is asked, so even the Kept outcome leaves it
    // invalidated.
    dataSet.invalidateFit();
    bool yModeReset = false;
    // The user is asked only when a Y mode has been set and that mode is YKindNone.
    if (dataSet.session().YModeSet && dataSet.yMode().kind == YKindNone) {
        const QString& crLf = dataSet.session().CrLf;
        const QString question =
            QStringLiteral("The Y Error mode is currently set to 'autoscale to reduced chi-squared = 1'. ") +
            QStringLiteral("This Y error mode is not allowed when using X errors.  Please click ") + crLf +
            crLf + QStringLiteral("  -- OK to allow X errors and reset the Y Error mode, or") + crLf + crLf +
            QStringLiteral("  -- Cancel to retain the current (use Y Errors only) setting.");
        // Any answer other than OK keeps the current setting.
        if (dialogs.message(question, MessageButtons::OkCancel, MessageIcon::Information,
                            QStringLiteral("Inconsistent error mode settings")) != MessageAnswer::Ok)
            return AllowXErrorsOutcome::Kept;
        dataSet.resetYMode();
        yModeReset = true;
    }
    dataSet.allowXErrors(true);
    return yModeReset ? AllowXErrorsOutcome::AllowedYModeReset : AllowXErrorsOutcome::Allowed;
}

void UseYErrorsOnly(DataSet& dataSet) {
    dataSet.allowXErrors(false);
}

} // namespace frontend

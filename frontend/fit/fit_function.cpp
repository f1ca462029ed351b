/*
 * Holds the fitting function dialog's logic without its widgets. open copies the stored function,
 * counts, vary flags and estimates into the members, and choose and takeEstimate change them while
 * the dialog is open. continueWith checks the form and hands the result to the data set only when
 * it ends in Close; every other outcome leaves the data set untouched. The free functions give
 * each edition's option list, format a stored estimate for its box and turn the hold boxes into
 * vary flags.
 */
#include "fit/fit_function.h"

#include "session/number_format.h"
#include "session/utilcore_calls.h"

#include <cmath>

namespace frontend {
namespace {

// An ampersand marks the option's accelerator letter. A parameter count of 0 leaves the count to
// the user-function editor.
constexpr std::array<FunctionOption, FunctionOptions> NonLinearOptions = {{
    {"&Linear", 2},
    {"&Power:", 2},
    {"&Exponential:", 2},
    {"Exponential #&1", 2},
    {"Exponential #&2", 3},
    {"Exponential #&3", 3},
    {"I&nverse X and Y", 2},
    {"&Special (ESR):", 4},
    {"&Real Z", 4},
    {"&Imag Z", 4},
    {"&User Defined", 0},
}};

constexpr std::array<FunctionOption, FunctionOptions> LinearOptions = {{
    {"&Linear", 2},
    {"&Power:", 2},
    {"&Exponential:", 2},
    {"&Quadratic:", 3},
    {"Elliptic 1st &kind", 1},
    {"&Special Power", 3},
    {"&Natural Log:", 2},
    {"Inverse &X:", 2},
    {"Inverse &Y:", 2},
    {"&Inverse X && Y:", 2},
    {"Special In&verse:", 3},
}};

} // namespace

QString EstimateText(float v, bool linear) {
    const float magnitude = std::abs(v);
    // 5 gives "5.00" and 0 gives "0.00". 0.005, 100 and 250 fall outside the range and get an
    // exponent.
    if (v == 0.0f || (magnitude > 0.01f && magnitude < 100.0f)) return FormatPattern(v, "#0.00");
    return FormatPattern(v, linear ? "##0.00E+00" : "0.00E+00");
}

HoldChoice ReadHoldBoxes(VaryFlagArray flags, std::span<const bool> held, std::int16_t paramCount,
                         Dialogs& dialogs) {
    // Starts from the flags passed in with nothing held, so flags beyond the boxes keep their
    // values.
    HoldChoice choice{flags};
    for (std::size_t k = 0; k < held.size() && k < choice.flags.size(); ++k) {
        choice.flags[k] = held[k] ? 0 : 1;
        // With paramCount 3 and all three boxes checked, the count reaches 3 at box 2. The message
        // shows, and box 2 is refused with the original flags and a held count of 0.
        if (held[k] && ++choice.heldCount == paramCount) {
            dialogs.message(QStringLiteral("At least one parameter must be allowed to vary"));
            return {flags, 0, static_cast<int>(k)};
        }
    }
    return choice;
}

const std::array<FunctionOption, FunctionOptions>& FunctionOptionsOf(Edition edition) {
    return edition == Edition::Linear ? LinearOptions : NonLinearOptions;
}

FitFunctionDriver::FitFunctionDriver(Edition edition, Session& session, DataSet& dataSet, Dialogs& dialogs)
    : edition_(edition), session_(session), dataSet_(dataSet), dialogs_(dialogs) {}

void FitFunctionDriver::open() {
    const DataStore& store = dataSet_.record();
    chosen_ = store.FunctionNumber;
    paramCount_ = store.ParamCount;
    heldCount_ = store.HeldCount;
    varyFlags_ = store.VaryFlags;
    if (session_.EstimatesEntered) estimates_ = store.InitialParams;
}

int FitFunctionDriver::storedOption() const {
    if (!session_.FunctionChosen) return -1;
    // In the non-linear edition both 11 and 12 map to the user-defined option. Any number outside
    // 1 to 11 gives -1.
    const int option = (!linear() && chosen_ == 12) ? UserDefinedOption : chosen_ - 1;
    return option >= 0 && option < FunctionOptions ? option : -1;
}

std::optional<std::array<QString, EstimateBoxes>> FitFunctionDriver::estimateTexts() const {
    if (!session_.EstimatesEntered) return std::nullopt;
    std::array<QString, EstimateBoxes> texts;
    for (std::size_t i = 0; i < EstimateBoxes; ++i)
        texts[i] = EstimateText(estimates_[i], linear());
    return texts;
}

bool FitFunctionDriver::held(int box) const {
    // A box at or beyond the function's parameter count, or beyond five, is never held.
    return box >= 0 && box < boxes() && varyFlags_[static_cast<std::size_t>(box)] == 0;
}

void FitFunctionDriver::choose(int option) {
    if (option < 0 || option >= FunctionOptions) return;
    // Option i stores function number i + 1, so the non-linear user-defined option stores 11.
    chosen_ = static_cast<std::int16_t>(option + 1);
    const std::int16_t parameters = FunctionOptionsOf(edition_)[static_cast<std::size_t>(option)].parameters;
    // An option with 0 parameters keeps the previous count until the editor sets it.
    if (parameters > 0) paramCount_ = parameters;
}

bool FitFunctionDriver::takeEstimate(int box, const QString& text) {
    // Surrounding blanks are ignored. On text that is not a number, the estimate of that box stays
    // as it was.
    const std::optional<float> value = TrapReal(text.trimmed());
    if (!value) {
        dialogs_.message(QStringLiteral("Data Entry Error, please correct estimate."));
        return false;
    }
    estimates_[static_cast<std::size_t>(box)] = *value;
    return true;
}

void FitFunctionDriver::holdChanged() {
    // In the non-linear edition a hold change does nothing here.
    if (linear()) dataSet_.invalidateFit();
}

ContinueOutcome FitFunctionDriver::continueWith(const EstimateForm& form) {
    using Next = ContinueOutcome::Next;
    // OK goes on with the checks below; only Cancel keeps the dialog on the function list.
    if (linear() && session_.XErrorsAllowed && (chosen_ < 1 || chosen_ > XErrorOptions)) {
        const MessageAnswer answer = dialogs_.message(
            QStringLiteral(
                "Tessaly cannot do fits using X Errors with this function.  Please select OK to continue "
                "anyway, or Cancel to pick a different function."),
            MessageButtons::OkCancel, MessageIcon::Information);
        if (answer == MessageAnswer::Cancel) return {Next::Stay};
    }
    // Function numbers above 10 are the user-defined function, so no estimates, holds or function
    // are stored here.
    if (!linear() && chosen_ > 10) {
        // The user-defined function: the editor stores it, and nothing else is written here.
        session_.UserFnCancelled = false;
        return {Next::RunEditorAndClose};
    }
    // In Advanced mode empty estimate boxes are allowed.
    if (!session_.Advanced) {
        for (int i = 0; i < boxes(); ++i)
            if (form.texts[static_cast<std::size_t>(i)].isEmpty()) {
                dialogs_.message(QStringLiteral("Please enter parameter estimate"));
                return {Next::StayOnEstimate, i};
            }
    }
    const HoldChoice holds = ReadHoldBoxes(
        varyFlags_, std::span(form.held).first(static_cast<std::size_t>(boxes())), paramCount_, dialogs_);
    if (holds.refusedBox >= 0) return {Next::StayOnHold, holds.refusedBox};
    varyFlags_ = holds.flags;
    heldCount_ = holds.heldCount;
    // Only a message: the checked boxes are still stored in the vary flags below.
    if (linear() && heldCount_ > 0 && session_.XErrorsAllowed)
        dialogs_.message(
            QStringLiteral("Parameters cannot be held constant in fits done using X Errors.  Checked "
                           "boxes will be disregarded."));
    // The estimates stored are the values takeEstimate kept, not the box texts; with every box
    // empty, none are stored.
    bool anyEstimate = false;
    for (int i = 0; i < boxes(); ++i)
        anyEstimate = anyEstimate || !form.texts[static_cast<std::size_t>(i)].isEmpty();
    if (anyEstimate) dataSet_.setEstimates(estimates_);
    // With no function chosen, nothing is stored and the dialog still closes.
    if (chosen_ > 0) {
        dataSet_.chooseFunction({chosen_, paramCount_, heldCount_, varyFlags_});
        // A built-in function was stored: the parameters are A, B ... again.
        if (!linear()) session_.UserFnInUse = false;
    }
    return {Next::Close};
}

} // namespace frontend

// The fitting function dialog's logic without its widgets: the edition's list of functions, what the
// dialog shows when it opens, the estimate boxes, and Continue, which hands the choice to the data
// set. The dialog (frm_fit_fn.h) wires its options, boxes and buttons to it.
#ifndef FRONTEND_FIT_FIT_FUNCTION_H
#define FRONTEND_FIT_FIT_FUNCTION_H

#include "platform/dialogs.h"
#include "session/data_set.h"

#include <array>
#include <span>

namespace frontend {

inline constexpr int FunctionOptions = 11;
inline constexpr int EstimateBoxes = 5;
// The option of the user-defined function (non-linear edition).
inline constexpr int UserDefinedOption = 10;
// Only the first four functions of the linear edition can be fitted with X errors.
inline constexpr int XErrorOptions = 4;

struct FunctionOption {
    const char* caption;
    std::int16_t parameters; // 0: set by the user-function editor
};

// Option i chooses function number i + 1 (the user-defined option: 11 or 12).
const std::array<FunctionOption, FunctionOptions>& FunctionOptionsOf(Edition edition);

// A stored estimate as its box shows it: 0 and 0.01 < |v| < 100 as "#0.00", any other value with an
// exponent ("0.00E+00", in the linear edition "##0.00E+00").
QString EstimateText(float v, bool linear);

// What the hold boxes of parameters 1, 2 ... say: their vary flags (1 = fitted, 0 = held; the flags
// beyond the boxes as they were) and how many are held. Holding all `paramCount` parameters of the
// function is refused at the box that would hold the last one: refusedBox, after the message.
struct HoldChoice {
    VaryFlagArray flags{};
    std::int16_t heldCount = 0;
    int refusedBox = -1;
};
HoldChoice ReadHoldBoxes(VaryFlagArray flags, std::span<const bool> held, std::int16_t paramCount,
                         Dialogs& dialogs);

// The dialog's boxes as Continue finds them: the texts of the estimate boxes and the hold boxes.
struct EstimateForm {
    std::array<QString, EstimateBoxes> texts;
    std::array<bool, EstimateBoxes> held{};
};

// What Continue leaves for the dialog to do.
struct ContinueOutcome {
    enum class Next {
        Close,             // the choice is stored (or there was nothing to store)
        RunEditorAndClose, // the user-defined function: the editor stores it
        StayOnEstimate,    // a message was shown; the focus goes to estimate box `box`
        StayOnHold,        // a message was shown; the focus goes to hold box `box`
        Stay,              // the user chose to pick another function
    };
    Next next = Next::Close;
    int box = -1;
};

class FitFunctionDriver {
  public:
    FitFunctionDriver(Edition edition, Session& session, DataSet& dataSet, Dialogs& dialogs);

    // The form's Activate: the stored function, parameter counts and vary flags, and (when estimates
    // were entered) the estimates.
    void open();
    // The option to turn on when the dialog opens, or -1.
    int storedOption() const;
    // The texts of the estimate boxes when estimates were entered: 0.01 < |v| < 100 as "#0.00", other
    // nonzero values with an exponent, 0 as "0.00".
    std::optional<std::array<QString, EstimateBoxes>> estimateTexts() const;
    // Whether parameter `box` is held in the stored function.
    bool held(int box) const;

    // An option clicked: the function it chooses and its parameter count.
    void choose(int option);
    std::int16_t chosen() const { return chosen_; }
    std::int16_t paramCount() const { return paramCount_; }

    // LostFocus of an estimate box the user edited: false, after the message, when the text is not a
    // number; else the estimate of the box becomes the number.
    bool takeEstimate(int box, const QString& text);
    // Linear edition: a click on a hold box, or a change of a held estimate, makes the last fit stale.
    void holdChanged();

    ContinueOutcome continueWith(const EstimateForm& form);

  private:
    bool linear() const { return edition_ == Edition::Linear; }
    int boxes() const { return std::min<int>(paramCount_, EstimateBoxes); }

    Edition edition_;
    Session& session_;
    DataSet& dataSet_;
    Dialogs& dialogs_;
    std::int16_t chosen_ = 0, paramCount_ = 0, heldCount_ = 0;
    Params estimates_{};
    VaryFlagArray varyFlags_{};
};

} // namespace frontend

#endif

// The user-function editor's logic without its widgets: what the editor shows when it opens, the
// typed numbers, Test Equation, Continue (which hands the function to the data set and to the
// library's function-text store), and the equation files. The editor (frm_parser.h) wires its boxes
// and buttons to it.
#ifndef FRONTEND_FIT_USER_FUNCTION_H
#define FRONTEND_FIT_USER_FUNCTION_H

#include "platform/dialogs.h"
#include "session/data_set.h"

#include <QStringList>
#include <array>
#include <optional>

namespace frontend {

// The function and one derivative line for each of a1 .. a10.
inline constexpr int EquationSlots = 11;
inline constexpr std::int16_t AnalyticDerivatives = 11;
inline constexpr std::int16_t NumericalDerivatives = 12;

// Filter of the equation file dialogs.
inline const QString EquationFileFilter = QStringLiteral("All Files (*.*)|*.*|Equation Files (*.eqf)|*.eqf");

// The equation box's text in lines: each line ends at CR LF, CR or LF, and at most the first 11
// lines are kept.
QStringList SplitEquationLines(const QString& text);
// Lines joined as the equation box and the data set hold them: each followed by CR LF.
QString JoinEquationLines(const QStringList& lines);

// What the editor shows when it opens.
struct EditorOpening {
    bool analytic = true;
    // Only with the estimates: the equation as stored, the parameter count, and the
    // estimate boxes 1 .. count.
    std::optional<QString> equation;
    std::optional<QString> paramCountText;
    std::array<std::optional<QString>, ParamSlots> estimateTexts;
    std::array<bool, ParamSlots> held{};
};

// The editor's boxes as Continue finds them.
struct EditorForm {
    QString equation;
    std::array<QString, ParamSlots> estimateTexts;
    std::array<bool, ParamSlots> held{};
};

// What Continue leaves for the editor to do.
struct EditorContinue {
    enum class Next { Close, Stay, StayOnHold };
    Next next = Next::Close;
    int box = -1; // the hold box that takes the focus
};

class UserFunctionDriver {
  public:
    UserFunctionDriver(Session& session, DataSet& dataSet, Dialogs& dialogs);

    // The form's Load: the stored function when a user function is in use, its equation and
    // estimates only when estimates were entered. The square-root switch stays as it is.
    EditorOpening open();

    void setAnalytic(bool analytic) {
        functionNumber_ = analytic ? AnalyticDerivatives : NumericalDerivatives;
    }
    std::int16_t functionNumber() const { return functionNumber_; }
    std::int16_t paramCount() const { return paramCount_; }

    // A typed number leaving its box: false, after "Data entry error, please try again", when it is
    // not a number; else it is kept.
    bool takeParamCount(const QString& text);
    bool takeZValue(const QString& text);
    bool takeEstimate(int box, const QString& text);

    // The "Map imaginary SQRT to zero" box.
    void mapRoots(bool on);

    // Test Equation: the selected text when there is one (no parameter check), else line 1 of the
    // equation. The 32-bit value as text, or nothing after a message.
    std::optional<QString> test(const QString& equation, const QString& selection);

    // Continue: checks, then the data set and the function-text store. Nothing is stored unless
    // every check passed.
    EditorContinue continueWith(const EditorForm& form);
    // Cancel: the fitting function dialog goes back to its previous function.
    void cancel();

    // Open Eq File: the new equation (lines ending in CR LF), or nothing when the file could not be read.
    std::optional<QString> openFile();
    // The equation file `path` read, or nothing after the load error.
    std::optional<QString> loadFile(const QString& path);
    // Save Eq File: the save dialog opens in `folder`; false when nothing was saved.
    bool saveFile(const QString& equation, const QString& folder);

  private:
    bool dataEntryError();
    // Every line handed to the library fits its buffer; else the message, and false.
    bool linesFit(const QStringList& lines);

    Session& session_;
    DataSet& dataSet_;
    Dialogs& dialogs_;
    std::int16_t functionNumber_ = AnalyticDerivatives;
    std::int16_t paramCount_ = 0;
    std::int16_t heldCount_ = 0;
    VaryFlagArray varyFlags_{};
    float zValue_ = 0;
    Params estimates_{};
};

} // namespace frontend

#endif

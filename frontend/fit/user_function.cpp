/*
 * Turns the user-function editor's boxes into stored state. Equation text is split into at most
 * eleven lines: the function, then one derivative line per parameter. On Continue those lines are
 * checked and handed to the data set and to the library's function-text slots. The driver keeps
 * its own derivative mode, count, hold flags, Z value and estimates: open() loads them from the
 * record, the take methods update them as boxes are left, and test() and continueWith() read them.
 * Equation files go through TextFile line by line and come back with CR LF after each line.
 */
#include "fit/user_function.h"

#include "data/text_file.h"
#include "fit/fit_function.h"
#include "fit/function_text.h"
#include "session/utilcore_calls.h"

#include <algorithm>

namespace frontend {
namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString TextFileTitle = QStringLiteral("TextFile Object Demo");
const QString FileSaveErrorTitle = QStringLiteral("File Save Error");

// The first line of an equation: the function.
QString FunctionLine(const QStringList& lines) {
    return lines.isEmpty() ? QString() : lines.front();
}

} // namespace

QStringList SplitEquationLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    while (lines.size() < EquationSlots) {
        const qsizetype cr = text.indexOf(u'\r', start);
        const qsizetype lf = text.indexOf(u'\n', start);
        // Whichever break comes first ends the line. indexOf gives -1 for a missing break, so max
        // picks the one found, and end stays -1 when neither is found. For "f\nd1\rd2" the first
        // pass finds LF at 1 and CR at 4, so the line ends at 1.
        const qsizetype end = (cr >= 0 && lf >= 0) ? std::min(cr, lf) : std::max(cr, lf);
        if (end < 0) break;
        lines << text.mid(start, end - start);
        start = end + 1;
        // A CR directly followed by LF counts as one break, so CR LF adds no empty line, while LF
        // followed by CR counts as two breaks.
        if (end == cr && start < text.size() && text[start] == u'\n') ++start;
    }
    // Text after the last break becomes a last line. A final break leaves start at the end, so it
    // adds no empty line, and an empty text gives no lines.
    if (lines.size() < EquationSlots && start < text.size()) lines << text.mid(start);
    return lines;
}

QString JoinEquationLines(const QStringList& lines) {
    QString text;
    // Every line, the last included, gets CR LF, so joining the lines of a split turns any break
    // into CR LF; an empty list gives an empty text.
    for (const QString& line : lines)
        text += line + CrLf;
    return text;
}

UserFunctionDriver::UserFunctionDriver(Session& session, DataSet& dataSet, Dialogs& dialogs)
    : session_(session), dataSet_(dataSet), dialogs_(dialogs) {}

EditorOpening UserFunctionDriver::open() {
    EditorOpening view;
    // Without a user function only the derivative mode and the count reset; hold flags, estimates
    // and Z kept by this driver stay as they were.
    if (!session_.UserFnInUse) {
        functionNumber_ = AnalyticDerivatives;
        paramCount_ = 0;
        return view;
    }
    const DataStore& store = dataSet_.record();
    functionNumber_ =
        store.FunctionNumber == NumericalDerivatives ? NumericalDerivatives : AnalyticDerivatives;
    paramCount_ = store.ParamCount;
    heldCount_ = store.HeldCount;
    varyFlags_ = store.VaryFlags;
    view.analytic = functionNumber_ == AnalyticDerivatives;
    // Clamped so that a stored count outside 0 .. ParamSlots can't index past the view's arrays.
    const int count = std::clamp<int>(paramCount_, 0, ParamSlots);
    if (session_.EstimatesEntered) {
        view.equation = store.UserFunctionText;
        estimates_ = store.InitialParams;
        view.paramCountText = QString::number(paramCount_);
        for (int i = 0; i < count; ++i)
            view.estimateTexts[static_cast<std::size_t>(i)] =
                EstimateText(estimates_[static_cast<std::size_t>(i)], false);
    }
    for (int i = 0; i < count; ++i)
        view.held[static_cast<std::size_t>(i)] = varyFlags_[static_cast<std::size_t>(i)] == 0;
    return view;
}

bool UserFunctionDriver::dataEntryError() {
    dialogs_.message(QStringLiteral("Data entry error, please try again"));
    return false;
}

bool UserFunctionDriver::takeParamCount(const QString& text) {
    const std::optional<std::int16_t> value = TrapInt(text);
    if (!value) return dataEntryError();
    // Any integer is kept, zero, negative or above ten included; Continue and Test refuse a bad
    // count later.
    paramCount_ = *value;
    return true;
}

bool UserFunctionDriver::takeZValue(const QString& text) {
    const std::optional<float> value = TrapReal(text);
    if (!value) return dataEntryError();
    zValue_ = *value;
    return true;
}

bool UserFunctionDriver::takeEstimate(int box, const QString& text) {
    const std::optional<float> value = TrapReal(text);
    if (!value) return dataEntryError();
    estimates_[static_cast<std::size_t>(box)] = *value;
    return true;
}

void UserFunctionDriver::mapRoots(bool on) {
    // The switch belongs to the library, and nothing in the driver resets it, so it outlives this
    // driver.
    MapImaginaryRoots(on);
}

bool UserFunctionDriver::linesFit(const QStringList& lines) {
    for (const QString& line : lines)
        if (!FitsFunctionBuffer(line)) {
            dialogs_.message(QStringLiteral("length of equation limited to 200 characters"));
            return false;
        }
    return true;
}

std::optional<QString> UserFunctionDriver::test(const QString& equation, const QString& selection) {
    try {
        const QString function = FunctionLine(SplitEquationLines(equation));
        // A selection longer than the buffer would be tested cut short: refused like a long line 1.
        if (!linesFit({function, selection})) return std::nullopt;
        const QString tested = selection.isEmpty() ? function : selection;
        if (selection.isEmpty())
            if (const std::optional<QString> refusal = CheckParameters(function, paramCount_)) {
                dialogs_.message(*refusal);
                return std::nullopt;
            }
        // Uses the estimates, Z value and count as last taken from the boxes, not the form's
        // texts.
        const Evaluation result = Evaluate(tested, estimates_, zValue_, paramCount_);
        if (!result.ok) {
            dialogs_.message(result.message);
            return std::nullopt;
        }
        // Rounded to float, then printed to seven significant digits: 4*exp(-0.2) prints as
        // 3.274923.
        return QString::number(static_cast<double>(static_cast<float>(result.value)), 'g', 7);
    } catch (const std::exception&) {
        dialogs_.message(QStringLiteral("Parser error"));
        return std::nullopt;
    }
}

EditorContinue UserFunctionDriver::continueWith(const EditorForm& form) {
    using Next = EditorContinue::Next;
    // The count is checked first, then line lengths, parameter names and holds; each refusal
    // returns before anything is stored.
    if (paramCount_ <= 0) {
        dialogs_.message(
            QStringLiteral("Data Entry Error:  Number of parameters in fitting function not set."));
        return {Next::Stay};
    }
    const QStringList lines = SplitEquationLines(form.equation);
    // Every line handed to the library must fit its buffer: a longer one would be fitted cut short.
    if (!linesFit(lines)) return {Next::Stay};
    if (const std::optional<QString> refusal = CheckParameters(FunctionLine(lines), paramCount_)) {
        dialogs_.message(*refusal);
        return {Next::Stay};
    }
    // chkparm has made sure that 1 <= count <= 10.
    const int count = paramCount_;
    // Only the first count hold boxes are read. A refused choice, such as every box held, returns
    // with the box to focus and leaves the driver's flags unchanged.
    const HoldChoice holds = ReadHoldBoxes(
        varyFlags_, std::span(form.held).first(static_cast<std::size_t>(count)), paramCount_, dialogs_);
    if (holds.refusedBox >= 0) return {Next::StayOnHold, holds.refusedBox};
    varyFlags_ = holds.flags;
    heldCount_ = holds.heldCount;

    bool anyEstimate = false;
    // Estimates are stored only if at least one of the first count boxes has text; the values
    // stored are the ones taken as the boxes were left.
    for (int i = 0; i < count; ++i)
        anyEstimate = anyEstimate || !form.estimateTexts[static_cast<std::size_t>(i)].isEmpty();
    if (anyEstimate) dataSet_.setEstimates(estimates_);
    dataSet_.chooseFunction({functionNumber_, paramCount_, heldCount_, varyFlags_});
    session_.UserFnInUse = true;
    // The equation is stored as typed, with its own breaks and any lines past the eleventh.
    dataSet_.setUserFunctionText(form.equation);

    HoldFunctionText(0, FunctionLine(lines));
    // Derivative slots are written only in analytic mode, and a missing line is written empty so
    // no earlier text is fitted; in numerical mode slots 1 .. count keep what they held.
    if (functionNumber_ == AnalyticDerivatives)
        for (int i = 1; i <= count; ++i)
            HoldFunctionText(static_cast<std::int16_t>(i), i < lines.size() ? lines[i] : QString());
    return {Next::Close};
}

void UserFunctionDriver::cancel() {
    session_.UserFnCancelled = true;
}

std::optional<QString> UserFunctionDriver::openFile() {
    FileDialogRequest request;
    request.title = QStringLiteral("Open Equation File");
    request.filter = EquationFileFilter;
    request.flags = HideReadOnly;
    // A cancelled dialog gives the file an empty name, which it refuses with its message.
    return loadFile(dialogs_.openFile(request).value_or(QString()));
}

std::optional<QString> UserFunctionDriver::loadFile(const QString& path) {
    TextFile file;
    // No more lines than the editor keeps: a large file chosen by mistake is not read whole.
    file.Load(path, EquationSlots);
    // A failed load changes nothing and shows the file's own message, such as "File Does Not
    // Exist".
    if (file.ErrorNum != 0) {
        dialogs_.message(file.ErrorMsg, MessageButtons::Ok, MessageIcon::Information, TextFileTitle);
        return std::nullopt;
    }
    QStringList lines;
    for (std::int32_t i = 1; i <= file.Lines(); ++i)
        lines << file.MyLine(i);
    return JoinEquationLines(lines);
}

bool UserFunctionDriver::saveFile(const QString& equation, const QString& folder) {
    FileDialogRequest request;
    request.title = QStringLiteral("Save Equation File");
    request.filter = EquationFileFilter;
    request.flags = PromptBeforeOverwrite | HideReadOnly | PathMustExist;
    request.directory = folder;
    request.defaultSuffix = QStringLiteral("eqf");
    const std::optional<QString> path = dialogs_.saveFile(request);
    if (!path) return false;
    // Only eleven lines are kept, so extra text is not saved; an empty equation gives no lines,
    // and the save below refuses it.
    const QStringList lines = SplitEquationLines(equation);
    TextFile file;
    file.CreateNew(static_cast<std::int32_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        file.SetMyLine(static_cast<std::int32_t>(i + 1), lines[i]);
    // The safe save replaces the old file only once the new one is complete.
    file.Save(*path);
    if (file.ErrorNum != 0) {
        dialogs_.message(file.ErrorMsg, MessageButtons::Ok, MessageIcon::Information, FileSaveErrorTitle);
        return false;
    }
    return true;
}

} // namespace frontend

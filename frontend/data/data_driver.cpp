/*
 * Drives the data screen. It supplies the grid's columns, taken from the data set or from points
 * being typed in, and carries out the screen's commands by asking through Dialogs and then
 * changing the DataSet. Typed entry works on a private copy, typed_, while typing_ is set, so the
 * grid shows the set as it grows. The copy is moved into the data set only when entry ends with at
 * least three points; an empty answer before the third point clears the data set. Open and save
 * share lastDialogFile_, so each file dialog starts at the last file chosen.
 */
#include "data/data_driver.h"

#include "data/data_file.h"
#include "session/helpers.h"
#include "session/utilcore_calls.h"

#include <algorithm>

namespace frontend {
namespace {

const QString DataEntryError = QStringLiteral("Data Entry Error, please try again.");

// The check behind this message rejects zero, negatives and NaN alike, since it tests !(value >
// 0).
QString NonPositiveTypedError(const char* axis) {
    const QString a = QString::fromLatin1(axis);
    return QStringLiteral("The ") + a +
           QStringLiteral(" error cannot be zero or negative; The program divides") +
           QStringLiteral(" by these values in order to find the reduced chi-squared") +
           QStringLiteral(" value--hence ") + a + QStringLiteral(" Error values of zero are not allowed.") +
           QStringLiteral("  Please try again");
}

// Room for 100 more points, up to MaxPoints.
void Grow(PointArrays& points) {
    // Capped at MaxPoints: if MaxPoints is 16000, a capacity of 15950 grows to 16000, not 16050.
    points.capacity = static_cast<std::int16_t>(std::min<int>(points.capacity + 100, MaxPoints));
    // Every column grows together, and the new slots read as 0.
    for (Floats* array : points.arrays())
        array->resize(static_cast<std::size_t>(points.capacity), 0.0f);
}

// The prompt lines and field count of typed entry, by which errors are typed.
struct TypedLayout {
    // The prompt lines come before and after the point number; fields is how many numbers an
    // answer must hold, in the order X, Xerr, Y, Yerr, leaving out the errors that are not typed.
    QString firstLine;
    QString lastLine;
    std::size_t fields;
};

TypedLayout LayoutFor(bool typeX, bool typeY) {
    const QString commas = QStringLiteral("separated by commas:");
    if (typeX && typeY) return {QStringLiteral("Please enter X, Xerr, Y, and Yerr for"), commas, 4};
    if (typeX) return {QStringLiteral("Please enter X, Xerr, and Y for"), commas, 3};
    if (typeY) return {QStringLiteral("Please enter X, Y, and Yerr for"), commas, 3};
    return {QStringLiteral("Please enter X and Y for"), QStringLiteral("separated by a comma:"), 2};
}

} // namespace

DataDriver::DataDriver(Edition edition, Session& session, DataSet& dataSet, Dialogs& dialogs)
    : edition_(edition), session_(session), dataSet_(dataSet), dialogs_(dialogs) {}

// While typing, the grid shows typed_ with the column visibility fixed when entry began.
GridRows DataDriver::grid() const {
    if (typing_) {
        return {&typed_.x,    &typed_.y,    &typed_.ySigma, &typed_.xSigma,
                typed_.count, typedYShown_, typedXShown_};
    }
    // With no data the grid gets empty rows.
    if (!dataSet_.holdsData()) return {};
    const Session& session = dataSet_.session();
    const DataStore& store = dataSet_.record();
    const YErrorMode y = dataSet_.yMode();
    const XErrorMode x = dataSet_.xMode();
    // The Y error column shows sigmas for kinds 1 and -1, individual ones once they are entered.
    const bool yShown =
        (y.kind == YKindGiven || y.kind == YKindSquareRoot) && (!y.individual() || session.YErrorsEntered);
    // The X error column needs X errors allowed, and then either a mode that follows the values or
    // individual errors already entered.
    const bool xShown =
        session.XErrorsAllowed && (x.followsValues() || (x.individual() && session.XErrorsEntered));
    return {&store.X, &store.Y, &store.YSigma, &store.XSigma, dataSet_.pointCount(), yShown, xShown};
}

QString DataDriver::caption() const {
    return DataScreenCaption(edition_, QStringLiteral("Data Screen"), dataSet_.name());
}

// Can show up to two messages, Y first, each only when data is in the program.
void DataDriver::askForMissingErrors() {
    const Session& session = dataSet_.session();
    const QString& crLf = session.CrLf;
    const auto notEntered = [&](const char* axis) {
        return QString::fromLatin1(axis) +
               QStringLiteral(" Error Mode is set to individual errors for each point ") + crLf +
               QStringLiteral("but those errors have not yet been entered.  Please ") + crLf +
               QStringLiteral("either enter them here, or enter them on the spreadsheet, ") + crLf +
               QStringLiteral("move them to the Data Screen.");
    };
    if (dataSet_.yMode().individual() && session.DataInProgram && !session.YErrorsEntered)
        dialogs_.message(notEntered("Y"));
    if (dataSet_.xMode().individual() && session.XErrorsAllowed && session.DataInProgram &&
        !session.XErrorsEntered)
        dialogs_.message(notEntered("X"));
}

void DataDriver::showUnexpectedError(const std::exception& error) {
    const QString& crLf = dataSet_.session().CrLf;
    // The error number shown is always StrStyle(0).
    dialogs_.message(QStringLiteral("Unexpected error--Please inform Physics Dept.") + crLf +
                     QStringLiteral("Error number is ") + StrStyle(0) + crLf +
                     QStringLiteral("Error description is ") + QString::fromLocal8Bit(error.what()) + crLf +
                     QStringLiteral("Error source is ") + QStringLiteral("frmData"));
}

void DataDriver::enterFromFile() {
    FileDialogRequest request = OpenDataFileRequest();
    request.fileName = lastDialogFile_;
    const std::optional<QString> path = dialogs_.openFile(request);
    // A cancelled dialog changes nothing; a chosen path is remembered before reading, even if the
    // read fails.
    if (!path) return;
    lastDialogFile_ = *path;
    ReadDataFile(dataSet_, dialogs_, *path);
}

void DataDriver::addPoint(const std::function<void()>& shown) {
    // Continues typed entry after the existing points; does nothing when there is no data.
    if (dataSet_.holdsData()) typeInPoints(dataSet_.pointCount(), shown);
}

// n is how many existing points are kept; n == 0 starts fresh from 100 zeroed slots instead of the
// data set's points.
void DataDriver::typeInPoints(std::int16_t n, const std::function<void()>& shown) {
    // A full data set takes no more points: the grid and the counts end at 16000.
    if (n >= MaxPoints) {
        dialogs_.message(QStringLiteral("too many data points; maximum number is ") + StrStyle(MaxPoints));
        return;
    }
    const SigmaRule rule = dataSet_.sigmaRule();
    const bool typeX = dataSet_.session().XErrorsAllowed && rule.x.individual();
    const bool typeY = rule.y.individual();
    SigmaRule typedRule = rule;
    // Marks as entered the errors of every axis being typed, so FollowModes and replacePoints
    // treat them as present.
    typedRule.yErrorsEntered = rule.yErrorsEntered || typeY;
    typedRule.xErrorsEntered = rule.xErrorsEntered || typeX;

    typed_ = n == 0 ? PointArrays::Zeros(100) : dataSet_.points();
    typed_.count = n;
    // Makes room for the first new point when the kept points fill the arrays.
    if (n >= typed_.capacity) Grow(typed_);
    typing_ = true;
    typedYShown_ = rule.y.kind == YKindGiven || rule.y.kind == YKindSquareRoot;
    typedXShown_ = dataSet_.session().XErrorsAllowed && rule.x.isSet();
    // Lets the screen show the grid before the first prompt.
    shown();

    const TypedLayout layout = LayoutFor(typeX, typeY);
    const QString& crLf = dataSet_.session().CrLf;
    QString defaultAnswer = QStringLiteral(" ");
    for (;;) {
        const auto i = static_cast<std::size_t>(typed_.count);
        const std::optional<QString> answer = dialogs_.input(
            layout.firstLine + crLf + QStringLiteral("data point ") + StrStyle(typed_.count + 1) + crLf +
                layout.lastLine + crLf + crLf + QStringLiteral("Please enter asterisk (*) when done."),
            QStringLiteral("Enter data points:"), defaultAnswer);
        // The default goes back to a blank each time; only after a malformed answer is that text
        // offered again.
        defaultAnswer = QStringLiteral(" ");
        // A cancelled prompt counts as an empty answer.
        const QString text = answer.value_or(QString()).trimmed();
        // An empty answer before three points abandons entry and clears the data set, even when
        // entry began from its points.
        if (text.isEmpty() && typed_.count < 3) {
            typing_ = false;
            typed_ = {};
            dataSet_.clear();
            return;
        }
        // From three points on, an empty answer or * ends entry; * before that only brings a
        // reminder.
        if (text.isEmpty() || text.startsWith(u'*')) {
            if (typed_.count >= 3) break;
            dialogs_.message(QStringLiteral("You must have at least 3 data points"));
            continue;
        }
        const std::optional<std::vector<float>> fields = ReadNumbers(text);
        // A wrong count of numbers, e.g. two where four are asked, offers the same answer again
        // for correction.
        if (!fields || fields->size() != layout.fields) {
            dialogs_.message(DataEntryError);
            defaultAnswer = *answer;
            continue;
        }
        const std::vector<float>& v = *fields;
        // With both errors typed, "1, 0.1, 2, 0.2" gives X 1, Xerr 0.1, Y 2 and Yerr 0.2; the Y
        // error is always the last field.
        const float xError = typeX ? v[1] : 0.0f;
        const float yError = typeY ? v.back() : 0.0f;
        // A rejected error value does not set defaultAnswer, so the next prompt starts blank.
        if (typeX && !(xError > 0.0f)) {
            dialogs_.message(NonPositiveTypedError("X"));
            continue;
        }
        if (typeY && !(yError > 0.0f)) {
            dialogs_.message(NonPositiveTypedError("Y"));
            continue;
        }

        typed_.x[i] = v[0];
        typed_.y[i] = v[typeX ? 2 : 1];
        if (typeY) typed_.yErrorsRaw[i] = yError;
        if (typeX) typed_.xErrorsRaw[i] = xError;
        ++typed_.count;
        // Applies typedRule's error modes to typed_ after each point, before the grid is shown
        // again.
        FollowModes(typed_, typedRule);
        shown();
        // At this count capacity has been capped at MaxPoints, so the message names that maximum.
        if (typed_.count == MaxPoints) {
            dialogs_.message(QStringLiteral("maximum number of ") + StrStyle(typed_.capacity) +
                             QStringLiteral("data") + crLf + QStringLiteral("points has been reached."));
            break;
        }
        // Grows the arrays as soon as they are full, so slot i always exists at the next prompt.
        if (typed_.count == typed_.capacity) Grow(typed_);
    }

    typing_ = false;
    // typed_ is moved out and then reset to an empty set of arrays.
    dataSet_.replacePoints(std::move(typed_), typedRule.yErrorsEntered, typedRule.xErrorsEntered);
    typed_ = {};
    // Only a set typed in from nothing is named Untitled; added points keep the name.
    if (n == 0) dataSet_.setName(UntitledDataName); // a new data set typed in
}

// Rows outside the points and calls with no data are ignored.
void DataDriver::editCell(int row, int column, const QString& offered) {
    if (!dataSet_.holdsData() || row < 0 || row >= dataSet_.pointCount()) return;
    // Which column is which depends on where the X error column sits.
    const std::optional<PointColumn> kind = PointColumnAt(xErrorColumn(), column);
    if (!kind) return;
    // Error cells can be edited only in the individual-errors modes.
    if (*kind == PointColumn::YError && !dataSet_.yMode().individual()) {
        dialogs_.message(QStringLiteral("Y Error can't be edited in current error mode"));
        return;
    }
    if (*kind == PointColumn::XError && !dataSet_.xMode().individual()) {
        dialogs_.message(QStringLiteral("X Error can't be edited in current error mode"));
        return;
    }

    QString defaultAnswer = offered;
    for (;;) {
        const std::optional<QString> answer =
            dialogs_.input(QStringLiteral("Please edit point."), QStringLiteral("Edit Data"), defaultAnswer);
        const QString text = answer.value_or(QString()).trimmed();
        // An empty or cancelled answer leaves the cell unchanged.
        if (text.isEmpty()) return;
        const std::optional<float> value = TrapReal(text);
        if (!value) {
            dialogs_.message(DataEntryError);
            defaultAnswer = *answer;
            continue;
        }
        const bool error = *kind == PointColumn::YError || *kind == PointColumn::XError;
        // Error values must be above zero, which also rejects NaN; the rejected text is offered
        // again.
        if (error && !(*value > 0.0f)) {
            dialogs_.message(NonPositiveTypedError(*kind == PointColumn::YError ? "Y" : "X"));
            defaultAnswer = *answer;
            continue;
        }
        switch (*kind) {
        case PointColumn::X:
            dataSet_.setX(row, *value);
            break;
        case PointColumn::Y:
            dataSet_.setY(row, *value);
            break;
        case PointColumn::YError:
            dataSet_.setYError(row, *value);
            break;
        case PointColumn::XError:
            dataSet_.setXError(row, *value);
            break;
        }
        return;
    }
}

// Kept means nothing happened; LeftToGrid means the selection is not whole rows, so the grid
// handles it itself; Deleted means the rows were removed.
DeleteOutcome DataDriver::deleteSelection(bool oneRectangle, int firstRow, int lastRow, int firstColumn,
                                          int lastColumn) {
    if (!oneRectangle) {
        dialogs_.message(QStringLiteral("Please select only one group of rows to delete"));
        return DeleteOutcome::Kept;
    }
    // Whole rows run from column 0 through the last column.
    if (firstColumn != 0 || lastColumn < columnCount() - 1) return DeleteOutcome::LeftToGrid;
    const int count = dataSet_.pointCount();
    // Rows past the last point are the grid's empty rows.
    if (lastRow >= count) {
        dialogs_.message(QStringLiteral("At least one empty row is selected.  Please try again."));
        return DeleteOutcome::Kept;
    }
    QString question;
    // The prompt numbers rows from 1: rows 2 to 4 read "Data points 3 to 5 will be deleted".
    if (firstRow == 0 && lastRow == count - 1)
        question = QStringLiteral("All data will be deleted");
    else if (firstRow == lastRow)
        question =
            QStringLiteral("Data point ") + StrStyle(firstRow + 1) + QStringLiteral(" will be deleted");
    else
        question = QStringLiteral("Data points ") + StrStyle(firstRow + 1) + QStringLiteral(" to ") +
                   StrStyle(lastRow + 1) + QStringLiteral(" will be deleted");
    // Any answer but Ok keeps the points.
    if (dialogs_.message(question, MessageButtons::OkCancel, MessageIcon::Question,
                         QStringLiteral("Delete")) != MessageAnswer::Ok)
        return DeleteOutcome::Kept;
    dataSet_.removePoints(firstRow, lastRow);
    return DeleteOutcome::Deleted;
}

void DataDriver::switchXY() {
    dataSet_.switchXY();
}

// Returns false when nothing is cleared, either because there is no data or because the user kept
// the unsaved points.
bool DataDriver::clear() {
    const Session& session = dataSet_.session();
    if (!session.DataInProgram) return false;
    // Points typed or changed since the last save exist nowhere else.
    if (!session.DataSaved &&
        dialogs_.message(QStringLiteral("The data in the program have not been saved to a file.") +
                             session.CrLf + QStringLiteral("OK clears them for good; Cancel keeps them."),
                         MessageButtons::OkCancel, MessageIcon::Question,
                         QStringLiteral("Clear Data in Program")) != MessageAnswer::Ok)
        return false;
    dataSet_.clear();
    // Clearing also forgets how the data were entered.
    session_.EntryFromFile = session_.EntryFromKeyboard = false;
    return true;
}

bool DataDriver::save() {
    // Returns false with no data or a cancelled dialog; otherwise it returns what SaveDataFile
    // returns.
    if (!dataSet_.holdsData()) return false;
    const std::optional<QString> path = dialogs_.saveFile(SaveDataFileRequest(lastDialogFile_));
    if (!path) return false;
    lastDialogFile_ = *path;
    return SaveDataFile(dataSet_, dialogs_, edition_, *path);
}

// The help text for editing the grid, with the session's line breaks.
QString DataDriver::editHelp() const {
    const QString& crLf = dataSet_.session().CrLf;
    return QStringLiteral("To edit a cell, double click on it.") + crLf + crLf +
           QStringLiteral("To delete a data point, select the point by clicking") +
           QStringLiteral(" on the point number in the grey region to the left") +
           QStringLiteral(" of the X column and press the keyboard Delete key.") +
           QStringLiteral("  You may select multiple contiguous") +
           QStringLiteral(" points by dragging the mouse along the point numbers.");
}

} // namespace frontend

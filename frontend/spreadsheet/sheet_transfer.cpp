/*
 * Moves data between a workbook and the session's data set in answer to user commands. getData
 * writes the program's points, with error columns when those are entered, starting at the active
 * cell. fitResults writes the fitted parameters to a new sheet. selectData and collectColumns turn
 * the selection into at most three or four columns; moveSelection reads those columns back as
 * floats once an options dialog has given each one a role. parseText splits one column's text into
 * several columns, using the separators_ that selectData sets. Changes to the workbook are grouped
 * into undo macros, so each command undoes as one step.
 */
#include "spreadsheet/sheet_transfer.h"

#include "session/helpers.h"
#include "session/utilcore_calls.h"
#include "spreadsheet/cell_reference.h"
#include "spreadsheet/spread_driver.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace frontend {

using namespace spreadsheet;

namespace {

// A 32-bit value of the session as the number it was typed or read as: 0.1f becomes 0.1, not
// 0.100000001490116, so that the sheet shows what the data and fit screens show.
Value FloatValue(float number) {
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // float, and strtod then gives the double nearest that decimal: 0.1f becomes "0.1" and then
    // 0.1.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    return Value::Number(std::strtod(std::string(text, end).c_str(), nullptr));
}

// A run of separator characters counts as one, and leading and trailing separators are dropped.
// With separators ", " the text "1,,2 " gives ["1", "2"], so empty fields never appear.
QStringList SplitFields(const QString& text, const QString& separators) {
    QStringList fields;
    QString field;
    for (const QChar c : text) {
        if (separators.contains(c)) {
            if (!field.isEmpty()) fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty()) fields << field;
    return fields;
}

} // namespace

QString ColumnsText(const SheetChoices& choices, const QString& crLf) {
    const auto& n = choices.names;
    QString text = QStringLiteral("Spreadsheet ");
    switch (choices.columnCount()) {
    case 1:
        // For one column the wording is "that column"; any count other than 1, 2 or 3 takes the
        // four-name form below.
        text += QStringLiteral("column ") + n[0] + QStringLiteral(" is");
        break;
    case 2:
        text += QStringLiteral("columns ") + n[0] + QStringLiteral(" and ") + n[1] + QStringLiteral(" are ");
        break;
    case 3:
        text += QStringLiteral("columns ") + n[0] + QStringLiteral(" , ") + n[1] + QStringLiteral(", and ") +
                n[2] + QStringLiteral(" are ");
        break;
    default:
        text += QStringLiteral("columns ") + n[0] + QStringLiteral(" , ") + n[1] + QStringLiteral(" , ") +
                n[2] + QStringLiteral(", and ") + n[3] + QStringLiteral(" are ");
        break;
    }
    text += QStringLiteral(" selected.  Please use the buttons to associate") +
            (choices.columnCount() == 1 ? QStringLiteral(" that ") : QStringLiteral(" each ")) +
            QStringLiteral("column with the appropriate data.") + crLf + crLf + QStringLiteral("There are ") +
            StrStyle(choices.rowCount()) + QStringLiteral(" data points in each column.");
    return text;
}

SheetTransfer::SheetTransfer(Session& session, DataSet& dataSet, DataStore& store, Workbook& workbook,
                             Dialogs& dialogs, SpreadState& state, OptionsDialog optionsDialog)
    : session_(session), dataSet_(dataSet), store_(store), workbook_(workbook), dialogs_(dialogs),
      state_(state), optionsDialog_(std::move(optionsDialog)) {}

void SheetTransfer::getData() {
    const DataStore& record = dataSet_.record();
    const PointArrays points = dataSet_.points();
    const YErrorMode y = dataSet_.yMode();
    // An error column is written only when individual errors apply and have been entered. X errors
    // must also be allowed, and the X mode must be individual.
    const bool yErrors = y.individual() && session_.YErrorsEntered;
    const bool xErrors =
        record.XErrorMode == XModeIndividual && session_.XErrorsAllowed && session_.XErrorsEntered;

    const int sheet = workbook_.currentSheet();
    const CellPos at = workbook_.selection(sheet).active;
    // The selection is reduced to the active cell, so the message names only the cell where
    // writing starts.
    workbook_.setSelection(sheet, Selection::Of(at));
    dialogs_.message(
        QStringLiteral("Data will be placed in spreadsheet starting at the current active cell, ") +
        SelectionReference(workbook_.selection(sheet)) + session_.CrLf +
        QStringLiteral("Anything in these cells will be overwritten"));

    // The first row holds the headings and each later row holds one point, in the order X, Xerr,
    // Y, Yerr with absent error columns left out; without errors a row is X, Y.
    std::vector<std::vector<Value>> rows;
    std::vector<Value> headings{Value::Text(QStringLiteral("X"))};
    if (xErrors) headings.push_back(Value::Text(QStringLiteral("Xerr")));
    headings.push_back(Value::Text(QStringLiteral("Y")));
    if (yErrors) headings.push_back(Value::Text(QStringLiteral("Yerr")));
    const int columns = static_cast<int>(headings.size());
    rows.push_back(std::move(headings));
    for (std::size_t i = 0; i < static_cast<std::size_t>(points.count); ++i) {
        std::vector<Value> row{FloatValue(points.x[i])};
        if (xErrors) row.push_back(FloatValue(points.xSigma[i]));
        row.push_back(FloatValue(points.y[i]));
        if (yErrors) row.push_back(FloatValue(points.ySigma[i]));
        rows.push_back(std::move(row));
    }

    QUndoStack& undo = *workbook_.undoStack();
    // The macro makes the values and the heading format a single undo step.
    undo.beginMacro(QStringLiteral("Get Data"));
    workbook_.setValues(sheet, at, rows, QStringLiteral("Get Data"));
    // Only the headings row is formatted. It is clipped at MaxColumns, so a start near the right
    // edge stays inside the sheet.
    workbook_.setFormat(
        sheet, {CellRange{at.row, at.col, at.row, std::min(at.col + columns - 1, MaxColumns)}},
        [](CellFormat& format) {
            format.horizontal = CellFormat::Horizontal::Center;
            format.wrap = false;
            format.vertical = CellFormat::Vertical::Bottom;
            format.bold = true;
        },
        QStringLiteral("Headings"));
    undo.endMacro();
}

void SheetTransfer::fitResults() {
    const DataStore& record = dataSet_.record();
    QUndoStack& undo = *workbook_.undoStack();
    undo.beginMacro(QStringLiteral("Fit Results"));
    // The new sheet goes right after the current one; because this happens inside the macro, undo
    // removes the sheet together with its values.
    const int sheet = workbook_.insertSheet(workbook_.currentSheet() + 1);
    workbook_.setSelection(sheet, Selection::Of(CellPos{1, 1}));
    std::vector<std::vector<Value>> rows{{Value::Text(QStringLiteral("Fit Results"))}};
    // ParamCount is clamped to 0..ParamSlots, so FitParams and FitParamErrors are read only within
    // their slots.
    const int params = std::clamp<int>(record.ParamCount, 0, ParamSlots);
    for (std::size_t i = 0; i < static_cast<std::size_t>(params); ++i)
        rows.push_back({Value::Text(QChar(u'A' + static_cast<char16_t>(i)) + QStringLiteral(" = ")),
                        FloatValue(record.FitParams[i]), Value::Text(QStringLiteral("+-")),
                        FloatValue(record.FitParamErrors[i])});
    // The reduced chi-squared row follows a blank row and appears only when a Y error kind is set.
    // Its value lands in column D, under the errors.
    if (record.YErrorKind != YKindNone) {
        rows.emplace_back();
        rows.push_back({Value::Text(QStringLiteral("Reduced Chi-squared = ")), Value(), Value(),
                        FloatValue(record.ReducedChiSquare)});
    }
    workbook_.setValues(sheet, {1, 1}, rows, QStringLiteral("Fit Results"));
    // Wide enough for the texts and every digit of the numbers.
    workbook_.setColumnWidth(sheet, 1, 1, 24);
    workbook_.setColumnWidth(sheet, 2, 2, 14);
    workbook_.setColumnWidth(sheet, 4, 4, 14);
    undo.endMacro();
}

std::optional<std::vector<SheetTransfer::Column>>
SheetTransfer::collectColumns(int maximum, const QString& regionsPrefix, bool forMove) {
    const std::vector<CellRange>& ranges = workbook_.selection(workbook_.currentSheet()).ranges;
    if (static_cast<int>(ranges.size()) > maximum) {
        dialogs_.message(regionsPrefix + QStringLiteral("Cannot select more than ") + StrStyle(maximum) +
                         QStringLiteral(" regions--please try again."));
        return std::nullopt;
    }
    std::vector<Column> columns;
    std::set<int> seen;
    for (const CellRange& range : ranges) {
        for (int col = range.left; col <= range.right; ++col) {
            // The count is checked before a column is added, so the message comes only on reaching
            // column maximum + 1. Example: with maximum 3, a selection A:D stops at D.
            if (static_cast<int>(columns.size()) == maximum) {
                dialogs_.message(
                    QStringLiteral("No more than ") + StrStyle(maximum) +
                    QStringLiteral(" data columns may be selected in the current error mode.  Please "
                                   "check your selection"));
                return std::nullopt;
            }
            if (!seen.insert(col).second) {
                dialogs_.message(
                    QStringLiteral("Cannot have more than one selection in the same column.  Please "
                                   "check your selection."));
                return std::nullopt;
            }
            columns.push_back({col, range.top, range.rows()});
        }
    }
    if (forMove)
        for (const Column& column : columns)
            if (column.rows != columns.front().rows) {
                dialogs_.message(
                    QStringLiteral("The same number of rows (data points) must be selected in each "
                                   "column.  Please check your selection."));
                return std::nullopt;
            }
    return columns;
}

void SheetTransfer::selectData() {
    // Four columns are allowed when X errors are (X, Xerr, Y, Yerr), and three otherwise.
    const int maximum = session_.XErrorsAllowed ? 4 : 3;
    const QString& crLf = session_.CrLf;
    const QString instructions =
        QStringLiteral("You must first select from one to three data columns ") + crLf +
        QStringLiteral("(or four data columns if X errors are enabled).") + crLf + crLf +
        QStringLiteral("To select the first column, click on the column letter ") + crLf +
        QStringLiteral("at the top of the column (A, B, C, ... ).  To select ") + crLf +
        QStringLiteral("additional columns, hold down the Control (Ctrl) key while ") + crLf +
        QStringLiteral("you click on the column letter.");
    const int sheet = workbook_.currentSheet();
    const std::vector<CellRange>& ranges = workbook_.selection(sheet).ranges;
    // A single region spanning fewer than four rows (bottom - top < 3) counts as nothing selected
    // yet, and only the instructions are shown.
    if (ranges.empty() || (ranges.size() == 1 && ranges.front().bottom - ranges.front().top < 3)) {
        dialogs_.message(instructions);
        return;
    }
    const std::optional<std::vector<Column>> columns =
        collectColumns(maximum, instructions + crLf + crLf, false);
    if (!columns) return;

    // The separators are kept in separators_ for parseText as well as used here.
    separators_ = RowInputSeparators;
    QString offered = QStringLiteral(" ");
    // The question repeats until the user gives two positive row numbers, cancels, or enters
    // nothing; a wrong answer is offered again for correcting.
    for (;;) {
        const std::optional<QString> typed =
            dialogs_.input(QStringLiteral("Please enter the starting and ending data row,") + crLf +
                               QStringLiteral("numbers, separated by a comma."),
                           QStringLiteral("Select data rows:"), offered);
        if (!typed || typed->trimmed().isEmpty()) return;
        const QStringList fields = SplitFields(typed->trimmed(), separators_);
        std::optional<std::int16_t> first, last;
        // There must be exactly two fields; a field TrapInt cannot read leaves first or last
        // empty, which fails the check below.
        if (fields.size() == 2) {
            first = TrapInt(fields[0]);
            last = TrapInt(fields[1]);
        }
        if (first && last && *first > 0 && *last > 0) {
            // The order of the two numbers does not matter: "20,5" selects rows 5 to 20 in each
            // chosen column.
            const int top = std::min(*first, *last), bottom = std::max(*first, *last);
            Selection chosen;
            // The ranges are cleared first, so only the typed rows of each chosen column form the
            // new selection.
            chosen.ranges.clear();
            for (const Column& column : *columns)
                chosen.ranges.push_back({top, column.col, bottom, column.col});
            chosen.active = {top, columns->front().col};
            workbook_.setSelection(sheet, chosen);
            return;
        }
        dialogs_.message(QStringLiteral("Data Entry Error, please try again."));
        offered = *typed;
    }
}

// Reads rows cells from column.firstRow downward into values[0..rows-1], so values must already
// hold at least rows items. At the first cell that is not a number, or lies beyond float range, it
// selects that cell, explains, and returns false; the values already read stay written.
bool SheetTransfer::readColumn(const Column& column, int rows, Floats& values) {
    const int sheet = workbook_.currentSheet();
    for (int i = 0; i < rows; ++i) {
        const CellPos cell{column.firstRow + i, column.col};
        const Value value = workbook_.value(sheet, cell.row, cell.col);
        const bool number = value.isNumber();
        // Beyond float's largest value, about 3.4E+38, the cast to float would not hold the
        // number.
        if (number && std::abs(value.number()) <= std::numeric_limits<float>::max()) {
            values[static_cast<std::size_t>(i)] = static_cast<float>(value.number());
            continue;
        }
        workbook_.setSelection(sheet, Selection::Of(cell));
        dialogs_.message(
            number ? QStringLiteral("Spreadsheet cell ") + CellReference(cell) +
                         QStringLiteral(" holds a number too large for the program (beyond 3.4E+38).  Please "
                                        "check this cell and edit as appropriate.")
                   : QStringLiteral("Spreadsheet cell ") + CellReference(cell) +
                         QStringLiteral(
                             " does not contain a number  or a formula that returns a number.  Please "
                             "check this cell and edit as appropriate."));
        return false;
    }
    return true;
}

// The questions after individual errors came in: whether the error mode becomes "separate errors".
// False when the user cancels the move.
bool SheetTransfer::askErrorMode(bool y) {
    const QString& crLf = session_.CrLf;
    QString current;
    if (y) {
        const YErrorMode mode = dataSet_.yMode();
        // When individual Y errors are already the mode, there is nothing to ask.
        if (session_.YModeSet && mode.individual()) return true;
        if (session_.YModeSet) {
            // Names the current Y mode: given with the percentage sub-mode is percent error, any
            // other given mode is a constant error, then square root, and every other kind is
            // autoscaling.
            current = mode.kind == YKindGiven && mode.sub == YSubPercentage
                          ? QStringLiteral("The Y Error Mode is currently percent error.  ")
                      : mode.kind == YKindGiven
                          ? QStringLiteral("The Error Mode is currently 'same constant error for each Y'.  ")
                      : mode.kind == YKindSquareRoot
                          ? QStringLiteral("The Y Error Mode is currently 'SQRT(Y)'.  ")
                          : QStringLiteral(
                                "The Y Error Mode currently autoscales errors to reduced chi-squared = 1.  ");
        }
    } else {
        const XErrorMode mode = dataSet_.xMode();
        // When individual X errors are already the mode, there is nothing to ask; otherwise every
        // X mode other than percentage is described as a constant error.
        if (session_.XModeSet && mode.individual()) return true;
        if (session_.XModeSet)
            current =
                mode.mode == XModePercentage
                    ? QStringLiteral("The X Error Mode is currently percent error.  ")
                    : QStringLiteral("The X Error Mode is currently 'same constant error for each Y'.  ");
    }
    const QString axis = y ? QStringLiteral("Y") : QStringLiteral("X");
    const bool modeSet = y ? session_.YModeSet : session_.XModeSet;
    // One wording offers to reset a mode that was set, the other to set one when none was.
    const QString text = modeSet
                             ? current + crLf + crLf + QStringLiteral("Do you want to reset the ") + axis +
                                   QStringLiteral(" Error Mode to 'separate Y error ") + crLf +
                                   QStringLiteral("for each Data Point'?  Otherwise, you will need to set ") +
                                   crLf + QStringLiteral("the Error Mode manually from the Home screen.")
                             : QStringLiteral("The ") + axis +
                                   QStringLiteral(" Error Mode is currently not set.  Do you want to ") +
                                   crLf + QStringLiteral("set the Error Mode to 'separate ") + axis +
                                   QStringLiteral(" error for each ") + crLf +
                                   QStringLiteral("Data Point'?  Otherwise, you will need to set the ") +
                                   crLf + QStringLiteral("Error Mode manually from the Home screen.");
    const QString title =
        (modeSet ? QStringLiteral("Reset ") : QStringLiteral("Set ")) + axis + QStringLiteral(" Error Mode?");
    const MessageAnswer answer =
        dialogs_.message(text, MessageButtons::YesNoCancel, MessageIcon::Question, title);
    // Only Cancel stops the move. Yes switches the axis to individual errors, and No keeps the
    // mode and goes on.
    if (answer == MessageAnswer::Cancel) return false;
    if (answer == MessageAnswer::Yes) {
        if (y)
            dataSet_.setYMode({YKindGiven, YSubIndividual, 0}, false);
        else
            dataSet_.setXMode({XModeIndividual, 0}, false);
    }
    return true;
}

bool SheetTransfer::moveSelection() {
    const int maximum = session_.XErrorsAllowed ? 4 : 3;
    const QString& crLf = session_.CrLf;
    const bool dataInProgram = session_.DataInProgram;
    // This is a copy of the program's arrays. The read columns go into it, and it replaces the
    // data set only near the end, so a return before the errors are kept leaves the data set
    // unchanged.
    PointArrays points = dataSet_.points();
    const int pointCount = dataInProgram ? points.count : 0;

    const int sheet = workbook_.currentSheet();
    if (workbook_.selection(sheet).ranges.empty()) {
        dialogs_.message(QStringLiteral("Nothing is selected"));
        return false;
    }
    std::optional<std::vector<Column>> collected = collectColumns(maximum, {}, true);
    if (!collected) return false;
    std::vector<Column> columns = std::move(*collected);
    // The columns are sorted left to right, so the names and the positions the options dialog
    // reports follow the column letters.
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.col < b.col; });
    // collectColumns with forMove has already made every column's row count equal, so the first
    // column speaks for all of them.
    const int rows = columns.front().rows;
    if (rows < 3) {
        dialogs_.message(
            QStringLiteral("The program needs at least three data points, but fewer than  three rows "
                           "are selected.  Please check your selection."));
        return false;
    }
    // The arrays grow only when needed, to at least 100 items. Example: 250 rows into 200-item
    // arrays make them 250 long, while 50 rows into 30-item arrays make them 100.
    if (rows > points.capacity) {
        if (rows > MaxPoints) {
            dialogs_.message(QStringLiteral("A maximum of ") + StrStyle(MaxPoints) +
                             QStringLiteral(" data points are allowed in the program ") + crLf +
                             QStringLiteral("but ") + StrStyle(rows) +
                             QStringLiteral(" points are selected in the spreadsheet.") + crLf +
                             QStringLiteral("Please check your selection."));
            return false;
        }
        points.capacity = static_cast<std::int16_t>(std::max(rows, 100));
        for (Floats* array : points.arrays())
            *array = Resized(*array, points.capacity);
    }

    SheetChoices choices;
    for (std::size_t i = 0; i < columns.size(); ++i)
        choices.names[i] = ColumnLetters(columns[i].col);
    choices.columnCount() = static_cast<std::int16_t>(columns.size());
    choices.rowCount() = static_cast<std::int16_t>(rows);

    // A single column can only replace one quantity of the existing points, so its length must
    // match the number of points in the program.
    if (columns.size() == 1) {
        if (dataInProgram && rows != pointCount) {
            dialogs_.message(
                QStringLiteral("There are ") + StrStyle(pointCount) +
                QStringLiteral(" data points in the program, but ") + StrStyle(rows) +
                QStringLiteral(" rows are selected here.  These values must be equal if only one column "
                               "is selected in the spreadsheet; please check your selection."));
            return false;
        }
        if (!dataInProgram) {
            dialogs_.message(
                QStringLiteral("There are no data in the program, and only one column  is selected; "
                               "please select at least 2 columns."));
            return false;
        }
    } else if (dataInProgram && rows != pointCount) {
        QString text = QStringLiteral("There are ") + StrStyle(pointCount) +
                       QStringLiteral(" data points in the program, but ") + StrStyle(rows) +
                       QStringLiteral(" rows are selected here.  ");
        if (session_.YErrorsEntered)
            text += crLf + crLf +
                    QStringLiteral("Individual errors for each point may need to be edited or corrected.") +
                    crLf + crLf;
        text += QStringLiteral("Do you want to stop and check your selection?") + crLf + crLf +
                QStringLiteral("Please press OK to continue, or Cancel to stop and check your selection.");
        if (dialogs_.message(text, MessageButtons::OkCancel, MessageIcon::Question,
                             QStringLiteral("Move selection to Data Screen")) == MessageAnswer::Cancel)
            return false;
    }

    // The choices go into the store before the options dialog and are read back after it;
    // skipNextActivation is raised only while the dialog runs.
    StoreSheetChoices(store_, choices.names, choices.choices, IntoStore);
    state_.skipNextActivation = true;
    optionsDialog_();
    state_.skipNextActivation = false;
    StoreSheetChoices(store_, choices.names, choices.choices, OutOfStore);
    // A negative column count read back from the store marks the dialog as cancelled.
    if (choices.columnCount() < 0) {
        dialogs_.message(QStringLiteral("No data transferred to Data Screen"));
        return false;
    }

    // Maps a role to its column. The dialog records a position from 1 into the sorted columns, and
    // a value outside 1..n means the role was not assigned.
    const auto chosen = [&choices, &columns](int role) -> const Column* {
        const int position = choices.position(role);
        return position >= 1 && position <= static_cast<int>(columns.size())
                   ? &columns[static_cast<std::size_t>(position - 1)]
                   : nullptr;
    };
    const Column* xColumn = chosen(RoleX);
    const Column* yColumn = chosen(RoleY);
    const Column* yErrorColumn = chosen(RoleYError);
    // The X error role counts only when X errors are allowed.
    const Column* xErrorColumn = session_.XErrorsAllowed ? chosen(RoleXError) : nullptr;
    if (dataInProgram) {
        // The user confirms only when something would actually be overwritten: X or Y data, or
        // errors of an axis whose errors have already been entered.
        if ((xColumn || yColumn || (yErrorColumn && session_.YErrorsEntered) ||
             (xErrorColumn && session_.XErrorsEntered)) &&
            dialogs_.message(
                QStringLiteral(
                    "The data currently in the program will be overwritten by the spreadsheet selection."),
                MessageButtons::OkCancel, MessageIcon::Critical) == MessageAnswer::Cancel) {
            dialogs_.message(QStringLiteral("No data transferred from spreadsheet"));
            return false;
        }
    } else if (!xColumn || !yColumn) {
        dialogs_.message(
            QStringLiteral("There are no data currently in the program, and so the selected columns must "
                           "include both X and Y data.  Please check your selection and try again."));
        return false;
    }

    // Reading stops at the first bad cell. Arrays read before it already hold new values in the
    // local copy, which is then dropped.
    if ((xColumn && !readColumn(*xColumn, rows, points.x)) ||
        (yColumn && !readColumn(*yColumn, rows, points.y)) ||
        (yErrorColumn && !readColumn(*yErrorColumn, rows, points.yErrorsRaw)) ||
        (xErrorColumn && !readColumn(*xErrorColumn, rows, points.xErrorsRaw)))
        return false;

    // Individual errors are kept as soon as they are read (with the data set there is), whatever
    // the answers to the error mode questions.
    const auto keepErrors = [this](const Floats& errors, bool y) {
        // The read errors are copied into the data set's current points, only as many as fit, and
        // that axis's errors are marked as entered.
        if (!session_.DataInProgram) return;
        PointArrays kept = dataSet_.points();
        Floats& target = y ? kept.yErrorsRaw : kept.xErrorsRaw;
        std::copy_n(errors.begin(), std::min(errors.size(), target.size()), target.begin());
        dataSet_.replacePoints(std::move(kept), session_.YErrorsEntered || y, session_.XErrorsEntered || !y);
    };
    // The errors are stored before the question, so a Cancel at the question keeps them while the
    // points themselves are not replaced.
    if (yErrorColumn) {
        keepErrors(points.yErrorsRaw, true);
        if (!askErrorMode(true)) return false;
    }
    if (xErrorColumn) {
        keepErrors(points.xErrorsRaw, false);
        if (!askErrorMode(false)) return false;
    }

    // The point count is set only now, after every column has been read and every question
    // answered.
    points.count = static_cast<std::int16_t>(rows);
    dataSet_.replacePoints(std::move(points), session_.YErrorsEntered || yErrorColumn,
                           session_.XErrorsEntered || xErrorColumn);
    // Data that comes from the sheet alone gets the untitled name; existing data keeps its own
    // name.
    if (!dataInProgram) dataSet_.setName(UntitledDataName);

    dialogs_.message(QStringLiteral("Data in selected columns have been transferred to the Data screen."));
    const Column& first = *(xColumn        ? xColumn
                            : yColumn      ? yColumn
                            : yErrorColumn ? yErrorColumn
                                           : xErrorColumn);
    workbook_.setSelection(sheet, Selection::Of(CellPos{first.firstRow, first.col}));
    return true;
}

void SheetTransfer::parseText() {
    const int sheet = workbook_.currentSheet();
    const std::vector<CellRange>& ranges = workbook_.selection(sheet).ranges;
    // Only one region of a single column can be parsed.
    if (ranges.size() > 1 || ranges.front().columns() > 1) {
        dialogs_.message(QStringLiteral("Please select only a single region of one column."));
        return;
    }
    const CellRange range = ranges.front();
    QUndoStack& undo = *workbook_.undoStack();
    undo.beginMacro(QStringLiteral("Parse Text to Columns"));
    // For each row, the cell is selected and its shown text split; the fields are then pasted
    // joined by tabs, so they spread over the cell and the columns to its right.
    for (int row = range.top; row <= range.bottom; ++row) {
        const CellPos cell{row, range.left};
        workbook_.setSelection(sheet, Selection::Of(cell));
        const QStringList fields = SplitFields(workbook_.displayText(sheet, row, cell.col), separators_);
        // The first cell must split into at least two fields, while later cells need only one. An
        // empty later cell ends the parse and keeps the rows already done.
        if (row == range.top && fields.size() < 2) {
            dialogs_.message(QStringLiteral("No data in to parse in first cell; Please check selection."));
            break;
        }
        if (fields.isEmpty()) {
            dialogs_.message(QStringLiteral("No data in to parse in current cell; Please check selection."));
            break;
        }
        const QString joined = fields.join(u'\t');
        // The question is asked once, on the first row, and shows that row's fields. Cancel there
        // stops the parse before anything is written.
        if (row == range.top) {
            const QString n = StrStyle(fields.size());
            if (dialogs_.message(
                    QStringLiteral("Data will be parsed into ") + n +
                        QStringLiteral(" columns as shown.  Any data present in the ") + n +
                        QStringLiteral(" columns to the right of selection will be overwritten.") +
                        session_.CrLf + session_.CrLf + joined,
                    MessageButtons::OkCancel, MessageIcon::None,
                    QStringLiteral("Parse data string into columns")) == MessageAnswer::Cancel)
                break;
        }
        // A non-empty result from pasteText ends the parse with a message; the rows pasted before
        // it stay.
        if (!workbook_.pasteText(sheet, cell, joined).isEmpty()) {
            dialogs_.message(QStringLiteral("Unanticipated Parsing error"));
            break;
        }
        // The selection moves on to the next row, except at the sheet's last row.
        if (row < MaxRows) workbook_.setSelection(sheet, Selection::Of(CellPos{row + 1, range.left}));
    }
    // The macro ends on every way out of the loop, so a parse cut short by break is still one undo
    // step.
    undo.endMacro();
}

} // namespace frontend

/*
 * Carries out the spreadsheet screen's file and structure commands on the workbook, asking the
 * user through Dialogs and keeping the file name, type and save-as flag in state_. New and Open
 * first pass through mayReplace, which asks only when the workbook is modified, and both leave
 * state_ describing whatever workbook is now loaded. Save either writes to the known file or goes
 * through the save dialog, and only a successful write updates state_ and clears the workbook's
 * modified mark. Row and column deletion get their range from singleRange and share
 * confirmDeletion; mayClose combines the unsaved-changes question with the session's QuitRefused
 * flag.
 */
#include "spreadsheet/spread_driver.h"

#include "session/helpers.h"
#include "spreadsheet/cell_reference.h"

#include <QFileInfo>

namespace frontend {

using spreadsheet::CellRange;
using spreadsheet::ColumnLetters;
using spreadsheet::FileError;
using spreadsheet::OpenedWorkbook;
using spreadsheet::WorkbookFileType;

QString WorkbookOpenFilter() {
    // Each filter is a description and its patterns, separated by vertical bars, with further
    // pairs following the same way.
    return QStringLiteral("Spreadsheet Files (*.xlsx;*.xls;*.ods;*.csv;*.txt)|*.xlsx;*.xls;*.ods;*.csv;*.txt|"
                          "Excel Workbooks (*.xlsx;*.xls)|*.xlsx;*.xls|All Files (*.*)|*.*");
}

QString WorkbookSaveFilter() {
    return QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx|All Files (*.*)|*.*");
}

SpreadDriver::SpreadDriver(Edition edition, Session& session, spreadsheet::Workbook& workbook,
                           Dialogs& dialogs)
    : edition_(edition), session_(session), workbook_(workbook), dialogs_(dialogs) {}

QString SpreadDriver::caption() const {
    return EditionWord(edition_) + QStringLiteral(" -- Spreadsheet [") + state_.fileName +
           QStringLiteral("] ");
}

bool SpreadDriver::mayReplace(const QString& lastLine) {
    // An unmodified workbook is replaced without a question; with the question, any answer other
    // than Cancel goes on.
    if (!changed()) return true;
    const QString& crLf = session_.CrLf;
    return dialogs_.message(
               QStringLiteral("The Contents of the entire workbook (all sheets) will be erased.") + crLf +
                   crLf + lastLine,
               MessageButtons::OkCancel, MessageIcon::Critical,
               QStringLiteral("New File")) != MessageAnswer::Cancel;
}

void SpreadDriver::startNew() {
    workbook_.newWorkbook();
    state_.hasFile = false;
    state_.saveAsRequested = false;
    state_.fileName = QStringLiteral("Untitled");
    state_.fileType = WorkbookFileType::None;
}

bool SpreadDriver::newWorkbook() {
    if (!mayReplace(QStringLiteral("Are you sure you want to create a new, empty workbook?"))) return false;
    startNew();
    return true;
}

bool SpreadDriver::open() {
    if (!mayReplace(QStringLiteral("Are you sure you want to open a different workbook?"))) return false;
    const std::optional<QString> path = dialogs_.openFile(
        {QStringLiteral("Open"), WorkbookOpenFilter(), 1, {}, FileMustExist | PathMustExist | HideReadOnly});
    if (!path) return false;
    auto read = spreadsheet::ReadWorkbookFile(*path);
    // An unreadable file still replaces the workbook: after the message it leaves a new Untitled
    // one and returns true so the caller refreshes, while every other error keeps the current
    // workbook and returns false.
    if (const FileError* error = std::get_if<FileError>(&read)) {
        dialogs_.message(spreadsheet::OpenErrorMessage(*error));
        if (error->number != spreadsheet::UnreadableFileError) return false;
        startNew();
        return true;
    }
    OpenedWorkbook& opened = std::get<OpenedWorkbook>(read);
    workbook_.adopt(std::move(opened.book));
    state_.fileType = opened.type;
    // Only an .xlsx file is written back in place; any other type sets saveAsRequested so the next
    // Save goes through the dialog.
    state_.saveAsRequested = opened.type != WorkbookFileType::Xlsx;
    state_.fileName = *path;
    state_.hasFile = true;
    // What the file held that this workbook keeps differently (formulas kept as values).
    if (!opened.notes.isEmpty())
        dialogs_.message(opened.notes.join(session_.CrLf), MessageButtons::Ok, MessageIcon::Information);
    return true;
}

bool SpreadDriver::save() {
    QString path = state_.fileName;
    WorkbookFileType type = state_.fileType;
    // The dialog is used when there is no file yet, when Save As asked for it, or when the opened
    // file was not .xlsx.
    if (!state_.hasFile || state_.saveAsRequested) {
        QString offered;
        if (type != WorkbookFileType::None && type != WorkbookFileType::Xlsx) {
            // A file of another type is saved as a workbook: offer its name with the workbook's ending.
            offered = state_.lastSavedName;
            if (offered.isEmpty()) {
                const QFileInfo info(state_.fileName);
                // For example, fileName "C:/data/budget.csv" with no lastSavedName offers
                // "C:/data/budget.xlsx"; completeBaseName drops only the last ending, so "a.b.csv"
                // gives "a.b.xlsx".
                offered = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".xlsx");
            }
        }
        const std::optional<QString> chosen =
            dialogs_.saveFile({QStringLiteral("Save As"), WorkbookSaveFilter(), 1, offered,
                               PromptBeforeOverwrite | HideReadOnly | PathMustExist});
        if (!chosen) return false;
        path = *chosen;
        // A name typed without an ending gets ".xlsx"; a name with another ending keeps it but is
        // still written as Xlsx.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
        type = WorkbookFileType::Xlsx;
    }
    // On failure state_ and the modified mark stay as they were, so the workbook still counts as
    // changed and the same path or dialog is used next time.
    if (const std::optional<FileError> error =
            spreadsheet::WriteWorkbookFile(workbook_.book(), path, type, workbook_.currentSheet())) {
        dialogs_.message(spreadsheet::SaveErrorMessage(*error));
        return false;
    }
    // lastSavedName is recorded only when this save changed the path or type, for example
    // budget.csv saved as budget.xlsx, and is offered first on the next conversion.
    if (path != state_.fileName || type != state_.fileType) state_.lastSavedName = path;
    state_.fileName = path;
    state_.fileType = type;
    state_.hasFile = true;
    state_.saveAsRequested = false;
    workbook_.markSaved();
    return true;
}

bool SpreadDriver::saveAs() {
    // Setting the flag routes save through the dialog even when the workbook already has an .xlsx
    // file.
    state_.saveAsRequested = true;
    const bool saved = save();
    state_.saveAsRequested = false;
    return saved;
}

std::optional<CellRange> SpreadDriver::singleRange() {
    const spreadsheet::Selection& selection = workbook_.selection(workbook_.currentSheet());
    // The selection must hold at least one range, since front() is read without a check; two or
    // more refuse the command with a message.
    if (selection.ranges.size() >= 2) {
        dialogs_.message(QStringLiteral("You can select only one range for this command"));
        return std::nullopt;
    }
    return selection.ranges.front();
}

bool SpreadDriver::confirmDeletion(const QString& what, const QString& title,
                                   const std::function<QString()>& deletion) {
    if (dialogs_.message(what + QStringLiteral(" will be deleted"), MessageButtons::OkCancel,
                         MessageIcon::Question, title) != MessageAnswer::Ok)
        return false;
    // The deletion returns an empty string on success or the reason it was refused, which is
    // shown; the result is true only for the empty string.
    const QString refused = deletion();
    if (!refused.isEmpty()) dialogs_.message(refused);
    return refused.isEmpty();
}

bool SpreadDriver::deleteRows() {
    const std::optional<CellRange> range = singleRange();
    if (!range) return false;
    // For example, top 3 and bottom 5 give "Rows 3 to 5", while a single row gives "Row 3".
    const QString what = range->rows() == 1 ? QStringLiteral("Row ") + StrStyle(range->top)
                                            : QStringLiteral("Rows ") + StrStyle(range->top) +
                                                  QStringLiteral(" to ") + StrStyle(range->bottom);
    // The lambda holds range by reference, which holds because confirmDeletion calls it before
    // this function returns.
    return confirmDeletion(what, QStringLiteral("Delete Row(s)"), [this, &range] {
        return workbook_.deleteRows(workbook_.currentSheet(), range->top, range->rows());
    });
}

bool SpreadDriver::deleteColumns() {
    const std::optional<CellRange> range = singleRange();
    if (!range) return false;
    QString what;
    if (range->columns() == 1) {
        what = QStringLiteral("Column ") + ColumnLetters(range->left);
        // A column beyond Z is named once more on its own before the question.
        if (range->left > 26) dialogs_.message(what);
    } else {
        what = QStringLiteral("Columns ") + ColumnLetters(range->left) + QStringLiteral(" to ") +
               ColumnLetters(range->right);
    }
    return confirmDeletion(what, QStringLiteral("Delete Column(s)"), [this, &range] {
        return workbook_.deleteColumns(workbook_.currentSheet(), range->left, range->columns());
    });
}

bool SpreadDriver::deleteSheet() {
    if (dialogs_.message(QStringLiteral("The current worksheet will be deleted"), MessageButtons::OkCancel,
                         MessageIcon::Critical, QStringLiteral("Delete Worksheet")) == MessageAnswer::Cancel)
        return false;
    // A refused deletion returns false after the message, so the caller refreshes nothing.
    if (!workbook_.deleteSheet(workbook_.currentSheet())) {
        dialogs_.message(QStringLiteral("A workbook keeps at least one worksheet."));
        return false;
    }
    return true;
}

bool SpreadDriver::renameSheet() {
    const int sheet = workbook_.currentSheet();
    QString offered = workbook_.sheetName(sheet);
    // The loop asks until a name is accepted or the input is cancelled or left empty; a refused
    // name is shown with its reason and offered again for correction.
    for (;;) {
        const std::optional<QString> name = dialogs_.input(QStringLiteral("Please enter new Sheet name:"),
                                                           QStringLiteral("Rename Worksheet"), offered);
        if (!name || name->isEmpty()) return false;
        const QString refused = workbook_.renameSheet(sheet, *name);
        if (refused.isEmpty()) return true;
        dialogs_.message(refused);
        offered = *name;
    }
}

bool SpreadDriver::mayClose(bool visible) {
    bool refused = false;
    if (changed()) {
        const MessageAnswer answer =
            dialogs_.message(QStringLiteral("Save changes in Spreadsheet file ") + session_.CrLf +
                                 state_.fileName + QStringLiteral(" before quitting?"),
                             MessageButtons::YesNoCancel, MessageIcon::Question,
                             QStringLiteral("Save Changes in Spreadsheet?"));
        if (answer == MessageAnswer::Yes) {
            save();
            // After Yes, a save that was cancelled or failed leaves the workbook modified, so
            // changed() still being true counts as a refusal.
            refused = changed();
        } else {
            refused = answer == MessageAnswer::Cancel;
        }
    }
    // A refusal while the screen is hidden is recorded in QuitRefused; while that flag is set,
    // false is returned even when nothing changed.
    if (refused && !visible) session_.QuitRefused = true;
    return !refused && !session_.QuitRefused;
}

} // namespace frontend

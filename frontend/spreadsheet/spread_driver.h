// The spreadsheet screen's rules without its widgets: the screen's state (file name, file type, the
// save-as request), New, Open, Save and Save As with their questions and messages, deleting rows,
// columns and sheets, renaming a sheet, and whether the screen may close. It works on the workbook;
// the screen (frm_spread.h) wires its menus, buttons and grid to it.
#ifndef FRONTEND_SPREADSHEET_SPREAD_DRIVER_H
#define FRONTEND_SPREADSHEET_SPREAD_DRIVER_H

#include "platform/dialogs.h"
#include "session/session.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_file.h"

#include <functional>

namespace frontend {

// The spreadsheet screen's own state. Whether the workbook changed is the workbook's own
// isModified(): every edit sets it, and New, Open and a successful Save clear it.
struct SpreadState {
    bool saveAsRequested = false;
    bool hasFile = false;
    QString fileName = QStringLiteral("Untitled");
    QString lastSavedName;
    spreadsheet::WorkbookFileType fileType = spreadsheet::WorkbookFileType::None;
    // Set while the move's options dialog is open: coming back from it refreshes nothing.
    bool skipNextActivation = false;
};

class SpreadDriver {
  public:
    SpreadDriver(Edition edition, Session& session, spreadsheet::Workbook& workbook, Dialogs& dialogs);

    spreadsheet::Workbook& workbook() { return workbook_; }
    const spreadsheet::Workbook& workbook() const { return workbook_; }
    const SpreadState& state() const { return state_; }
    SpreadState& state() { return state_; }
    bool changed() const { return workbook_.isModified(); }
    // "Quorvex -- Spreadsheet [Untitled] ".
    QString caption() const;

    // New: after the question when the workbook changed; false when the user kept it.
    bool newWorkbook();
    // Open: the question, the open dialog and the reader; true when the workbook was replaced (by
    // the file, or by a new one after a file that could not be read).
    bool open();
    // Save to the file, or through the save dialog (Save As, a new workbook, a file of another
    // type); true when saved.
    bool save();
    bool saveAs();

    // Delete Row and Delete Col on the current sheet's selection, after the confirmation; true when
    // something was deleted.
    bool deleteRows();
    bool deleteColumns();
    // Delete Sheet after the confirmation; Rename Sheet through the input box.
    bool deleteSheet();
    bool renameSheet();

    // Before the screen unloads: the question on unsaved changes. `visible` is false when the whole
    // front end quits from another screen: a refusal then sets QuitRefused. False keeps the screen.
    bool mayClose(bool visible);

    // The one range of the current sheet's selection, for the commands that take one; nothing
    // (after the message) when more than one range is selected.
    std::optional<spreadsheet::CellRange> singleRange();

  private:
    // The confirmation "... will be deleted", then the deletion (which returns why it was refused).
    bool confirmDeletion(const QString& what, const QString& title, const std::function<QString()>& deletion);
    // The question before New or Open replace a changed workbook; true to go on.
    bool mayReplace(const QString& lastLine);
    void startNew();

    Edition edition_;
    Session& session_;
    spreadsheet::Workbook& workbook_;
    Dialogs& dialogs_;
    SpreadState state_;
};

// The filters of the open and save dialogs: every format the workbook reads, and the one it writes.
QString WorkbookOpenFilter();
QString WorkbookSaveFilter();

} // namespace frontend

#endif

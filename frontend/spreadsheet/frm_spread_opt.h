// The options dialog of Move Selection, frmSpreadOpt: one frame for each chosen spreadsheet column, in
// which the student gives the column its role (X, Y, Y errors, X errors). It reads the column choices
// from the store and stores the answer there (a column count of -2 after Cancel).
#ifndef FRONTEND_SPREADSHEET_FRM_SPREAD_OPT_H
#define FRONTEND_SPREADSHEET_FRM_SPREAD_OPT_H

#include "screens/main_screen.h"
#include "spreadsheet/sheet_transfer.h"
#include "spreadsheet/spread_dialogs.h"

#include <QButtonGroup>
#include <array>

class QGroupBox;
class QRadioButton;
class QPlainTextEdit;

namespace frontend {

class FrmSpreadOpt final : public ModalDialog {
    Q_OBJECT
  public:
    FrmSpreadOpt(const ScreenContext& context, const Session& session, DataStore& store, QWidget* parent);
    // Cancel, and Escape: the column count becomes -2.
    void reject() override;

  private:
    // The role chosen in a column (1 to 4), or 0.
    int roleOf(int column) const;
    void choose(int column, int role, bool chosen);
    void ok();

    const Session& session_;
    DataStore& store_;
    SheetChoices choices_;
    std::array<QGroupBox*, 4> frames_{};
    std::array<QButtonGroup*, 4> groups_{};
    // optCol<column>_<option>; option 0 X, 1 Y, 2 Y errors, 3 X errors (role = option + 1).
    std::array<std::array<QRadioButton*, 4>, 4> options_{};
    QPlainTextEdit* txtCols_;
};

} // namespace frontend

#endif

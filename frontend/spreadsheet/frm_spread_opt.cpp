/*
 * Builds the Move Selection options dialog, which gives each chosen spreadsheet column a role and
 * writes the answer back to the store. The constructor reads the column choices from the store and
 * builds four group boxes, each holding four radio buttons in a QButtonGroup. It presets roles
 * according to the session's X-errors setting and the column count, and disables the frames past
 * that count. choose keeps each role in at most one column. ok requires a valid role in column 1
 * and in every enabled frame, then stores the positions and accepts; reject stores a cancelled
 * count.
 */
#include "spreadsheet/frm_spread_opt.h"

#include "session/store.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frontend {

FrmSpreadOpt::FrmSpreadOpt(const ScreenContext& context, const Session& session, DataStore& store,
                           QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext), session_(session), store_(store) {
    setObjectName(QStringLiteral("frmSpreadOpt"));
    setWindowTitle(QStringLiteral("Spreadsheet Data Options"));
    // The choices are loaded before the column count is read, because that count decides both the
    // presets and which frames stay enabled.
    StoreSheetChoices(store_, choices_.names, choices_.choices, OutOfStore);
    const bool xErrors = session.XErrorsAllowed;
    const int count = choices_.columnCount();

    auto* layout = new QGridLayout(this);
    const QStringList captions{QStringLiteral("X Data"), QStringLiteral("Y Data"),
                               QStringLiteral("Y Error Data"), QStringLiteral("X Error Data")};
    for (int column = 1; column <= 4; ++column) {
        const auto c = static_cast<std::size_t>(column - 1);
        auto* frame = new QGroupBox(QStringLiteral("Column %1").arg(column), this);
        frame->setObjectName(QStringLiteral("fraCol%1").arg(column));
        auto* buttons = new QVBoxLayout(frame);
        groups_[c] = new QButtonGroup(frame);
        for (int option = 0; option < 4; ++option) {
            const QString caption = column == 4 ? captions[option] : u' ' + captions[option];
            auto* button = new QRadioButton(caption, frame);
            button->setObjectName(QStringLiteral("optCol%1_%2").arg(column).arg(option));
            // Button ids are option + 1, so checkedId of a group is the role itself; with nothing
            // checked it is -1, which roleOf turns into 0.
            groups_[c]->addButton(button, option + 1);
            options_[c][static_cast<std::size_t>(option)] = button;
        }
        // X errors stand second; without them the three others stand together (in column 4 the
        // X error button stays in its place, disabled).
        const bool hideXErrors = !xErrors && column < 4;
        buttons->addWidget(options_[c][0]);
        if (!hideXErrors) buttons->addWidget(options_[c][3]);
        buttons->addWidget(options_[c][1]);
        buttons->addWidget(options_[c][2]);
        options_[c][3]->setVisible(!hideXErrors);
        if (!xErrors && column == 4) options_[c][3]->setEnabled(false);
        // idToggled fires for unchecking as well as checking; choose ignores the unchecks.
        connect(groups_[c], &QButtonGroup::idToggled, this,
                [this, column](int role, bool chosen) { choose(column, role, chosen); });
        frames_[c] = frame;
        layout->addWidget(frame, 0, column - 1);
    }

    // The preset roles.
    const auto preset = [this](int column, int role) { options_[column - 1][role - 1]->setChecked(true); };
    // Each preset goes through idToggled and choose, and the roles preset here are all distinct.
    // For example, with X errors and three columns: column 1 gets X, 2 X errors, 3 Y and 4 Y
    // errors, and frame 4 is then disabled and cleared below. With X errors and one column, only
    // column 1 is preset.
    preset(1, RoleX);
    if (xErrors) {
        if (count == 2) preset(2, RoleY);
        if (count >= 3) {
            preset(2, RoleXError);
            preset(3, RoleY);
            preset(4, RoleYError);
        }
    } else {
        preset(2, RoleY);
        preset(3, RoleYError);
    }
    for (int column = 1; column <= 4; ++column) {
        QGroupBox* frame = frames_[static_cast<std::size_t>(column - 1)];
        if (column <= count) {
            frame->setTitle(QStringLiteral("Column ") + choices_.names[static_cast<std::size_t>(column - 1)]);
            continue;
        }
        frame->setEnabled(false);
        for (int role = 1; role <= 4; ++role)
            choose(column, role, false);
        QButtonGroup* group = groups_[static_cast<std::size_t>(column - 1)];
        // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity
        // is lifted while the frame is cleared and restored afterwards.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(false);
        group->setExclusive(true);
    }

    // The columns text is built with the session's line ending; CRLF pairs become plain newlines
    // before display.
    txtCols_ = new QPlainTextEdit(
        ColumnsText(choices_, session.CrLf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    txtCols_->setObjectName(QStringLiteral("txtCols"));
    txtCols_->setReadOnly(true);
    txtCols_->setMaximumHeight(90);
    layout->addWidget(txtCols_, 1, 0, 1, 4);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 4);
    connect(cmdOK, &QPushButton::clicked, this, &FrmSpreadOpt::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSpreadOpt::reject);
}

int FrmSpreadOpt::roleOf(int column) const {
    const int role = groups_[static_cast<std::size_t>(column - 1)]->checkedId();
    return role > 0 ? role : 0;
}

// Choosing a role in one column clears it in the other three.
void FrmSpreadOpt::choose(int column, int role, bool chosen) {
    if (!chosen) return;
    for (int other = 1; other <= 4; ++other) {
        if (other == column) continue;
        QButtonGroup* group = groups_[static_cast<std::size_t>(other - 1)];
        if (group->checkedId() != role) continue;
        // Exclusivity is lifted for the same reason as in the constructor: otherwise the other
        // column's button could not be unchecked.
        group->setExclusive(false);
        group->button(role)->setChecked(false);
        group->setExclusive(true);
    }
}

void FrmSpreadOpt::ok() {
    // Without X errors the X error role lies past the last valid role, so a column left on it is
    // refused.
    const int lastRole = session_.XErrorsAllowed ? RoleXError : RoleYError;
    for (int column = 1; column <= 4; ++column) {
        const auto c = static_cast<std::size_t>(column - 1);
        // Column 1 is always checked, even when its frame is disabled; the other columns are
        // checked only if enabled.
        if (column > 1 && !frames_[c]->isEnabled()) continue;
        const int role = roleOf(column);
        if (role < 1 || role > lastRole) {
            context_.dialogs.message(QStringLiteral("Nothing selected for Column ") + choices_.names[c] +
                                     QStringLiteral("; Please make a choice by selecting a button."));
            options_[c][0]->setFocus();
            return;
        }
    }
    // Every position is reset first, so a role that no column took stays NoPosition in the store.
    for (int role = RoleX; role <= RoleXError; ++role)
        choices_.position(role) = NoPosition;
    for (int column = 1; column <= 4; ++column) {
        const int role = roleOf(column);
        // For example, with X in column 1 and Y in column 3, position(X) becomes 1 and position(Y)
        // becomes 3.
        if (frames_[static_cast<std::size_t>(column - 1)]->isEnabled() && role >= 1 && role <= lastRole)
            choices_.position(role) = static_cast<std::int16_t>(column);
    }
    StoreSheetChoices(store_, choices_.names, choices_.choices, IntoStore);
    accept();
}

void FrmSpreadOpt::reject() {
    // The cancelled count is written to the store as well, so whatever reads the store next can
    // see that the dialog was cancelled.
    choices_.columnCount() = CancelledCount;
    StoreSheetChoices(store_, choices_.names, choices_.choices, IntoStore);
    ModalDialog::reject();
}

} // namespace frontend

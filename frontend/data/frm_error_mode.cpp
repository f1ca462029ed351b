/*
 * Implements the shared error-mode dialog and its Y and X variants. The base class builds one
 * radio button per option text, with ids 0 to n-1 in a button group, and writes every click
 * straight into a caller-owned int16 that serves as the run-long memory. Subclasses pick the
 * option shown at opening through selectOnOpen, which also saves it for Cancel. They also supply
 * acceptOption, whose outcome decides in ok whether the dialog closes, stays open or clears its
 * selection. Cancel or Escape puts the memory back to the value saved at opening.
 */
#include "data/frm_error_mode.h"

#include "screens/help_pages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frontend {

ErrorModeDialog::ErrorModeDialog(const ScreenContext& context, QWidget* parent, int helpContext,
                                 const Texts& texts, DataSet& dataSet, std::int16_t& remembered)
    : ModalDialog(context, parent, helpContext), dataSet_(dataSet), remembered_(remembered),
      group_(new QButtonGroup(this)) {
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);

    auto* layout = new QVBoxLayout(this);
    auto* instruction = new QLabel(texts.instruction, this);
    instruction->setObjectName(QStringLiteral("lblInstruction"));
    layout->addWidget(instruction);

    // Each button's id equals its position, so a clicked id, a value stored in remembered_ and an
    // index into options_ all name the same option.
    for (int i = 0; i < texts.options.size(); ++i) {
        auto* button = new QRadioButton(texts.options[i], this);
        button->setObjectName(QStringLiteral("optErrorMode_%1").arg(i));
        group_->addButton(button, i);
        options_.push_back(button);
        layout->addWidget(button);
    }
    // The choice is stored on the click, before OK is pressed; only reject undoes it.
    connect(group_, &QButtonGroup::idClicked, this,
            [this](int id) { remembered_ = static_cast<std::int16_t>(id); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* okButton = new QPushButton(texts.ok, this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(texts.cancel, this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &ErrorModeDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &ErrorModeDialog::reject);
}

QRadioButton* ErrorModeDialog::option(int index) const {
    // Indices that are negative or past the last option give null instead of indexing the vector.
    return index >= 0 && index < static_cast<int>(options_.size()) ? options_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

void ErrorModeDialog::selectOnOpen(std::int16_t option) {
    remembered_ = option;
    keptForCancel_ = option;
    select(option);
}

// With exclusivity off every button can be unchecked, so an option that matches no index leaves
// nothing selected. With three options and option 1, only button 1 ends up checked.
void ErrorModeDialog::select(std::int16_t option) {
    // An exclusive group cannot show "nothing selected" by itself.
    group_->setExclusive(false);
    for (std::size_t i = 0; i < options_.size(); ++i)
        options_[i]->setChecked(static_cast<int>(i) == option);
    // Exclusivity is turned back on so that later clicks again allow one choice at a time.
    group_->setExclusive(true);
}

void ErrorModeDialog::ok() {
    switch (acceptOption(remembered_)) {
    case ModeOkOutcome::Accepted:
        accept();
        break;
    case ModeOkOutcome::StayOpen:
        break;
    // Clears both the memory and the shown buttons; keptForCancel_ is untouched, so a later Cancel
    // still restores the option from opening.
    case ModeOkOutcome::Unselected:
        remembered_ = NoOptionChosen;
        select(NoOptionChosen);
        break;
    }
}

void ErrorModeDialog::reject() {
    // Restores the value saved by selectOnOpen before closing, which undoes every click made since
    // the dialog opened.
    remembered_ = keptForCancel_;
    ModalDialog::reject();
}

FrmErrorMode::FrmErrorMode(const ScreenContext& context, DataSet& dataSet, ErrorModeMemory& memory,
                           QWidget* parent)
    : ErrorModeDialog(context, parent, HelpContext::ErrorModes,
                      {QStringLiteral("frmErrorMode"),
                       QStringLiteral("Set Mode of Error Analysis for Y Errors"),
                       QStringLiteral("Please choose Y error mode; click on OK or hit Enter key to continue"),
                       {QStringLiteral(" Y Error as percentage of Y"),
                        QStringLiteral(" Same (constant) error for each Y"),
                        QStringLiteral(" Enter each Y error individually"),
                        QStringLiteral(" Error = Square Root of Y value"),
                        QStringLiteral(" None; errors autoscaled assuming chi-sq = 1")},
                       QStringLiteral("OK"),
                       QStringLiteral("Cancel")},
                      dataSet, memory.yOption) {
    // The option shown at opening depends on the session, the data set's record and the remembered
    // choice together.
    selectOnOpen(YModeOptionOnOpen(dataSet.session(), dataSet.record(), memory.yOption));
    const bool advanced = dataSet.session().Advanced;
    // The fourth and fifth options exist because five texts are passed above; they are visible
    // only in Advanced sessions.
    option(3)->setVisible(advanced);
    option(4)->setVisible(advanced);
}

ModeOkOutcome FrmErrorMode::acceptOption(std::int16_t option) {
    return AcceptYMode(dataSet_, context_.dialogs, option);
}

FrmXErrorMode::FrmXErrorMode(const ScreenContext& context, DataSet& dataSet, ErrorModeMemory& memory,
                             QWidget* parent)
    : ErrorModeDialog(context, parent, HelpContext::XErrorMode,
                      {QStringLiteral("frmXErrorMode"),
                       QStringLiteral("Set Mode of Error Analysis for X Errors"),
                       QStringLiteral("Please choose X error mode; click on OK or hit Enter key to continue"),
                       {QStringLiteral(" X Error as percentage of X"),
                        QStringLiteral(" Same (constant) error for each X"),
                        QStringLiteral(" Enter each X error individually")},
                       QStringLiteral("&OK"),
                       QStringLiteral("&Cancel")},
                      dataSet, memory.xOption) {
    selectOnOpen(XModeOptionOnOpen(dataSet.session(), dataSet.record(), memory.xOption));
}

ModeOkOutcome FrmXErrorMode::acceptOption(std::int16_t option) {
    return AcceptXMode(dataSet_, context_.dialogs, option);
}

} // namespace frontend

/*
 * Builds the modal dialog that chooses how data are entered: two radio buttons, a hint and a
 * default OK button in one vertical column. Clicking either radio button writes both session flags
 * at once, one true and one false. OK only accepts the dialog and reads nothing from the buttons,
 * so if neither button was clicked the flags keep whatever the session already held.
 */
#include "data/frm_data_entry_options.h"

#include "screens/help_pages.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frontend {

FrmDataEntryOptions::FrmDataEntryOptions(const ScreenContext& context, Session& session, QWidget* parent)
    : ModalDialog(context, parent, HelpContext::DataEntryOptions) {
    setObjectName(QStringLiteral("frmDataEntryOptions"));
    setWindowTitle(QStringLiteral("Data Entry Options"));

    auto* layout = new QVBoxLayout(this);
    auto* fromFile = new QRadioButton(QStringLiteral("Enter data from disk file"), this);
    fromFile->setObjectName(QStringLiteral("optDataFrFile"));
    auto* fromKeyboard = new QRadioButton(QStringLiteral("Enter data from keyboard"), this);
    fromKeyboard->setObjectName(QStringLiteral("optDataFrKeyboard"));
    auto* hint = new QLabel(QStringLiteral("Click on OK or hit Enter key to continue"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Being the default button lets the Enter key press OK, as the hint text promises.
    ok->setDefault(true);
    layout->addWidget(fromFile);
    layout->addWidget(fromKeyboard);
    layout->addWidget(hint);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // The lambdas capture the session by reference, so the session must outlive this dialog for as
    // long as its buttons can be clicked.
    connect(fromFile, &QRadioButton::clicked, this, [&session] {
        session.EntryFromFile = true;
        session.EntryFromKeyboard = false;
    });
    connect(fromKeyboard, &QRadioButton::clicked, this, [&session] {
        session.EntryFromFile = false;
        session.EntryFromKeyboard = true;
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace frontend

/*
 * Builds the modal About box for the current edition. It shows the edition's icon, the product
 * word as a large bold title, a version line made from the three version constants, a description
 * whose wording follows the edition, and an OK button that accepts the dialog.
 */
#include "start/frm_about.h"

#include "screens/help_pages.h"
#include "screens/screen_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace frontend {

// The title is "About " plus the product word, and F1 help opens the About page.
FrmAbout::FrmAbout(const ScreenContext& context, const Session& session, QWidget* parent)
    : ModalDialog(context, parent, HelpContext::About) {
    setObjectName(QStringLiteral("frmAbout"));
    const QString word = context.productWord();
    const bool linear = context.edition == Edition::Linear;
    setWindowTitle(QStringLiteral("About ") + word);
    setWindowIcon(EditionIcon(context));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setFixedSize(64, 64);
    ShowPicture(*picture, EditionIconFile(context));

    auto* title = new QLabel(word, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    // The title font is twice the label's default point size, so a 9-point default becomes 18
    // points.
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    title->setFont(titleFont);

    // The three arg calls fill %1, %2 and %3 in that order from the major, minor and revision
    // constants.
    auto* version = new QLabel(QStringLiteral("Version %1.%2.%3  (Fall 2008)")
                                   .arg(VersionMajor)
                                   .arg(VersionMinor)
                                   .arg(VersionRevision),
                               this);
    version->setObjectName(QStringLiteral("lblVersion"));

    // The paragraph break uses the session's CrLf, and two copies of it leave a blank line.
    const QString crLf = session.CrLf;
    auto* description = new QLabel(
        word + QStringLiteral(" is a data analysis, graphing, and ") +
            (linear ? QStringLiteral("linear") : QStringLiteral("non-linear")) +
            QStringLiteral(" least-squares ") + QStringLiteral("curve fitting program ") +
            QStringLiteral("for use in Physics Department laboratories.") +
            QStringLiteral(" If you need assistance, have suggestions,") +
            QStringLiteral(" or wish to report problems with the program, ") +
            QStringLiteral(
                "please talk to your laboratory instructor or write to the Department of Physics.") +
            crLf + crLf +
            QStringLiteral(
                "Students may obtain a copy for their own computers from the Department of Physics."),
        this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    // The minimum width stops the word-wrapped label from being squeezed into a tall, narrow
    // column.
    description->setMinimumWidth(380);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The picture spans rows 0 and 1 of column 0, with the title and version stacked to its right.
    // The description crosses both columns in row 2, and OK sits at the right of row 3.
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(description, 2, 0, 1, 2);
    layout->addWidget(ok, 3, 1, Qt::AlignRight);
}

} // namespace frontend

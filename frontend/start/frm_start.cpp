/*
 * Builds the start screen the program opens with. It shows a welcome heading with the product word
 * in large coloured type, the name and experiment boxes, and Continue and Quit. Continue copies
 * the boxes and the edition code into the session, then swaps this screen for the home screen.
 * Quit, Escape and an outside close end the navigator. In the linear edition, a right click on
 * Continue does the same as Continue but leaves the session in the Advanced style.
 */
#include "start/frm_start.h"

#include "screens/help_pages.h"
#include "start/frm_home.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace frontend {
namespace {

// Each label is centred, wraps its text and is added below the ones before it in the vertical
// layout.
QLabel* AddLabel(QWidget* parent, QVBoxLayout* layout, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

FrmStart::FrmStart(const ScreenContext& context, Session& session)
    : MainScreen(context, ScreenId::Start, HelpContext::Start), session_(session) {
    setObjectName(QStringLiteral("frmStart"));
    // The window has no close box, so Quit and Escape are the usual ways out.
    setWindowFlags(WithoutCloseBox(Qt::Window));
    setWindowTitle(context.productWord());
    const bool linear = context.edition == Edition::Linear;
    setWindowIcon(EditionIcon(context));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(30, 20, 30, 20);

    AddLabel(central, layout, QStringLiteral("lblWelcome"), QStringLiteral("Welcome to"));
    QLabel* product = AddLabel(central, layout, QStringLiteral("lblProduct"), context.productWord());
    QFont big = product->font();
    big.setPointSize(36);
    big.setBold(true);
    product->setFont(big);
    QPalette palette = product->palette();
    // The product word is red in the linear edition and green (0, 128, 0) in the other.
    palette.setColor(QPalette::WindowText, linear ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x80, 0x00));
    product->setPalette(palette);
    AddLabel(central, layout, QStringLiteral("lblDescription"),
             linear
                 ? QStringLiteral("A data analysis, graphing, and linear least-squares fitting program")
                 : QStringLiteral("A data analysis, graphing, and non-linear least-squares fitting program"));
    layout->addSpacing(8);
    AddLabel(central, layout, QStringLiteral("lblDepartment"), QStringLiteral("Department of Physics"));
    AddLabel(central, layout, QStringLiteral("lblInstitution"), QStringLiteral("Tamberlin"));
    layout->addSpacing(12);
    AddLabel(central, layout, QStringLiteral("lblPleaseEnter"),
             QStringLiteral("Please enter your name(s) and the name of your experiment:"));
    AddLabel(central, layout, QStringLiteral("lblTabHint"),
             QStringLiteral("Click on the box, or use the TAB key to change boxes"));

    auto* fields = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Name(s):"), central);
    nameLabel->setObjectName(QStringLiteral("lblName"));
    txtName_ = new QLineEdit(central);
    txtName_->setObjectName(QStringLiteral("txtName"));
    auto* expLabel = new QLabel(QStringLiteral("Experiment:"), central);
    expLabel->setObjectName(QStringLiteral("lblExperiment"));
    txtExp_ = new QLineEdit(central);
    txtExp_->setObjectName(QStringLiteral("txtExp"));
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(txtName_, 0, 1);
    fields->addWidget(expLabel, 1, 0);
    fields->addWidget(txtExp_, 1, 1);
    layout->addLayout(fields);

    AddLabel(central, layout, QStringLiteral("lblContinueHint"),
             QStringLiteral("Please click on Continue or hit the Enter key to continue"));

    auto* buttons = new QHBoxLayout;
    cmdContinue_ = new QPushButton(QStringLiteral("&Continue"), central);
    cmdContinue_->setObjectName(QStringLiteral("cmdContinue"));
    cmdContinue_->setDefault(true);
    auto* cmdQuit = new QPushButton(QStringLiteral("&Quit"), central);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    buttons->addStretch();
    buttons->addWidget(cmdContinue_);
    buttons->addWidget(cmdQuit);
    buttons->addStretch();
    layout->addLayout(buttons);
    AddLabel(central, layout, QStringLiteral("lblHelpMessage"),
             QStringLiteral("Press F1 at any time for Help"));

    connect(cmdContinue_, &QPushButton::clicked, this, &FrmStart::continueToHome);
    connect(cmdQuit, &QPushButton::clicked, this, &FrmStart::quit);
    // Enter anywhere is Continue (the default button), Escape is Quit (the cancel button).
    for (QLineEdit* box : {txtName_, txtExp_})
        connect(box, &QLineEdit::returnPressed, this, &FrmStart::continueToHome);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &FrmStart::quit);
    // The filter is installed only in the linear edition, so the right-click path exists only
    // there.
    if (linear) cmdContinue_->installEventFilter(this);

    // The width is fixed at 520; the height comes from the layout's size hint.
    resize(520, sizeHint().height());
    CentreOnScreen(*this);
}

// The session gets the names, experiment and edition code before the home screen is shown, so
// home's activate can read them.
void FrmStart::continueToHome() {
    Navigator& screens = navigator();
    session_.Names = txtName_->text();
    session_.Experiment = txtExp_->text();
    session_.Edition = EditionCode(context().edition);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Linear: home is shown before this screen unloads, and the cursor is restored first.
    // Otherwise Advanced is forced on, this screen unloads, and home is shown after.
    if (context().edition == Edition::Linear) {
        screens.showScreen(ScreenId::Home);
        QApplication::restoreOverrideCursor();
        screens.unload(this);
    } else {
        session_.Advanced = true;
        screens.unload(this);
        screens.showScreen(ScreenId::Home);
        QApplication::restoreOverrideCursor();
    }
}

// This screen is unloaded before the navigator ends.
void FrmStart::quit() {
    Navigator& screens = navigator();
    screens.unload(this);
    screens.end();
}

void FrmStart::closeEvent(QCloseEvent* event) {
    // unloadingByProgram is read before the base closeEvent runs. The navigator is ended only for
    // an accepted close that did not come from the program's own unload.
    const bool closeButton = !unloadingByProgram();
    MainScreen::closeEvent(event);
    if (closeButton && event->isAccepted()) navigator().end();
}

// Linear edition: the right mouse button on Continue continues in the Advanced style.
bool FrmStart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdContinue_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Navigator& screens = navigator();
        Session& session = session_;
        // The home screen is activated during continueToHome with the style as it was. Advanced is
        // set afterwards, so home's menu checks are refreshed by hand if home is loaded.
        continueToHome();
        session.Advanced = true;
        if (auto* home = screens.loadedAs<FrmHome>(ScreenId::Home)) home->showStyleChecks();
        // The press is consumed, so the button never goes down and emits no clicked.
        return true;
    }
    return MainScreen::eventFilter(watched, event);
}

} // namespace frontend

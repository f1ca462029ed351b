/*
 * Shared screen furniture. Each WindowMenu entry asks the Navigator to switch screens, and an
 * entry stays enabled only when its screen is registered. The Help menu runs the About box through
 * the screen's runModal, so the screen reactivates afterwards. SetGoState colours the graphical
 * buttons. FunctionPictureFile chooses a picture by edition and function number, and ShowPicture
 * scales it into a label.
 */
#include "screens/screen_parts.h"

#include "session/helpers.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

namespace frontend {

void SetBackColour(QPushButton& button, const QColor& colour) {
    QPalette palette = button.palette();
    // The colour is set in all three groups so the button keeps it when its window is inactive and
    // when it is disabled; a disabled stop button still shows red.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Button, colour);
    button.setPalette(palette);
}

void SetGoState(QPushButton& button, bool go) {
    button.setEnabled(go);
    SetBackColour(button, go ? GoColour : StopColour);
}

WindowMenu::WindowMenu(MainScreen& screen, QMenuBar& bar, std::initializer_list<Entry> entries)
    : screen_(screen) {
    QMenu* menu = bar.addMenu(QStringLiteral("&Window"));
    menu->setObjectName(QStringLiteral("mnuWindow"));
    for (const Entry& entry : entries) {
        QAction* action = menu->addAction(entry.text);
        action->setObjectName(entry.objectName);
        // The target is copied into a local so the lambda can capture it by value rather than
        // refer to the initializer list.
        const ScreenId target = entry.target;
        // The fit screen, the spreadsheet and the graph setup screen take a moment to come up.
        const bool hourglass =
            target == ScreenId::Fit || target == ScreenId::Spreadsheet || target == ScreenId::Graph;
        // The screen is the connection's context object, so the connection goes away with it; the
        // lambda's reference to the screen never outlives it.
        QObject::connect(action, &QAction::triggered, &screen, [&screen, target, hourglass] {
            screen.navigator().showScreen(target, &screen, hourglass);
        });
        action->setEnabled(screen.navigator().hasScreen(target));
        // When two entries name the same target, the map keeps only the later action.
        entries_[target] = action;
    }
}

QAction* WindowMenu::entry(ScreenId target) const {
    const auto found = entries_.find(target);
    return found == entries_.end() ? nullptr : found->second;
}

void WindowMenu::setEnabled(ScreenId target, bool enabled) {
    // Enabling is combined with registration, so a screen missing from this build can never be
    // enabled here.
    if (QAction* action = entry(target)) action->setEnabled(enabled && screen_.navigator().hasScreen(target));
}

void WindowMenu::setVisible(ScreenId target, bool visible) {
    if (QAction* action = entry(target)) action->setVisible(visible);
}

void ToggleStyle(Session& session, WindowMenu& windowMenu) {
    session.Advanced = !session.Advanced;
    // Only the graph entry depends on the style: it is visible exactly when Advanced is true after
    // the toggle.
    windowMenu.setVisible(ScreenId::Graph, session.Advanced);
}

void AddHelpMenu(MainScreen& screen, QMenuBar& bar) {
    QMenu* menu = bar.addMenu(QStringLiteral("&Help"));
    menu->setObjectName(QStringLiteral("mnuHelp"));
    Help& help = screen.context().help;
    QAction* contents = menu->addAction(QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("mnuHelpContents"));
    QObject::connect(contents, &QAction::triggered, &screen, [&help] { help.showContents(); });
    QAction* helpOnHelp = menu->addAction(QStringLiteral("&How to use Help"));
    helpOnHelp->setObjectName(QStringLiteral("mnuHelpOnHelp"));
    QObject::connect(helpOnHelp, &QAction::triggered, &screen, [&help] { help.showHelpOnHelp(); });
    QAction* about = menu->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    // The About entry is disabled when no About dialog is registered; makeDialog may still return
    // null, and then nothing is shown.
    about->setEnabled(screen.navigator().hasDialog(DialogId::About));
    QObject::connect(about, &QAction::triggered, &screen, [&screen] {
        if (std::unique_ptr<QDialog> box = screen.navigator().makeDialog(DialogId::About, &screen))
            screen.runModal(*box);
    });
}

QString FunctionPictureFile(const ScreenContext& context, bool functionChosen, std::int16_t functionNumber) {
    static const char* const linear[] = {"linear", "power", "exp",  "quad",  "elliptc1",  "specialpwr",
                                         "natlog", "invx",  "invy", "invxy", "specialinv"};
    static const char* const nonLinear[] = {"linear", "power", "exp",    "exp1",  "exp2",    "exp3",
                                            "invxyn", "esr",   "realz1", "imag1", "usrfunc", "usrfunc"};
    const bool isLinear = context.edition == Edition::Linear;
    // The counts match the table sizes, and function numbers start at 1. Example: function 4 in
    // the non-linear edition gives "exp1.png"; 0, 13 or no function chosen gives "nofunc.png". The
    // last two non-linear numbers share "usrfunc".
    const int count = isLinear ? 11 : 12;
    const QString name = !functionChosen || functionNumber < 1 || functionNumber > count
                             ? QStringLiteral("nofunc")
                             : QString::fromLatin1((isLinear ? linear : nonLinear)[functionNumber - 1]);
    return context.programFile(name + QStringLiteral(".png"));
}

void ShowPicture(QLabel& label, const QString& path) {
    QPixmap picture;
    if (QFileInfo(path).isFile()) {
        // The area is at least 1×1, so an empty label still yields a valid scale target.
        const QSize area = label.contentsRect().size().expandedTo(QSize(1, 1));
        if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer renderer(path);
            if (renderer.isValid()) {
                // The SVG is drawn at its natural size, fitted into the area with its aspect kept,
                // into a pixmap holding device pixels. Example: default 200×200 in a 100×50 area
                // gives 50×50; at a ratio of 2 the pixmap is 100×100 and shows sharp on a high-DPI
                // screen.
                const QSize size = renderer.defaultSize().scaled(area, Qt::KeepAspectRatio);
                const qreal ratio = label.devicePixelRatioF();
                picture = QPixmap(size * ratio);
                picture.setDevicePixelRatio(ratio);
                picture.fill(Qt::transparent);
                QPainter painter(&picture);
                renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
            }
        } else {
            const qreal ratio = label.devicePixelRatioF();
            // The PNG is scaled in device pixels too, so it also shows sharp at ratios above 1.
            picture = QPixmap(path).scaled(area * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(ratio);
        }
    }
    // A missing file or an invalid SVG leaves the pixmap null, which clears the label.
    label.setPixmap(picture);
    // The property holds the path actually shown, and is empty when nothing is shown.
    label.setProperty("picturePath", picture.isNull() ? QString() : path);
}

} // namespace frontend

#include "screen_picture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace frontend::testing {

void TakePicture(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("FIT_REPORT_PNG");
    if (folder.isEmpty()) return;
    const QString file = folder + u'/' + name + QStringLiteral(".png");
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        widget.grab().save(file);
        return;
    }
    // Let the window manager frame and place the window, and the widgets paint.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
}

} // namespace frontend::testing

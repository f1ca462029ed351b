// Pictures of what a test shows, for a person to look at: set FIT_REPORT_PNG to a folder. Under a
// real X server (QT_QPA_PLATFORM=xcb, with a window manager for the title bars) the whole screen is
// taken with ImageMagick's import; offscreen, the widget draws itself into the picture.
#ifndef FRONTEND_TESTSUPPORT_SCREEN_PICTURE_H
#define FRONTEND_TESTSUPPORT_SCREEN_PICTURE_H

#include <QString>

class QWidget;

namespace frontend::testing {

// Saves `name`.png of the widget (or the screen) when pictures are asked for; does nothing otherwise.
void TakePicture(QWidget& widget, const QString& name);

} // namespace frontend::testing

#endif

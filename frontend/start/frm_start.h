// The start screen frmStart: the students type their names and the experiment, then Continue leads
// to the home screen and Quit ends the program.
#ifndef FRONTEND_START_FRM_START_H
#define FRONTEND_START_FRM_START_H

#include "screens/main_screen.h"

class QLineEdit;
class QPushButton;

namespace frontend {

class FrmStart final : public MainScreen {
    Q_OBJECT
  public:
    FrmStart(const ScreenContext& context, Session& session);
    void activate() override {}

    void continueToHome();
    void quit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's close button is Quit.
    void closeEvent(QCloseEvent* event) override;

  private:
    Session& session_;
    QLineEdit* txtName_;
    QLineEdit* txtExp_;
    QPushButton* cmdContinue_;
};

} // namespace frontend

#endif

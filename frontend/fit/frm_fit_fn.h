// The fitting function dialog ("Choose Fitting Function"): the edition's model list, the initial
// estimates of parameters A to E and the hold boxes, wired to the dialog's driver (fit_function.h),
// whose Continue writes the choice into the data set.
#ifndef FRONTEND_FIT_FRM_FIT_FN_H
#define FRONTEND_FIT_FRM_FIT_FN_H

#include "fit/fit_function.h"
#include "screens/main_screen.h"

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace frontend {

class FrmFitFn final : public ModalDialog {
    Q_OBJECT
  public:
    FrmFitFn(const ScreenContext& context, Session& session, DataSet& dataSet, QWidget* parent = nullptr);

    // The user-function editor, shown modal by Continue when "&User Defined" is chosen (non-linear
    // edition). While none is given the option stays disabled.
    void setUserFunctionEditor(std::function<void()> showEditor);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool linear() const { return context_.edition == Edition::Linear; }
    // The form's Activate: the stored function and estimates.
    void activate();
    void chooseFunction(int option);
    void enableParameters(int count);
    // LostFocus of an estimate box: false (after the message) when its text is not a number.
    bool takeEstimate(int box);
    void continueClicked();

    FitFunctionDriver driver_;
    std::function<void()> showEditor_;
    bool activated_ = false;

    std::array<QRadioButton*, FunctionOptions> optFitFunc_{};
    std::array<QFrame*, EstimateBoxes> fraPrm_{};
    std::array<QLabel*, EstimateBoxes> lblPrm_{};
    std::array<QLineEdit*, EstimateBoxes> txtPrm_{};
    std::array<QCheckBox*, EstimateBoxes> chkPrm_{};
    QLabel* lblSpecFunc_ = nullptr;
};

} // namespace frontend

#endif

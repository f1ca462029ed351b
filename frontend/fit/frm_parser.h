// The user-function editor ("Set up User Function"), opened modal from the fitting function dialog
// in the non-linear edition: the equation box, the parameter count and estimates with their hold
// boxes, the derivative type, Test Equation, the equation files and the shelf of saved functions,
// wired to the editor's driver (user_function.h).
#ifndef FRONTEND_FIT_FRM_PARSER_H
#define FRONTEND_FIT_FRM_PARSER_H

#include "fit/function_shelf.h"
#include "fit/user_function.h"
#include "screens/main_screen.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace frontend {

class FrmParser final : public ModalDialog {
    Q_OBJECT
  public:
    FrmParser(const ScreenContext& context, Session& session, DataSet& dataSet, const FunctionShelf& shelf,
              QWidget* parent = nullptr);

    // Cancel, Escape and the close box: the fitting function dialog keeps its previous function.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();
    void showShelf();
    void showEquation(const QString& text);
    // A typed number leaving its box: false (after the message, the focus back in the box) when it
    // is not a number. Boxes the user did not edit keep the values they show rounded.
    bool takeNumber(QLineEdit* box);
    bool takeEditedNumbers();
    void testEquation();
    void continueClicked();
    void openEquationFile();
    void saveEquationFile();
    void loadFromShelf(QTreeWidgetItem* item);

    UserFunctionDriver driver_;
    const FunctionShelf& shelf_;

    QPlainTextEdit* txtEquation_ = nullptr;
    QRadioButton* optAnalyDeriv_ = nullptr;
    QRadioButton* optNumDeriv_ = nullptr;
    QLineEdit* txtNterms_ = nullptr;
    std::array<QLineEdit*, ParamSlots> txtParamVal_{};
    std::array<QCheckBox*, ParamSlots> chkPrm_{};
    QLineEdit* txtZVar_ = nullptr;
    QLabel* lblParseVal_ = nullptr;
    QCheckBox* chkMapRoot_ = nullptr;
    QTreeWidget* lstShelf_ = nullptr;
};

} // namespace frontend

#endif

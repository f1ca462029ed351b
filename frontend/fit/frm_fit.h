// The fit screen: the Run and Options menus, F5, the page commands and the report view. The work is
// the fit driver's; the screen shows its state in the menus and the report in the view.
#ifndef FRONTEND_FIT_FRM_FIT_H
#define FRONTEND_FIT_FRM_FIT_H

#include "fit/fit_driver.h"
#include "fit/fit_output.h"
#include "screens/main_screen.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;

namespace frontend {

class FitPlotView;
class ReportPreview;
class WindowMenu;

class FrmFit final : public MainScreen {
    Q_OBJECT
  public:
    FrmFit(const ScreenContext& context, Session& session, DataSet& dataSet, FitEngines& engines,
           OutputServices output);
    ~FrmFit() override;

    // Every time the screen becomes active: the store's data, the checks, the menus.
    void activate() override;

    FitDriver& driver() { return driver_; }
    ReportPreview& reportView() { return *preview_; }
    FitPlotView& plotView() { return *plotView_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The X-error switch of mnuGo and mnuRunFitxy, and the Run menu that shows which fit F5 runs.
    void setXErrorSwitch(bool useXErrors);
    void showRunMenu();
    void run();
    void showReport();
    void showPlot();
    void setPageCommands(bool enabled);
    void chooseReport(bool full);
    void chooseQuadraticAlgorithm(std::int16_t algorithm);
    void toggleReportStyle();
    // The File menu's print and export items as it opens; the Edit menu's items.
    void showFileMenu();
    void setResultCommands(bool enabled);

    Session& session_;
    DataSet& dataSet_;
    FitDriver driver_;
    FitOutput output_;
    std::unique_ptr<WindowMenu> windowMenu_;

    QLabel* lblInit_;
    ReportPreview* preview_;
    FitPlotView* plotView_;
    QAction *mnuGo_, *mnuRunFitxy_, *mnuOptionsJoliette_, *mnuOptionsLybanon_, *mnuOptShowFull_,
        *mnuOptShowSum_;
    QAction *mnuNextPage_, *mnuPrevPage_, *mnuReportPage_, *mnuSaveRpt_, *mnuSaveRtf_;
    QAction *mnuExport_, *mnuPrFit_, *mnuFileSumPage_, *mnuEditCopy_, *mnuEditSelectAll_,
        *mnuEditCopyResults_;
    QMenu* mnuOptionsQuad_;
};

} // namespace frontend

#endif

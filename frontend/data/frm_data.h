// The data screen frmData: its buttons, menus and the grid grdData, wired to the data screen's
// driver (data_driver.h), which does the work on the data set. The grid shows what the driver names.
#ifndef FRONTEND_DATA_FRM_DATA_H
#define FRONTEND_DATA_FRM_DATA_H

#include "data/data_driver.h"
#include "screens/main_screen.h"
#include "screens/screen_parts.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace frontend {

class FrmData final : public MainScreen {
    Q_OBJECT
  public:
    FrmData(const ScreenContext& context, Session& session, DataSet& dataSet);
    ~FrmData() override;

    void activate() override;
    void showSaveState() override;

    const PointTableModel& model() const { return *model_; }
    QTableView& grid() const { return *grdData_; }

  protected:
    // The window's close button is Continue (Home): the data stay loaded.
    bool closeButtonUnloads() override;
    void toggleStyle() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void enterData();
    void continueHome();
    // Editing a cell by a double click, Enter or F2, or by typing into it: the input box starts with
    // the typed text, or else with the cell's text.
    void editCell(const QModelIndex& cell, const QString& typed = {});
    // The Delete key in the grid.
    void deleteSelection();
    // Shows the data set (or the points being typed) in the grid, and the buttons and menus that
    // follow whether data are in the program.
    void showData();
    void showGrid();
    void sizeColumns();

    Session& session_;
    DataDriver driver_;
    bool refreshSuppressed_ = false;
    int rememberedRow_ = 0, rememberedColumn_ = 0;

    std::unique_ptr<WindowMenu> windowMenu_;
    PointTableModel* model_;
    QTableView* grdData_;
    QLabel* lblErrorMode_;
    QPushButton* cmdEnterData_;
    QPushButton* cmdSaveData_;
};

} // namespace frontend

#endif

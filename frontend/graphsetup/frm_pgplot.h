// The graph screen frmPGPlot: the options of the publication graph on five tabs, the note placed on
// the graph outline with the mouse, the second data set, and the buttons that draw the graph on the
// screen, into a PostScript file, to a printer or into a viewer. Its logic is GraphDriver's; the
// screen shows what the driver holds and hands it what the user did.
#ifndef FRONTEND_GRAPHSETUP_FRM_PGPLOT_H
#define FRONTEND_GRAPHSETUP_FRM_PGPLOT_H

#include "graphsetup/graph_driver.h"
#include "graphsetup/postscript_printing.h"
#include "platform/printers.h"
#include "screens/main_screen.h"
#include "session/data_set.h"

#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace frontend {

class WindowMenu;

// The services the graph screen uses besides the dialogs and help.
struct GraphServices {
    Processes& processes;
    TempDir& tempDir;
    ProgramFinder& programs;
    Printers& printers;
};

// The text of the information panel, paragraphs separated by an empty line.
QString GraphInformationText();

class FrmPGPlot final : public MainScreen {
    Q_OBJECT
  public:
    FrmPGPlot(const ScreenContext& context, Session& session, const DataSet& dataSet,
              const GraphServices& services);
    ~FrmPGPlot() override;

    void activate() override;
    // The public entry that sets the graph type for the next graph.
    void SetLocalLinLog(std::int16_t type);
    void RescaleAxes();

    GraphDriver& driver() { return driver_; }
    bool informationShowing() const;

  protected:
    bool closeButtonUnloads() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildGraphTab();
    QWidget* buildAnnotationTab();
    QWidget* buildMoreOptionsTab();
    QWidget* buildSecondSetTab();
    QWidget* buildFunctionsTab();
    void buildButtons(QWidget* central);
    void buildMenus();
    void connectControls();

    // Every control from the driver's settings; the controls' own handlers stay quiet meanwhile.
    void showSettings();
    void showRanges();
    void showSecondSet();
    void hideInformation();
    void showInformation();

    // Leaving a range box or the N box: false after a refusal. A box that was not changed since it
    // was last taken counts as accepted.
    bool rangeLeft(Range range, QLineEdit* box);
    bool nLeft();
    // The boxes still being typed in, taken before a graph is drawn or saved; false after a refusal.
    bool takeTypedBoxes();
    void screenPlot();
    void savePostScriptFile();
    void printPostScript();
    void printThroughViewer();
    void chooseViewer(bool ghostscript);
    void getSecondDataSet();
    void clearSecondDataSet();
    void fillAnnotationFromFit();
    // The note dropped with the pointer at `pointer` (coordinates of the graph outline's parent).
    void dropNote(const QPoint& pointer);
    void showNotePlace();

    Session& session_;
    const DataSet& dataSet_;
    Printers& printers_;
    GraphRunner runner_;
    GraphDriver driver_;
    PostScriptPrinting printing_;
    bool refreshing_ = false;
    bool leaving_ = false; // a box's leave handler is showing its message

    QTabWidget* tabs_;
    QLabel* vsElasticInfo_;
    QLineEdit* txtTitle_;
    QLineEdit* txtXAxis_;
    QLineEdit* txtYAxis_;
    std::array<QLineEdit*, 4> rangeBoxes_{}; // XMin, XMax, YMin, YMax
    QCheckBox* chkLockTL_;
    QCheckBox* chkLockR_;
    QButtonGroup* optGrTyp_;
    QButtonGroup* optYEbars_;
    QButtonGroup* optXEbars_;
    QButtonGroup* optPlotFF_;
    QButtonGroup* optOrient_;
    QButtonGroup* optSize_;
    QComboBox* cboPoint_;
    QComboBox* cboFont_;
    QComboBox* cboLineStyle_;
    QComboBox* cboXMTicks_;
    QComboBox* cboYMTicks_;
    QWidget* fraYEbars_;
    QWidget* fraXEbars_;
    QWidget* fraPlotFF_;

    QButtonGroup* optNote_;
    std::array<QLineEdit*, 4> txtNote_{};
    std::array<QComboBox*, 4> cboLegend_{};
    QLabel* lblPlot_;
    QLabel* lblNote_;
    QPushButton* cmdFillNote_;
    bool draggingNote_ = false;
    QPoint grabOffset_;
    QPoint noteBeforeDrag_;

    QButtonGroup* optEBarOpt_;
    QLineEdit* txtNErr_;

    QPushButton* cmdGetSec_;
    QPushButton* cmdClearSec_;
    QButtonGroup* optSecPlotFF_;
    QButtonGroup* optSecYEbars_;
    QButtonGroup* optSecXEbars_;
    QComboBox* cboSecPoint_;
    QComboBox* cboSecLineStyle_;
    QWidget* fraSecPlotFF_;
    QWidget* fraSecYEbars_;
    QWidget* fraSecXEbars_;

    QPushButton* cmdScreen_;
    QPushButton* cmdSavePS_;
    QPushButton* cmdGS_;
    QPushButton* cmdPrintPS_;
    QPushButton* cmdHome_;
    QAction* mnuGhostscript_ = nullptr;
    QAction* mnuGSView_ = nullptr;
    std::unique_ptr<WindowMenu> windowMenu_;
};

} // namespace frontend

#endif

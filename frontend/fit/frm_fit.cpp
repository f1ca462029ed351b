/*
 * Builds the fit screen and ties its menus to the fit driver and the output services. The
 * constructor lays out the File, Edit, Run, Options and Report menus, the Continue item, the
 * window and help menus, a hint label, and tabs holding the report preview and the plot. Menu
 * choices are written into the driver's options. Go, the Y-errors-only item and F5 call
 * driver_.run(), and a run that succeeds puts the driver's report in the preview and a plot of its
 * state in the plot view, then enables the commands that need a result.
 */
#include "fit/frm_fit.h"

#include "fit/fit_plot_view.h"
#include "fit/report_preview.h"
#include "screens/help_pages.h"
#include "screens/screen_parts.h"
#include "session/helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frontend {
namespace {

const QString ReportHint = QStringLiteral("Use up/down arrow keys to scroll page");

// Adds a menu item and gives it the object name passed, read as a Latin-1 string.
QAction* AddAction(QMenu& menu, const QString& text, const char* name) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The hourglass pointer while a run lasts.
struct WaitCursor {
    // The pointer is set in the constructor and restored in the destructor, so the object's scope
    // in run() bounds how long it shows, even when driver_.run() leaves by an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A label that hides itself when clicked.
class HideOnClickLabel final : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // Any press hides the label; the event is not passed on to QLabel.
    void mousePressEvent(QMouseEvent*) override { hide(); }
};

} // namespace

// Defined here rather than in the header, where WindowMenu is only declared, because destroying
// windowMenu_'s unique_ptr needs the complete type.
FrmFit::~FrmFit() = default;

// Members are built in their declared order, so driver_ exists before output_, which is given it.
FrmFit::FrmFit(const ScreenContext& context, Session& session, DataSet& dataSet, FitEngines& engines,
               OutputServices output)
    : MainScreen(context, ScreenId::Fit, HelpContext::Fit), session_(session), dataSet_(dataSet),
      driver_(context.edition, dataSet, context.dialogs, engines),
      output_(driver_, context.dialogs, output, context.productWord(), this) {
    setObjectName(QStringLiteral("frmFit"));
    setWindowIcon(EditionIcon(context));

    QMenuBar& bar = *menuBar();
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuSaveRpt_ = AddAction(*file, QStringLiteral("&Save Fit Report to PDF  File"), "mnuSaveRpt");
    mnuSaveRtf_ = AddAction(*file, QStringLiteral("&Save Fit Report to Word (RTF) file"), "mnuSaveRtf");
    mnuExport_ = AddAction(*file, QStringLiteral("&Export Fit Results for Graph"), "mnuExport");
    file->addSeparator();
    mnuPrFit_ = AddAction(*file, QStringLiteral("Print Fit &Report"), "mnuPrFit");
    mnuFileSumPage_ = AddAction(*file, QStringLiteral("Print Fit &Summary Page"), "mnuFileSumPage");
    file->addSeparator();
    // Exit closes the window, so it goes through closeEvent() like the close box does.
    connect(AddAction(*file, QStringLiteral("E&xit"), "mnuExit"), &QAction::triggered, this, &QWidget::close);
    // The export and print items are set again each time the menu opens.
    connect(file, &QMenu::aboutToShow, this, &FrmFit::showFileMenu);
    connect(mnuSaveRpt_, &QAction::triggered, this, [this] { output_.savePdf(); });
    connect(mnuSaveRtf_, &QAction::triggered, this, [this] {
        // After a successful RTF save the preview is given the driver's report again and the page
        // commands are reset.
        if (output_.saveRtf()) showReport();
    });
    connect(mnuExport_, &QAction::triggered, this, [this] { output_.exportFit(); });
    connect(mnuPrFit_, &QAction::triggered, this, [this] { output_.print(false); });
    connect(mnuFileSumPage_, &QAction::triggered, this, [this] { output_.print(true); });
    // They start disabled; showFileMenu() decides them when the File menu opens.
    for (QAction* a : {mnuExport_, mnuPrFit_, mnuFileSumPage_})
        a->setEnabled(false);

    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCopy_ = AddAction(*edit, QStringLiteral("&Copy"), "mnuEditCopy");
    mnuEditCopy_->setShortcut(QKeySequence::Copy);
    // Disabled until the preview reports a selection through selectionChanged.
    mnuEditCopy_->setEnabled(false);
    mnuEditSelectAll_ = AddAction(*edit, QStringLiteral("Select &All on Page"), "mnuEditSelectAll");
    mnuEditSelectAll_->setShortcut(QKeySequence::SelectAll);
    mnuEditCopyResults_ =
        AddAction(*edit, QStringLiteral("Copy &Results (tab-separated)"), "mnuEditCopyResults");
    mnuEditCopyResults_->setEnabled(false);
    connect(mnuEditCopy_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(preview_->selectedText()); });
    connect(mnuEditSelectAll_, &QAction::triggered, this, [this] { preview_->selectAll(); });
    connect(mnuEditCopyResults_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(output_.resultsText()); });

    QMenu* runMenu = bar.addMenu(QStringLiteral("&Run"));
    runMenu->setObjectName(QStringLiteral("mnuRun"));
    mnuGo_ = AddAction(*runMenu, QStringLiteral("&Go (F5)"), "mnuGo");
    connect(mnuGo_, &QAction::triggered, this, [this] {
        // Go turns the X-error switch on before running; the Y-errors-only item below turns it
        // off. F5 runs with the switch as it stands.
        setXErrorSwitch(true);
        run();
    });
    mnuRunFitxy_ = AddAction(*runMenu, QStringLiteral("Fit using only &Y Errors"), "mnuRunFitxy");
    connect(mnuRunFitxy_, &QAction::triggered, this, [this] {
        setXErrorSwitch(false);
        run();
    });

    QMenu* options = bar.addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptionsQuad_ = options->addMenu(QStringLiteral("For quadratic fits with x-errors, use"));
    mnuOptionsQuad_->setObjectName(QStringLiteral("mnuOptionsQuad"));
    mnuOptionsJoliette_ =
        AddAction(*mnuOptionsQuad_, QStringLiteral("Joliette algorithm (default)"), "mnuOptionsJoliette");
    mnuOptionsLybanon_ =
        AddAction(*mnuOptionsQuad_, QStringLiteral("Lybanon algorithm"), "mnuOptionsLybanon");
    // Checkable but not grouped, so chooseQuadraticAlgorithm() checks one and unchecks the other;
    // chooseReport() does the same for the report pair below.
    for (QAction* a : {mnuOptionsJoliette_, mnuOptionsLybanon_})
        a->setCheckable(true);
    connect(mnuOptionsJoliette_, &QAction::triggered, this,
            [this] { chooseQuadraticAlgorithm(JolietteAlgorithm); });
    connect(mnuOptionsLybanon_, &QAction::triggered, this,
            [this] { chooseQuadraticAlgorithm(LybanonAlgorithm); });
    mnuOptShowFull_ = AddAction(*options, QStringLiteral("Show &Full Report"), "mnuOptShowFull");
    mnuOptShowSum_ = AddAction(*options, QStringLiteral("Show &SummaryRpt"), "mnuOptShowSum");
    for (QAction* a : {mnuOptShowFull_, mnuOptShowSum_})
        a->setCheckable(true);
    connect(mnuOptShowFull_, &QAction::triggered, this, [this] { chooseReport(true); });
    connect(mnuOptShowSum_, &QAction::triggered, this, [this] { chooseReport(false); });

    QMenu* report = bar.addMenu(QStringLiteral("Re&port"));
    report->setObjectName(QStringLiteral("mnuReport"));
    mnuNextPage_ = AddAction(*report, QStringLiteral("&Next Page (F3 or <CTRL> Page Down)"), "mnuNextPage");
    mnuPrevPage_ = AddAction(*report, QStringLiteral("&Previous Page (F2 or <CTRL> Page Up)"), "mnuPrevPage");
    mnuReportPage_ = AddAction(*report, QStringLiteral("R&eport Page"), "mnuReportPage");
    mnuNextPage_->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    mnuPrevPage_->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    // Pages count from 1: Next stops at the last page and Previous at page 1. With 3 pages, Next
    // on page 3 does nothing.
    connect(mnuNextPage_, &QAction::triggered, this, [this] {
        if (preview_->currentPage() != preview_->pageCount())
            preview_->setCurrentPage(preview_->currentPage() + 1);
    });
    connect(mnuPrevPage_, &QAction::triggered, this, [this] {
        if (preview_->currentPage() != 1) preview_->setCurrentPage(preview_->currentPage() - 1);
    });
    // Report Page jumps to the last page.
    connect(mnuReportPage_, &QAction::triggered, this,
            [this] { preview_->setCurrentPage(preview_->pageCount()); });

    QAction* mnuContinu = bar.addAction(QStringLiteral("&Continue (Home Screen)"));
    mnuContinu->setObjectName(QStringLiteral("mnuContinu"));
    connect(mnuContinu, &QAction::triggered, this, [this] { navigator().showScreen(ScreenId::Home, this); });
    // WindowMenu is given the bar and one entry per other screen: its id, caption and object name.
    windowMenu_ = std::make_unique<WindowMenu>(
        *this, bar,
        std::initializer_list<WindowMenu::Entry>{
            {ScreenId::Home, QStringLiteral("&Home Screen"), QStringLiteral("mnuWindowHome")},
            {ScreenId::Data, QStringLiteral("&Data Screen"), QStringLiteral("mnuWindowData")},
            {ScreenId::Spreadsheet, QStringLiteral("&Spreadsheet"), QStringLiteral("mnuWindowSpread")},
            {ScreenId::Graph, QStringLiteral("&PGPlot Graph"), QStringLiteral("mnuWindowPGPlot")}});
    AddHelpMenu(*this, bar);

    // The hint hides when clicked or when a run starts, and activate() shows it again while the
    // session has no fit done.
    lblInit_ = new HideOnClickLabel(
        QStringLiteral("Please press function key F 5 or choose Run from the top menu to do fit."));
    lblInit_->setObjectName(QStringLiteral("lblInit"));
    preview_ = new ReportPreview;
    preview_->setToolTip(ReportHint);
    connect(preview_, &ReportPreview::styleToggleRequested, this, &FrmFit::toggleReportStyle);
    // selectionChanged carries a bool that becomes the Copy item's enabled state.
    connect(preview_, &ReportPreview::selectionChanged, mnuEditCopy_, &QAction::setEnabled);
    // Ctrl+C and Ctrl+A act on the report while it has the focus; the plot has its own Ctrl+C.
    for (QAction* a : {mnuEditCopy_, mnuEditSelectAll_}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        preview_->addAction(a);
    }
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(lblInit_);
    // The report keeps its pages' size; the plot of the fit is the tab beside it.
    plotView_ = new FitPlotView(context.dialogs);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabFit"));
    tabs->addTab(preview_, QStringLiteral("Report"));
    tabs->addTab(plotView_, QStringLiteral("P&lot"));
    layout->addWidget(tabs, 1);
    setCentralWidget(central);
    resize(900, 760);
    CentreOnScreen(*this);

    // On loading, runs use the X errors, and quadratic ones Joliette's method.
    chooseQuadraticAlgorithm(JolietteAlgorithm);
    // The preview shows the driver's report from the start, before any run.
    preview_->setLayout(&driver_.report().layout);
}

// When the session has no fit done, the old report, plot, save items and result commands are
// cleared first. The driver then answers three flags: runMenuApplies relabels the Run menu and
// shows the Y-errors-only item and the quadratic submenu only when X errors are allowed; unless
// stopped, the report choice and window title are set; sendHome sends the user back to the home
// screen.
void FrmFit::activate() {
    const Session& session = session_;
    lblInit_->setVisible(!session.FitDone);
    if (!session.FitDone) {
        driver_.clearReport();
        preview_->setLayout(&driver_.report().layout);
        setPageCommands(false);
        plotView_->clear();
        mnuSaveRpt_->setEnabled(false);
        mnuSaveRtf_->setEnabled(false);
        setResultCommands(false);
    }
    const Activation activation = driver_.activate();
    if (activation.runMenuApplies) {
        showRunMenu();
        mnuRunFitxy_->setVisible(session.XErrorsAllowed);
        mnuOptionsQuad_->menuAction()->setVisible(session.XErrorsAllowed);
    }
    if (!activation.stopped) {
        const bool full = driver_.state().options.fullReport;
        mnuOptShowFull_->setChecked(full);
        mnuOptShowSum_->setChecked(!full);
        setWindowTitle(context().productWord() + QStringLiteral(" -- Fit Screen"));
    }
    if (activation.sendHome) navigator().showScreen(ScreenId::Home, this);
}

void FrmFit::setXErrorSwitch(bool useXErrors) {
    driver_.state().options.useXErrors = useXErrors;
    showRunMenu();
}

// The item F5 would repeat carries "(F5)". Without X errors Go reads "Fit (F5)". With them,
// useXErrors true puts "(F5)" on Go, false puts it on the Y-errors-only item.
void FrmFit::showRunMenu() {
    if (!session_.XErrorsAllowed) {
        mnuGo_->setText(QStringLiteral("Fit (F5)"));
        return;
    }
    // "(F5)" marks the fit that F5 repeats.
    const bool both = driver_.state().options.useXErrors;
    mnuGo_->setText(both ? QStringLiteral("Fit using both X and Y Errors (F5)")
                         : QStringLiteral("Fit using both X and Y Errors"));
    mnuRunFitxy_->setText(both ? QStringLiteral("Fit using only &Y Errors")
                               : QStringLiteral("Fit using only &Y Errors (F5)"));
}

// The wait pointer is restored when the inner block ends, before the report is drawn or the early
// return. A failed run leaves the previous report, plot and menu states as they were.
void FrmFit::run() {
    lblInit_->hide();
    bool done = false;
    {
        WaitCursor wait;
        done = driver_.run();
    }
    if (!done) return;
    showReport();
    showPlot();
    mnuSaveRpt_->setEnabled(true);
    mnuSaveRtf_->setEnabled(true);
    setResultCommands(true);
}

// With a single page, Next, Previous and Report Page are disabled; with two or more they are
// enabled.
void FrmFit::showReport() {
    preview_->setLayout(&driver_.report().layout);
    setPageCommands(driver_.report().pageCount() > 1);
}

// The plot is built from the fit state by PlotOfFit; its title comes from FunctionDescription,
// given whether the edition is linear, the function number and the record's user function text.
void FrmFit::showPlot() {
    const FitState& state = driver_.state();
    plotView_->showFit(PlotOfFit(context().edition, state),
                       FunctionDescription(context().edition == Edition::Linear, state.input.function.number,
                                           dataSet_.record().UserFunctionText));
}

void FrmFit::setPageCommands(bool enabled) {
    for (QAction* a : {mnuNextPage_, mnuPrevPage_, mnuReportPage_})
        a->setEnabled(enabled);
}

void FrmFit::chooseReport(bool full) {
    driver_.state().options.fullReport = full;
    mnuOptShowFull_->setChecked(full);
    mnuOptShowSum_->setChecked(!full);
}

void FrmFit::chooseQuadraticAlgorithm(std::int16_t algorithm) {
    driver_.state().options.quadraticAlgorithm = algorithm;
    mnuOptionsJoliette_->setChecked(algorithm == JolietteAlgorithm);
    mnuOptionsLybanon_->setChecked(algorithm == LybanonAlgorithm);
}

// Passes whether a fit is done and the three items' current states to the output services, which
// return the new states.
void FrmFit::showFileMenu() {
    const FileMenuState state = output_.fileMenu(
        session_.FitDone, {mnuExport_->isEnabled(), mnuPrFit_->isEnabled(), mnuFileSumPage_->isEnabled()});
    mnuExport_->setEnabled(state.exportFit);
    mnuPrFit_->setEnabled(state.printReport);
    mnuFileSumPage_->setEnabled(state.printSummaryPage);
}

void FrmFit::setResultCommands(bool enabled) {
    mnuEditCopyResults_->setEnabled(enabled);
}

// Requested by the preview; the work is ToggleStyle's, given the session and the window menu.
void FrmFit::toggleReportStyle() {
    ToggleStyle(session_, *windowMenu_);
}

void FrmFit::keyPressEvent(QKeyEvent* event) {
    // F5 runs without touching the X-error switch; the screen sees the key whichever control has the focus.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // Only F5 without modifiers is taken and accepted; Shift+F5 and every other key go to
        // MainScreen's handler.
        event->accept();
        run();
        return;
    }
    MainScreen::keyPressEvent(event);
}

void FrmFit::closeEvent(QCloseEvent* event) {
    // The base class decides whether the close goes ahead; a refused close leaves the fit and the
    // screens as they are.
    MainScreen::closeEvent(event);
    if (!event->isAccepted()) return;
    // Unloading the fit screen makes its results stale and brings the home screen back.
    dataSet_.invalidateFit();
    navigator().showScreen(ScreenId::Home);
}

} // namespace frontend

/*
 * Builds and runs the PGPlot graph-setup screen: five tabs of controls, a row of action buttons
 * and menus, all bound to a graph driver that holds the settings. connectControls writes each
 * control change straight into driver_.settings(). showSettings and showSecondSet copy the
 * settings back into the controls with refreshing_ set, so handlers that check it ignore those
 * refills. Range and N boxes are validated only when left, through rangeLeft and nLeft, guarded
 * against re-entry by leaving_. Every plot, save or print action first calls takeTypedBoxes. An
 * application-wide event filter turns Enter into a screen plot, dismisses the information panel
 * and drags the note label on the graph outline.
 */
#include "graphsetup/frm_pgplot.h"

#include "graphsetup/fit_annotation.h"
#include "graphsetup/frm_print_ps.h"
#include "screens/help_pages.h"
#include "screens/screen_parts.h"
#include "session/helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace frontend {
namespace {

// The information text is joined with CR LF pairs; buildGraphTab turns each pair into a newline
// for its label.
const QString CrLf = QStringLiteral("\r\n");

// Position i of this list matches PointStyleCodes[i], both when a choice is stored and when a code
// is shown; the legend lists use these names plus "none".
const QStringList PointStyleNames{QStringLiteral("Hollow square"),  QStringLiteral("Small dot"),
                                  QStringLiteral("Large dot"),      QStringLiteral("Solid square"),
                                  QStringLiteral("Solid triangle"), QStringLiteral("Solid circle")};
const QStringList LineStyleNames{QStringLiteral("solid line"), QStringLiteral("dashed line"),
                                 QStringLiteral("dotted line"), QStringLiteral("dash-dot-dash-dot"),
                                 QStringLiteral("dash-dot-dot-dot")};
// The chosen index is stored directly as the minor-tick setting, so only 0 to 2 are meaningful;
// showSettings clamps to that range.
const QStringList TickNames{QStringLiteral("Automatic"), QStringLiteral("On"), QStringLiteral("Off")};
// The font setting is the list index plus one, so 1 to 4.
const QStringList FontNames{QStringLiteral("Normal"), QStringLiteral("Roman"), QStringLiteral("Italic"),
                            QStringLiteral("Script")};
// Index 0, 1 and 2 map to Auto, On and Off through BarsIndex and BarsAt, which must stay each
// other's inverse.
const QStringList BarsNames{QStringLiteral("Auto"), QStringLiteral("On"), QStringLiteral("Off")};

// The yellow graph outline and the note label on it.
constexpr QSize PlotOutlineSize(300, 200);
constexpr QSize NoteSize(60, 24);

// A frame of option buttons named `name`_0, `name`_1 … in a group box; the group's ids are the indexes.
QButtonGroup* OptionFrame(QWidget* owner, const QString& title, const QString& name,
                          const QStringList& options, QGroupBox*& frame, bool vertical = false) {
    frame = new QGroupBox(title);
    // The frame name drops the first three characters of the group name, so "optGrTyp" gives
    // "fraGrTyp".
    frame->setObjectName(QStringLiteral("fra") + name.mid(3));
    // The button group is not a widget, so it is parented to `owner` to share the screen's
    // lifetime.
    auto* group = new QButtonGroup(owner);
    group->setObjectName(name);
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(frame)) : new QHBoxLayout(frame);
    for (int i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options[i], frame);
        option->setObjectName(name + u'_' + QString::number(i));
        group->addButton(option, i);
        layout->addWidget(option);
    }
    return group;
}

// Widgets made here have no parent; the layout that receives them reparents them onto the page.
QComboBox* List(const QString& name, const QStringList& items) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

QLineEdit* Box(const QString& name, const QString& text = {}) {
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    return box;
}

QPushButton* Button(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* Caption(const QString& text) {
    return new QLabel(text);
}

// The list index showing `code`, or 0.
template <std::size_t N> int IndexOf(const std::array<std::int16_t, N>& codes, std::int16_t code) {
    const auto found = std::find(codes.begin(), codes.end(), code);
    // With duplicate codes the first position wins; an unknown code shows the first entry.
    return found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
}

int BarsIndex(BarsChoice choice) {
    return choice == BarsChoice::Auto ? 0 : choice == BarsChoice::On ? 1 : 2;
}

BarsChoice BarsAt(int index) {
    return index == 0 ? BarsChoice::Auto : index == 1 ? BarsChoice::On : BarsChoice::Off;
}

// An id the group does not have is ignored, leaving the current check unchanged.
void Check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

void ShowBars(QButtonGroup* group, QWidget* frame, const BarsFrame& bars) {
    frame->setEnabled(bars.enabled);
    Check(group, BarsIndex(bars.choice));
}

} // namespace

// Paragraphs are separated by blank CR LF lines.
QString GraphInformationText() {
    return QStringLiteral(
               "The PGPlot screen lets you edit, view, and print high-quality PostScript graphs.  Note "
               "that there is a choice of sizes: Landscape/Small and Portrait/Small are convenient for "
               "taping into lab books.") +
           CrLf + CrLf +
           QStringLiteral("Choose Print Graph (Postscript) to send the graph to a PostScript Printer.") +
           CrLf + CrLf +
           QStringLiteral("Choose Print Graph (GSView) to allow printing to non-PostScript printers--for "
                          "example, most InkJet printers.  (Note: This feature works only if GSView is "
                          "installed on this computer.)") +
           CrLf + CrLf +
           QStringLiteral("GSView and PGPlot screen graphs are separate programs, and must be closed "
                          "separately, for example by clicking the top right button.") +
           CrLf + CrLf +
           QStringLiteral("Please see the online help (Help menu/PGPlot help) for more information.") + CrLf +
           CrLf +
           QStringLiteral("Click anywhere on this message or strike any key and it will disappear.  Choose "
                          "Help/Display initial Information message and it will reappear.");
}

// driver_ is given runner_, so runner_ must be constructed before it; member declaration order,
// not this list, decides that.
FrmPGPlot::FrmPGPlot(const ScreenContext& context, Session& session, const DataSet& dataSet,
                     const GraphServices& services)
    : MainScreen(context, ScreenId::Graph, HelpContext::Graph), session_(session), dataSet_(dataSet),
      printers_(services.printers), runner_(context.dialogs, services.processes, services.tempDir,
                                            services.programs, context.programPath, context.productWord()),
      driver_(context.dialogs, runner_, context.productWord()),
      printing_(context.dialogs, services.printers, context.productWord()) {
    setObjectName(QStringLiteral("frmPGPlot"));
    setWindowTitle(context.productWord() + QStringLiteral(": PGPlot graph setup"));
    setWindowIcon(EditionIcon(context));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    // The PGPlot tab must stay at index 0, because showInformation switches to tab 0 to show the
    // panel that lies on it.
    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("tabPGPlot"));
    tabs_->addTab(buildGraphTab(), QStringLiteral("&PGPlot"));
    tabs_->addTab(buildAnnotationTab(), QStringLiteral("&Annotations"));
    tabs_->addTab(buildMoreOptionsTab(), QStringLiteral("&More Options"));
    tabs_->addTab(buildSecondSetTab(), QStringLiteral("&Second Data Set"));
    tabs_->addTab(buildFunctionsTab(), QStringLiteral("&Functions"));
    tabs_->setCurrentIndex(0);
    layout->addWidget(tabs_);
    // buildButtons casts the central widget's layout to QVBoxLayout, so the layout set just above
    // must stay vertical.
    buildButtons(central);
    buildMenus();
    // Connections are made only after every tab is built, since they refer to all the controls.
    connectControls();

    // Loading: the graph type comes from the session at the first activation.
    driver_.settings().axisType = 0;
    // The session graph type is kept at 1 or more before activate passes it on.
    session_.GraphType = std::max<std::int16_t>(session_.GraphType, 1);
    // When the y mode was set, graphs are made with y errors.
    if (session_.YModeSet) session_.GraphYErrors = true;
    showSettings();
    // The screen sees every key first: any key hides the information panel.
    qApp->installEventFilter(this);
}

// The application-wide filter must be removed here, or qApp would keep sending events to a
// destroyed screen.
FrmPGPlot::~FrmPGPlot() {
    qApp->removeEventFilter(this);
}

QWidget* FrmPGPlot::buildGraphTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    txtTitle_ = Box(QStringLiteral("txtTitle"));
    txtXAxis_ = Box(QStringLiteral("txtXAxis"));
    txtYAxis_ = Box(QStringLiteral("txtYAxis"));
    grid->addWidget(Caption(QStringLiteral("Title")), 0, 0);
    grid->addWidget(txtTitle_, 0, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("X Label")), 1, 0);
    grid->addWidget(txtXAxis_, 1, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("Y Label")), 2, 0);
    grid->addWidget(txtYAxis_, 2, 1, 1, 3);

    const char* const rangeNames[] = {"txtXMin", "txtXMax", "txtYMin", "txtYMax"};
    const char* const rangeCaptions[] = {"X Min", "X Max", "Y Min", "Y Max"};
    // The loop places boxes two to a row: XMin and XMax on row 3, YMin and YMax on row 4. The
    // XMin, XMax, YMin, YMax order must match the Range arrays in connectControls, showRanges and
    // takeTypedBoxes.
    for (int i = 0; i < 4; ++i) {
        rangeBoxes_[static_cast<std::size_t>(i)] = Box(QString::fromLatin1(rangeNames[i]));
        grid->addWidget(Caption(QString::fromLatin1(rangeCaptions[i])), 3 + i / 2, (i % 2) * 2);
        grid->addWidget(rangeBoxes_[static_cast<std::size_t>(i)], 3 + i / 2, (i % 2) * 2 + 1);
    }
    chkLockTL_ = new QCheckBox(QStringLiteral("Lock Title, Labels"));
    chkLockTL_->setObjectName(QStringLiteral("chkLockTL"));
    chkLockR_ = new QCheckBox(QStringLiteral("Lock Ranges"));
    chkLockR_->setObjectName(QStringLiteral("chkLockR"));
    grid->addWidget(chkLockTL_, 0, 4);
    grid->addWidget(chkLockR_, 3, 4);

    QGroupBox* frame = nullptr;
    // Button ids 0 to 2 stand for graph types 1 to 3; connectControls adds one and showSettings
    // subtracts one.
    optGrTyp_ = OptionFrame(this, QStringLiteral("Graph Type"), QStringLiteral("optGrTyp"),
                            {QStringLiteral("Linear"), QStringLiteral("Semi-Log"), QStringLiteral("Log-Log")},
                            frame, true);
    grid->addWidget(frame, 5, 0, 3, 2);
    QGroupBox* yFrame = nullptr;
    optYEbars_ = OptionFrame(this, QStringLiteral("Y Error Bars"), QStringLiteral("optYEbars"), BarsNames,
                             yFrame, true);
    fraYEbars_ = yFrame;
    grid->addWidget(yFrame, 5, 2, 3, 1);
    QGroupBox* xFrame = nullptr;
    optXEbars_ = OptionFrame(this, QStringLiteral("X Error Bars"), QStringLiteral("optXEbars"), BarsNames,
                             xFrame, true);
    fraXEbars_ = xFrame;
    grid->addWidget(xFrame, 5, 3, 3, 1);
    QGroupBox* ffFrame = nullptr;
    optPlotFF_ = OptionFrame(this, QStringLiteral("  Plot Fitting Function?"), QStringLiteral("optPlotFF"),
                             {QStringLiteral("Yes"), QStringLiteral("No")}, ffFrame, true);
    fraPlotFF_ = ffFrame;
    grid->addWidget(ffFrame, 5, 4, 3, 1);

    cboPoint_ = List(QStringLiteral("cboPoint"), PointStyleNames);
    cboFont_ = List(QStringLiteral("cboFont"), FontNames);
    cboLineStyle_ = List(QStringLiteral("cboLineStyle"), LineStyleNames);
    cboXMTicks_ = List(QStringLiteral("cboXMTicks"), TickNames);
    cboYMTicks_ = List(QStringLiteral("cboYMTicks"), TickNames);
    auto* pointSize = List(QStringLiteral("cboPointSize"), {});
    auto* fontSize = List(QStringLiteral("cboFontSize"), {});
    // The size lists stay empty and disabled, so they never change a setting.
    pointSize->setEnabled(false);
    fontSize->setEnabled(false);
    const struct {
        const char* caption;
        QComboBox* list;
    } lists[] = {{"Point Style", cboPoint_},
                 {"Point Size", pointSize},
                 {"Font", cboFont_},
                 {"Font Size", fontSize},
                 {"Line Style", cboLineStyle_},
                 {"X Axis Minor Ticks", cboXMTicks_},
                 {"Y Axis Minor Ticks", cboYMTicks_}};
    // The lists start on row 8, below the frames spanning rows 5 to 7. After seven lists, row is
    // 15, where the info label goes, and the stretch goes below it.
    int row = 8;
    for (const auto& entry : lists) {
        grid->addWidget(Caption(QString::fromLatin1(entry.caption)), row, 0);
        grid->addWidget(entry.list, row, 1);
        ++row;
    }

    auto* printFrame = new QGroupBox(QStringLiteral("Postscript File/Print Options"));
    printFrame->setObjectName(QStringLiteral("fraPrintOptions"));
    auto* printLayout = new QVBoxLayout(printFrame);
    QGroupBox* orientFrame = nullptr;
    optOrient_ = OptionFrame(this, QStringLiteral("Orientation"), QStringLiteral("optOrient"),
                             {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, orientFrame);
    QGroupBox* sizeFrame = nullptr;
    optSize_ = OptionFrame(this, QStringLiteral("Size"), QStringLiteral("optSize"),
                           {QStringLiteral("Small"), QStringLiteral("Large")}, sizeFrame);
    printLayout->addWidget(orientFrame);
    printLayout->addWidget(sizeFrame);
    grid->addWidget(printFrame, 8, 2, 5, 3);

    auto* info =
        new QLabel(QStringLiteral("See More Options tab for additional error bar and other options.  "
                                  "Other tabs allow annotations, and plotting extra data and "
                                  "functions.  See Help for details."));
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    grid->addWidget(info, row, 0, 1, 5);
    grid->setRowStretch(row + 1, 1);

    // The information panel lies over the whole tab until it is dismissed.
    vsElasticInfo_ = new QLabel(GraphInformationText().replace(CrLf, QStringLiteral("\n")), page);
    vsElasticInfo_->setObjectName(QStringLiteral("vsElasticInfo"));
    vsElasticInfo_->setWordWrap(true);
    vsElasticInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vsElasticInfo_->setMargin(16);
    vsElasticInfo_->setFrameShape(QFrame::Panel);
    vsElasticInfo_->setFrameShadow(QFrame::Raised);
    vsElasticInfo_->setAutoFillBackground(true);
    // The panel must be able to take focus, because losing focus is one of the ways it is
    // dismissed.
    vsElasticInfo_->setFocusPolicy(Qt::StrongFocus);
    QPalette panel = vsElasticInfo_->palette();
    panel.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    vsElasticInfo_->setPalette(panel);
    vsElasticInfo_->installEventFilter(this);
    page->installEventFilter(this);
    // Raising puts the panel above the laid-out controls created earlier on the page.
    vsElasticInfo_->raise();
    return page;
}

QWidget* FrmPGPlot::buildAnnotationTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QGroupBox* noteFrame = nullptr;
    optNote_ = OptionFrame(this, QStringLiteral("Graph Annotation"), QStringLiteral("optNote"),
                           {QStringLiteral("On"), QStringLiteral("Off")}, noteFrame);
    grid->addWidget(noteFrame, 0, 0, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Enter up to four lines in text boxes")), 1, 0);
    grid->addWidget(Caption(QStringLiteral("Legend")), 1, 1);
    // Legend index i maps to LegendCodes[i], so this list's order must match that table.
    QStringList legends = PointStyleNames;
    legends << QStringLiteral("none");
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        txtNote_[i] = Box(QStringLiteral("txtNote%1").arg(k + 1));
        // Lines are capped at the same 50 characters that AnnotationFromFit packs to.
        txtNote_[i]->setMaxLength(NoteLineLength);
        cboLegend_[i] = List(QStringLiteral("cboLegend_%1").arg(k), legends);
        grid->addWidget(txtNote_[i], 2 + k, 0);
        grid->addWidget(cboLegend_[i], 2 + k, 1);
    }
    cmdFillNote_ = Button(QStringLiteral("cmdFillNote"), QStringLiteral("&Fill annotation from fit"));
    grid->addWidget(cmdFillNote_, 6, 0);

    // The graph outline and the note that the mouse places on it.
    auto* outline = new QWidget;
    outline->setObjectName(QStringLiteral("fraPlot"));
    // The outline is padded by 8 pixels on every side, and lblPlot_ sits at (8, 8) inside it.
    // lblNote_ is a sibling in the same parent, so its positions and lblPlot_'s geometry share one
    // coordinate system.
    outline->setFixedSize(PlotOutlineSize + QSize(16, 16));
    lblPlot_ = new QLabel(outline);
    lblPlot_->setObjectName(QStringLiteral("lblPlot"));
    lblPlot_->setGeometry(QRect(QPoint(8, 8), PlotOutlineSize));
    lblPlot_->setAutoFillBackground(true);
    lblPlot_->setFrameShape(QFrame::Box);
    QPalette yellow = lblPlot_->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    lblPlot_->setPalette(yellow);
    lblNote_ = new QLabel(QStringLiteral("Note"), outline);
    lblNote_->setObjectName(QStringLiteral("lblNote"));
    lblNote_->setAlignment(Qt::AlignCenter);
    lblNote_->setFrameShape(QFrame::Box);
    lblNote_->setAutoFillBackground(true);
    lblNote_->resize(NoteSize);
    lblNote_->setCursor(Qt::OpenHandCursor);
    // Mouse events on the note label are taken by eventFilter to drag it.
    lblNote_->installEventFilter(this);
    grid->addWidget(outline, 0, 2, 7, 1);

    auto* noteInfo = new QLabel(QStringLiteral("To annotate a graph:\n"
                                               "  -- Position note box on yellow graph outline with mouse\n"
                                               "  -- Enter up to 4 lines of text (short lines are best)\n"
                                               "  -- Include legend (data point style) if desired\n"
                                               "  -- See on-line help for superscripts/subscripts/Greek "
                                               "letters\n"
                                               "  -- Be sure Graph Annotation is On"));
    noteInfo->setObjectName(QStringLiteral("lblNoteInfo"));
    grid->addWidget(noteInfo, 7, 0, 1, 3);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* FrmPGPlot::buildMoreOptionsTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QGroupBox* frame = nullptr;
    optEBarOpt_ = OptionFrame(
        this, QStringLiteral("Error Bar Options (both X and Y)"), QStringLiteral("optEBarOpt"),
        {QStringLiteral("Plot all error bars"), QStringLiteral("Plot every Nth error bar--Enter N in box ->"),
         QStringLiteral("Plot one error bar in middle of range")},
        frame, true);
    // The every-Nth box starts at 1.
    txtNErr_ = Box(QStringLiteral("txtNErr"), QStringLiteral("1"));
    txtNErr_->setMaximumWidth(60);
    grid->addWidget(frame, 0, 0);
    grid->addWidget(txtNErr_, 0, 1, Qt::AlignVCenter);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* FrmPGPlot::buildSecondSetTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    cmdGetSec_ = Button(QStringLiteral("cmdGetSec"), QStringLiteral("Get Second Data Set"));
    cmdClearSec_ = Button(QStringLiteral("cmdClearSec"), QStringLiteral("Clear Second Data Set"));
    grid->addWidget(cmdGetSec_, 0, 0);
    grid->addWidget(cmdClearSec_, 0, 1);
    QGroupBox* ffFrame = nullptr;
    optSecPlotFF_ =
        OptionFrame(this, QStringLiteral("  Plot Fitting Function?"), QStringLiteral("optSecPlotFF"),
                    {QStringLiteral("Yes"), QStringLiteral("No")}, ffFrame, true);
    fraSecPlotFF_ = ffFrame;
    QGroupBox* yFrame = nullptr;
    optSecYEbars_ = OptionFrame(this, QStringLiteral("Y Error Bars"), QStringLiteral("optSecYEbars"),
                                BarsNames, yFrame, true);
    fraSecYEbars_ = yFrame;
    QGroupBox* xFrame = nullptr;
    optSecXEbars_ = OptionFrame(this, QStringLiteral("X Error Bars"), QStringLiteral("optSecXEbars"),
                                BarsNames, xFrame, true);
    fraSecXEbars_ = xFrame;
    grid->addWidget(ffFrame, 1, 0);
    grid->addWidget(yFrame, 1, 1);
    grid->addWidget(xFrame, 1, 2);
    cboSecPoint_ = List(QStringLiteral("cboSecPoint"), PointStyleNames);
    cboSecLineStyle_ = List(QStringLiteral("cboSecLineStyle"), LineStyleNames);
    auto* pointSize = List(QStringLiteral("cboSecPointSize"), {});
    pointSize->setEnabled(false);
    grid->addWidget(Caption(QStringLiteral("Point Style")), 2, 0);
    grid->addWidget(cboSecPoint_, 2, 1);
    grid->addWidget(Caption(QStringLiteral("Line Style")), 3, 0);
    grid->addWidget(cboSecLineStyle_, 3, 1);
    grid->addWidget(Caption(QStringLiteral("Point Size")), 4, 0);
    grid->addWidget(pointSize, 4, 1);

    auto* info = new QLabel(
        QStringLiteral("This screen allows two data sets and fitting functions to be plotted.  To plot two "
                       "data sets:\n"
                       "--  Read first data set into program, do a fit if desired.\n"
                       "--  On this screen, press the \"Get Second Data Set\" button.\n"
                       "Go back to the data screen or spreadsheet, read in another data set, and do a fit "
                       "if desired.  Both data sets should now appear on the PGPlot graph.\n\n"
                       "NOTE:  BE SURE that the axes ranges on the PGPlot tab include both sets of data.  "
                       "Adjust if necessary and check the Lock Ranges box."));
    info->setObjectName(QStringLiteral("lblPGSecInfo"));
    info->setWordWrap(true);
    grid->addWidget(info, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);
    // These initial states are replaced by showSecondSet, which gives the go state to exactly one
    // of the two buttons.
    SetGoState(*cmdGetSec_, true);
    SetGoState(*cmdClearSec_, false);
    return page;
}

QWidget* FrmPGPlot::buildFunctionsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(
        QStringLiteral("Under construction--will allow one or more additional functions to be plotted"));
    text->setObjectName(QStringLiteral("lblFunctions"));
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

void FrmPGPlot::buildButtons(QWidget* central) {
    cmdScreen_ = Button(QStringLiteral("cmdScreen"), QStringLiteral("S&creen Plot"));
    cmdSavePS_ = Button(QStringLiteral("cmdSavePS"), QStringLiteral("     Sa&ve Postscript File"));
    cmdGS_ = Button(QStringLiteral("cmdGS"), QStringLiteral("Print Graph (&GhostScript)"));
    cmdPrintPS_ = Button(QStringLiteral("cmdPrintPS"), QStringLiteral("Print Graph (P&ostscript)"));
    cmdHome_ = Button(QStringLiteral("cmdHome"), QStringLiteral("Continue (&Home)"));
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {cmdScreen_, cmdSavePS_, cmdGS_, cmdPrintPS_, cmdHome_})
        row->addWidget(button);
    // The button row goes below the tabs in the central vertical layout.
    static_cast<QVBoxLayout*>(central->layout())->addLayout(row);
}

void FrmPGPlot::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* saveCfg = file->addAction(QStringLiteral("&Save PGPlot configuration and data files"));
    saveCfg->setObjectName(QStringLiteral("mnuSaveCfg"));
    connect(saveCfg, &QAction::triggered, this, [this] {
        // A typed range or N that is rejected stops the save.
        if (takeTypedBoxes()) driver_.saveConfiguration();
    });

    windowMenu_ = std::make_unique<WindowMenu>(
        *this, *bar,
        std::initializer_list<WindowMenu::Entry>{
            {ScreenId::Home, QStringLiteral("&Home Screen"), QStringLiteral("mnuWinHome")},
            {ScreenId::Data, QStringLiteral("&Data Screen"), QStringLiteral("mnuWinData")},
            {ScreenId::Spreadsheet, QStringLiteral("&Spreadsheet"), QStringLiteral("mnuWinSpread")},
            {ScreenId::Fit, QStringLiteral("&Fit Screen"), QStringLiteral("mnuWinFit")}});

    QMenu* print = bar->addMenu(QStringLiteral("Print Options"));
    print->setObjectName(QStringLiteral("mnuPrintOptions"));
    mnuGhostscript_ = print->addAction(QStringLiteral("GhostScript (default)"));
    mnuGhostscript_->setObjectName(QStringLiteral("mnuGhostscript"));
    mnuGSView_ = print->addAction(QStringLiteral("GSView"));
    mnuGSView_->setObjectName(QStringLiteral("mnuGSView"));
    for (QAction* entry : {mnuGhostscript_, mnuGSView_})
        entry->setCheckable(true);
    // Ghostscript starts checked. chooseViewer resets both marks on every trigger, so clicking the
    // checked entry, which would uncheck it, leaves it checked.
    mnuGhostscript_->setChecked(true);
    connect(mnuGhostscript_, &QAction::triggered, this, [this] { chooseViewer(true); });
    connect(mnuGSView_, &QAction::triggered, this, [this] { chooseViewer(false); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* contents = help->addAction(u'&' + context().productWord() + QStringLiteral(" Help Contents"));
    contents->setObjectName(QStringLiteral("mnuHelpContents"));
    connect(contents, &QAction::triggered, this, [this] { context().help.showContents(); });
    QAction* graphHelp = help->addAction(QStringLiteral("&PGPlot Help Contents"));
    graphHelp->setObjectName(QStringLiteral("mnuPGPlotHelp"));
    connect(graphHelp, &QAction::triggered, this, [this] { context().help.showContext(HelpContext::Graph); });
    QAction* info = help->addAction(QStringLiteral("&Display initial Information message"));
    info->setObjectName(QStringLiteral("mnuShowInfo"));
    connect(info, &QAction::triggered, this, &FrmPGPlot::showInformation);
    QAction* about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    // About is available only when the navigator can make that dialog, and a null dialog is simply
    // not shown.
    about->setEnabled(navigator().hasDialog(DialogId::About));
    connect(about, &QAction::triggered, this, [this] {
        if (std::unique_ptr<QDialog> box = navigator().makeDialog(DialogId::About, this)) runModal(*box);
    });
}

void FrmPGPlot::connectControls() {
    // The lambdas below hold references into driver_'s settings. Each connection uses `this` as
    // its context, so it ends when the screen, which owns driver_, is destroyed.
    GraphSettings& s = driver_.settings();
    // refreshing_ is true while showSettings or showSecondSet refills the controls.
    const auto quiet = [this] { return refreshing_; };

    connect(cboXMTicks_, &QComboBox::currentIndexChanged, this,
            [&s](int i) { s.minorTickX = static_cast<std::int16_t>(i); });
    connect(cboYMTicks_, &QComboBox::currentIndexChanged, this,
            [&s](int i) { s.minorTickY = static_cast<std::int16_t>(i); });
    connect(cboPoint_, &QComboBox::currentIndexChanged, this,
            [&s](int i) { s.pointStyle = PointStyleCodes.at(static_cast<std::size_t>(i)); });
    connect(cboFont_, &QComboBox::currentIndexChanged, this,
            [&s](int i) { s.fontNumber = static_cast<std::int16_t>(i + 1); });
    connect(cboLineStyle_, &QComboBox::currentIndexChanged, this,
            [&s](int i) { s.lineStyle = LineStyleCodes.at(static_cast<std::size_t>(i)); });
    for (std::size_t k = 0; k < 4; ++k)
        connect(cboLegend_[k], &QComboBox::currentIndexChanged, this,
                [&s, k](int i) { s.legendCodes[k] = LegendCodes.at(static_cast<std::size_t>(i)); });
    connect(cboSecPoint_, &QComboBox::currentIndexChanged, this,
            [this](int i) { driver_.setSecondPointStyle(PointStyleCodes.at(static_cast<std::size_t>(i))); });
    connect(cboSecLineStyle_, &QComboBox::currentIndexChanged, this,
            [this](int i) { driver_.setSecondLineStyle(LineStyleCodes.at(static_cast<std::size_t>(i))); });

    connect(optGrTyp_, &QButtonGroup::idClicked, this, [this](int id) {
        // The whole screen is redisplayed after a graph-type choice, so anything chooseGraphType
        // changes is shown.
        driver_.chooseGraphType(static_cast<std::int16_t>(id + 1));
        showSettings();
    });
    connect(optYEbars_, &QButtonGroup::idClicked, this, [this](int id) {
        // The range boxes are refilled from the driver after each y or x bars choice.
        driver_.chooseBars(Axis::Y, BarsAt(id));
        showRanges();
    });
    connect(optXEbars_, &QButtonGroup::idClicked, this, [this](int id) {
        driver_.chooseBars(Axis::X, BarsAt(id));
        showRanges();
    });
    connect(optSecYEbars_, &QButtonGroup::idClicked, this,
            [this](int id) { driver_.chooseSecondBars(Axis::Y, BarsAt(id)); });
    connect(optSecXEbars_, &QButtonGroup::idClicked, this,
            [this](int id) { driver_.chooseSecondBars(Axis::X, BarsAt(id)); });
    connect(optPlotFF_, &QButtonGroup::idClicked, this, [&s](int id) { s.plotFunction = id == 0; });
    connect(optSecPlotFF_, &QButtonGroup::idClicked, this,
            [this](int id) { driver_.setSecondPlotFunction(id == 0); });
    connect(optEBarOpt_, &QButtonGroup::idClicked, this, [this](int id) {
        // Ids 0, 1 and 2 map to All, EveryNth and Middle; showSettings maps them back the same
        // way.
        driver_.chooseErrorBarOption(id == 0   ? ErrorBarOption::All
                                     : id == 1 ? ErrorBarOption::EveryNth
                                               : ErrorBarOption::Middle);
    });
    connect(optNote_, &QButtonGroup::idClicked, this, [&s](int id) { s.noteOn = id == 0; });
    connect(optOrient_, &QButtonGroup::idClicked, this,
            [&s](int id) { s.orientation = static_cast<std::int16_t>(id == 0 ? 1 : 0); });
    connect(optSize_, &QButtonGroup::idClicked, this,
            [&s](int id) { s.psSize = static_cast<std::int16_t>(id); });

    connect(chkLockTL_, &QCheckBox::toggled, this, [&s, quiet](bool on) {
        // While refreshing, the checkbox only mirrors the setting, so the toggle is not written
        // back.
        if (!quiet()) s.lockTitles = on;
    });
    connect(chkLockR_, &QCheckBox::toggled, this, [&s, quiet](bool on) {
        if (!quiet()) s.lockRanges = on;
    });
    // Only the user's typing counts as changing the title: activation fills the box too.
    connect(txtTitle_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // titleEdited may change lockTitles, so the checkbox is updated with its signals blocked
        // to keep the toggled handler from writing the flag again.
        driver_.titleEdited(text);
        const QSignalBlocker blocker(chkLockTL_);
        chkLockTL_->setChecked(driver_.settings().lockTitles);
    });
    // The texts count as typed, also when a menu is used without leaving the box.
    connect(txtTitle_, &QLineEdit::textChanged, this, [&s](const QString& text) { s.title = text; });
    connect(txtXAxis_, &QLineEdit::textChanged, this, [&s](const QString& text) { s.xLabel = text; });
    connect(txtYAxis_, &QLineEdit::textChanged, this, [&s](const QString& text) { s.yLabel = text; });
    for (std::size_t k = 0; k < 4; ++k)
        connect(txtNote_[k], &QLineEdit::textChanged, this, [this, &s, k, quiet](const QString& text) {
            s.noteLines[k] = text;
            // Typing into the first note line turns the note on. Refills during showSettings do
            // not, but fillAnnotationFromFit's setText does.
            if (k == 0 && !quiet()) {
                s.noteOn = true;
                Check(optNote_, 0);
            }
        });

    const Range ranges[] = {Range::XMin, Range::XMax, Range::YMin, Range::YMax};
    for (std::size_t i = 0; i < 4; ++i) {
        QLineEdit* box = rangeBoxes_[i];
        const Range range = ranges[i];
        // Each range box is validated when it loses focus or Enter finishes it.
        connect(box, &QLineEdit::editingFinished, this, [this, range, box] { rangeLeft(range, box); });
    }
    connect(txtNErr_, &QLineEdit::editingFinished, this, &FrmPGPlot::nLeft);

    connect(cmdScreen_, &QPushButton::clicked, this, &FrmPGPlot::screenPlot);
    connect(cmdSavePS_, &QPushButton::clicked, this, &FrmPGPlot::savePostScriptFile);
    connect(cmdGS_, &QPushButton::clicked, this, &FrmPGPlot::printThroughViewer);
    connect(cmdPrintPS_, &QPushButton::clicked, this, &FrmPGPlot::printPostScript);
    connect(cmdHome_, &QPushButton::clicked, this, [this] { navigator().showScreen(ScreenId::Home, this); });
    connect(cmdGetSec_, &QPushButton::clicked, this, &FrmPGPlot::getSecondDataSet);
    connect(cmdClearSec_, &QPushButton::clicked, this, &FrmPGPlot::clearSecondDataSet);
    connect(cmdFillNote_, &QPushButton::clicked, this, &FrmPGPlot::fillAnnotationFromFit);
}

// The panel stays on the first activation only; every later visit hides it, because GraphVisited
// is set after this check.
void FrmPGPlot::activate() {
    if (session_.GraphVisited) hideInformation();
    session_.GraphVisited = true;
    // The driver is activated with the session's y-error and graph-type choices before the
    // controls are refilled from it.
    driver_.activate(WorkingCopies(dataSet_, context().edition), session_.GraphYErrors, session_.GraphType);
    showSettings();
    windowMenu_->setEnabled(ScreenId::Fit, FitReady(session_));
    // Filling the note from a fit is offered only after a fit has been done.
    cmdFillNote_->setEnabled(session_.FitDone);
    txtTitle_->setFocus();
    // If the panel is showing it takes focus, so a click elsewhere or a key dismisses it.
    if (informationShowing()) vsElasticInfo_->setFocus();
}

void FrmPGPlot::SetLocalLinLog(std::int16_t type) {
    driver_.settings().axisType = type;
    showSettings();
}

void FrmPGPlot::RescaleAxes() {
    driver_.RescaleAxes();
    showRanges();
}

void FrmPGPlot::showRanges() {
    const Range ranges[] = {Range::XMin, Range::XMax, Range::YMin, Range::YMax};
    for (std::size_t i = 0; i < 4; ++i) {
        rangeBoxes_[i]->setText(driver_.rangeText(ranges[i]));
        // Clearing the modified flag makes rangeLeft ignore text the program wrote; only the
        // user's edits are validated.
        rangeBoxes_[i]->setModified(false);
    }
}

void FrmPGPlot::showSettings() {
    // refreshing_ stays set for the whole refill, including the nested showSecondSet call.
    refreshing_ = true;
    const GraphSettings& s = driver_.settings();
    txtTitle_->setText(s.title);
    txtXAxis_->setText(s.xLabel);
    txtYAxis_->setText(s.yLabel);
    chkLockTL_->setChecked(s.lockTitles);
    chkLockR_->setChecked(s.lockRanges);
    showRanges();
    // An axis type outside 1 to 3 leaves the graph-type buttons as they were.
    if (s.axisType >= 1 && s.axisType <= 3) Check(optGrTyp_, s.axisType - 1);
    ShowBars(optYEbars_, fraYEbars_, driver_.bars(Axis::Y));
    ShowBars(optXEbars_, fraXEbars_, driver_.bars(Axis::X));
    fraPlotFF_->setEnabled(driver_.functionFrameEnabled());
    Check(optPlotFF_, s.plotFunction ? 0 : 1);
    // setCurrentIndex fires the list's change handler, which writes the code at that index back
    // into the settings.
    cboPoint_->setCurrentIndex(IndexOf(PointStyleCodes, s.pointStyle));
    // Font numbers outside 1 to 4 are shown at the nearest end, so 0 shows Normal and 5 shows
    // Script.
    cboFont_->setCurrentIndex(std::clamp(s.fontNumber - 1, 0, 3));
    cboLineStyle_->setCurrentIndex(IndexOf(LineStyleCodes, s.lineStyle));
    cboXMTicks_->setCurrentIndex(std::clamp<int>(s.minorTickX, 0, 2));
    cboYMTicks_->setCurrentIndex(std::clamp<int>(s.minorTickY, 0, 2));
    Check(optOrient_, s.orientation == 1 ? 0 : 1);
    Check(optSize_, s.psSize == 0 ? 0 : 1);
    Check(optNote_, s.noteOn ? 0 : 1);
    for (std::size_t k = 0; k < 4; ++k) {
        txtNote_[k]->setText(s.noteLines[k]);
        cboLegend_[k]->setCurrentIndex(IndexOf(LegendCodes, s.legendCodes[k]));
    }
    const ErrorBarOption option = driver_.errorBarOption();
    Check(optEBarOpt_, option == ErrorBarOption::All ? 0 : option == ErrorBarOption::EveryNth ? 1 : 2);
    showSecondSet();
    showNotePlace();
    refreshing_ = false;
}

void FrmPGPlot::showSecondSet() {
    // The previous flag is saved and restored, so a call from showSettings leaves refreshing_ set,
    // while a call of its own ends with it cleared.
    const bool refreshing = std::exchange(refreshing_, true);
    const SecondDataSet& sec = driver_.second();
    ShowBars(optSecYEbars_, fraSecYEbars_, driver_.secondBars(Axis::Y));
    ShowBars(optSecXEbars_, fraSecXEbars_, driver_.secondBars(Axis::X));
    fraSecPlotFF_->setEnabled(driver_.secondFunctionFrameEnabled());
    Check(optSecPlotFF_, sec.plotFunction ? 0 : 1);
    cboSecPoint_->setCurrentIndex(IndexOf(PointStyleCodes, sec.pointStyle));
    cboSecLineStyle_->setCurrentIndex(IndexOf(LineStyleCodes, sec.lineStyle));
    // A held second set enables Clear; otherwise Get gets the go state.
    SetGoState(*cmdGetSec_, !sec.held);
    SetGoState(*cmdClearSec_, sec.held);
    refreshing_ = refreshing;
}

bool FrmPGPlot::informationShowing() const {
    return !vsElasticInfo_->isHidden();
}

void FrmPGPlot::hideInformation() {
    vsElasticInfo_->hide();
}

void FrmPGPlot::showInformation() {
    tabs_->setCurrentIndex(0);
    vsElasticInfo_->show();
    vsElasticInfo_->raise();
    vsElasticInfo_->setFocus();
}

bool FrmPGPlot::rangeLeft(Range range, QLineEdit* box) {
    // Nothing is checked during a refill, while another box is being taken, or when the user did
    // not change the text; those cases count as accepted.
    if (refreshing_ || leaving_ || !box->isModified()) return true;
    leaving_ = true;
    const bool accepted = driver_.enterRange(range, box->text());
    if (accepted) {
        GraphSettings& s = driver_.settings();
        const float value = range == Range::XMin   ? s.xMin
                            : range == Range::XMax ? s.xMax
                            : range == Range::YMin ? s.yMin
                                                   : s.yMax;
        // An accepted range is rewritten from the stored value in the graph's number format.
        box->setText(GraphNumber(value));
        box->setModified(false);
    } else if (range == Range::XMin) {
        box->setFocus();
        box->selectAll();
    } else {
        // Other rejected ranges go back to the driver's current text.
        box->setText(driver_.rangeText(range));
        box->setModified(false);
    }
    leaving_ = false;
    return accepted;
}

bool FrmPGPlot::nLeft() {
    if (refreshing_ || leaving_ || !txtNErr_->isModified()) return true;
    leaving_ = true;
    const bool accepted = driver_.enterN(txtNErr_->text());
    // A rejected N reverts to the driver's text and takes focus back; the modified flag is cleared
    // either way.
    if (!accepted) {
        txtNErr_->setText(driver_.nBoxText());
        txtNErr_->setFocus();
    }
    txtNErr_->setModified(false);
    leaving_ = false;
    return accepted;
}

bool FrmPGPlot::takeTypedBoxes() {
    const Range ranges[] = {Range::XMin, Range::XMax, Range::YMin, Range::YMax};
    bool accepted = true;
    // Ranges are taken in order and the loop stops at the first rejection. N is taken only when
    // all four ranges were accepted, and callers abandon their action on false.
    for (std::size_t i = 0; i < 4 && accepted; ++i)
        accepted = rangeLeft(ranges[i], rangeBoxes_[i]);
    return accepted && nLeft();
}

void FrmPGPlot::screenPlot() {
    if (takeTypedBoxes()) driver_.MakeGraph(PlotOut::Screen);
}

void FrmPGPlot::savePostScriptFile() {
    if (takeTypedBoxes()) driver_.savePostScriptFile();
}

void FrmPGPlot::printPostScript() {
    // The print dialog opens only when the graph file was made.
    if (!takeTypedBoxes() || !driver_.MakeGraph(PlotOut::PostScriptPrinter)) return;
    FrmPrintPS dialog(context(), printing_, runner_.postScriptFile(), PrintRoute::PostScript, this);
    runModal(dialog);
}

void FrmPGPlot::printThroughViewer() {
    const bool ghostscript = driver_.settings().useGhostscript;
    // Through the GSView viewer the graph is only made and handed over, so no print dialog
    // follows.
    if (!takeTypedBoxes() || !driver_.MakeGraph(ghostscript ? PlotOut::Ghostscript : PlotOut::Viewer) ||
        !ghostscript)
        return;
    // Ghostscript made the graph a PDF document, which any printer's queue takes.
    FrmPrintPS dialog(context(), printing_, runner_.pdfFile(), PrintRoute::Ghostscript, this);
    runModal(dialog);
}

// The two menu entries are kept exclusive by hand, and the print button's caption names the chosen
// route.
void FrmPGPlot::chooseViewer(bool ghostscript) {
    driver_.settings().useGhostscript = ghostscript;
    mnuGhostscript_->setChecked(ghostscript);
    mnuGSView_->setChecked(!ghostscript);
    cmdGS_->setText(ghostscript ? QStringLiteral("Print Graph (&GhostScript)")
                                : QStringLiteral("Print Graph (&GSView)"));
}

// The second-set tab is redisplayed from the driver after the change.
void FrmPGPlot::getSecondDataSet() {
    driver_.getSecondDataSet();
    showSecondSet();
}

void FrmPGPlot::clearSecondDataSet() {
    driver_.clearSecondDataSet();
    showSecondSet();
}

// advanced and probability keep their FitSummary defaults, so the filled note never lists P.
void FrmPGPlot::fillAnnotationFromFit() {
    const DataStore& store = dataSet_.record();
    FitSummary fit;
    fit.linearEdition = context().edition == Edition::Linear;
    fit.functionNumber = store.FunctionNumber;
    fit.userFunctionText = store.UserFunctionText;
    fit.paramCount = store.ParamCount;
    fit.params = store.FitParams;
    fit.errors = store.FitParamErrors;
    fit.varyFlags = store.VaryFlags;
    fit.yErrorKind = store.YErrorKind;
    fit.reducedChiSquare = store.ReducedChiSquare;
    const FitAnnotation note = AnnotationFromFit(fit);
    // setText fires each box's textChanged, which stores the line in the settings.
    for (std::size_t k = 0; k < 4; ++k)
        txtNote_[k]->setText(note.lines[k]);
    driver_.settings().noteOn = true;
    Check(optNote_, 0);
    // An incomplete note still shows every line that fitted; the message tells the user that
    // parameters were left out.
    if (!note.complete)
        dialogs().message(QStringLiteral("Not all of the fit fits in the four note lines of the graph: the "
                                         "parameters that did not fit were left out.  Edit the lines as "
                                         "you wish."));
}

void FrmPGPlot::showNotePlace() {
    const GraphSettings& s = driver_.settings();
    const QRect area = lblPlot_->geometry();
    // noteX is the fraction of the horizontal room left after the note's width, and noteY is
    // measured up from the bottom edge. Example: a 300×200 area at (8, 8), a 60×24 note, noteX 0.5
    // and noteY 0.25 give left 8+120 = 128 and top 8+132 = 140.
    const int left = area.left() + qRound(s.noteX * static_cast<float>(area.width() - lblNote_->width()));
    const int top =
        area.top() + qRound((1.0f - s.noteY) * static_cast<float>(area.height() - lblNote_->height()));
    lblNote_->move(left, top);
    lblNote_->raise();
}

void FrmPGPlot::dropNote(const QPoint& pointer) {
    // A drop outside the yellow outline puts the note back where the drag began and keeps the
    // stored place.
    if (!lblPlot_->geometry().contains(pointer)) {
        lblNote_->move(noteBeforeDrag_);
        return;
    }
    // PlaceNote works from the note's top-left corner, the pointer less the grab offset; its
    // fractions become the stored place.
    const NotePlacement placement = PlaceNote(lblPlot_->geometry(), lblNote_->size(), pointer - grabOffset_);
    lblNote_->move(placement.note.topLeft());
    driver_.settings().noteX = placement.xFraction;
    driver_.settings().noteY = placement.yFraction;
}

bool FrmPGPlot::closeButtonUnloads() {
    // Closing the window marks the screen as visited and shows Home.
    session_.GraphVisited = true;
    navigator().showScreen(ScreenId::Home, this);
    return false;
}

bool FrmPGPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblNote_) {
        // Only mouse events on the note label are handled here; other events pass through.
        const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
        if (!mouse) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton) break;
            draggingNote_ = true;
            // grabOffset_ is the press point inside the label, so the label's top-left corner
            // follows the pointer less this offset.
            grabOffset_ = mouse->position().toPoint();
            noteBeforeDrag_ = lblNote_->pos();
            return true;
        case QEvent::MouseMove:
            if (!draggingNote_) break;
            {
                // mapToParent puts the pointer in the outline's coordinates, the same ones as
                // lblPlot_'s geometry.
                const QPoint pointer = lblNote_->mapToParent(mouse->position().toPoint());
                lblNote_->move(pointer - grabOffset_);
                // The forbidden cursor warns that releasing here will put the note back.
                lblNote_->setCursor(lblPlot_->geometry().contains(pointer) ? Qt::ClosedHandCursor
                                                                           : Qt::ForbiddenCursor);
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (!draggingNote_) break;
            draggingNote_ = false;
            dropNote(lblNote_->mapToParent(mouse->position().toPoint()));
            lblNote_->setCursor(Qt::OpenHandCursor);
            return true;
        default:
            break;
        }
        return false;
    }
    if (watched == vsElasticInfo_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusOut)) {
        // Losing focus because the whole window went inactive keeps the panel. The event returns
        // false, so the click or focus change still reaches the panel.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        hideInformation();
        return false;
    }
    if (watched == vsElasticInfo_->parentWidget() && event->type() == QEvent::Resize) {
        // The panel is resized with its page so it always covers the whole tab.
        vsElasticInfo_->setGeometry(vsElasticInfo_->parentWidget()->rect());
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter is installed on qApp and sees key presses for every window, so only keys for
        // widgets in this active window are handled.
        if (!widget || widget->window() != this || !isActiveWindow()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Any key hides the panel. Enter is swallowed, while other keys go on to their widget.
        if (informationShowing()) {
            hideInformation();
            // Enter on the default button only takes the panel away.
            return enter;
        }
        if (enter && key->modifiers() == Qt::NoModifier) {
            // The box being left takes its text first, as when the default button is pressed.
            if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                emit box->editingFinished();
            // Enter without modifiers makes a screen plot, unless a box is still being taken.
            if (!leaving_) screenPlot();
            return true;
        }
    }
    return false;
}

} // namespace frontend

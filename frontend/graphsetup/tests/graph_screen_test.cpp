// The graph screen walked as a student does: from the other screens to it, its boxes and their
// refusals, the graph type, the title lock, the note dragged onto the graph outline, the second data
// set, and the buttons that draw, save and print the graph.
#include "postscript_drawing.h"
#include "screen_fixture.h"

#include "graphsetup/frm_pgplot.h"
#include "platform/system_services.h"
#include "screens/help_pages.h"
#include "session/helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <cmath>

namespace frontend {
namespace {

using testing_screens::ScreenTest;

// Fixture for the graph setup screen. Tests reach the screen through openGraph and read the
// configuration file that the last graph run left in the scripted temporary folder.
class GraphScreen : public ScreenTest {
  protected:
    // Twelve points of a decay with 5 % errors, fitted by y = A exp(Bx); `firstX` is the first X.
    void loadDecayFit(float firstX = 0.5f) {
        DataSet& data = app->dataSet();
        // The arrays hold 20 points, but only the first 12 count.
        PointArrays points = PointArrays::Zeros(20);
        points.count = 12;
        for (std::size_t i = 0; i < 12; ++i) {
            // Point i has X = 0.5(i + 1), so the Xs run from 0.5 to 6.0. The first point takes
            // firstX instead, which lets a test put in a 0 that has no logarithm.
            const float x = i == 0 ? firstX : 0.5f * static_cast<float>(i + 1);
            points.x[i] = x;
            // y = 100 e^(-0.4x); for example, x = 1 gives about 67.0, so every Y is positive.
            points.y[i] = 100.0f * std::exp(-0.4f * x);
        }
        data.replacePoints(points, false, false);
        // The Y errors are given as 5 % of each Y.
        data.setYMode({YKindGiven, YSubPercentage, 0.05f}, true);
        data.chooseFunction({3, 2, 0, {1, 1}});
        data.recordFit(0.93f, {100.5f, -0.401f}, {0.8f, 0.004f});
    }

    // The home screen in the Advanced style with the decay fitted, then its PGPlot Graph button.
    FrmPGPlot& openGraph(Edition edition = Edition::NonLinear, float firstX = 0.5f) {
        FrmHome& home = startAtHome(edition);
        trigger(home, "mnuAdvanced");
        loadDecayFit(firstX);
        screens().showScreen(ScreenId::Home);
        click(home, "cmdPGPlot");
        // loadedAs gives null if the screen is not loaded as a FrmPGPlot, and the throw ends the
        // test instead of dereferencing it.
        auto* graph = screens().loadedAs<FrmPGPlot>(ScreenId::Graph);
        if (!graph) throw std::runtime_error("no graph screen");
        // Keys and focus go to the active window, as on a desktop.
        graph->activateWindow();
        // Tests that type keys need this window active, since otherwise the keys would reach some
        // other window.
        if (!QTest::qWaitForWindowActive(graph)) throw std::runtime_error("graph screen not active");
        return *graph;
    }

    // Replaces a box's text by typing and leaves the box with Tab.
    static void retype(QWidget& screen, const char* box, const QString& text) {
        QLineEdit* edit = child<QLineEdit>(screen, box);
        // Clearing and retyping with key events lets the box's own handlers see each change. Tab
        // then takes the focus away, and that is when a box checks its text.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    static void choose(QWidget& screen, const char* list, const QString& item) {
        QComboBox* box = child<QComboBox>(screen, list);
        // findText gives -1 for an item that is not in the list, which leaves nothing selected
        // instead of failing.
        box->setCurrentIndex(box->findText(item));
    }
    static bool checked(QWidget& screen, const char* option) {
        return child<QAbstractButton>(screen, option)->isChecked();
    }

    // The configuration file of the last graph run.
    QStringList configuration() {
        QFile file(scripted.tempDir.path() + QStringLiteral("pgtemp.cfg"));
        // Empty when no run has written pgtemp.cfg yet.
        if (!file.open(QIODevice::ReadOnly)) return {};
        // The configuration's lines end in CR LF, so it is split on that pair.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
    // The configuration line that starts with `key`.
    QString line(const QString& key) {
        // The first line that starts with the key is returned, or an empty string if there is
        // none.
        for (const QString& l : configuration())
            if (l.startsWith(key)) return l;
        return {};
    }
    // The graph program "draws" the PostScript file of a run in mode ps, as the real one would.
    void drawPostScriptFiles() {
        // Replaces the process behaviour for the rest of the test. A run in ps mode writes a small
        // PostScript file and a program ending in /gs writes the PDF, so the print paths find
        // their files. Screen plots (wv) write nothing.
        scripted.processes.setBehaviour([this](const ScriptedProcesses::Call& call) {
            if (call.arguments.value(0) == u"ps") {
                QFile out(scripted.tempDir.path() + QStringLiteral("pgtemp.ps"));
                out.open(QIODevice::WriteOnly);
                out.write("%!PS-Adobe-3.0\n%%EOF\n");
            } else if (call.program.endsWith(QStringLiteral("/gs"))) {
                QFile out(scripted.tempDir.path() + QStringLiteral("pgtemp.pdf"));
                out.open(QIODevice::WriteOnly);
                out.write("%PDF-1.4\n");
            }
        });
    }
};

TEST_F(GraphScreen, EveryScreensGraphEntryLeadsToTheScreenWithItsDefaults) {
    FrmPGPlot& graph = openGraph();
    EXPECT_TRUE(graph.isVisible());
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Quorvex: PGPlot graph setup"));
    EXPECT_TRUE(graph.informationShowing()) << "the information panel shows on the first visit";
    EXPECT_EQ(child<QTabWidget>(graph, "tabPGPlot")->currentIndex(), 0);
    // A key hides the panel.
    QTest::keyClick(child<QLineEdit>(graph, "txtXAxis"), Qt::Key_Shift);
    EXPECT_FALSE(graph.informationShowing());

    EXPECT_EQ(child<QLineEdit>(graph, "txtTitle")->text(), QStringLiteral("graph title"));
    EXPECT_EQ(child<QLineEdit>(graph, "txtXAxis")->text(), QStringLiteral("x axis"));
    EXPECT_TRUE(checked(graph, "optGrTyp_0"));
    EXPECT_TRUE(child<QGroupBox>(graph, "fraYEbars")->isEnabled());
    // Auto is chosen because the decay data has a Y error mode.
    EXPECT_TRUE(checked(graph, "optYEbars_0")) << "Auto: the Y mode is set";
    EXPECT_FALSE(child<QGroupBox>(graph, "fraXEbars")->isEnabled());
    EXPECT_TRUE(checked(graph, "optPlotFF_0"));
    EXPECT_EQ(child<QComboBox>(graph, "cboPoint")->currentText(), QStringLiteral("Hollow square"));
    EXPECT_EQ(child<QComboBox>(graph, "cboSecPoint")->currentText(), QStringLiteral("Solid square"));
    EXPECT_EQ(child<QComboBox>(graph, "cboLegend_3")->currentText(), QStringLiteral("none"));
    EXPECT_FALSE(child<QComboBox>(graph, "cboPointSize")->isEnabled());
    EXPECT_TRUE(checked(graph, "optOrient_1") && checked(graph, "optSize_1") &&
                checked(graph, "optEBarOpt_0"));
    EXPECT_TRUE(checked(graph, "optNote_1"));
    EXPECT_EQ(child<QLineEdit>(graph, "txtNErr")->text(), QStringLiteral("1"));
    EXPECT_FALSE(child<QPushButton>(graph, "cmdClearSec")->isEnabled());

    // Continue (Home), then the data screen's and the fit screen's Window entries lead back.
    click(graph, "cmdHome");
    EXPECT_FALSE(graph.isVisible());
    FrmHome& home = *screens().loadedAs<FrmHome>(ScreenId::Home);
    click(home, "cmdEnterData");
    trigger(screen(ScreenId::Data), "mnuWinPGPlot");
    EXPECT_TRUE(graph.isVisible());
    EXPECT_FALSE(graph.informationShowing()) << "the panel shows only on the first visit";
    trigger(graph, "mnuWinFit");
    trigger(screen(ScreenId::Fit), "mnuWindowPGPlot");
    EXPECT_TRUE(graph.isVisible());
    // The window's close button goes home, keeping the screen.
    graph.close();
    EXPECT_TRUE(home.isVisible());
    EXPECT_EQ(screens().loaded(ScreenId::Graph), &graph);

    // Help: F1 and the PGPlot help entry open the graph page; the panel comes back from the menu.
    screens().showScreen(ScreenId::Graph, &home);
    QTest::keyClick(&graph, Qt::Key_F1);
    trigger(graph, "mnuPGPlotHelp");
    // The F1 key and the help menu entry each make one help call. Only the last two calls are
    // compared, because other screens may have called help earlier.
    EXPECT_EQ(scripted.help.calls().mid(scripted.help.calls().size() - 2),
              QStringList({"context 600", "context 600"}));
    EXPECT_EQ(HelpPageByContext().at(HelpContext::Graph), QStringLiteral("pgplot.html"));
    trigger(graph, "mnuShowInfo");
    EXPECT_TRUE(graph.informationShowing());
    // A click on the panel's label also hides it.
    QTest::mouseClick(child<QLabel>(graph, "vsElasticInfo"), Qt::LeftButton);
    EXPECT_FALSE(graph.informationShowing());
}

TEST_F(GraphScreen, TheListsAndOptionsWriteTheirCodes) {
    FrmPGPlot& graph = openGraph();
    struct Case {
        const char* list;
        const char* item;
        const char* line;
    } cases[] = {
        {"cboLineStyle", "dotted line", "-ls4"}, {"cboLineStyle", "dash-dot-dash-dot", "-ls3"},
        {"cboPoint", "Small dot", "-ps-1"},      {"cboPoint", "Solid triangle", "-ps13"},
        {"cboFont", "Script", "-ft4"},           {"cboXMTicks", "Off", "-mt2\t0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        choose(graph, c.list, QString::fromLatin1(c.item));
        // Each Screen Plot rewrites pgtemp.cfg, so each check reads the run of its own case.
        click(graph, "cmdScreen");
        EXPECT_TRUE(configuration().contains(QString::fromLatin1(c.line)));
    }
    click(graph, "optOrient_0");
    click(graph, "optSize_0");
    // The second Y error-bar option writes the Y mode's percentage, so 5 % becomes -ey%5.
    click(graph, "optYEbars_1");
    click(graph, "cmdScreen");
    EXPECT_EQ(line("-po"), QStringLiteral("-po1"));
    EXPECT_EQ(line("-pz"), QStringLiteral("-pz0"));
    EXPECT_EQ(line("-ey"), QStringLiteral("-ey%5"));
    const ScriptedProcesses::Call& run = scripted.processes.calls().back();
    EXPECT_EQ(run.kind, ScriptedProcesses::Kind::Started);
    // The program path comes from the FRONTEND_PROGRAM_DIR build definition.
    EXPECT_EQ(run.program, QStringLiteral(FRONTEND_PROGRAM_DIR "/pgplot"));
    EXPECT_EQ(run.arguments, QStringList({"wv", scripted.tempDir.path() + "pgtemp.cfg"}));
}

TEST_F(GraphScreen, TheNBoxRefusesWhatIsNotAPointStep) {
    FrmPGPlot& graph = openGraph();
    // The second error-bar option is the one that uses the N box.
    click(graph, "optEBarOpt_1");
    const QString dataEntry = QStringLiteral("Data Entry Error, please try again");
    const QString tooMany = QStringLiteral("N cannot be set to a value greater than the number of data "
                                           "points.\r\nThere are currently  12 data points to be plotted.");
    struct Case {
        const char* typed;
        QString message;
    } cases[] = {{"0", dataEntry}, {"x", dataEntry}, {"13", tooMany}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        scripted.dialogs.clearTranscript();
        retype(graph, "txtNErr", QString::fromLatin1(c.typed));
        EXPECT_EQ(texts(), QStringList{c.message});
        // A refusal puts back the last accepted step (1 at first) and keeps the focus in the box,
        // so the value can be mended.
        EXPECT_EQ(child<QLineEdit>(graph, "txtNErr")->text(), QStringLiteral("1"));
        EXPECT_TRUE(child<QLineEdit>(graph, "txtNErr")->hasFocus());
    }
    retype(graph, "txtNErr", QStringLiteral("3"));
    click(graph, "cmdScreen");
    // The step is padded to two characters, so 3 is written as " 3" between tabs.
    EXPECT_EQ(line("-eb"), QStringLiteral("-eb1\t 3\t0"));
    // Another refusal now shows the step in force.
    retype(graph, "txtNErr", QStringLiteral("-2"));
    EXPECT_EQ(child<QLineEdit>(graph, "txtNErr")->text(), QStringLiteral("3"));
    click(graph, "optEBarOpt_2");
    click(graph, "cmdScreen");
    // The third option writes -1 in place of the step, whatever N holds.
    EXPECT_EQ(line("-eb"), QStringLiteral("-eb1\t-1\t0"));
}

TEST_F(GraphScreen, RangeBoxesRefuseTextAndKeepTheLastRange) {
    FrmPGPlot& graph = openGraph();
    const QString yMax = child<QLineEdit>(graph, "txtYMax")->text();
    retype(graph, "txtYMax", QStringLiteral("abc"));
    EXPECT_EQ(lastText(), QStringLiteral("Data Entry Error, please try again."));
    // A refused Y maximum puts back the range the box held before.
    EXPECT_EQ(child<QLineEdit>(graph, "txtYMax")->text(), yMax);

    // The X minimum box keeps the text and the focus, to be mended.
    retype(graph, "txtXMin", QStringLiteral("1,5"));
    // The comma is not taken as a decimal point, so "1,5" is refused and a second text appears.
    EXPECT_EQ(texts().size(), 2);
    EXPECT_EQ(child<QLineEdit>(graph, "txtXMin")->text(), QStringLiteral("1,5"));
    EXPECT_TRUE(child<QLineEdit>(graph, "txtXMin")->hasFocus());
    // Spaces around the sign and the digits are allowed: " - 1 " is taken as -1, as the -xm line
    // below shows.
    retype(graph, "txtXMin", QStringLiteral(" - 1 "));
    retype(graph, "txtYMax", QStringLiteral("1.5e2"));
    // An accepted box is rewritten in plain form, so 1.5e2 shows as 150.
    EXPECT_EQ(child<QLineEdit>(graph, "txtYMax")->text(), QStringLiteral("150"));
    EXPECT_EQ(texts().size(), 2);
    // Enter is the Screen Plot button: it takes the box's text first.
    QLineEdit* xMax = child<QLineEdit>(graph, "txtXMax");
    xMax->setFocus();
    xMax->selectAll();
    QTest::keyClicks(xMax, QStringLiteral("9"));
    // Return clicks Screen Plot, which takes the half-typed 9 first. -xm writes the X minimum and
    // maximum joined by a tab.
    QTest::keyClick(xMax, Qt::Key_Return);
    EXPECT_EQ(line("-xm"), QStringLiteral("-xm-1\t9"));
    EXPECT_EQ(line("-ym").section(u'\t', 1), QStringLiteral("150"));
    // There is one process call in the whole test, so none of the refusals started the graph
    // program.
    EXPECT_EQ(scripted.processes.calls().size(), 1u);

    // Locked ranges survive a visit home; unlocked ones are scaled again.
    click(graph, "chkLockR");
    click(graph, "cmdHome");
    screens().showScreen(ScreenId::Graph, &screen(ScreenId::Home));
    // The locked range comes back in its stored form, " 9.", not as it was typed.
    EXPECT_EQ(child<QLineEdit>(graph, "txtXMax")->text(), QStringLiteral(" 9."));
    click(graph, "chkLockR");
    click(graph, "cmdHome");
    screens().showScreen(ScreenId::Graph, &screen(ScreenId::Home));
    EXPECT_NE(child<QLineEdit>(graph, "txtXMax")->text(), QStringLiteral(" 9."));
}

TEST_F(GraphScreen, LogarithmicTypesAreRefusedForValuesWithoutALogarithm) {
    // A first X of 0 means the X values have no logarithm, while every Y is still positive.
    FrmPGPlot& graph = openGraph(Edition::NonLinear, 0.0f);
    click(graph, "optGrTyp_2");
    EXPECT_EQ(lastText(), QStringLiteral("At least one X value is <= 0, so the logarithm is not defined.  "
                                         "Therefore the program cannot plot a log-log graph."));
    // The refused log-log type is put back to the linear type.
    EXPECT_TRUE(checked(graph, "optGrTyp_0"));
    click(graph, "optGrTyp_1");
    EXPECT_TRUE(checked(graph, "optGrTyp_1")) << "every Y is positive";
    const QString yMin = child<QLineEdit>(graph, "txtYMin")->text();
    EXPECT_GT(yMin.toFloat(), 0.0f) << "a logarithmic Y axis starts above 0";
    click(graph, "cmdScreen");
    EXPECT_EQ(line("-at"), QStringLiteral("-at2"));
    // Still only the one refusal, so the log Y graph ran without a new message.
    EXPECT_EQ(texts().size(), 1);
}

TEST_F(GraphScreen, TypingATitleLocksTitlesAndTheDefaultTitleUnlocksThem) {
    FrmPGPlot& graph = openGraph();
    EXPECT_FALSE(checked(graph, "chkLockTL"));
    // A title different from the default sets the title lock by itself.
    retype(graph, "txtTitle", QStringLiteral("Decay of Ba-137m"));
    EXPECT_TRUE(checked(graph, "chkLockTL"));
    click(graph, "cmdHome");
    screens().showScreen(ScreenId::Graph, &screen(ScreenId::Home));
    // The locked title survives the visit home.
    EXPECT_EQ(child<QLineEdit>(graph, "txtTitle")->text(), QStringLiteral("Decay of Ba-137m"));
    click(graph, "cmdScreen");
    EXPECT_EQ(line("-pt"), QStringLiteral("-ptDecay of Ba-137m"));
    // Typing the default title back clears the lock.
    retype(graph, "txtTitle", QStringLiteral("graph title"));
    EXPECT_FALSE(checked(graph, "chkLockTL"));
}

TEST_F(GraphScreen, TheNoteIsDraggedOntoTheGraphOutline) {
    FrmPGPlot& graph = openGraph();
    // The second tab holds the note and the graph outline.
    child<QTabWidget>(graph, "tabPGPlot")->setCurrentIndex(1);
    QLabel* note = child<QLabel>(graph, "lblNote");
    QLabel* plot = child<QLabel>(graph, "lblPlot");
    // The outline is in its parent's coordinates, the same ones note->pos() uses, so the two
    // compare directly.
    const QRect area = plot->geometry();
    // Any change of the first line switches the note on.
    QTest::keyClicks(child<QLineEdit>(graph, "txtNote1"), QStringLiteral("T\\d1/2\\u = 1.7 s"));
    EXPECT_TRUE(checked(graph, "optNote_0"));
    choose(graph, "cboLegend_0", QStringLiteral("Solid circle"));

    // Grabbed at (5, 5) and dropped with the pointer just inside the top left corner: the note sticks
    // out above and to the left, and is moved inside.
    const auto drag = [&](QPoint grab, QPoint dropInArea) {
        // The press and the release are in the note's own coordinates, and the drop point is
        // mapped from the parent. The note's top left lands at the drop point minus the grab
        // point, so a (5, 5) grab dropped at outline + (1, 1) would start at (-4, -4) from the
        // corner.
        QTest::mousePress(note, Qt::LeftButton, {}, grab);
        const QPoint drop = area.topLeft() + dropInArea;
        QTest::mouseMove(note, note->mapFromParent(drop));
        // The note follows the pointer; the button comes up where the pointer is now.
        QTest::mouseRelease(note, Qt::LeftButton, {}, note->mapFromParent(drop));
    };
    drag({5, 5}, {1, 1});
    EXPECT_EQ(note->pos(), area.topLeft());
    click(graph, "cmdScreen");
    // -np gives the note's place as fractions across and up the outline: the top left corner is 0
    // across and 1 up.
    EXPECT_EQ(line("-np"), QStringLiteral("-np0\t1"));
    EXPECT_EQ(line("-n1"), QStringLiteral("-n1T\\d1/2\\u = 1.7 s"));
    EXPECT_EQ(line("-g1"), QStringLiteral("-g117"));

    // Dropped at the bottom right corner: the far side, fractions 1 and 0.
    drag({5, 5}, {area.width() - 1, area.height() - 1});
    EXPECT_EQ(note->geometry().bottomRight(), area.bottomRight());
    click(graph, "cmdScreen");
    EXPECT_EQ(line("-np"), QStringLiteral("-np1\t0"));
    // Dropped outside the outline, it goes back where it was.
    const QPoint before = note->pos();
    // 40 pixels past the right edge is outside the outline.
    drag({5, 5}, {area.width() + 40, 10});
    EXPECT_EQ(note->pos(), before);
    // optNote_1 turns the note off, which is written as -nt0.
    click(graph, "optNote_1");
    click(graph, "cmdScreen");
    EXPECT_EQ(line("-nt"), QStringLiteral("-nt0"));
}

TEST_F(GraphScreen, TheSecondDataSetIsKeptAskedAboutAndCleared) {
    FrmPGPlot& graph = openGraph();
    const QString kept =
        QStringLiteral("A secondary data set should now be in the program.\r\nRead a second set "
                       "into Quorvex and PGPlot will \r\nplot both sets.");
    // Get Secondary keeps the current data as the second set, writing pgtemp2.dat, and swaps which
    // of the two buttons is enabled.
    click(graph, "cmdGetSec");
    EXPECT_EQ(lastText(), kept);
    EXPECT_FALSE(child<QPushButton>(graph, "cmdGetSec")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(graph, "cmdClearSec")->isEnabled());
    EXPECT_TRUE(checked(graph, "optSecPlotFF_0"));
    EXPECT_TRUE(checked(graph, "optSecYEbars_0"));
    EXPECT_TRUE(QFile::exists(scripted.tempDir.path() + "pgtemp2.dat"));
    choose(graph, "cboSecLineStyle", QStringLiteral("dashed line"));
    click(graph, "cmdScreen");
    const QStringList config = configuration();
    // The second set's section starts with the -!s2 line, and its data file and point style follow
    // right after it.
    const qsizetype second = config.indexOf(QStringLiteral("-!s2"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(config[second + 1], "-fn" + scripted.tempDir.path() + "pgtemp2.dat");
    EXPECT_EQ(config[second + 2], QStringLiteral("-ps16"));
    // mid keeps only the second section, so this -ls2 is the dashed line chosen for the second
    // set, not the first set's style.
    EXPECT_TRUE(config.mid(second).contains(QStringLiteral("-ls2")));

    // Clear: the Get button is green again, and the next graph has one set.
    click(graph, "cmdClearSec");
    EXPECT_TRUE(child<QPushButton>(graph, "cmdGetSec")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(graph, "cmdClearSec")->isEnabled());
    click(graph, "cmdScreen");
    EXPECT_FALSE(configuration().contains(QStringLiteral("-!s2")));
}

TEST_F(GraphScreen, PrintGraphPostScriptSendsTheFileToTheChosenPrinter) {
    FrmPGPlot& graph = openGraph(Edition::Linear);
    // Two printers, with inkjet as the default.
    scripted.printers = ScriptedPrinters({"inkjet", "laser"}, "inkjet");
    // Needed so that the graph run leaves a pgtemp.ps for the printer.
    drawPostScriptFiles();
    // The dialog shows the default printer first; the student picks the laser printer.
    scripted.dialogs.onModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print graph to PostScript Printer"));
        // The dialog is saved as a picture only when GRAPH_SCREEN_PNG names a folder.
        if (const QString pictures = qEnvironmentVariable("GRAPH_SCREEN_PNG"); !pictures.isEmpty())
            dialog.grab().save(pictures + QStringLiteral("/frmPrintPS.png"));
        QComboBox* printers = child<QComboBox>(dialog, "cboPr");
        EXPECT_EQ(printers->currentText(), QStringLiteral("inkjet"));
        printers->setCurrentText(QStringLiteral("laser"));
        click(dialog, "cmdOK");
        // The dialog's result goes back to the code that opened it, which is Accepted after OK.
        return dialog.result();
    });
    click(graph, "cmdPrintPS");
    // The graph program is waited on, so the file exists before it is sent to the printer.
    EXPECT_EQ(scripted.processes.calls().back().kind, ScriptedProcesses::Kind::Waited);
    ASSERT_EQ(scripted.printers.jobs().size(), 1u);
    EXPECT_EQ(scripted.printers.jobs()[0].printer, QStringLiteral("laser"));
    // The PostScript path sends pgtemp.ps itself, with no Ghostscript step.
    EXPECT_EQ(scripted.printers.jobs()[0].filePath, scripted.tempDir.path() + "pgtemp.ps");
    EXPECT_EQ(lastText(), QStringLiteral("Tessaly has sent your graph to the printer laser.  This printing "
                                         "routine is new--please report any problems to the Physics "
                                         "Department."));

    // The printer is remembered; a refused job keeps the dialog open until Cancel.
    // Browse Printers opens the system's printer dialog, whose choice is not used.
    scripted.printers.setAccepting(false);
    scripted.dialogs.onModal([](QDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "cboPr")->currentText(), QStringLiteral("laser"));
        click(dialog, "cmdBrowse");
        click(dialog, "cmdOK");
        EXPECT_FALSE(dialog.result() == QDialog::Accepted);
        click(dialog, "cmdCancel");
        return dialog.result();
    });
    // Modal handlers are queued in order. The first answers the print dialog, and this one answers
    // the system printer dialog that Browse opens from inside it.
    QString browsed;
    scripted.dialogs.onModal([&browsed](QDialog& dialog) {
        browsed = dialog.objectName();
        return int(QDialog::Rejected);
    });
    click(graph, "cmdPrintPS");
    EXPECT_EQ(browsed, QStringLiteral("dlgPrinterSetup"));
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Tessaly was unable to send the PostScript file to the "
                                                     "printer laser")));
}

TEST_F(GraphScreen, TheGhostscriptButtonPrintsThroughGhostscriptOrOpensTheViewer) {
    FrmPGPlot& graph = openGraph();
    scripted.printers = ScriptedPrinters({"inkjet"}, "inkjet");
    drawPostScriptFiles();
    // Nothing installed: the not-found message, and the graph program is not run.
    click(graph, "cmdGS");
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Quorvex cannot find GhostScript.")));
    EXPECT_TRUE(scripted.processes.calls().empty());

    scripted.programs.install(QStringLiteral("gs"), QStringLiteral("/opt/ghost/bin/gs"));
    // Queues OK for the print dialog that the Ghostscript path opens.
    answerModal(nullptr, "cmdOK");
    click(graph, "cmdGS");
    // Two calls: the graph program, then gs, each writing its file through drawPostScriptFiles.
    ASSERT_EQ(scripted.processes.calls().size(), 2u);
    EXPECT_EQ(scripted.processes.calls()[1].program, QStringLiteral("/opt/ghost/bin/gs"));
    ASSERT_EQ(scripted.printers.jobs().size(), 1u);
    // The printer gets the PDF, not the PostScript file.
    EXPECT_EQ(scripted.printers.jobs()[0].filePath, scripted.tempDir.path() + "pgtemp.pdf");
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Quorvex has sent your graph to the printer inkjet.")));

    // GSView: the menu ticks it and renames the button, which then opens the viewer.
    trigger(graph, "mnuGSView");
    EXPECT_TRUE(child<QAction>(graph, "mnuGSView")->isChecked());
    EXPECT_FALSE(child<QAction>(graph, "mnuGhostscript")->isChecked());
    EXPECT_EQ(child<QPushButton>(graph, "cmdGS")->text(), QStringLiteral("Print Graph (&GSView)"));
    scripted.programs.install(QStringLiteral("gv"), QStringLiteral("/usr/bin/gv"));
    click(graph, "cmdGS");
    const ScriptedProcesses::Call& viewer = scripted.processes.calls().back();
    EXPECT_EQ(viewer.program, QStringLiteral("/usr/bin/gv"));
    // The viewer is given the PostScript file and is started without waiting.
    EXPECT_EQ(viewer.arguments, QStringList{scripted.tempDir.path() + "pgtemp.ps"});
    EXPECT_EQ(viewer.kind, ScriptedProcesses::Kind::Started);
}

TEST_F(GraphScreen, SavingTheConfigurationWritesItsDataFileBesideIt) {
    FrmPGPlot& graph = openGraph();
    // name has no extension, so its data file is name + ".dat".
    const QString name = folder.filePath(QStringLiteral("lab.2024/decay"));
    QDir().mkpath(folder.filePath(QStringLiteral("lab.2024")));
    // Boxes still being typed in count, though a menu does not take the focus from them.
    QLineEdit* yMax = child<QLineEdit>(graph, "txtYMax");
    yMax->setFocus();
    yMax->selectAll();
    // Select-all and typing replace the Y maximum with 250. The axis label instead gets text added
    // after its default "y axis".
    QTest::keyClicks(yMax, QStringLiteral("250"));
    QTest::keyClicks(child<QLineEdit>(graph, "txtYAxis"), QStringLiteral(" (counts/s)"));
    scripted.dialogs.chooseFile(name);
    // The menu does not take the focus from txtYMax, so the save reads the boxes as typed: -ym0
    // then a tab and 250, and the longer axis label.
    trigger(graph, "mnuSaveCfg");
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_TRUE(QFile::exists(name + ".dat"));
    QFile config(name);
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray saved = config.readAll();
    // Saved lines end in CR LF.
    EXPECT_TRUE(saved.contains(("-fn" + name + ".dat\r\n").toUtf8()));
    EXPECT_TRUE(saved.contains("-ym0\t250\r\n"));
    EXPECT_TRUE(saved.contains("-yly axis (counts/s)\r\n"));
    // A refused box stops the save before the dialog.
    yMax->setFocus();
    // The x is added after 250, so the box holds "250x", which is refused before any file dialog
    // opens.
    QTest::keyClicks(yMax, QStringLiteral("x"));
    trigger(graph, "mnuSaveCfg");
    EXPECT_EQ(lastText(), QStringLiteral("Data Entry Error, please try again."));

    // The cancel answer is queued before the menu is triggered, so it answers that save's file
    // dialog.
    scripted.dialogs.cancelFile();
    trigger(graph, "mnuSaveCfg");
    // Save Postscript File names the file in the configuration and starts the graph program.
    scripted.dialogs.chooseFile(folder.filePath(QStringLiteral("decay.ps")));
    click(graph, "cmdSavePS");
    EXPECT_EQ(line("-pn"), "-pn" + folder.filePath(QStringLiteral("decay.ps")));
    // Saving PostScript watches the graph program rather than waiting on it.
    EXPECT_EQ(scripted.processes.calls().back().kind, ScriptedProcesses::Kind::Watched);
}

TEST_F(GraphScreen, FillAnnotationFromFitWritesTheFitIntoTheNoteLines) {
    FrmPGPlot& graph = openGraph();
    // Fill Annotation turns the note on and fills its lines from the recorded fit.
    click(graph, "cmdFillNote");
    EXPECT_TRUE(checked(graph, "optNote_0"));
    EXPECT_TRUE(child<QLineEdit>(graph, "txtNote1")->text().startsWith(QStringLiteral("y = ")));
    EXPECT_TRUE(child<QLineEdit>(graph, "txtNote2")->text().contains(QStringLiteral("\\(2233)")));
    click(graph, "cmdScreen");
    // The first note line goes into -n1 exactly as it shows in the box.
    EXPECT_EQ(line("-n1"), "-n1" + child<QLineEdit>(graph, "txtNote1")->text());
}

// The whole road with the real graph program, in both editions: a data file read on the data screen,
// 5 % Y errors, the exponential chosen in the function dialog, the fit screen's fit, its PGPlot Graph
// entry, and Save Postscript File into a folder with a blank. Set GRAPH_SCREEN_PNG to a folder to
// get pictures of the screens and the saved graph files there.
TEST_F(GraphScreen, FromADataFileThroughTheFitToASavedPostScriptGraph) {
    const QString pictures = qEnvironmentVariable("GRAPH_SCREEN_PNG");
    QByteArray decay;
    // Twelve "x y" lines, with x from 0.5 to 6 and y = 100 e^(-0.4x) to six significant digits,
    // each ending in CR LF.
    for (int i = 1; i <= 12; ++i)
        decay += QByteArray::number(0.5 * i) + ' ' +
                 QByteArray::number(100.0 * std::exp(-0.4 * 0.5 * i), 'g', 6) + "\r\n";
    QFile dataFile(folder.filePath(QStringLiteral("decay.dat")));
    ASSERT_TRUE(dataFile.open(QIODevice::WriteOnly));
    dataFile.write(decay);
    dataFile.close();
    // Real processes this time, so the actual pgplot program runs; every other service stays
    // scripted.
    QtProcesses processes;
    ScriptedServices& s = scripted;
    for (Edition edition : {Edition::NonLinear, Edition::Linear}) {
        const QString word = EditionWord(edition);
        SCOPED_TRACE(word.toStdString());
        // The previous Application is destroyed before the next one is made, so the two editions
        // do not share screens.
        app.reset();
        app = std::make_unique<Application>(
            edition, Services{s.dialogs, s.help, processes, s.printers, s.tempDir, s.programs},
            QStringLiteral(FRONTEND_PROGRAM_DIR));
        app->start();
        MainScreen& startScreen = screen(ScreenId::Start);
        QTest::keyClicks(child<QLineEdit>(startScreen, "txtName"), QStringLiteral("Ada Byron"));
        QTest::keyClicks(child<QLineEdit>(startScreen, "txtExp"), QStringLiteral("Radioactive decay"));
        click(startScreen, "cmdContinue");
        FrmHome& home = *screens().loadedAs<FrmHome>(ScreenId::Home);
        trigger(home, "mnuAdvanced");
        click(home, "cmdEnterData");
        MainScreen& data = screen(ScreenId::Data);
        // Queues the data-entry dialog's choice to read from a file.
        answerModal("optDataFrFile", "Command1");
        scripted.dialogs.chooseFile(dataFile.fileName());
        click(data, "cmdEnterData");
        ASSERT_EQ(app->store().PointCount, 12);
        screens().showScreen(ScreenId::Home, &data);
        chooseYMode(home, "optErrorMode_0", QStringLiteral("5"));
        scripted.dialogs.onModal([edition](QDialog& dialog) {
            click(dialog, "optFitFunc_2");
            if (edition == Edition::NonLinear) {
                // Only the non-linear edition needs starting values for the two parameters before
                // it fits.
                for (auto [box, estimate] : {std::pair{"txtPrm_0", "90"}, std::pair{"txtPrm_1", "-0.3"}}) {
                    QLineEdit* edit = child<QLineEdit>(dialog, box);
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::fromLatin1(estimate));
                }
            }
            click(dialog, "cmdContinue");
            return dialog.result();
        });
        click(home, "cmdFctn");
        click(home, "cmdFit");
        MainScreen& fit = screen(ScreenId::Fit);
        // F5 on the fit screen runs the fit.
        QTest::keyClick(&fit, Qt::Key_F5);
        ASSERT_TRUE(app->session().FitDone);
        // Cleared so that the check further down sees only messages from the graph run.
        scripted.dialogs.clearTranscript();
        trigger(fit, "mnuWindowPGPlot");
        auto& graph = *screens().loadedAs<FrmPGPlot>(ScreenId::Graph);
        graph.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&graph));
        // Escape here is just a key, and any key hides the panel.
        QTest::keyClick(&graph, Qt::Key_Escape);
        EXPECT_FALSE(graph.informationShowing()) << "a key takes the information panel away";
        // The blanks in the folder and file names show that paths with spaces reach the graph
        // program.
        const QString saved = folder.filePath(QStringLiteral("my graphs/decay fit %1.ps").arg(word));
        QDir().mkpath(folder.filePath(QStringLiteral("my graphs")));
        scripted.dialogs.chooseFile(saved);
        click(graph, "cmdSavePS");
        // The real program takes time, so this waits up to 20 s for a file larger than 1000 bytes.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved) && QFileInfo(saved).size() > 1000, 20000);
        QTest::qWait(300); // the graph program's end is reported from the event loop
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray postScript = file.readAll();
        EXPECT_TRUE(postScript.startsWith("%!PS"));
        // ReadDrawing reads the PostScript back; exactly one curve means the fitted line was drawn
        // once.
        EXPECT_EQ(testing_graph::ReadDrawing(postScript).curves().size(), 1u) << "the fitted curve";
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        if (!pictures.isEmpty()) {
            // QFile::copy does not overwrite an existing file, so the old copy is removed first.
            QFile::remove(pictures + QStringLiteral("/road-%1.ps").arg(word));
            QFile::copy(saved, pictures + QStringLiteral("/road-%1.ps").arg(word));
            auto* tabs = child<QTabWidget>(graph, "tabPGPlot");
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                graph.grab().save(pictures +
                                  QStringLiteral("/frmPGPlot-%1-tab%2.png").arg(word).arg(tab + 1));
            }
            tabs->setCurrentIndex(0);
            trigger(graph, "mnuShowInfo");
            graph.grab().save(pictures + QStringLiteral("/frmPGPlot-%1-info.png").arg(word));
            // On a real display: the screen plot of this configuration beside the screen.
            if (QGuiApplication::platformName() == u"xcb") {
                QProcess plot;
                plot.start(QStringLiteral(FRONTEND_PROGRAM_DIR "/pgplot"),
                           {QStringLiteral("wv"), scripted.tempDir.path() + QStringLiteral("pgtemp.cfg")});
                // Three seconds for the screen plot to appear before the whole screen is grabbed;
                // the plot is then killed and waited for, so no process outlives the test.
                QTest::qWait(3000);
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    pictures + QStringLiteral("/screen-plot-%1.png").arg(word));
                plot.kill();
                plot.waitForFinished();
            }
        }
    }
}

} // namespace
} // namespace frontend

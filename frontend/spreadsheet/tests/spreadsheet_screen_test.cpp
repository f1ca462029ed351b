// The spreadsheet screen walked as a student does: typing into cells, formulas filled down, ranges
// chosen with Ctrl and the headers, the clipboard, undo, the screen's dialogs, the quit sequence,
// and the road from a workbook file through Move Selection and a fit back to the Fit Results.
#include "screen_fixture.h"

#include "fit/frm_fit.h"
#include "platform/system_services.h"
#include "private_cups.h"
#include "spreadsheet/cell_reference.h"
#include "spreadsheet/frm_spread.h"
#include "tool_output.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTabBar>

namespace frontend {
namespace {

using namespace spreadsheet;
using testing_screens::ScreenTest;

// Fixture helpers drive the real FrmSpread widgets with QTest mouse and key events and read the
// results back from its Workbook. `folder`, `scripted` and `app` come from the ScreenTest base.
class SpreadsheetScreen : public ScreenTest {
  protected:
    // The spreadsheet is reached the way a user reaches it: start at the home screen in the given
    // edition, then click cmdSpread.
    FrmSpread& openSpreadsheet(Edition edition = Edition::NonLinear) {
        FrmHome& home = startAtHome(edition);
        click(home, "cmdSpread");
        return spreadsheet();
    }
    FrmSpread& spreadsheet() {
        // Throwing instead of asserting lets this helper return a reference; GoogleTest reports
        // the uncaught exception as a failure of the test.
        auto* screen = screens().loadedAs<FrmSpread>(ScreenId::Spreadsheet);
        if (!screen) throw std::runtime_error("no spreadsheet");
        return *screen;
    }

    // References are 1-based and model indexes 0-based, so "D14" becomes index(13, 3). The cell is
    // scrolled into view first; otherwise its rect could lie outside the viewport and the click
    // would miss it.
    static QPoint centre(FrmSpread& screen, const char* reference) {
        const CellPos cell = *ParseCellReference(QString::fromLatin1(reference));
        screen.grid().scrollTo(screen.grid().model()->index(cell.row - 1, cell.col - 1));
        return screen.grid().visualRect(screen.grid().model()->index(cell.row - 1, cell.col - 1)).center();
    }
    static void clickCell(FrmSpread& screen, const char* reference, Qt::KeyboardModifiers keys = {}) {
        // The click goes to the viewport, because that is where an item view receives its mouse
        // events.
        QTest::mouseClick(screen.grid().viewport(), Qt::LeftButton, keys, centre(screen, reference));
    }
    // `col` is 1-based. The click lands 5 pixels inside the section, halfway down the header.
    // sectionViewportPosition takes scrolling into account.
    static void clickColumnHeader(FrmSpread& screen, int col, Qt::KeyboardModifiers keys = {}) {
        QHeaderView& header = *screen.grid().horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, keys,
                          QPoint(header.sectionViewportPosition(col - 1) + 5, header.height() / 2));
    }
    // The cell editor while one is open, else the grid: where the keys go.
    static QWidget* keyTarget(FrmSpread& screen) {
        if (screen.grid().editing()) return screen.grid().findChild<QLineEdit*>();
        return &screen.grid();
    }
    static void typeKeys(FrmSpread& screen, const QString& text) {
        // keyTarget is asked again for each character, so once an editor opens, the later keys go
        // to it. toLatin1 limits the typed text to Latin-1 characters.
        for (const QChar c : text)
            QTest::keyClick(keyTarget(screen), c.toLatin1());
    }
    // The cell editor ends an edit on Enter or Tab once the event loop runs, as it does between
    // two keys a person presses.
    static void key(FrmSpread& screen, Qt::Key key, Qt::KeyboardModifiers keys = {}) {
        QTest::keyClick(keyTarget(screen), key, keys);
        // Running the event loop lets the queued end of the edit happen.
        QCoreApplication::processEvents();
        // Flushing deferred deletes destroys any editor scheduled for deletion, so findChild in
        // keyTarget no longer returns it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types the texts into the cells from `reference` down, Enter after each.
    static void typeDown(FrmSpread& screen, const char* reference, const QStringList& texts) {
        clickCell(screen, reference);
        for (const QString& text : texts) {
            typeKeys(screen, text);
            // Enter after each text, as the test below shows, moves the current cell down by one
            // row.
            key(screen, Qt::Key_Return);
        }
    }
    static QString shown(FrmSpread& screen, const char* reference) {
        const CellPos cell = *ParseCellReference(QString::fromLatin1(reference));
        // This reads the current sheet, not a fixed sheet 1.
        return screen.workbook().displayText(screen.workbook().currentSheet(), cell.row, cell.col);
    }
    static QString selected(FrmSpread& screen) {
        // The selection comes back as reference text, with ranges separated by commas, such as
        // "B3:B12,D5:D14".
        return SelectionReference(screen.workbook().selection(screen.workbook().currentSheet()));
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

TEST_F(SpreadsheetScreen, OpensFromHomeAndFromTheDataScreenWithMenusByTheSession) {
    FrmSpread& screen = openSpreadsheet();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.windowTitle(), "Quorvex -- Spreadsheet [Untitled] ");
    EXPECT_EQ(child<QTabBar>(screen, "tabSheets")->count(), 5);
    // With no data and no fit in the session, Get Data and both Fit menus are off, while Move
    // Selection is on.
    EXPECT_FALSE(child<QAction>(screen, "mnuDataGetData")->isEnabled());
    EXPECT_FALSE(child<QAction>(screen, "mnuDataFit")->isEnabled());
    EXPECT_FALSE(child<QAction>(screen, "mnuWindowFit")->isEnabled());
    EXPECT_TRUE(child<QAction>(screen, "mnuDataMove")->isEnabled());
    EXPECT_EQ(child<QAction>(screen, "imgCenterAcross")->toolTip(), " Center across selected columns");
    EXPECT_EQ(child<QAction>(screen, "mnuFileSave")->text(), "&Save (Excel .xlsx format)");

    trigger(screen, "mnuSpreadHelp");
    EXPECT_EQ(scripted.help.calls().back(), "context 900");

    // Switching to the Data screen hides the spreadsheet; DirectDataEntry brings it back and hides
    // the Data screen.
    trigger(screen, "mnuWindowData");
    MainScreen& data = this->screen(ScreenId::Data);
    EXPECT_FALSE(screen.isVisible());
    trigger(data, "DirectDataEntry");
    EXPECT_TRUE(screen.isVisible());
    EXPECT_FALSE(data.isVisible());
}

TEST_F(SpreadsheetScreen, TypingAFormulaAndFillingItDown) {
    FrmSpread& screen = openSpreadsheet();
    // A1 to A3 get 1.5, 2 and 4. The Enter after the last text leaves A4 current.
    typeDown(screen, "A1", {"1.5", "2", "4"});
    EXPECT_EQ(selected(screen), "A4") << "Enter moves down";
    clickCell(screen, "B1");
    typeKeys(screen, "=A1*2");
    key(screen, Qt::Key_Tab);
    EXPECT_EQ(selected(screen), "C1") << "Tab moves right";
    // B1 = A1*2 = 1.5 * 2 = 3.
    EXPECT_EQ(shown(screen, "B1"), "3");
    // The title does not change after typing.
    EXPECT_EQ(screen.windowTitle(), "Quorvex -- Spreadsheet [Untitled] ");

    clickCell(screen, "B1");
    EXPECT_EQ(child<QLineEdit>(screen, "txtFormula")->text(), "=A1*2") << "the edit line shows the formula";
    clickCell(screen, "B3", Qt::ShiftModifier);
    EXPECT_EQ(selected(screen), "B1:B3");
    // Fill Down copies B1's formula relative to each row, so B3 holds =A3*2 = 4 * 2 = 8.
    trigger(screen, "mnuEditFillDown");
    EXPECT_EQ(shown(screen, "B3"), "8");
    clickCell(screen, "B3");
    EXPECT_EQ(child<QLineEdit>(screen, "txtFormula")->text(), "=A3*2");

    // F2 edits the cell with its formula; a changed number recalculates the column.
    clickCell(screen, "A3");
    key(screen, Qt::Key_F2);
    ASSERT_TRUE(screen.grid().editing());
    QLineEdit* editor = screen.grid().findChild<QLineEdit*>();
    // The editor opened by F2 holds the cell's content; selecting all of it lets "10" replace the
    // 4, and B3 becomes 10 * 2 = 20.
    editor->selectAll();
    typeKeys(screen, "10");
    key(screen, Qt::Key_Return);
    EXPECT_EQ(shown(screen, "B3"), "20");

    // Ctrl+Z undoes the edit, then the fill.
    trigger(screen, "mnuEditUndo");
    EXPECT_EQ(shown(screen, "B3"), "8");
    trigger(screen, "mnuEditUndo");
    EXPECT_EQ(shown(screen, "B3"), "");
    trigger(screen, "mnuEditRedo");
    EXPECT_EQ(shown(screen, "B3"), "8");

    // A formula that cannot be read is explained and kept in the edit line.
    clickCell(screen, "C1");
    typeKeys(screen, "=SQRT(A1,2)");
    key(screen, Qt::Key_Return);
    EXPECT_TRUE(
        lastText().startsWith("The formula in cell C1 cannot be used: SQRT does not take 2 arguments"))
        << lastText().toStdString();
    EXPECT_EQ(shown(screen, "C1"), "");
    EXPECT_EQ(selected(screen), "C1") << "the cell stays current";
    EXPECT_EQ(child<QLineEdit>(screen, "txtFormula")->text(), "=SQRT(A1,2)");
    QLineEdit& line = *child<QLineEdit>(screen, "txtFormula");
    // A formula entered on the edit line is committed by Return: SQRT(1.5 * 6) = SQRT(9) = 3.
    line.setText("=SQRT(A1*6)");
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(shown(screen, "C1"), "3");
    line.setText("=1/0");
    QTest::keyClick(&line, Qt::Key_Escape);
    EXPECT_EQ(line.text(), "=SQRT(A1*6)") << "Escape gives up the typing";
    EXPECT_EQ(shown(screen, "C1"), "3");

    // Delete clears the selected cells.
    clickCell(screen, "A1");
    key(screen, Qt::Key_Delete);
    EXPECT_EQ(shown(screen, "A1"), "");
    // B1 still holds =A1*2, and with A1 empty it shows 0.
    EXPECT_EQ(shown(screen, "B1"), "0");
}

TEST_F(SpreadsheetScreen, RangesWithCtrlAndHeadersAndTheClipboard) {
    FrmSpread& screen = openSpreadsheet();
    clickCell(screen, "B3");
    // Shift extends the current range, Ctrl starts a new one, and Ctrl+Shift extends that new
    // range.
    clickCell(screen, "B12", Qt::ShiftModifier);
    clickCell(screen, "D5", Qt::ControlModifier);
    clickCell(screen, "D14", Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selected(screen), "B3:B12,D5:D14");

    // Header clicks select whole columns, and Ctrl adds the second column as a separate range.
    clickColumnHeader(screen, 2);
    clickColumnHeader(screen, 4, Qt::ControlModifier);
    EXPECT_EQ(selected(screen), "B:B,D:D");

    // Text from another program: tab-separated rows.
    QGuiApplication::clipboard()->setText("x\ty\n1\t2.5\n2\t=B2*2\n");
    clickCell(screen, "A1");
    trigger(screen, "mnuEditPaste");
    EXPECT_EQ(shown(screen, "B2"), "2.5");
    EXPECT_EQ(shown(screen, "B3"), "5");

    // Copy gives other programs the shown values; pasting inside keeps formulas relative.
    clickCell(screen, "A2");
    clickCell(screen, "B3", Qt::ShiftModifier);
    trigger(screen, "mnuEditCopy");
    // The copy carries shown values, so B3's formula goes out as 5.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2.5\n2\t5\n");
    clickCell(screen, "D2");
    // Pasting the A2:B3 block at D2 moves it three columns right, so B3's =B2*2 becomes =E2*2 in
    // E3.
    trigger(screen, "mnuEditPaste");
    clickCell(screen, "E3");
    EXPECT_EQ(child<QLineEdit>(screen, "txtFormula")->text(), "=E2*2");
    trigger(screen, "mnuEditPasteVal");
    clickCell(screen, "D2");
    // Paste Values at D2 writes the values over the whole block, so E3 ends up holding the number
    // 5 instead of the formula.
    trigger(screen, "mnuEditPasteVal");
    clickCell(screen, "E3");
    EXPECT_EQ(child<QLineEdit>(screen, "txtFormula")->text(), "5") << "values only";

    // Commands of one range refuse several.
    clickCell(screen, "A1");
    // A1 and a Ctrl-click on C1 make two ranges, which Copy refuses.
    clickCell(screen, "C1", Qt::ControlModifier);
    trigger(screen, "mnuEditCopy");
    EXPECT_EQ(lastText(), "You can select only one range for this command");
}

TEST_F(SpreadsheetScreen, DialogsOfTheScreen) {
    FrmSpread& screen = openSpreadsheet();
    // A1 to A4 get 3, 1, 2 and "needle". The sort below covers only A1:A3.
    typeDown(screen, "A1", {"3", "1", "2", "needle"});

    // Sort the selection, descending.
    clickCell(screen, "A1");
    clickCell(screen, "A3", Qt::ShiftModifier);
    // The onModal handler runs on the modal dialog and returns its result code to the caller.
    scripted.dialogs.onModal([](QDialog& dialog) {
        click(dialog, "chkDescending1");
        click(dialog, "cmdOK");
        return dialog.result();
    });
    trigger(screen, "mnuDataSort");
    EXPECT_EQ(QStringList({shown(screen, "A1"), shown(screen, "A2"), shown(screen, "A3")}),
              QStringList({"3", "2", "1"}));

    // Find moves to the cell; Go To selects a range; a bad reference is explained.
    scripted.dialogs.onModal([](QDialog& dialog) {
        // "NEED" finds "needle" in A4, so the search ignores letter case.
        QTest::keyClicks(child<QLineEdit>(dialog, "txtFind"), "NEED");
        click(dialog, "cmdFindNext");
        click(dialog, "cmdClose");
        return dialog.result();
    });
    trigger(screen, "mnuEditFind");
    EXPECT_EQ(selected(screen), "A4");
    // "B2:Q" is refused and explained, then "b2:c9" is accepted and shown in capitals.
    scripted.dialogs.type("B2:Q").type("b2:c9");
    trigger(screen, "mnuEditGoTo");
    EXPECT_EQ(selected(screen), "B2:C9");

    // Alignment, font and number format of the selection.
    clickCell(screen, "A2");
    answerModal("optHorizontal_3", "cmdOK");
    trigger(screen, "mnuFormatAlignment");
    // format(sheet, row, column): sheet 1, row 2, column 1 is A2.
    EXPECT_EQ(screen.workbook().format(1, 2, 1).horizontal, CellFormat::Horizontal::Right);
    scripted.dialogs.onModal([](QDialog& dialog) {
        QFont font = static_cast<QFontDialog&>(dialog).currentFont();
        font.setUnderline(true);
        static_cast<QFontDialog&>(dialog).setCurrentFont(font);
        dialog.accept();
        return dialog.result();
    });
    trigger(screen, "mnuFormatFont");
    EXPECT_TRUE(screen.workbook().format(1, 2, 1).underline);
    scripted.dialogs.onModal([](QDialog& dialog) {
        child<QLineEdit>(dialog, "txtCode")->setText("0.00");
        click(dialog, "cmdOK");
        return dialog.result();
    });
    trigger(screen, "mnuFormatNumber");
    // The code "0.00" shows A2's 2 as "2.00".
    EXPECT_EQ(shown(screen, "A2"), "2.00");

    // Column width and row height are asked for; a bad size is refused with the range.
    scripted.dialogs.type("300").type("12.5");
    trigger(screen, "mnuFormatColWidth");
    EXPECT_TRUE(texts().contains("Please enter a number from 0 to 255."));
    EXPECT_DOUBLE_EQ(screen.workbook().columnWidth(1, 1), 12.5);
    // The width is stored in workbook units and converted through points to pixels at the grid's
    // DPI. At 96 DPI that is points * 96 / 72, which is points * 4 / 3.
    EXPECT_EQ(screen.grid().columnWidth(0),
              qRound(ColumnWidthPoints(12.5) * screen.grid().logicalDpiX() / 72.0));
    scripted.dialogs.type("30");
    trigger(screen, "mnuFormatRowHeight");
    // The row height applies to row 2, the row of the current cell A2.
    EXPECT_DOUBLE_EQ(screen.workbook().rowHeight(1, 2), 30);

    // The print area from the selection, and its pages in the preview.
    clickCell(screen, "A1");
    clickCell(screen, "A3", Qt::ShiftModifier);
    trigger(screen, "mnuFilePrintArea");
    // A1:A3 as {top, left, bottom, right} = {1, 1, 3, 1}.
    EXPECT_EQ(screen.workbook().printArea(1), (CellRange{1, 1, 3, 1}));
    bool previewed = false;
    // The handler only records whether the preview dialog appeared, then rejects it.
    scripted.dialogs.onModal([&previewed](QDialog& dialog) {
        previewed = dialog.objectName() == "dlgPrintPreview";
        return QDialog::Rejected;
    });
    trigger(screen, "mnuFilePrintPreview");
    EXPECT_TRUE(previewed);

    // Insert and rename a sheet.
    trigger(screen, "mnuSheetInsert");
    // The tab texts show the new sheet at index 0 and current; the sheet with the data moves to
    // index 1.
    EXPECT_EQ(child<QTabBar>(screen, "tabSheets")->count(), 6);
    scripted.dialogs.type("Pendulum");
    trigger(screen, "mnuSheetRename");
    EXPECT_EQ(child<QTabBar>(screen, "tabSheets")->tabText(0), "Pendulum");
    child<QTabBar>(screen, "tabSheets")->setCurrentIndex(1);
    EXPECT_EQ(shown(screen, "A1"), "3");
}

TEST_F(SpreadsheetScreen, PrintingSendsTheSheetsPagesToThePrinter) {
    // Two scripted printers with "office" as the default; the print dialog is expected to
    // preselect it.
    scripted.printers = ScriptedPrinters({"lab", "office"}, "office");
    FrmSpread& screen = openSpreadsheet();
    trigger(screen, "mnuFilePrint");
    // An empty sheet is refused before any printer dialog appears.
    EXPECT_EQ(lastText(), "There is nothing on this sheet to print.");

    typeDown(screen, "A1", {"g", "9.81"});
    scripted.dialogs.onModal([](QDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "cboPrinter")->currentText(), "office");
        click(dialog, "cmdOK");
        return dialog.result();
    });
    trigger(screen, "mnuFilePrint");
    ASSERT_EQ(scripted.printers.jobs().size(), 1u);
    EXPECT_EQ(scripted.printers.jobs()[0].printer, "office");
    // The job title joins the file name and the sheet name.
    EXPECT_EQ(scripted.printers.jobs()[0].title, "Untitled - Sheet1");
    EXPECT_TRUE(scripted.printers.jobs()[0].pdf.startsWith("%PDF"));

    // A refused job says why.
    scripted.printers.setAccepting(false);
    // No option is clicked: the dialog is only confirmed with OK.
    answerModal(nullptr, "cmdOK");
    trigger(screen, "mnuFilePrint");
    EXPECT_TRUE(lastText().startsWith("The sheet could not be printed on office: "))
        << lastText().toStdString();

    // The pages painted on a PDF printer: the cells and the page number.
    const QString pdf = path("sheet.pdf");
    // This PDF printer is driven directly, not through the screen. SheetPages uses the screen's
    // page layout and its paint rect in points, so the page count matches what printing would use.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(screen.pageSetup().layout);
    const SheetPages pages(screen.workbook(), 1,
                           screen.pageSetup().layout.paintRect(QPageLayout::Point).size(),
                           screen.pageSetup().options);
    EXPECT_EQ(pages.count(), 1);
    ASSERT_TRUE(pages.print(printer));
    // A size above 500 bytes is a rough check that something was painted.
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

// Through a CUPS daemon of the test's own: two copies of a sheet's page arrive as one job.
TEST_F(SpreadsheetScreen, TwoCopiesOfTheSheetReachARealQueue) {
    // The private CUPS daemon runs in the test's folder. The test is skipped, not failed, when the
    // daemon cannot start.
    testing::PrivateCups cups(folder.path());
    if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Lab"))) << cups.error().toStdString();
    CupsPrinters printers;
    FrmHome& home = startAtHome(Edition::NonLinear);
    // The spreadsheet factory is registered again with real CupsPrinters before cmdSpread is
    // clicked, so the screen is built with them instead of the scripted printers. `printers` is
    // captured by reference and lives until the test ends.
    screens().registerScreen(ScreenId::Spreadsheet, [this, &printers] {
        return new FrmSpread(app->context(), app->session(), app->dataSet(), app->store(), printers);
    });
    click(home, "cmdSpread");
    FrmSpread& screen = spreadsheet();
    typeDown(screen, "A1", {"m (kg)", "0.25"});
    scripted.dialogs.onModal([](QDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "cboPrinter")->currentText(), "Lab");
        child<QSpinBox>(dialog, "txtCopies")->setValue(2);
        click(dialog, "cmdOK");
        return dialog.result();
    });
    trigger(screen, "mnuFilePrint");
    // A successful job shows no message at all.
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const QStringList jobs = cups.waitForJobs(QStringLiteral("Lab"), 1);
    ASSERT_EQ(jobs.size(), 1);
    // Two copies arrive as one two-page job, not as two jobs.
    EXPECT_EQ(testing::PdfInfo(jobs[0], "Pages"), "2");
    const QStringList printed = testing::PdfPageTexts(jobs[0]);
    ASSERT_EQ(printed.size(), 2);
    // Each copy is the sheet's only page, so every printed page says "Page 1".
    for (const QString& page : printed)
        for (const char* piece : {"m (kg)", "0.25", "Page 1"})
            EXPECT_TRUE(page.contains(piece)) << piece << " in " << page.toStdString();
}

TEST_F(SpreadsheetScreen, QuittingFromHomeWithUnsavedChangesAndCancelKeepsTheSpreadsheet) {
    FrmSpread& screen = openSpreadsheet();
    typeDown(screen, "A1", {"1"});
    // Going home hides the spreadsheet but keeps it loaded, so its unsaved changes still count
    // when quitting.
    trigger(screen, "mnuWindowHome");
    FrmHome& home = *screens().loadedAs<FrmHome>(ScreenId::Home);
    EXPECT_FALSE(screen.isVisible());

    scripted.dialogs.answer(MessageAnswer::Cancel);
    // Cancel on the spreadsheet's save question stops the whole quit.
    click(home, "cmdQuit");
    EXPECT_EQ(texts(), QStringList{"Save changes in Spreadsheet file \r\nUntitled before quitting?"});
    EXPECT_FALSE(screens().hasEnded());
    EXPECT_EQ(screens().loaded(ScreenId::Spreadsheet), &screen) << "the spreadsheet stays loaded";
    EXPECT_FALSE(app->session().QuitRefused) << "the home screen's quit sequence clears it again";

    // No lets everything go.
    scripted.dialogs.answer(MessageAnswer::No);
    // No discards the changes and the session ends.
    click(home, "cmdQuit");
    EXPECT_TRUE(screens().hasEnded());
}

TEST_F(SpreadsheetScreen, ExitAsksAboutChangesAndShowsTheHomeScreen) {
    FrmSpread& screen = openSpreadsheet();
    typeDown(screen, "A1", {"1"});
    // Cancel keeps the spreadsheet open.
    scripted.dialogs.answer(MessageAnswer::Cancel);
    trigger(screen, "mnuFileExit");
    EXPECT_TRUE(screen.isVisible());
    // Yes and a chosen file save the workbook; the screen is then unloaded and the home screen
    // shown.
    scripted.dialogs.answer(MessageAnswer::Yes).chooseFile(path("first.xlsx"));
    trigger(screen, "mnuFileExit");
    EXPECT_TRUE(QFileInfo::exists(path("first.xlsx")));
    EXPECT_EQ(screens().loaded(ScreenId::Spreadsheet), nullptr);
    EXPECT_TRUE(this->screen(ScreenId::Home).isVisible());
    EXPECT_EQ(scripted.help.calls().back(), "quit");
}

TEST_F(SpreadsheetScreen, TheOptionsDialogPresetsRolesAndWantsAChoiceForEveryColumn) {
    FrmSpread& screen = openSpreadsheet();
    // Column B holds 1, 2, 3; column C holds 5, 7, 9; column D holds 0.5 three times. The
    // selection B1:D3 gives three columns of three points.
    typeDown(screen, "B1", {"1", "2", "3"});
    typeDown(screen, "C1", {"5", "7", "9"});
    typeDown(screen, "D1", {"0.5", "0.5", "0.5"});
    clickCell(screen, "B1");
    clickCell(screen, "D3", Qt::ShiftModifier);

    scripted.dialogs.onModal([](QDialog& dialog) {
        // The dialog is shown so that the visibility checks below mean something.
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Spreadsheet Data Options");
        EXPECT_EQ(child<QGroupBox>(dialog, "fraCol1")->title(), "Column B");
        EXPECT_EQ(child<QGroupBox>(dialog, "fraCol3")->title(), "Column D");
        // With only three columns selected, the fourth column's group is disabled.
        EXPECT_FALSE(child<QGroupBox>(dialog, "fraCol4")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(dialog, "optCol1_0")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(dialog, "optCol2_1")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(dialog, "optCol3_2")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(dialog, "optCol1_3")->isVisibleTo(&dialog)) << "no X errors";
        EXPECT_EQ(child<QRadioButton>(dialog, "optCol1_1")->text(), " Y Data");
        EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtCols")->toPlainText(),
                  "Spreadsheet columns B , C, and D are  selected.  Please use the buttons to associate each "
                  "column "
                  "with the appropriate data.\n\nThere are  3 data points in each column.");
        // Y for column 1 takes it from column 2, which then has nothing.
        click(dialog, "optCol1_1");
        EXPECT_FALSE(child<QRadioButton>(dialog, "optCol2_1")->isChecked());
        // OK with column C left unchosen is refused, and the dialog stays open.
        click(dialog, "cmdOK");
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "optCol2_0");
        click(dialog, "cmdOK");
        return dialog.result();
    });
    // No answers the Y error mode question that follows.
    scripted.dialogs.answer(MessageAnswer::No);
    trigger(screen, "mnuDataMove");
    EXPECT_EQ(texts()[0], "Nothing selected for Column C; Please make a choice by selecting a button.");
    EXPECT_EQ(scripted.dialogs.transcript()[2].title, "Set Y Error Mode?");
    EXPECT_EQ(lastText(), "Data in selected columns have been transferred to the Data screen.");
    DataStore& store = app->store();
    EXPECT_EQ(store.SheetChoices, (std::array<std::int16_t, 6>{2, 1, 3, -2, 3, 3}));
    // Column C took option 0 and column B took Y Data, so the third point is X[2] = C3 = 9 and
    // Y[2] = B3 = 3.
    EXPECT_EQ(store.X[2], 9.f);
    EXPECT_EQ(store.Y[2], 3.f);
    // Get Data is enabled once data has been moved.
    EXPECT_TRUE(child<QAction>(screen, "mnuDataGetData")->isEnabled());
}

TEST_F(SpreadsheetScreen, WithXErrorsAllowedFourColumnsArePresetAndCancelMovesNothing) {
    // The Linear edition with X errors allowed; only column A has data, but the selection spans
    // A1:D3, so all four column groups are in use.
    FrmSpread& screen = openSpreadsheet(Edition::Linear);
    app->dataSet().allowXErrors(true);
    typeDown(screen, "A1", {"1", "2", "3"});
    clickCell(screen, "A1");
    clickCell(screen, "D3", Qt::ShiftModifier);
    scripted.dialogs.onModal([](QDialog& dialog) {
        dialog.show();
        for (const char* preset : {"optCol1_0", "optCol2_3", "optCol3_1", "optCol4_2"})
            EXPECT_TRUE(child<QRadioButton>(dialog, preset)->isChecked()) << preset;
        EXPECT_TRUE(child<QRadioButton>(dialog, "optCol1_3")->isVisible());
        EXPECT_EQ(child<QRadioButton>(dialog, "optCol4_3")->text(), "X Error Data");
        // Cancel moves nothing: the session stays without data, and SheetChoices[4] holds the same
        // -2 as in the test above.
        click(dialog, "cmdCancel");
        return dialog.result();
    });
    trigger(screen, "mnuDataMove");
    EXPECT_EQ(texts(), QStringList{"No data transferred to Data Screen"});
    EXPECT_EQ(app->store().SheetChoices[4], -2);
    EXPECT_FALSE(app->session().DataInProgram);

    // Ctrl+Z from the keyboard undoes the last typing.
    QTest::keyClick(&screen.grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(screen, "A3"), "");
}

TEST_F(SpreadsheetScreen, FromAWorkbookFileThroughAFitBackToTheSheet) {
    // A workbook with time, counts and a computed error column.
    {
        Workbook book;
        const double counts[] = {4.02, 3.29, 2.71, 2.2, 1.81, 1.49, 1.22, 1.0};
        // A header row, then eight rows of time 1 to 8 and counts.
        std::vector<std::vector<Value>> rows{{Value::Text("t"), Value::Text("N")}};
        for (int i = 0; i < 8; ++i)
            rows.push_back({Value::Number(i + 1), Value::Number(counts[i])});
        book.setValues(1, {1, 1}, rows, "data");
        // Column C of rows 2 to 9 holds =0.05*B of the same row, so C2 is 0.05 * 4.02.
        for (int row = 2; row <= 9; ++row)
            book.setCellText(1, {row, 3}, QStringLiteral("=0.05*B%1").arg(row));
        // The Workbook lives only in this block, so the screen reads nothing but the file.
        ASSERT_FALSE(WriteWorkbookFile(book.book(), path("decay.xlsx"), WorkbookFileType::Xlsx, 1));
    }
    FrmSpread& screen = openSpreadsheet();
    scripted.dialogs.chooseFile(path("decay.xlsx"));
    trigger(screen, "mnuFileOpen");
    EXPECT_EQ(screen.windowTitle(), "Quorvex -- Spreadsheet [" + path("decay.xlsx") + "] ");

    // Columns by their letters with Ctrl, then the rows typed into Select Data.
    clickColumnHeader(screen, 1);
    clickColumnHeader(screen, 2, Qt::ControlModifier);
    clickColumnHeader(screen, 3, Qt::ControlModifier);
    scripted.dialogs.type("2, 9");
    trigger(screen, "mnuDataSelect");
    EXPECT_EQ(selected(screen), "A2:A9,B2:B9,C2:C9");
    // The options dialog is accepted as preset, and Yes answers the Y error question. So YSigma
    // comes from column C, and YSigma[0] is 0.05 * 4.02.
    answerModal(nullptr, "cmdOK");
    scripted.dialogs.answer(MessageAnswer::Yes);
    trigger(screen, "mnuDataMove");
    EXPECT_EQ(lastText(), "Data in selected columns have been transferred to the Data screen.");
    DataStore& store = app->store();
    EXPECT_EQ(store.PointCount, 8);
    EXPECT_FLOAT_EQ(store.YSigma[0], 0.05f * 4.02f);

    // The exponential with two estimates, and the fit.
    trigger(screen, "mnuWindowHome");
    FrmHome& home = *screens().loadedAs<FrmHome>(ScreenId::Home);
    scripted.dialogs.onModal([](QDialog& dialog) {
        dialog.show();
        click(dialog, "optFitFunc_2");
        // Each box is cleared with select-all and Backspace before the estimate is typed, so the
        // estimates are 5 and -0.2.
        for (const auto& [name, text] : {std::pair{"txtPrm_0", "5"}, std::pair{"txtPrm_1", "-0.2"}}) {
            QLineEdit* box = child<QLineEdit>(dialog, name);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        }
        click(dialog, "cmdContinue");
        return dialog.result();
    });
    // cmdFctn brings up the function dialog handled above; cmdFit opens the fit screen, where
    // mnuGo runs the fit. On failure, the messages shown are printed.
    click(home, "cmdFctn");
    click(home, "cmdFit");
    auto& fit = *screens().loadedAs<FrmFit>(ScreenId::Fit);
    trigger(fit, "mnuGo");
    ASSERT_TRUE(app->session().FitDone) << texts().join('\n').toStdString();

    // Back in the spreadsheet: the results in a new sheet, equal to the report's.
    trigger(fit, "mnuWindowSpread");
    ASSERT_TRUE(screen.isVisible());
    ASSERT_TRUE(child<QAction>(screen, "mnuDataFit")->isEnabled());
    // Fit Results go to a new sheet, which becomes current, so there are six sheets.
    trigger(screen, "mnuDataFit");
    Workbook& book = screen.workbook();
    const int sheet = book.currentSheet();
    EXPECT_EQ(book.sheetCount(), 6);
    EXPECT_EQ(shown(screen, "A1"), "Fit Results");
    EXPECT_EQ(shown(screen, "A3"), "B = ");
    // Sheet cells are compared as float because the store keeps floats: B2 is FitParams[0], D3 is
    // FitParamErrors[1], D5 is ReducedChiSquare.
    EXPECT_EQ(static_cast<float>(book.value(sheet, 2, 2).number()), store.FitParams[0]);
    EXPECT_EQ(static_cast<float>(book.value(sheet, 3, 4).number()), store.FitParamErrors[1]);
    EXPECT_EQ(static_cast<float>(book.value(sheet, 5, 4).number()), store.ReducedChiSquare);
    const QStringList report = fit.driver().report().document.plainText();
    // The report line starting "A = |" must contain FitParams[0] with three decimals.
    const QString a = report.filter("A = |").value(0);
    EXPECT_TRUE(a.contains(QString::number(store.FitParams[0], 'f', 3))) << a.toStdString();
}

} // namespace
} // namespace frontend

/*
 * Drives the print dialog through the print procedure with scripted answers and checks the print
 * values the procedure returns. Before each run the fixture queues one callback per modal dialog
 * expected on ScriptedDialogs. When the procedure's callback runs FrmPrintSet modally, and when
 * Printer Setup opens from it, each dialog takes the next queued callback in turn. That callback
 * shows the dialog, makes it active, presses keys and clicks like a user, and hands back the
 * dialog's result. At teardown the fixture checks that the scripted dialogs saw no problems and
 * that no queued answer was left over. The printer list holds "Lab" as the default and "Office"
 * second.
 */
#include "fit/frm_print_set.h"
#include "fit/report_printer.h"

#include "platform/scripted_services.h"
#include "screen_picture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// Looks a descendant up by object name and throws when it is absent, so a renamed control fails
// the test with its name instead of dereferencing null.
template <typename T> T& Child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// The print dialog as the print procedure shows it, answered by the test like a student would.
class PrintDialog : public ::testing::Test {
  protected:
    // These checks run after every test body, so extra queued turns or unexpected dialogs fail a
    // test even when its own expectations pass.
    ~PrintDialog() override {
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    }

    // Runs the print procedure for a report of `pageCount` pages from `firstPage`; each turn answers
    // one dialog shown, in order (the print dialog, or Printer Setup opened from it).
    PrintValues print(std::int16_t pageCount, std::int16_t firstPage,
                      std::vector<std::function<void(QDialog&)>> turns) {
        for (auto& turn : turns) {
            // Showing and activating the dialog lets focus and the QTest key events reach its
            // controls. The returned result is whatever accept or reject set while the turn
            // clicked and typed.
            dialogs.onModal([turn](QDialog& dialog) {
                dialog.show();
                QApplication::setActiveWindow(&dialog);
                turn(dialog);
                return dialog.result();
            });
        }
        // These are the same values the first test expects back when OK is pressed with nothing
        // changed, so an untouched dialog hands them back as they came in.
        const PrintValues start{1, firstPage, pageCount, pageCount, true, false};
        // The dialog is built inside the callback, so every run of the procedure gets a fresh
        // FrmPrintSet. The runModal call takes the next queued turn.
        return RunPrintProcedure(module, start, [this] {
            FrmPrintSet dialog(module, printer, dialogs);
            dialogs.runModal(dialog);
        });
    }

    static QLineEdit& box(QDialog& dialog, const char* name) { return Child<QLineEdit>(dialog, name); }
    // Types into a box that has the focus, then leaves it with Tab.
    static void typeAndLeave(QDialog& dialog, const char* name, const QString& text) {
        QLineEdit& edit = box(dialog, name);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void click(QDialog& dialog, const char* name) {
        QTest::mouseClick(&Child<QAbstractButton>(dialog, name), Qt::LeftButton);
    }

    // Declared before `printer`, and members are built in declaration order, so both scripted
    // services exist when the ReportPrinter is constructed from them.
    ScriptedDialogs dialogs;
    ScriptedPrinters printers{{QStringLiteral("Lab"), QStringLiteral("Office")}, QStringLiteral("Lab")};
    ReportPrinter printer{printers, dialogs};
    RptPrnt module;
};

TEST_F(PrintDialog, OnePageForOnePageReportsAndForTheSummaryPage) {
    const struct {
        std::int16_t pages, first;
        const char* all;
        bool onePage;
    } cases[] = {{1, 1, "All (one page)", true},
                 {5, 5, "All (one page)", true}, // the summary page of a five-page report
                 {3, 1, "All 3 pages", false}};
    // A five-page report that starts at page 5 prints only the summary page. The dialog treats it
    // like a one-page report, with the Range option disabled and From read-only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all);
        const PrintValues values = print(
            c.pages, c.first, {[&](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Fit Report"));
                auto& all = Child<QRadioButton>(dialog, "optPrintRange_0");
                EXPECT_EQ(all.text(), QString::fromLatin1(c.all));
                EXPECT_TRUE(all.isChecked());
                EXPECT_EQ(Child<QRadioButton>(dialog, "optPrintRange_1").isEnabled(), !c.onePage);
                EXPECT_EQ(box(dialog, "txtFrom").isReadOnly(), c.onePage);
                EXPECT_EQ(box(dialog, "txtFrom").text(), QString::number(c.first));
                EXPECT_EQ(box(dialog, "txtTo").text(), QString::number(c.pages));
                EXPECT_EQ(Child<QLabel>(dialog, "lblPrinterName").text(), "Lab");
                // Saves a picture of the dialog named after the page count and first page, so each
                // case gets its own image.
                testing::TakePicture(dialog, QStringLiteral("frmPrintSet-%1-%2").arg(c.pages).arg(c.first));
                click(dialog, "cmdOK");
            }});
        EXPECT_EQ(values, (PrintValues{1, c.first, c.pages, c.pages, true, false}));
    }
}

TEST_F(PrintDialog, PageBoxesTakeOnlyPagesOfTheReportInOrder) {
    const PrintValues values =
        print(5, 1, {[&](QDialog& dialog) {
                  typeAndLeave(dialog, "txtFrom", "3");
                  // Typing a valid From page switches the choice from All to Range by itself.
                  EXPECT_TRUE(Child<QRadioButton>(dialog, "optPrintRange_1").isChecked());
                  // The refused entries are below the range, above it, not a number, not whole,
                  // and empty. Each one puts back "3", keeps the focus in the box and selects the
                  // text, so the next keystrokes replace it. Each also beeps.
                  for (const char* refused : {"0", "6", "x", "2.5", ""}) {
                      typeAndLeave(dialog, "txtFrom", QString::fromLatin1(refused));
                      EXPECT_EQ(box(dialog, "txtFrom").text(), "3") << refused;
                      EXPECT_TRUE(box(dialog, "txtFrom").hasFocus()) << refused;
                      EXPECT_EQ(box(dialog, "txtFrom").selectedText(), "3") << refused;
                  }
                  typeAndLeave(dialog, "txtTo", "2"); // before the first page
                  // A To below From (3) is refused and keeps "5". That makes six beeps in all with
                  // the five refused From entries.
                  EXPECT_EQ(box(dialog, "txtTo").text(), "5");
                  // Surrounding spaces are accepted, giving pages 3 to 4 of 5.
                  typeAndLeave(dialog, "txtTo", " 4 ");
                  click(dialog, "cmdOK");
              }});
    EXPECT_EQ(dialogs.beeps(), 6);
    EXPECT_EQ(values, (PrintValues{1, 3, 4, 5, false, false}));
}

TEST_F(PrintDialog, CopiesFromOneToTwentyByBoxAndScrollBar) {
    const PrintValues values =
        print(2, 1, {[&](QDialog& dialog) {
                  QLineEdit& copies = box(dialog, "txtNumCopies");
                  auto& bar = Child<QScrollBar>(dialog, "vsbNumCopies");
                  // Four refused counts, four beeps, and the box keeps "1" each time.
                  for (const char* refused : {"0", "21", "-1", "two"}) {
                      typeAndLeave(dialog, "txtNumCopies", QString::fromLatin1(refused));
                      EXPECT_EQ(copies.text(), "1") << refused;
                  }
                  typeAndLeave(dialog, "txtNumCopies", "19");
                  // The upper arrow raises the count, and no further than 20.
                  const QPoint upperArrow(bar.width() / 2, 2);
                  for (int i = 0; i < 3; ++i)
                      QTest::mouseClick(&bar, Qt::LeftButton, {}, upperArrow);
                  EXPECT_EQ(copies.text(), "20");
                  // The matching point near the bottom edge hits the lower arrow and lowers the
                  // count by one.
                  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 2));
                  EXPECT_EQ(copies.text(), "19");
                  click(dialog, "cmdOK");
              }});
    EXPECT_EQ(dialogs.beeps(), 4);
    EXPECT_EQ(values.copies, 19);
}

TEST_F(PrintDialog, EnterInABoxTakesItsTextBeforeOkAndCancelOrClosingPrintsNothing) {
    const PrintValues entered = print(4, 1, {[&](QDialog& dialog) {
                                          QLineEdit& from = box(dialog, "txtFrom");
                                          from.setFocus();
                                          from.selectAll();
                                          QTest::keyClicks(&from, "7");
                                          // Page 7 is past the four pages, so Return does not
                                          // close the dialog. The box reselects its old "1", so
                                          // typing "2" replaces it.
                                          QTest::keyClick(&from, Qt::Key_Return); // refused: the dialog stays
                                          QApplication::processEvents();
                                          EXPECT_TRUE(dialog.isVisible());
                                          EXPECT_EQ(from.selectedText(), "1");
                                          QTest::keyClicks(&from, "2");
                                          // Return with a valid page takes the entry and then
                                          // closes the dialog as OK does, giving pages 2 to 4.
                                          QTest::keyClick(&from, Qt::Key_Return);
                                          EXPECT_FALSE(dialog.isVisible());
                                      }});
    EXPECT_EQ(entered, (PrintValues{1, 2, 4, 4, false, false}));

    // Cancel, Escape and the window's close each give a cancelled result. Every call to print
    // queues exactly one turn, so the teardown check still holds.
    for (const auto& leave : std::vector<std::function<void(QDialog&)>>{
             [](QDialog& dialog) { click(dialog, "cmdCancel"); },
             [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
             [](QDialog& dialog) { dialog.close(); }}) {
        EXPECT_TRUE(print(4, 1, {leave}).cancelled);
    }
}

// Three turns are queued: the print dialog, Printer Setup opened from it, and the print dialog
// shown again afterwards.
TEST_F(PrintDialog, PrinterSetupComesBackWithTheNewPrintersName) {
    const PrintValues values =
        print(3, 1,
              {[&](QDialog& dialog) {
                   typeAndLeave(dialog, "txtTo", "2");
                   click(dialog, "cmdPrintSetUp");
               },
               [&](QDialog& setup) {
                   EXPECT_EQ(setup.windowTitle(), QStringLiteral("Printer Setup"));
                   auto& list = Child<QComboBox>(setup, "cboPrinter");
                   EXPECT_EQ(list.currentText(), "Lab");
                   testing::TakePicture(setup, QStringLiteral("frmPrinterSetup"));
                   list.setFocus();
                   // Down moves the list from "Lab" to "Office", the second printer.
                   QTest::keyClick(&list, Qt::Key_Down);
                   click(setup, "cmdOK");
               },
               [&](QDialog& dialog) {
                   EXPECT_EQ(Child<QLabel>(dialog, "lblPrinterName").text(), "Office");
                   // The To page typed before Printer Setup was opened is still there when the
                   // print dialog comes back.
                   EXPECT_EQ(box(dialog, "txtTo").text(), "2");
                   testing::TakePicture(dialog, QStringLiteral("frmPrintSet-after-setup"));
                   click(dialog, "cmdOK");
               }});
    EXPECT_EQ(values, (PrintValues{1, 1, 2, 3, false, false}));
    EXPECT_EQ(printer.name(), QStringLiteral("Office"));
}

} // namespace
} // namespace frontend

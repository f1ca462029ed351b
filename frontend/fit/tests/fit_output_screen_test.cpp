// The fit screen's File and Edit menus driven as a student drives them: the menus opened and their
// items clicked with the mouse, the print dialog answered, files chosen in the scripted file dialogs.
#include "fit/frm_fit.h"
#include "fit/report_preview.h"

#include "data/tests/test_files.h"
#include "fit_fixture.h"
#include "platform/system_services.h"
#include "private_cups.h"
#include "screen_fixture.h"
#include "screen_picture.h"
#include "spreadsheet/workbook.h"
#include "tool_output.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

namespace frontend {
namespace {

using testing::PdfInfo;
using testing::PdfPageTexts;
using testing::ToolOutput;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Rows of tab-separated text as a spreadsheet pastes them.
std::vector<QStringList> Columns(const QString& text) {
    std::vector<QStringList> rows;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        rows.push_back(line.split(u'\t'));
    return rows;
}

class FitOutputScreen : public testing_screens::ScreenTest {
  protected:
    FitOutputScreen() {
        scripted.printers =
            ScriptedPrinters({QStringLiteral("Lab"), QStringLiteral("Office")}, QStringLiteral("Lab"));
    }

    // The home screen of the edition with `points` points on a straight line (7: the worked example,
    // an exponential), and the fit screen printing to `printers`.
    FrmFit& fitted(int points, Printers* printers = nullptr, Edition edition = Edition::NonLinear) {
        startAtHome(edition, QStringLiteral("Ada Lovelace"), QStringLiteral("Radioactive decay"));
        Printers& target = printers ? *printers : scripted.printers;
        screens().registerScreen(ScreenId::Fit, [this, &target] {
            auto* screen = new FrmFit(app->context(), app->session(), app->dataSet(), engines,
                                      {target, scripted.tempDir});
            screen->driver().setPage(LetterPage());
            return screen;
        });
        if (points == 7)
            testing::LoadWorkedExample(app->session(), app->store());
        else
            testing::LoadLine(app->session(), app->store(), points);
        return fitScreen();
    }
    FrmFit& fitScreen() {
        screens().showScreen(ScreenId::Fit, screens().loaded(ScreenId::Home));
        auto* screen = screens().loadedAs<FrmFit>(ScreenId::Fit);
        if (!screen) throw std::runtime_error("no fit screen");
        QApplication::setActiveWindow(screen);
        return *screen;
    }
    static void fit(FrmFit& screen) { QTest::keyClick(&screen, Qt::Key_F5); }

    // Opens the menu of the menu bar with a click on its title, and clicks the item when it is
    // enabled; false when it was not (the menu is then closed with Escape).
    static bool choose(FrmFit& screen, const char* menu, const char* item) {
        QMenuBar& bar = *screen.menuBar();
        QMenu& popup = *child<QMenu>(screen, menu);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(popup.menuAction()).center());
        if (!popup.isVisible()) throw std::runtime_error(std::string("menu did not open: ") + menu);
        QAction& action = *child<QAction>(screen, item);
        if (!action.isEnabled()) {
            QTest::keyClick(&popup, Qt::Key_Escape);
            return false;
        }
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(&action).center());
        return true;
    }
    // Answers the next print dialog: `pages` from-to (or all when empty), `copies`, then OK.
    void answerPrint(std::optional<std::pair<int, int>> pages, int copies, const QString& expectedAll) {
        scripted.dialogs.onModal([=](QDialog& dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Fit Report"));
            EXPECT_EQ(child<QRadioButton>(dialog, "optPrintRange_0")->text(), expectedAll);
            if (pages) {
                QTest::mouseClick(child<QRadioButton>(dialog, "optPrintRange_1"), Qt::LeftButton);
                typeInto(dialog, "txtFrom", QString::number(pages->first));
                typeInto(dialog, "txtTo", QString::number(pages->second));
            }
            typeInto(dialog, "txtNumCopies", QString::number(copies));
            QTest::mouseClick(child<QAbstractButton>(dialog, "cmdOK"), Qt::LeftButton);
            return dialog.result();
        });
    }
    static void typeInto(QDialog& dialog, const char* box, const QString& text) {
        QLineEdit& edit = *child<QLineEdit>(dialog, box);
        QTest::mouseClick(&edit, Qt::LeftButton); // a click selects all of the box
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The unexpected-error box of a command that failed.
    static bool isFailure(const QString& text, const char* source) {
        return text.startsWith(QStringLiteral("Unexpected error--Please inform Physics Dept.\r\n")) &&
               text.endsWith(QStringLiteral("Error source is ") + QString::fromLatin1(source));
    }

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    testing::RecordingEngines engines;
};

TEST_F(FitOutputScreen, FileMenuOffersPrintAndExportOnlyWithAFit) {
    FrmFit& screen = fitted(7);
    const auto offered = [&screen](const char* item) { return choose(screen, "mnuFile", item); };
    // Before the fit nothing of it can leave: choosing the items does nothing.
    for (const char* item : {"mnuExport", "mnuPrFit", "mnuFileSumPage", "mnuSaveRpt", "mnuSaveRtf"})
        EXPECT_FALSE(offered(item)) << item;
    EXPECT_TRUE(scripted.dialogs.transcript().empty());

    // A one-page report: export and print; the summary page alone only for longer reports.
    fit(screen);
    ASSERT_EQ(screen.driver().report().pageCount(), 1);
    EXPECT_FALSE(offered("mnuFileSumPage"));
    scripted.dialogs.cancelFile();
    EXPECT_TRUE(offered("mnuExport"));
    answerPrint(std::nullopt, 1, QStringLiteral("All (one page)"));
    EXPECT_TRUE(offered("mnuPrFit"));
    EXPECT_EQ(scripted.printers.jobs().size(), 1u);

    // Sixty points make a report of several pages.
    testing::LoadLine(app->session(), app->store(), 60);
    fitScreen();
    fit(screen);
    ASSERT_GT(screen.driver().report().pageCount(), 1);
    answerPrint(std::nullopt, 1, QStringLiteral("All (one page)"));
    EXPECT_TRUE(offered("mnuFileSumPage"));

    // A change of the data ends the fit: the items go again.
    app->dataSet().invalidateFit();
    fitScreen();
    EXPECT_FALSE(offered("mnuPrFit"));
    EXPECT_FALSE(offered("mnuExport"));
}

TEST_F(FitOutputScreen, PrintsTheChosenPagesAndCopiesAndTheSummaryPageAsOneJobEach) {
    FrmFit& screen = fitted(60);
    fit(screen);
    const int pages = screen.driver().report().pageCount();
    ASSERT_GE(pages, 3);
    const auto& layoutPages = screen.driver().report().layout.pages();
    // The first text of a page: what that page starts with in the PDF the printer received.
    const auto firstText = [&layoutPages](int page) {
        return layoutPages[static_cast<std::size_t>(page - 1)].texts.front().text.simplified();
    };
    const auto jobPages = [this](std::size_t job) {
        const QString file = path("job.pdf");
        WriteAll(file, scripted.printers.jobs().at(job).pdf);
        return PdfPageTexts(file);
    };

    answerPrint(std::pair{2, 3}, 2, QStringLiteral("All %1 pages").arg(pages));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuPrFit"));
    ASSERT_EQ(scripted.printers.jobs().size(), 1u);
    EXPECT_EQ(scripted.printers.jobs()[0].printer, QStringLiteral("Lab"));
    const QStringList printed = jobPages(0);
    ASSERT_EQ(printed.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(printed[i].startsWith(firstText(i % 2 == 0 ? 2 : 3))) << i;

    // The summary page: a one-page print whatever the report's length.
    answerPrint(std::nullopt, 1, QStringLiteral("All (one page)"));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuFileSumPage"));
    ASSERT_EQ(scripted.printers.jobs().size(), 2u);
    const QStringList summary = jobPages(1);
    ASSERT_EQ(summary.size(), 1);
    EXPECT_TRUE(summary[0].contains(QStringLiteral("Reduced chi-square")));

    // Printer Setup chooses another printer and comes back to the print dialog, which names it.
    scripted.dialogs.onModal([](QDialog& dialog) {
        QTest::mouseClick(child<QAbstractButton>(dialog, "cmdPrintSetUp"), Qt::LeftButton);
        return dialog.result();
    });
    scripted.dialogs.onModal([](QDialog& setup) {
        child<QComboBox>(setup, "cboPrinter")->setCurrentText(QStringLiteral("Office"));
        QTest::mouseClick(child<QAbstractButton>(setup, "cmdOK"), Qt::LeftButton);
        return setup.result();
    });
    scripted.dialogs.onModal([](QDialog& dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "lblPrinterName")->text(), QStringLiteral("Office"));
        QTest::mouseClick(child<QAbstractButton>(dialog, "cmdCancel"), Qt::LeftButton);
        return dialog.result();
    });
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuPrFit"));
    EXPECT_EQ(scripted.printers.jobs().size(), 2u); // cancelled: nothing printed, nothing said
    EXPECT_TRUE(texts().isEmpty());

    // A printer that refuses the job: the box says so with the spooler's reason.
    scripted.printers.setAccepting(false);
    answerPrint(std::nullopt, 1, QStringLiteral("All %1 pages").arg(pages));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuPrFit"));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(isFailure(texts()[0], "mnuPrFit")) << texts()[0].toStdString();
    EXPECT_TRUE(texts()[0].contains(ScriptedPrinters::RefusalReason));
}

// Printing through a CUPS daemon of the test's own: pages 2 to 3 of the report, two copies, arrive at
// the queue as one job with those pages in that order.
TEST_F(FitOutputScreen, PagesTwoAndThreeTwiceReachARealQueue) {
    testing::PrivateCups cups(folder.path());
    if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Lab"))) << cups.error().toStdString();
    CupsPrinters printers;
    FrmFit& screen = fitted(60, &printers);
    fit(screen);
    const BuiltReport& report = screen.driver().report();
    ASSERT_GE(report.pageCount(), 3);

    answerPrint(std::pair{2, 3}, 2, QStringLiteral("All %1 pages").arg(report.pageCount()));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuPrFit"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const QStringList jobs = cups.waitForJobs(QStringLiteral("Lab"), 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0], "Pages"), QStringLiteral("4"));
    const QStringList printed = PdfPageTexts(jobs[0]);
    ASSERT_EQ(printed.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& page = report.layout.pages()[static_cast<std::size_t>(i % 2 == 0 ? 1 : 2)];
        for (const ReportLayout::Text& piece : page.texts)
            EXPECT_TRUE(printed[i].contains(piece.text.simplified()))
                << i << ": " << piece.text.toStdString();
    }
    // Set FIT_REPORT_PNG to a folder to look at what the queue received.
    if (const QString pictures = qEnvironmentVariable("FIT_REPORT_PNG"); !pictures.isEmpty())
        ToolOutput(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), jobs[0],
                    pictures + QStringLiteral("/cups-job")});
}

TEST_F(FitOutputScreen, SavesTheReportAsShownToPdf) {
    FrmFit& screen = fitted(60);
    ASSERT_TRUE(choose(screen, "mnuOptions", "mnuOptShowSum"));
    fit(screen);
    const BuiltReport& report = screen.driver().report();
    ASSERT_EQ(report.pageCount(), 1);

    // A cancelled dialog ends the command without a word.
    scripted.dialogs.cancelFile();
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuSaveRpt"));
    EXPECT_TRUE(texts().isEmpty());

    scripted.dialogs.chooseFile(path("summary.pdf"));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuSaveRpt"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const FileDialogRequest& request = scripted.dialogs.transcript().back().file;
    EXPECT_EQ(request.filter, QStringLiteral("All Files (*.*)|*.*|Report Files (*.pdf)|*.pdf"));
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_EQ(request.flags, unsigned(PromptBeforeOverwrite | HideReadOnly | PathMustExist));
    EXPECT_EQ(PdfInfo(path("summary.pdf"), "Pages"), QStringLiteral("1"));
    const QStringList pages = PdfPageTexts(path("summary.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PERFORMED BY Ada Lovelace")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Reduced chi-square")));

    // A save that fails (the disk full) says why and leaves the file of that name as it was.
    WriteAll(path("old.pdf"), "last week's report");
    scripted.dialogs.chooseFile(path("old.pdf"));
    {
        const testing_files::FileSizeLimit diskFull(512);
        ASSERT_TRUE(choose(screen, "mnuFile", "mnuSaveRpt"));
    }
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(isFailure(texts()[0], "mnuSaveRpt")) << texts()[0].toStdString();
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("old.pdf")));
    EXPECT_EQ(ReadAll(path("old.pdf")), QByteArray("last week's report"));
}

TEST_F(FitOutputScreen, RtfHoldsTheFullReportWhichTheScreenThenShows) {
    FrmFit& screen = fitted(7);
    ASSERT_TRUE(choose(screen, "mnuOptions", "mnuOptShowSum"));
    fit(screen);
    const auto hasPointTable = [&screen] {
        return screen.driver().report().document.plainText().join(u'\n').contains(
            QStringLiteral("Yexp - Ycalc"));
    };
    ASSERT_FALSE(hasPointTable());

    scripted.dialogs.chooseFile(path("fit.rtf"));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuSaveRtf"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const FileDialogRequest& request = scripted.dialogs.transcript().back().file;
    EXPECT_EQ(request.filter, QStringLiteral("All Files (*.*)|*.*|Report Files (*.rtf)|*.rtf"));
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_TRUE(hasPointTable());
    EXPECT_EQ(screen.reportView().pageCount(), screen.driver().report().pageCount());
    EXPECT_TRUE(child<QAction>(screen, "mnuOptShowSum")->isChecked()); // the choice itself stays

    const QString text =
        QString::fromLatin1(ToolOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), path("fit.rtf")})
                                .value_or(QByteArray()))
            .simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("A = 5.007 \u00B1 0.019 4.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PERFORMED BY Ada Lovelace")));
}

TEST_F(FitOutputScreen, ExportWritesTheFitAndOffersItsNameAgain) {
    FrmFit& screen = fitted(7);
    fit(screen);
    scripted.dialogs.chooseFile(path("fit.txt"));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuExport"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const QList<QByteArray> lines = ReadAll(path("fit.txt")).split('\n');
    ASSERT_EQ(lines.size(), 202); // 201 rows, each ended by CR LF
    EXPECT_TRUE(lines[0].startsWith(" 1.00E+00\t 3.714E+00\t 5.00E-02\t 9.50E-01\t"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[7].startsWith("\t\t\t"));
    const FileDialogRequest& first = scripted.dialogs.transcript().back().file;
    EXPECT_EQ(first.filter, QStringLiteral("All Files (*.*)|*.*|SigmaPlot Files (*.sig)|*.dat"));
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(scripted.dialogs.transcript().back().file.title,
              QStringLiteral("Export Fit Results for Graph"));

    // The next export offers the name used last; into a folder that is gone it fails and says why.
    scripted.dialogs.chooseFile(path("gone/fit.txt"));
    ASSERT_TRUE(choose(screen, "mnuFile", "mnuExport"));
    EXPECT_EQ(scripted.dialogs.transcript().at(0).file.fileName, QString());
    EXPECT_EQ(scripted.dialogs.transcript().at(1).file.fileName, path("fit.txt"));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(isFailure(texts()[0], "mnuExport")) << texts()[0].toStdString();
}

TEST_F(FitOutputScreen, ReportTextAndResultsCopyIntoColumns) {
    FrmFit& screen = fitted(7);
    EXPECT_FALSE(choose(screen, "mnuEdit", "mnuEditCopyResults")); // nothing fitted yet
    app->session().Advanced = true;                                // the report shows the probability
    fit(screen);
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.clear();

    // Drag across the parameter line of A on the page, then Ctrl+C.
    ReportPreview& view = screen.reportView();
    QWidget& page = *view.widget();
    const ReportLayout& layout = screen.driver().report().layout;
    const auto& texts = layout.pages()[0].texts;
    const auto a = std::find_if(texts.begin(), texts.end(), [](const ReportLayout::Text& t) {
        return t.text.startsWith(QStringLiteral("A ="));
    });
    ASSERT_NE(a, texts.end());
    const double scale = page.width() / layout.geometry().paperTwips.width();
    const QPoint from = (a->baseline * scale).toPoint() + QPoint(2, -2);
    const QPoint to = from + QPoint(static_cast<int>(9000 * scale), 0);
    view.ensureVisible(from.x(), from.y());
    QTest::mousePress(&page, Qt::LeftButton, {}, from);
    QTest::mouseMove(&page, to);
    QTest::mouseRelease(&page, Qt::LeftButton, {}, to);
    ASSERT_TRUE(view.hasSelection());
    testing::TakePicture(screen, QStringLiteral("frmFit-selection"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const std::vector<QStringList> copied = Columns(clipboard.text());
    ASSERT_EQ(copied.size(), 1u) << clipboard.text().toStdString();
    EXPECT_EQ(copied[0], (QStringList{"A =", "5.007", "\u00B1", "0.019", "4.00"}));

    ASSERT_TRUE(choose(screen, "mnuEdit", "mnuEditCopyResults"));
    const std::vector<QStringList> results = Columns(clipboard.text());
    ASSERT_EQ(results.size(), 5u) << clipboard.text().toStdString();
    EXPECT_EQ(results[0], (QStringList{"Parameter", "Value", "Uncertainty"}));
    EXPECT_EQ(results[1][0], QStringLiteral("A"));
    EXPECT_NEAR(results[1][1].toDouble(), 5.007, 0.001);
    EXPECT_NEAR(results[2][1].toDouble(), -0.3, 0.01);
    EXPECT_EQ(results[3][0], QStringLiteral("Reduced chi-square"));
    EXPECT_FLOAT_EQ(results[3][1].toFloat(), screen.driver().state().result.chiSquare);
    EXPECT_EQ(results[4][0], QStringLiteral("Probability"));
    EXPECT_FLOAT_EQ(results[4][1].toFloat(), screen.driver().state().result.probability);

    // Pasted into the spreadsheet, the values land in columns as numbers, every digit kept.
    spreadsheet::Workbook workbook;
    ASSERT_EQ(workbook.pasteText(1, {1, 1}, clipboard.text()), QString());
    const FitResult& fitted = screen.driver().state().result;
    for (int row = 2; row <= 3; ++row) {
        const auto k = static_cast<std::size_t>(row - 2);
        ASSERT_TRUE(workbook.value(1, row, 2).isNumber()) << row;
        EXPECT_EQ(static_cast<float>(workbook.value(1, row, 2).number()), fitted.params[k]);
        EXPECT_EQ(static_cast<float>(workbook.value(1, row, 3).number()), fitted.paramErrors[k]);
    }
    EXPECT_EQ(workbook.displayText(1, 4, 1), QStringLiteral("Reduced chi-square"));
}

} // namespace
} // namespace frontend

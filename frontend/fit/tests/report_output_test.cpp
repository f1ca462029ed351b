/*
 * Tests how a laid-out report leaves the program: the page order from PrintPlan, PDF files written
 * by WriteReportPdf, and print jobs sent by PrintReport. The PDFs are read back through the
 * PdfInfo, PdfPageTexts and pdffonts output. Spooler jobs go to a private CUPS instance started in
 * the fixture's temporary folder, and that test is skipped when the instance cannot run. The
 * temporary folder holds every file a test writes and goes away with the fixture.
 */
#include "fit/report_builder.h"
#include "fit/report_output.h"

#include "platform/system_services.h"
#include "private_cups.h"
#include "tool_output.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using testing::PdfInfo;
using testing::PdfPageTexts;
using testing::ToolOutput;

// A report of `pages` pages, each saying which it is.
ReportDocument NumberedPages(int pages) {
    // Calling newPage before every page but the first gives exactly `pages` pages, with no empty
    // page at either end.
    ReportDocument document;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) document.newPage();
        document.addParagraph(QStringLiteral("This is page %1 of the report").arg(page));
    }
    return document;
}

class ReportOutput : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    // Writes the layout as a PDF into the temporary folder and returns its path. The expectations
    // record a failed open or write without stopping the test.
    QString savePdf(const ReportLayout& layout, const QString& name) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(WriteReportPdf(layout, file, QStringLiteral("Fit Report"), QStringLiteral("Quorvex")));
        return file.fileName();
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST(PrintPlan, PrintsTheRangeOnceForEveryCopyInOrder) {
    // Pages come back zero-based. The whole range is repeated once per copy rather than each page
    // being repeated, so pages 2 to 3 twice give 1, 2, 1, 2.
    EXPECT_EQ(PrintPlan(1, 3, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PrintPlan(2, 3, 2), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(PrintPlan(5, 5, 3), (std::vector<int>{4, 4, 4})); // the summary page, three times
}

// A fit report of 40 points laid out on Letter and on A4: the PDF has the layout's pages, on that
// paper, and each page holds as text exactly the pieces the preview paints there.
TEST_F(ReportOutput, PdfHoldsThePreviewsPagesAsTextInEmbeddedFonts) {
    ReportContext context;
    context.names = QStringLiteral("Ada Lovelace");
    context.experiment = QStringLiteral("Radioactive decay");
    context.today = QDate(2026, 3, 4);
    FitInput in;
    FitResult r;
    in.pointCount = in.capacity = 40;
    // Forty points give a report longer than one page. Every Y lies 0.1 above its calculated
    // value, so each residual is about 0.1.
    for (int i = 0; i < 40; ++i) {
        in.x.push_back(static_cast<float>(i + 1));
        in.y.push_back(2.0f * static_cast<float>(i) + 1.5f);
        in.ySigma.push_back(0.25f);
        r.yCalc.push_back(2.0f * static_cast<float>(i) + 1.4f);
        r.residuals.push_back(in.y.back() - r.yCalc.back());
    }
    r.reportedYSigma = in.ySigma;
    in.yMode = {YKindGiven, YSubConstant, 0.25f};
    in.function.number = 1;
    in.function.paramCount = 2;
    r.params = {1.4f, 2.0f};
    r.paramErrors = {0.05f, 0.002f};
    r.chiSquare = 0.9f;

    const struct {
        PageGeometry page;
        const char* name;
        const char* size;
    } papers[] = {{LetterPage(), "letter.pdf", "612 x 792 pts (letter)"},
                  {A4Page(), "a4.pdf", "595 x 842 pts (A4)"}};
    for (const auto& paper : papers) {
        SCOPED_TRACE(paper.name);
        context.page = paper.page;
        const BuiltReport report = BuildFitReport(in, r, context, FullReport);
        ASSERT_GT(report.pageCount(), 1);
        const QString pdf = savePdf(report.layout, QString::fromLatin1(paper.name));

        EXPECT_EQ(PdfInfo(pdf, "Pages"), QString::number(report.pageCount()));
        EXPECT_EQ(PdfInfo(pdf, "Page size"), QString::fromLatin1(paper.size));
        EXPECT_EQ(PdfInfo(pdf, "Title"), QStringLiteral("Fit Report"));
        const QStringList pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), report.pageCount());
        for (int p = 0; p < report.pageCount(); ++p) {
            // Every text piece the layout places on a page must appear in that page's extracted
            // text. Each piece is compared after simplified(), which trims it and collapses runs
            // of whitespace into single spaces.
            for (const ReportLayout::Text& piece : report.layout.pages()[static_cast<std::size_t>(p)].texts)
                EXPECT_TRUE(pages[p].contains(piece.text.simplified()))
                    << "page " << p + 1 << ": " << piece.text.toStdString();
        }
        EXPECT_TRUE(pages.back().contains(QStringLiteral("B = 2.00 \u00B1 2.00E-03")));

        // Every font is embedded (the "emb" column of pdffonts), Arial's stand-in and Courier's.
        const QStringList fonts =
            QString::fromUtf8(ToolOutput(QStringLiteral("pdffonts"), {pdf}).value_or(QByteArray()))
                .split(u'\n');
        // At least four lines are expected: the two header lines, one font row, and the empty
        // string after the final newline.
        ASSERT_GE(fonts.size(), 4) << fonts.join(u'\n').toStdString();
        int embedded = 0;
        // mid skips the two header lines and the trailing empty string. The emb column is counted
        // from the end: the last five tokens are emb, sub, uni and the two-part object ID, and
        // name and type may hold spaces.
        for (const QString& font : fonts.mid(2, fonts.size() - 3)) {
            const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
            ASSERT_GE(columns.size(), 5) << font.toStdString();
            EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << font.toStdString();
            ++embedded;
        }
        EXPECT_GE(embedded, 2);
        // Set FIT_REPORT_PNG to a folder to look at the pages.
        if (const QString pictures = qEnvironmentVariable("FIT_REPORT_PNG"); !pictures.isEmpty())
            ToolOutput(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                        pictures + u'/' + QString::fromLatin1(paper.name).chopped(4)});
    }
}

// Printing through the spooler: the pages of the plan arrive as one job, in order.
TEST_F(ReportOutput, PagesTwoAndThreeTimesTwoCopiesReachTheQueueInThatOrder) {
    // The private spooler lives in the temporary folder, and the test is skipped with its error
    // when it cannot start.
    testing::PrivateCups cups(folder.path());
    if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Lab"))) << cups.error().toStdString();
    CupsPrinters printers;
    ASSERT_EQ(printers.defaultPrinter(), QStringLiteral("Lab"));

    const ReportLayout layout(NumberedPages(5), LetterPage());
    ASSERT_EQ(layout.pageCount(), 5);
    // The plan for pages 2 to 3 with two copies is 1, 2, 1, 2, which should arrive as one
    // four-page job.
    const PrintOutcome outcome = PrintReport(layout, PrintPlan(2, 3, 2), printers, QStringLiteral("Lab"),
                                             folder.path(), QStringLiteral("Fit"));
    ASSERT_TRUE(outcome.accepted) << outcome.reason.toStdString();

    const QStringList jobs = cups.waitForJobs(QStringLiteral("Lab"), 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0], "Pages"), QStringLiteral("4"));
    EXPECT_EQ(PdfPageTexts(jobs[0]),
              (QStringList{"This is page 2 of the report", "This is page 3 of the report",
                           "This is page 2 of the report", "This is page 3 of the report"}));
    // The print file in the temporary folder is gone.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("fitreport-*")}, QDir::Files).isEmpty());

    // A queue that refuses jobs, and a printer that is gone: the spooler's reason comes back.
    ASSERT_TRUE(cups.rejectJobs(QStringLiteral("Lab"))) << cups.error().toStdString();
    for (const QString& printer : {QStringLiteral("Lab"), QStringLiteral("Gone")}) {
        const PrintOutcome refused =
            PrintReport(layout, PrintPlan(1, 1, 1), printers, printer, folder.path(), "Fit");
        EXPECT_FALSE(refused.accepted) << printer.toStdString();
        EXPECT_FALSE(refused.reason.isEmpty()) << printer.toStdString();
    }
    // Waiting up to one second for two jobs still finds only the first one, so neither refused
    // print reached the queue.
    EXPECT_EQ(cups.waitForJobs(QStringLiteral("Lab"), 2, std::chrono::seconds(1)).size(), 1);
}

} // namespace
} // namespace frontend

#include "fit/report_builder.h"
#include "fit/report_output.h"

#include "platform/scripted_services.h"
#include "platform/system_services.h"
#include "private_cups.h"
#include "tool_output.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using testing::ToolOutput;

// A report of `pages` pages, each saying which it is.
ReportDocument NumberedPages(int pages) {
    ReportDocument document;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) document.newPage();
        document.addParagraph(QStringLiteral("This is page %1 of the report").arg(page));
    }
    return document;
}

// The text pdftotext finds on each page of a PDF file, blanks run together.
QStringList PageTexts(const QString& pdf) {
    const std::optional<QByteArray> text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text) return {};
    QStringList pages = QString::fromUtf8(*text).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

QString PdfInfo(const QString& pdf, const char* field) {
    const QString info =
        QString::fromUtf8(ToolOutput(QStringLiteral("pdfinfo"), {pdf}).value_or(QByteArray()));
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QString::fromLatin1(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

class ReportOutput : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QString savePdf(const ReportLayout& layout, const QString& name) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(WriteReportPdf(layout, file, QStringLiteral("Fit Report"), QStringLiteral("Quorvex")));
        return file.fileName();
    }

    QTemporaryDir folder;
};

TEST(PrintPlan, PrintsTheRangeOnceForEveryCopyInOrder) {
    EXPECT_EQ(PrintPlan(1, 3, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PrintPlan(2, 3, 2), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(PrintPlan(5, 5, 3), (std::vector<int>{4, 4, 4})); // the summary page, three times
}

// A fit report of 40 points laid out on Letter and on A4: the PDF has the layout's pages, on that
// paper, and each page holds as text exactly the pieces the preview paints there.
TEST_F(ReportOutput, PdfHoldsThePreviewsPagesAsTextInEmbeddedFonts) {
    Session session;
    session.Edition = QStringLiteral("NON");
    session.Names = QStringLiteral("Ada Lovelace");
    session.Experiment = QStringLiteral("Radioactive decay");
    DataStore store;
    FitState s;
    s.pointCount = s.capacity = 40;
    for (int i = 0; i < 40; ++i) {
        s.x.push_back(static_cast<float>(i + 1));
        s.y.push_back(2.0f * static_cast<float>(i) + 1.5f);
        s.ySigma.push_back(0.25f);
        s.yCalc.push_back(2.0f * static_cast<float>(i) + 1.4f);
    }
    s.reportedYSigma = s.ySigma;
    s.yKind = YKindGiven;
    s.ySub = YSubConstant;
    s.functionNumber = 1;
    s.paramCount = 2;
    s.params = {1.4f, 2.0f};
    s.paramErrors = {0.05f, 0.002f};
    s.chiSquare = 0.9f;
    ScriptedDialogs dialogs;

    const struct {
        PageGeometry page;
        const char* name;
        const char* size;
    } papers[] = {{LetterPage(), "letter.pdf", "612 x 792 pts (letter)"},
                  {A4Page(), "a4.pdf", "595 x 842 pts (A4)"}};
    for (const auto& paper : papers) {
        SCOPED_TRACE(paper.name);
        const BuiltReport report =
            BuildFitReport(s, {session, store, paper.page, QDate(2026, 3, 4)}, FullReport, dialogs);
        ASSERT_GT(report.pageCount(), 1);
        const QString pdf = savePdf(report.layout, QString::fromLatin1(paper.name));

        EXPECT_EQ(PdfInfo(pdf, "Pages"), QString::number(report.pageCount()));
        EXPECT_EQ(PdfInfo(pdf, "Page size"), QString::fromLatin1(paper.size));
        EXPECT_EQ(PdfInfo(pdf, "Title"), QStringLiteral("Fit Report"));
        const QStringList pages = PageTexts(pdf);
        ASSERT_EQ(pages.size(), report.pageCount());
        for (int p = 0; p < report.pageCount(); ++p) {
            for (const ReportLayout::Text& piece : report.layout.pages()[static_cast<std::size_t>(p)].texts)
                EXPECT_TRUE(pages[p].contains(piece.text.simplified()))
                    << "page " << p + 1 << ": " << piece.text.toStdString();
        }
        EXPECT_TRUE(pages.back().contains(QStringLiteral("B = 2.00 \u00B1 2.00E-03")));

        // Every font is embedded (the "emb" column of pdffonts), Arial's stand-in and Courier's.
        const QStringList fonts =
            QString::fromUtf8(ToolOutput(QStringLiteral("pdffonts"), {pdf}).value_or(QByteArray()))
                .split(u'\n');
        ASSERT_GE(fonts.size(), 4) << fonts.join(u'\n').toStdString();
        int embedded = 0;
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
    testing::PrivateCups cups(folder.path());
    if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Lab"))) << cups.error().toStdString();
    CupsPrinters printers;
    ASSERT_EQ(printers.defaultPrinter(), QStringLiteral("Lab"));

    const ReportLayout layout(NumberedPages(5), LetterPage());
    ASSERT_EQ(layout.pageCount(), 5);
    const PrintOutcome outcome = PrintReport(layout, PrintPlan(2, 3, 2), printers, QStringLiteral("Lab"),
                                             folder.path(), QStringLiteral("Fit"));
    ASSERT_TRUE(outcome.accepted) << outcome.reason.toStdString();

    const QStringList jobs = cups.waitForJobs(QStringLiteral("Lab"), 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0], "Pages"), QStringLiteral("4"));
    EXPECT_EQ(PageTexts(jobs[0]),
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
    EXPECT_EQ(cups.waitForJobs(QStringLiteral("Lab"), 2, std::chrono::seconds(1)).size(), 1);
}

} // namespace
} // namespace frontend

/*
 * Checks the export of the data and the fitted curve as tab-separated rows. It covers the number
 * of rows and the cells each row fills, the number formats, the curve's x range and step, each
 * edition's model functions, and the saving of the file. Points builds its data on a known line,
 * so curve values can be worked out by hand. The file tests read a saved export back with numpy,
 * and make a save fail through a size limit and through a missing folder.
 */
#include "fit/fit_export.h"

#include "session/number_format.h"

#include "data/tests/test_files.h"
#include "tool_output.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

#include <cmath>

namespace frontend {
namespace {

using testing::ToolOutput;
using testing_files::FileSizeLimit;
using testing_files::ReadBytes;
using testing_files::WriteBytes;

// n points on the line y = 2x + 1 from x = 1, Y errors 0.5, X errors 0.05.
struct Points {
    explicit Points(int n) {
        for (int i = 1; i <= n; ++i) {
            x.push_back(static_cast<float>(i));
            y.push_back(2.0f * static_cast<float>(i) + 1.0f);
        }
        ySigma.assign(x.size(), 0.5f);
        xSigma.assign(x.size(), 0.05f);
    }
    ExportData data(bool xErrors) const {
        // The curve is the same line as the data, so curve values can be checked against y = 2x +
        // 1.
        return {x,      xSigma,  y,
                ySigma, xErrors, [](float at) -> std::optional<float> { return 2.0f * at + 1.0f; }};
    }
    Floats x, y, ySigma, xSigma;
};

TEST(FitExport, RowsForFewExactlyAndMorePointsThanTheCurve) {
    const struct {
        int points;
        bool xErrors;
        int rows;
        int lastDataRow;  // the rows after it hold only the curve
        int lastCurveRow; // the rows after it hold only the point
    } cases[] = {{5, false, 201, 5, 201},
                 {5, true, 201, 5, 201},
                 {201, false, 201, 201, 201},
                 {250, false, 250, 250, 201},
                 {250, true, 250, 250, 201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, X errors " << c.xErrors);
        const QStringList rows = ExportRows(Points(c.points).data(c.xErrors));
        ASSERT_EQ(rows.size(), c.rows);
        const qsizetype dataColumns = c.xErrors ? 4 : 3;
        for (int i = 1; i <= c.rows; ++i) {
            const QStringList cells = rows[i - 1].split(u'\t');
            const bool data = i <= c.lastDataRow, curve = i <= c.lastCurveRow;
            // Rows past the data keep their empty data cells so the curve stays in its own
            // columns; rows past the curve drop the curve's two cells.
            ASSERT_EQ(cells.size(), (data || curve ? dataColumns : 0) + (curve ? 2 : 0)) << "row " << i;
            EXPECT_EQ(cells[0].isEmpty(), !data) << "row " << i;
            if (curve) {
                EXPECT_FALSE(cells.back().isEmpty()) << "row " << i;
            }
        }
    }
    // The number forms: a blank or a minus, two or three decimals, an exponent; the X error plain.
    const QStringList rows = ExportRows(Points(5).data(true));
    // For 5 points the curve runs from 0.95 to 5.25 in steps of 4.3 / 200 = 0.0215. Row 2
    // therefore has curve x = 0.9715 and y = 2.943, beside the point x = 2, X error 0.05, y = 5, Y
    // error 0.5.
    EXPECT_EQ(rows[1], QStringLiteral(" 2.00E+00\t0.05\t 5.00E+00\t 5.00E-01\t 9.715E-01\t 2.943E+00"));
    // Row 6 has no point, so four empty cells come before the curve x = 0.95 + 5 × 0.0215 =
    // 1.0575.
    EXPECT_EQ(rows[5], QStringLiteral("\t\t\t\t 1.058E+00\t 3.115E+00"));
    EXPECT_EQ(rows[200], QStringLiteral("\t\t\t\t 5.25E+00\t 1.15E+01"));
}

TEST(FitExport, NumberFormsOfTheDataAndTheXErrors) {
    Points points(1);
    points.x = {-0.001234f};
    points.y = {12345.6f};
    points.ySigma = {0};
    points.xSigma = {1.5e-6f};
    const QStringList cells = ExportRows(points.data(true))[0].split(u'\t');
    EXPECT_EQ(cells[0], QStringLiteral("-1.234E-03"));
    EXPECT_EQ(cells[1], QStringLiteral("1.5E-06"));
    // 12345.6 needs the third decimal (1.235E+04), while 0 takes the shorter two-decimal form.
    EXPECT_EQ(cells[2], QStringLiteral(" 1.235E+04"));
    EXPECT_EQ(cells[3], QStringLiteral(" 0.00E+00"));
    for (const auto& [value, text] :
         {std::pair{0.1f, "0.1"}, {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}}) {
        points.xSigma = {value};
        EXPECT_EQ(ExportRows(points.data(true))[0].split(u'\t')[1], QString::fromLatin1(text));
    }
}

TEST(FitExport, CurveRangeSpansALittleBeyondTheData) {
    const struct {
        Floats x;
        float lower, upper;
    } cases[] = {
        {{2, 4, 3}, 1.9f, 4.2f},      // positive: 0.95 and 1.05 times
        {{-4, -2, -3}, -4.2f, -1.9f}, // all negative: 1.05 times the smallest, 0.95 times the largest
        {{3, 3, 3}, 2.85f, 3.15f},    // all equal
        {{0, 5, 2}, 0.0f, 5.25f},     // smallest exactly 0: the curve starts at 0
        {{-2, 0, 1}, -2.1f, 1.05f},   // across 0
    };
    for (const auto& c : cases) {
        const CurveRange range = ExportCurveRange(c.x);
        EXPECT_FLOAT_EQ(range.lower, c.lower) << c.x[0];
        EXPECT_FLOAT_EQ(range.upper, c.upper) << c.x[0];
        // The step is the span divided by 200, which gives 201 curve points from the lower end to
        // the upper.
        EXPECT_NEAR(range.step, (c.upper - c.lower) / 200.0f, 1e-6f) << c.x[0];
    }
    // The curve's x grows by the step, summed in single precision, from the lower end.
    Points points(3);
    points.x = {2, 4, 3};
    const QStringList rows = ExportRows(points.data(false));
    // The expected x is summed the same way, 150 single-precision additions of 2.3 / 200, so the
    // rounding matches exactly.
    float x = 1.9f;
    for (int i = 0; i < 150; ++i)
        x += 2.3f / 200.0f;
    EXPECT_EQ(rows[0].split(u'\t')[3], QStringLiteral(" 1.90E+00"));
    EXPECT_EQ(rows[150].split(u'\t')[3], FormatPattern(x, " 0.00#E+00;-0.00#E+00"));
}

TEST(FitExport, TheCurveIsTheEditionsModelAndEmptyWhereItHasNoValue) {
    const Params params{1.0f, 2.0f, 3.0f, 4.0f};
    // Function 4 is the quadratic in the linear edition and A (exp(BX) - 1) in the non-linear one.
    EXPECT_FLOAT_EQ(*FittedCurve(true, 4, 3, params)(2.0f), 1.0f + 4.0f + 12.0f);
    EXPECT_FLOAT_EQ(*FittedCurve(false, 4, 2, params)(2.0f), std::exp(4.0f) - 1.0f);
    // Real Z has no value at x = 0; the power law none below it.
    EXPECT_FALSE(FittedCurve(false, 9, 4, params)(0.0f).has_value());
    EXPECT_FALSE(FittedCurve(true, 2, 2, Params{1.0f, 0.5f})(-1.0f).has_value());

    Points points(3);
    ExportData data = points.data(false);
    // This curve has no value below x = 2. The first row, at x = 0.95, therefore ends with an
    // empty y cell.
    data.curve = [](float at) -> std::optional<float> {
        if (at < 2) return std::nullopt;
        return at;
    };
    const QStringList rows = ExportRows(data);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" 9.50E-01\t")));
    EXPECT_TRUE(rows[200].endsWith(QStringLiteral("\t 3.15E+00\t 3.15E+00")));
}

class FitExportFile : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

TEST_F(FitExportFile, AFileThatNumpyReadsInColumns) {
    const Points points(201);
    ASSERT_EQ(SaveExport(ExportRows(points.data(true)), path("fit.txt")), std::nullopt);
    // Each row, the last included, ends with CR LF.
    EXPECT_TRUE(ReadBytes(path("fit.txt")).endsWith("\r\n"));
    const std::optional<QByteArray> shape =
        ToolOutput(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, numpy; a = numpy.loadtxt(sys.argv[1], delimiter='\\t'); "
                                   "print(a.shape, a[200, 0], a[200, 1], a[200, 2], a[0, 4])"),
                    path("fit.txt")});
    ASSERT_TRUE(shape.has_value());
    // The file has 201 rows of 6 columns. Row 200 is the point x = 201 with X error 0.05 and y =
    // 403, and the fifth column of row 0 is the curve's first x, 0.95.
    EXPECT_EQ(shape->trimmed(), QByteArray("(201, 6) 201.0 0.05 403.0 0.95"));
}

TEST_F(FitExportFile, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    WriteBytes(path("fit.txt"), "the export of last week\r\n");
    const QStringList rows = ExportRows(Points(250).data(true));
    std::optional<QString> failure;
    {
        // The limit holds only inside this block, so the later save to a missing folder is not cut
        // short by it.
        const FileSizeLimit diskFull(1024);
        failure = SaveExport(rows, path("fit.txt"));
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Error Number  61 Disk full"))) << failure->toStdString();
    // The old file keeps its contents, and no other file is left beside it.
    EXPECT_EQ(ReadBytes(path("fit.txt")), "the export of last week\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fit.txt"});
    // Saving into a folder that does not exist gives error 76.
    EXPECT_TRUE(SaveExport(rows, path("missing/fit.txt"))->startsWith(QStringLiteral("Error Number  76")));
}

} // namespace
} // namespace frontend

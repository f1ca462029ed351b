/*
 * Tests that ResultsText lays out a fit's results as tab-separated rows that paste into
 * spreadsheet columns: a header, one row per parameter with its value and uncertainty, then
 * goodness-of-fit rows. Columns splits the text back into cells, so the checks compare cells
 * rather than spacing.
 */
#include "fit/results_text.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

#include <array>

namespace frontend {
namespace {

// Reads the text back as a spreadsheet pastes it: one row per line, one column per tab.
std::vector<QStringList> Columns(const QString& text) {
    std::vector<QStringList> rows;
    // SkipEmptyParts keeps an empty line, such as one after a final newline, from becoming a row.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        rows.push_back(line.split(u'\t'));
    return rows;
}

TEST(ResultsText, PastesIntoColumnsWithTheFullValues) {
    const std::array<float, 3> values{5.0071235f, -0.2003f, 1.5e-7f};
    const std::array<float, 3> errors{0.0193f, 0.004f, 2.5e-9f};
    const QString text = ResultsText({{"A", "B", "C"}, values, errors, 0.7612f, false, 0.6187f});
    const std::vector<QStringList> rows = Columns(text);
    // Six rows: the header, three parameters, reduced chi-square and probability.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (QStringList{"Parameter", "Value", "Uncertainty"}));
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(rows[i + 1].size(), 3);
        bool ok = false;
        // Exact equality: the printed text must read back as the same float, so no digits may be
        // lost.
        EXPECT_EQ(rows[i + 1][1].toFloat(&ok), values[i]);
        EXPECT_TRUE(ok);
        EXPECT_EQ(rows[i + 1][2].toFloat(&ok), errors[i]);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(rows[1][0], QStringLiteral("A"));
    EXPECT_EQ(rows[4], (QStringList{"Reduced chi-square", "0.7612"}));
    EXPECT_EQ(rows[5], (QStringList{"Probability", "0.6187"}));
}

TEST(ResultsText, AFitWithoutErrorEstimatesGivesTheVarianceAndNoProbability) {
    const std::array<float, 1> value{2.5f}, error{0.1f};
    const std::vector<QStringList> rows =
        Columns(ResultsText({{"a1"}, value, error, 3.25f, true, std::nullopt}));
    // Three rows: the header, the one parameter and the variance, which takes the place of both
    // the chi-square and probability rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (QStringList{"a1", "2.5", "0.1"}));
    EXPECT_EQ(rows[2], (QStringList{"Variance", "3.25"}));
}

} // namespace
} // namespace frontend

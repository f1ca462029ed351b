/*
 * Builds the clipboard table one line at a time, with a row per parameter and ShortestNumber for
 * every number, then joins the lines with line breaks and ends with one.
 */
#include "fit/results_text.h"

#include <array>
#include <charconv>

namespace frontend {

QString ShortestNumber(float value) {
    std::array<char, 32> buffer{};
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // float; 32 characters leave room for any float.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString ResultsText(const ResultsSummary& results) {
    QStringList lines{QStringLiteral("Parameter\tValue\tUncertainty")};
    for (qsizetype i = 0; i < results.names.size(); ++i) {
        // The index into names also indexes values and errors, so both spans need at least as many
        // entries as there are names.
        const auto k = static_cast<std::size_t>(i);
        lines << results.names[i] + u'\t' + ShortestNumber(results.values[k]) + u'\t' +
                     ShortestNumber(results.errors[k]);
    }
    lines << (results.variance ? QStringLiteral("Variance\t") : QStringLiteral("Reduced chi-square\t")) +
                 ShortestNumber(results.chiSquare);
    if (results.probability) lines << QStringLiteral("Probability\t") + ShortestNumber(*results.probability);
    return lines.join(u'\n') + u'\n';
}

} // namespace frontend

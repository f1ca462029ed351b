// The results of a fit as tab-separated text for the clipboard, which a spreadsheet pastes into
// columns:
//
//     Parameter<TAB>Value<TAB>Uncertainty
//     A<TAB>5.0071<TAB>0.0193
//     ...
//     Reduced chi-square<TAB>0.7612       ("Variance" for a fit without error estimates)
//     Probability<TAB>0.6187              (when the report shows it)
//
// Numbers are written in full (the shortest text that reads back as the same 32-bit float), with a
// decimal point, so nothing is lost to the report's rounding.
#ifndef FRONTEND_FIT_RESULTS_TEXT_H
#define FRONTEND_FIT_RESULTS_TEXT_H

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace frontend {

struct ResultsSummary {
    QStringList names;             // one per parameter, as the report labels them ("A", "a1")
    std::span<const float> values; // at least one per name
    std::span<const float> errors; // at least one per name
    float chiSquare = 0;
    bool variance = false;            // the fit had no error estimates: chi-square is the variance
    std::optional<float> probability; // written only when given
};

QString ResultsText(const ResultsSummary& results);

// The shortest decimal text that reads back as the same 32-bit float ("0.1", "1.5e-07").
QString ShortestNumber(float value);

} // namespace frontend

#endif

/*
 * Turns a finished fit into tab-separated rows for a graphing program and writes them to a file.
 * ExportCurveRange spaces CurvePoints x values around the data, and FittedCurve wraps the
 * edition's model routine with the fitted parameters. ExportRows then lays the data points and the
 * curve side by side, one row each, and SaveExport writes the rows through TextFile and returns
 * its error message.
 */
#include "fit/fit_export.h"

#include "data/text_file.h"
#include "session/number_format.h"

#include <curvlib/curvlib.h>
#include <slopelib/slopelib.h>

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

QString DataForm(float v) {
    return FormatPattern(v, " 0.00#E+00;-0.00#E+00");
}
QString GeneralForm(float v) {
    return QString::number(static_cast<double>(v), 'G', 7);
}

} // namespace

CurveRange ExportCurveRange(std::span<const float> x) {
    // With no points, every curve x in ExportRows is 0.
    if (x.empty()) return {};
    const auto [smallest, largest] = std::minmax_element(x.begin(), x.end());
    CurveRange range;
    // Both ends move away from the data whatever their sign. Smallest 2 and largest 10 give 1.9 to
    // 10.5 with step 0.043; smallest -4 gives -4.2, and largest -1 gives -0.95.
    range.lower = *smallest > 0 ? 0.95f * *smallest : 1.05f * *smallest;
    range.upper = *largest > 0 ? 1.05f * *largest : 0.95f * *largest;
    range.step = (range.upper - range.lower) / static_cast<float>(CurvePoints - 1);
    return range;
}

CurveModel FittedCurve(bool linearEdition, std::int16_t functionNumber, std::int16_t paramCount,
                       const Params& params) {
    // The lambda captures copies of the parameters, so the curve does not depend on the fit state
    // after this returns.
    return [=](float x) -> std::optional<float> {
        constexpr std::int16_t dimension = ParamSlots;
        // A model that has no value at x writes nothing: the value stays not a number.
        float y = std::nanf("");
        Params derivatives{};
        if (linearEdition) {
            funcslbuf(&x, params.data(), &y, derivatives.data(), &functionNumber, &dimension);
        } else {
            // Passed by pointer; funcsnbuf sets it below zero when the model fails at x.
            std::int16_t count = paramCount;
            funcsnbuf(&x, params.data(), &y, derivatives.data(), &functionNumber, &count, &dimension);
            if (count < 0) return std::nullopt; // a user-defined function that failed here
        }
        if (!std::isfinite(y)) return std::nullopt;
        return y;
    };
}

QStringList ExportRows(const ExportData& data) {
    const std::size_t points = data.x.size();
    const CurveRange range = ExportCurveRange(data.x);
    const QString emptyData = data.xErrorsUsed ? QStringLiteral("\t\t\t\t") : QStringLiteral("\t\t\t");
    QStringList rows;
    float curveX = range.lower;
    // A row is written while either the data points or the curve points last.
    for (std::size_t i = 0; i < std::max<std::size_t>(points, CurvePoints); ++i) {
        QString row;
        if (i < points) {
            row = DataForm(data.x[i]) + u'\t';
            if (data.xErrorsUsed) row += GeneralForm(data.xSigma[i]) + u'\t';
            row += DataForm(data.y[i]) + u'\t' + DataForm(data.ySigma[i]);
            // The tab before the curve columns is written only when a curve point follows.
            if (i < CurvePoints) row += u'\t';
        } else {
            row = emptyData;
        }
        if (i < CurvePoints) {
            // A missing model gives rows with curve x and an empty curve y.
            const std::optional<float> curveY = data.curve ? data.curve(curveX) : std::nullopt;
            row += DataForm(curveX) + u'\t' + (curveY ? DataForm(*curveY) : QString());
            curveX += range.step; // summed in single precision, point by point
        }
        rows << row;
    }
    return rows;
}

std::optional<QString> SaveExport(const QStringList& rows, const QString& path) {
    TextFile file;
    // TextFile numbers its lines from 1, so row i goes to line i + 1.
    file.CreateNew(static_cast<std::int32_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        file.SetMyLine(static_cast<std::int32_t>(i + 1), rows[i]);
    file.Save(path);
    if (file.ErrorNum != 0) return file.ErrorMsg;
    return std::nullopt;
}

} // namespace frontend

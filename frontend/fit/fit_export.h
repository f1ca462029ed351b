// The export of a fit for an outside graphing program: the points of the fit beside 201 points of the
// fitted curve, one row per line, columns separated by a tab.
//
// Row i has X, the X error (only when X errors were used in the fit), Y, the Y error as used in the
// fit, then curve x and curve y number i. Rows past the last point hold only the curve, behind empty
// data columns; with more than 201 points the rows past 201 hold only the point, with no tab after
// it. X, Y, the Y error and the curve are written " 0.00#E+00" (a blank or a minus first), the X
// error with up to 7 significant digits. Where the model has no finite value the curve y is empty.
#ifndef FRONTEND_FIT_FIT_EXPORT_H
#define FRONTEND_FIT_FIT_EXPORT_H

#include "session/store.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <span>

namespace frontend {

inline constexpr int CurvePoints = 201;

// The curve runs from a little below the smallest X to a little above the largest: 0.95 or 1.05
// times each, whichever lies outside, and is cut into 200 steps.
struct CurveRange {
    float lower = 0, upper = 0, step = 0;
};
CurveRange ExportCurveRange(std::span<const float> x);

// The fitted model at x, or nothing where it has no finite value.
using CurveModel = std::function<std::optional<float>(float)>;

// The model of the edition's engine with the fitted parameters: funcslbuf in the linear edition,
// funcsnbuf in the non-linear one (whose user-defined functions read their text from curvlib's store,
// where the fit left it).
CurveModel FittedCurve(bool linearEdition, std::int16_t functionNumber, std::int16_t paramCount,
                       const Params& params);

struct ExportData {
    std::span<const float> x, xSigma, y, ySigma; // one element per point (xSigma only with X errors)
    bool xErrorsUsed = false;
    CurveModel curve;
};

// The lines of the file: max(201, number of points) rows.
QStringList ExportRows(const ExportData& data);

// Writes the rows to path, each ended by CR LF, with the safe save of text files: a failure leaves any
// old file as it was. Nothing on success, else the message that says why.
std::optional<QString> SaveExport(const QStringList& rows, const QString& path);

} // namespace frontend

#endif

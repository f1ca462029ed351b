// The picture of a fit, as numbers: the points with the errors the fit used, the fitted curve
// sampled over the points' range, the normalised residuals, the ranges of the axes, the refusals of
// logarithmic axes and the text shown for a point under the mouse. It is built from the fit
// screen's input and the last run's result and changes nothing; the plot view (fit_plot_view.h)
// only draws it.
#ifndef FRONTEND_FIT_FIT_PLOT_H
#define FRONTEND_FIT_FIT_PLOT_H

#include "fit/fit_state.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace frontend {

// The fitted model at x; NaN where it has no value.
using ModelFunction = std::function<double(double x)>;

enum class PlotAxis { X, Y };

struct PlotPoint {
    double x = 0, y = 0;
    double ySigma = 0;   // the Y error as the report shows it (scaled for the Y error kind 0)
    double xSigma = 0;   // the X error, when the fit used X errors; else 0
    double fitted = 0;   // the calculated Y of the fit
    double residual = 0; // Y minus calculated Y, as the report has it
    // (Y - calculated Y) / Y error; NaN when the Y error is zero.
    double normalisedResidual = 0;
};

struct PlotRange {
    double lower = 0, upper = 1;
};

// The curve as (x, y) pairs over the points' range; y is NaN where the curve breaks: where the
// model has no value, and across a pole.
struct CurveSamples {
    std::vector<double> x, y;
};

class FitPlot {
  public:
    // How many places the curve is evaluated at over the points' range.
    static constexpr int CurveSampleCount = 400;

    FitPlot() = default;
    // The points 1..pointCount of the input with the result's errors and calculated Y; the curve is
    // `model` sampled evenly over the points' X range, and also geometrically when every X is
    // above zero (for a logarithmic X axis).
    FitPlot(const FitInput& input, const FitResult& result, const ModelFunction& model);

    bool empty() const { return points_.empty(); }
    const std::vector<PlotPoint>& points() const { return points_; }
    bool xErrors() const { return xErrors_; }
    // The curve to draw on a linear or a logarithmic X axis; on a logarithmic Y axis the values at or
    // below zero become breaks.
    CurveSamples curve(bool logX, bool logY) const;

    // Why an axis cannot be logarithmic (the first point whose value there is not above zero), or
    // nothing when it can.
    std::optional<QString> logRefusal(PlotAxis axis) const;

    // The axes' ranges: the points with their error bars and the curve, with a margin. On a
    // logarithmic axis only values above zero count; a curve that runs far away from the points
    // widens the Y range by at most the points' own span each way.
    PlotRange xRange(bool logX) const;
    PlotRange yRange(bool logX, bool logY) const;
    // Symmetric about zero, showing at least the band of two errors.
    PlotRange residualRange() const;
    // How far each point's Y error bar reaches below it. On a logarithmic Y axis a bar never reaches
    // zero: one that would runs to the bottom of the axis.
    std::vector<double> errorsBelow(bool logX, bool logY) const;

    // What the plot says about point i (from 0) under the mouse: its number, X, Y, the errors and
    // the residuals.
    QString pointText(std::size_t i) const;

  private:
    std::vector<PlotPoint> points_;
    bool xErrors_ = false;
    CurveSamples linearCurve_, geometricCurve_;
};

// Samples `model` at `count` places from `from` to `to`, evenly or (geometric, both ends above
// zero) evenly in the logarithm. Where the model changes sign between two places and grows without
// bound towards the change, a break (NaN) is put between them, so a pole is not drawn as a line.
CurveSamples SampleCurve(const ModelFunction& model, double from, double to, int count, bool geometric);

// The fit of the screen's state as a plot: the model evaluated by the edition's own evaluator.
FitPlot PlotOfFit(Edition edition, const FitState& state);

// The point whose position (in pixels) is nearest `at` and within `radius` pixels of it.
std::optional<std::size_t> NearestPoint(const std::vector<std::pair<double, double>>& positions,
                                        std::pair<double, double> at, double radius);

} // namespace frontend

#endif

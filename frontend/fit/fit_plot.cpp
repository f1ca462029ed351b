/*
 * Turns one fit's input and result into the numbers a plot needs, and changes neither. The FitPlot
 * constructor copies each point with its errors made positive and its normalised residual. It then
 * samples the model with SampleCurve twice: evenly, and geometrically when every X is above zero.
 * SampleCurve uses BreaksBetween to put NaN breaks where the curve crosses a pole. The range
 * methods gather finite values with Widen and pad them with WithMargin, and yRange also takes in
 * the curve samples that stay near the points. PlotOfFit wraps the edition's ModelValue as the
 * model, and NearestPoint picks the point under the mouse by pixel distance.
 */
#include "fit/fit_plot.h"

#include "session/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace frontend {
namespace {

// Marks a break in a curve, and a residual that has no Y error to divide by.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// Halvings that narrow a sign change down to where the model crosses zero or has its pole.
constexpr int PoleSearchSteps = 48;
// The fraction of an axis's span added at each end, so data 0..10 shows as -0.5..10.5. The
// residual range reuses it as a 5 % headroom.
constexpr double AxisMargin = 0.05;
// The residual graph shows at least the band of two errors and a little more.
constexpr double ResidualBand = 2.5;

// Zero counts as neither sign, so a sample that lands exactly on zero never starts a break search.
bool OppositeSigns(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Between a and b the model changes sign: true when it does so by running off to infinity (a
// pole) or through a place where it has no value, false when it crosses zero.
bool BreaksBetween(const ModelFunction& model, double a, double ya, double b, double yb) {
    // The larger end magnitude is kept for the final test, when bisection ends without meeting a
    // non-finite value or an exact zero.
    const double ends = std::max(std::fabs(ya), std::fabs(yb));
    for (int step = 0; step < PoleSearchSteps; ++step) {
        const double middle = 0.5 * (a + b);
        // Stops once the midpoint can no longer be told apart from an end in double precision;
        // otherwise the 48 halvings shrink the interval to about 2^-48 of its width.
        if (middle <= a || middle >= b) break;
        const double ym = model(middle);
        if (!std::isfinite(ym)) return true;
        if (ym == 0) return false;
        // The half that still holds the sign change is kept, so [a, b] always brackets it. For 1/x
        // on [-1, 2] the values grow past 1 and the answer is a pole; for x on [-1, 2] they shrink
        // below 2 and the answer is a crossing.
        if (OppositeSigns(ya, ym)) {
            b = middle;
            yb = ym;
        } else {
            a = middle;
            ya = ym;
        }
    }
    // Near a zero the values shrink; near a pole they have grown past those at the ends.
    return std::min(std::fabs(ya), std::fabs(yb)) > ends;
}

// Extends [lower, upper] to hold v.
void Widen(PlotRange& range, double v, bool& any) {
    if (!std::isfinite(v)) return;
    // The first value sets both ends; otherwise the default 0..1 of PlotRange would always be
    // included.
    if (!any) {
        range = {v, v};
        any = true;
        return;
    }
    range.lower = std::min(range.lower, v);
    range.upper = std::max(range.upper, v);
}

// The range with a margin, on the axis as it is drawn (in the logarithm for a logarithmic axis);
// a range of one value is opened around it.
PlotRange WithMargin(PlotRange range, bool any, bool log) {
    // When there is no value to show, a log axis gets the decade range 0.1..10 and a linear one
    // 0..1.
    if (!any) return log ? PlotRange{0.1, 10} : PlotRange{0, 1};
    if (log) {
        // The margin is taken in log10, so 1..100 becomes 0..2, then -0.1..2.1, and finally about
        // 0.79..126.
        range = {std::log10(range.lower), std::log10(range.upper)};
    }
    double span = range.upper - range.lower;
    // For a single value the span becomes one decade on a log axis, or 20 % of the value on a
    // linear one (1 if it is zero). All Y = 5 gives span 1 and a range of 4.95..5.05.
    if (span <= 0) span = log ? 1.0 : (range.upper != 0 ? 0.2 * std::fabs(range.upper) : 1.0);
    range = {range.lower - AxisMargin * span, range.upper + AxisMargin * span};
    if (log) range = {std::pow(10.0, range.lower), std::pow(10.0, range.upper)};
    return range;
}

// Gives "value ± sigma", with sigma always shown positive.
QString PlusMinus(float value, float sigma) {
    return FormatE3(value).trimmed() + QStringLiteral(" \u00B1 ") + FormatE2(std::fabs(sigma)).trimmed();
}

} // namespace

CurveSamples SampleCurve(const ModelFunction& model, double from, double to, int count, bool geometric) {
    CurveSamples curve;
    // Fewer than two samples would leave no step to divide by (count - 1), so the curve comes back
    // empty.
    if (count < 2) return curve;
    curve.x.reserve(static_cast<std::size_t>(count) + 8);
    curve.y.reserve(static_cast<std::size_t>(count) + 8);
    // Geometric sampling steps evenly in log10, which needs from and to above zero.
    const double start = geometric ? std::log10(from) : from;
    const double step = ((geometric ? std::log10(to) : to) - start) / (count - 1);
    double lastX = NoValue, lastY = NoValue;
    for (int k = 0; k < count; ++k) {
        // The last sample uses `to` itself rather than start + k*step, so rounding cannot move the
        // end of the curve.
        const double t = k == count - 1 ? (geometric ? std::log10(to) : to) : start + k * step;
        const double x = geometric ? std::pow(10.0, t) : t;
        const double y = model(x);
        const double value = std::isfinite(y) ? y : NoValue;
        // Only two neighbouring finite samples of opposite sign are searched; a NaN sample is
        // already a break on its own.
        if (std::isfinite(lastY) && std::isfinite(value) && OppositeSigns(lastY, value) &&
            BreaksBetween(model, lastX, lastY, x, value)) {
            // The break gets an X halfway between the two samples, so the curve keeps its X order.
            curve.x.push_back(0.5 * (lastX + x));
            curve.y.push_back(NoValue);
        }
        curve.x.push_back(x);
        curve.y.push_back(value);
        lastX = x;
        lastY = value;
    }
    return curve;
}

FitPlot::FitPlot(const FitInput& input, const FitResult& result, const ModelFunction& model) {
    // A negative point count is treated as no points.
    const auto count = static_cast<std::size_t>(std::max<std::int16_t>(input.pointCount, 0));
    // X error bars are used only when the fit used them and the input has one X error for each
    // point.
    xErrors_ = result.usedXErrors && input.xSigma.size() >= count;
    points_.reserve(count);
    // The loop stops at whichever is shortest: the point count, the calculated Y or the reported
    // errors.
    for (std::size_t i = 0; i < count && i < result.yCalc.size() && i < result.reportedYSigma.size(); ++i) {
        PlotPoint p;
        p.x = input.x[i];
        p.y = input.y[i];
        // A percentage error keeps the sign of Y: the bar's length is its size.
        const float sigma = std::fabs(result.reportedYSigma[i]);
        p.ySigma = sigma;
        p.xSigma = xErrors_ ? std::fabs(input.xSigma[i]) : 0.0;
        p.fitted = result.yCalc[i];
        const float residual =
            result.residuals.size() > i ? result.residuals[i] : input.y[i] - result.yCalc[i];
        p.residual = residual;
        p.normalisedResidual = sigma > 0 ? static_cast<double>(residual) / sigma : NoValue;
        points_.push_back(p);
    }
    // With no points there is no curve, and empty() reports true.
    if (points_.empty()) return;

    const auto [lowest, highest] = std::minmax_element(
        points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    double from = lowest->x, to = highest->x;
    if (from == to) {
        // One X for every point: the curve around it, over the X axis's own range.
        const PlotRange around = xRange(false);
        from = around.lower;
        to = around.upper;
    }
    linearCurve_ = SampleCurve(model, from, to, CurveSampleCount, false);
    // The geometric curve exists only when every X is above zero, because log10 of the ends must
    // be defined.
    if (!logRefusal(PlotAxis::X)) {
        // When every point has the same X, the geometric curve spans the margin range that the log
        // axis itself would show.
        if (lowest->x == highest->x) {
            const PlotRange around = xRange(true);
            from = around.lower;
            to = around.upper;
        }
        geometricCurve_ = SampleCurve(model, from, to, CurveSampleCount, true);
    }
}

CurveSamples FitPlot::curve(bool logX, bool logY) const {
    // The stored curves are copied, so blanking values for a log Y axis never alters them.
    CurveSamples samples = logX ? geometricCurve_ : linearCurve_;
    if (logY)
        for (double& y : samples.y)
            if (!(y > 0)) y = NoValue;
    return samples;
}

std::optional<QString> FitPlot::logRefusal(PlotAxis axis) const {
    const bool x = axis == PlotAxis::X;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const double v = x ? points_[i].x : points_[i].y;
        // The first point whose value is not above zero refuses the axis, and so does a NaN. The
        // message numbers points from 1.
        if (v > 0) continue;
        const QString name = x ? QStringLiteral("X") : QStringLiteral("Y");
        return QStringLiteral("A logarithmic %1 axis needs every %1 above zero, and point %2 has %1 = %3.  "
                              "The %1 axis stays linear.")
            .arg(name)
            .arg(i + 1)
            .arg(FormatE3(static_cast<float>(v)).trimmed());
    }
    return std::nullopt;
}

PlotRange FitPlot::xRange(bool logX) const {
    PlotRange range;
    bool any = false;
    for (const PlotPoint& p : points_) {
        // Both ends of each error bar count. On a log axis only the ends above zero are kept.
        for (double v : {p.x - p.xSigma, p.x, p.x + p.xSigma})
            if (!logX || v > 0) Widen(range, v, any);
    }
    return WithMargin(range, any, logX);
}

PlotRange FitPlot::yRange(bool logX, bool logY) const {
    PlotRange range;
    bool any = false;
    for (const PlotPoint& p : points_)
        for (double v : {p.y - p.ySigma, p.y, p.y + p.ySigma})
            if (!logY || v > 0) Widen(range, v, any);
    if (!any) return WithMargin(range, any, logY);
    // The curve counts as far as one span of the points beyond them, so that a pole does not
    // squeeze the points into a line.
    const double span = logY ? std::log10(range.upper / range.lower) : range.upper - range.lower;
    const double reach = span > 0 ? span : 1.0;
    // Each curve value is measured against the points alone, so values already taken in do not
    // extend the reach.
    const PlotRange points = range;
    for (double y : curve(logX, logY).y) {
        if (!std::isfinite(y)) continue;
        const double below = logY ? std::log10(points.lower / y) : points.lower - y;
        const double above = logY ? std::log10(y / points.upper) : y - points.upper;
        if (below <= reach && above <= reach) Widen(range, y, any);
    }
    return WithMargin(range, any, logY);
}

PlotRange FitPlot::residualRange() const {
    // The range never shrinks below ±2.5, and otherwise covers the largest |residual| plus 5 %: a
    // residual of -4 gives ±4.2.
    double largest = ResidualBand;
    for (const PlotPoint& p : points_)
        if (std::isfinite(p.normalisedResidual))
            largest = std::max(largest, std::fabs(p.normalisedResidual) * (1 + AxisMargin));
    return {-largest, largest};
}

std::vector<double> FitPlot::errorsBelow(bool logX, bool logY) const {
    std::vector<double> below(points_.size());
    // On a log Y axis the bars are cut at the bottom of the range yRange gives for the same axes.
    const double bottom = logY ? yRange(logX, true).lower : 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const PlotPoint& p = points_[i];
        // For example, y = 2 with sigma 3 and a bottom of 0.5 gives a bar of 1.5 below the point.
        // A point already below the bottom gets 0.
        below[i] = !logY || p.y - p.ySigma > 0 ? p.ySigma : std::max(0.0, p.y - bottom);
    }
    return below;
}

QString FitPlot::pointText(std::size_t i) const {
    // at() throws std::out_of_range for an index past the points.
    const PlotPoint& p = points_.at(i);
    // The number formatters take float, so every value is narrowed to float.
    const auto f = [](double v) { return static_cast<float>(v); };
    QString text = QStringLiteral("Point %1\n").arg(i + 1);
    text += QStringLiteral("X = ") +
            (xErrors_ ? PlusMinus(f(p.x), f(p.xSigma)) : FormatE3(f(p.x)).trimmed()) + u'\n';
    text += QStringLiteral("Y = ") + PlusMinus(f(p.y), f(p.ySigma)) + u'\n';
    text += QStringLiteral("Calculated Y = ") + FormatE3(f(p.fitted)).trimmed() + u'\n';
    text += QStringLiteral("Yexp - Ycalc = ") + FormatE2(f(p.residual)).trimmed();
    if (std::isfinite(p.normalisedResidual))
        text += QStringLiteral(" = %1 Y errors").arg(p.normalisedResidual, 0, 'f', 2);
    else
        text += QStringLiteral(" (no Y error to compare with)");
    return text;
}

FitPlot PlotOfFit(Edition edition, const FitState& state) {
    const FunctionChoice& function = state.input.function;
    const Params params = state.result.params;
    // [=] copies the parameters and the function choice into the model, so it does not depend on
    // `state` after this call.
    return FitPlot(state.input, state.result, [=](double x) {
        return static_cast<double>(
            ModelValue(edition, function.number, function.paramCount, params, static_cast<float>(x)));
    });
}

std::optional<std::size_t> NearestPoint(const std::vector<std::pair<double, double>>& positions,
                                        std::pair<double, double> at, double radius) {
    std::optional<std::size_t> nearest;
    // Comparing squared distances saves a square root. A point exactly at the radius still counts,
    // and on a tie the later point wins.
    double best = radius * radius;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double dx = positions[i].first - at.first, dy = positions[i].second - at.second;
        const double distance = dx * dx + dy * dy;
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace frontend

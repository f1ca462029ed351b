/*
 * Holds the graph screen's working state (a copy of the current data set, the graph settings, the
 * second data set and four error bar frames) and changes it as the screen reports each user
 * action. activate must come first on each showing: it loads the data, works out which bar frames
 * are usable, fills the titles, picks and checks the axis type, then autoscales. Axis limits are
 * worked out again through RescaleAxes when the first set's bars or the axis type change, unless
 * ranges are locked. Messages go through Dialogs. Files and graph runs go through GraphRunner,
 * which receives the data, settings and second set together.
 */
#include "graphsetup/graph_driver.h"

#include "session/helpers.h"
#include "session/number_format.h"
#include "session/utilcore_calls.h"

#include <plotaid/plotaid.h>
#include <utilcore/utilcore.h>

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// Line break used inside multi-line message texts.
const QString CrLf = QStringLiteral("\r\n");
constexpr std::int16_t PowerModel = 2; // trapzero's model Y = AX^B takes logarithms of X and Y

// Maps a set's two switches onto the frame's option. Off wins over automatic, so on=false gives
// Off whatever automatic holds.
BarsChoice ChoiceFor(bool on, bool automatic) {
    if (!on) return BarsChoice::Off;
    return automatic ? BarsChoice::Auto : BarsChoice::On;
}

// Applies an "On", "Off", "Auto" option to a set's switches.
void Apply(BarsChoice choice, bool& on, bool& automatic) {
    on = choice != BarsChoice::Off;
    // Choosing Off leaves the automatic switch as it was, so a later ChoiceFor with on restored
    // shows the earlier Auto or On again.
    if (choice != BarsChoice::Off) automatic = choice == BarsChoice::Auto;
}

// Axis limits of `values` (1..n) by autoscale.
void Autoscale(const GraphFloats& values, const GraphFloats& errors, std::int16_t n, bool logarithmic,
               bool useErrors, float& minimum, float& maximum) {
    // autoscale takes non-const pointers, so the values and errors are copied. Both are padded
    // with zeros to at least n entries, and at least one. Example: three values with n 5 give
    // arrays of five, the last two zero, and a declared size of 5.
    GraphFloats v = values, e = errors;
    const auto length = static_cast<std::size_t>(std::max<std::int16_t>(n, 1));
    v.resize(std::max(v.size(), length));
    e.resize(v.size());
    // The array size declared to autoscale is capped at MaxPoints.
    const std::int16_t declared = static_cast<std::int16_t>(std::min<std::size_t>(v.size(), MaxPoints));
    const std::int16_t logFlag = logarithmic ? 1 : 0, errorFlag = useErrors ? 1 : 0;
    ::autoscale(v.data(), e.data(), &n, &declared, &minimum, &maximum, &logFlag, &errorFlag);
}

} // namespace

// Clamps each corner coordinate so the note stays inside the area. The std::max keeps the upper
// bound from falling below the lower one when the note is bigger than the area, which pins the
// note to the left or top edge. Example: an area from x 0 to 99 and a note 20 wide dropped at x 90
// give left 80, and xFraction 80/80 = 1.
NotePlacement PlaceNote(const QRect& area, const QSize& note, const QPoint& topLeft) {
    const int left =
        std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - note.width()));
    const int top =
        std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - note.height()));
    NotePlacement placement;
    placement.note = QRect(QPoint(left, top), note);
    const int freeWidth = area.width() - note.width(), freeHeight = area.height() - note.height();
    placement.xFraction =
        freeWidth > 0 ? static_cast<float>(left - area.left()) / static_cast<float>(freeWidth) : 0;
    // Y is measured from the bottom, so a note at the top of the area gets 1. With no free room
    // the note counts as left (0) and top (1).
    placement.yFraction =
        freeHeight > 0 ? 1.0f - static_cast<float>(top - area.top()) / static_cast<float>(freeHeight) : 1;
    return placement;
}

GraphDriver::GraphDriver(Dialogs& dialogs, GraphRunner& runner, QString productWord)
    : dialogs_(dialogs), runner_(runner), productWord_(std::move(productWord)) {}

void GraphDriver::activate(GraphData data, bool graphYErrors, std::int16_t graphType) {
    data_ = std::move(data);
    // Error bars start on once a Y error mode is known, also when it was chosen after the screen
    // first loaded.
    graphYErrors_ = graphYErrors || data_.yModeSet;
    GraphSettings& s = settings_;

    yBars_.enabled = YBarsPossible(data_.modes, data_.fitDone, data_.yErrorsEntered);
    // Y bars start on only when the frame is usable and errors are flagged. The frame then shows
    // Auto or On from the yBarsAuto kept in the settings.
    s.yBarsOn = yBars_.enabled && graphYErrors_;
    yBars_.choice = ChoiceFor(s.yBarsOn, s.yBarsAuto);

    xBars_.enabled = XBarsPossible(data_.modes, data_.xErrorsAllowed, data_.xModeSet, data_.xErrorsEntered);
    // X bars start on whenever their frame is usable.
    s.xBarsOn = xBars_.enabled;
    xBars_.choice = ChoiceFor(s.xBarsOn, s.xBarsAuto);

    if (!s.lockTitles) {
        s.title = data_.title.isEmpty() ? DefaultTitle : data_.title;
        s.xLabel = data_.xLabel.isEmpty() ? QStringLiteral("x axis") : data_.xLabel;
        s.yLabel = data_.yLabel.isEmpty() ? QStringLiteral("y axis") : data_.yLabel;
    }
    if (!s.lockRanges) {
        // An axis type of 0 means none chosen yet, so the session default is taken, at least 1
        // (linear).
        if (s.axisType == 0) s.axisType = std::max<std::int16_t>(graphType, 1);
        // Data that have no logarithm are drawn on linear axes, as choosing the type would say.
        if (s.axisType > 1 && logarithmRefused(s.axisType)) s.axisType = 1;
        // RescaleAxes itself does nothing when ranges are locked, so typed limits survive
        // activation.
        RescaleAxes();
    }
    // The function frame and function plotting start on exactly when a fit exists.
    functionFrame_ = data_.fitDone;
    s.plotFunction = data_.fitDone;
}

QString GraphDriver::rangeText(Range range) const {
    switch (range) {
    case Range::XMin:
        return FormatFix4OrE(settings_.xMin);
    case Range::XMax:
        return FormatFix4OrE(settings_.xMax);
    case Range::YMin:
        return FormatFix4OrE(settings_.yMin);
    case Range::YMax:
        return FormatFix4OrE(settings_.yMax);
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

void GraphDriver::RescaleAxes() {
    GraphSettings& s = settings_;
    // Only types 1 to 3 are autoscaled. X is logarithmic only for type 3 and Y for types 2 and 3,
    // so type 2 is the semi-log graph with a logarithmic Y axis.
    if (s.lockRanges || s.axisType < 1 || s.axisType > 3) return;
    Autoscale(data_.x, data_.xSigma, data_.pointCount, s.axisType == 3, s.xBarsOn, s.xMin, s.xMax);
    // The Y errors come from graphYErrors(), and they widen the limits only while the Y bars are
    // on.
    Autoscale(data_.y, data_.graphYErrors(), data_.pointCount, s.axisType >= 2, s.yBarsOn, s.yMin, s.yMax);
}

void GraphDriver::chooseBars(Axis axis, BarsChoice choice) {
    GraphSettings& s = settings_;
    if (axis == Axis::Y)
        Apply(choice, s.yBarsOn, s.yBarsAuto);
    else
        Apply(choice, s.xBarsOn, s.xBarsAuto);
    (axis == Axis::Y ? yBars_ : xBars_).choice = choice;
    // Turning bars on or off changes whether errors widen the autoscaled limits, so the axes are
    // rescaled. The second set's choice does not rescale.
    RescaleAxes();
}

void GraphDriver::chooseSecondBars(Axis axis, BarsChoice choice) {
    if (axis == Axis::Y)
        Apply(choice, second_.yBarsOn, second_.yBarsAuto);
    else
        Apply(choice, second_.xBarsOn, second_.xBarsAuto);
    (axis == Axis::Y ? secondYBars_ : secondXBars_).choice = choice;
}

bool GraphDriver::logarithmRefused(std::int16_t type) {
    std::int16_t flagX = 0, flagY = 0, flagSigma = 0;
    const std::int16_t n = data_.pointCount;
    // trapzero takes non-const pointers, so it gets copies padded to at least n entries, and at
    // least one. Only the X and Y flags are read afterwards.
    GraphFloats x = data_.x, y = data_.y, sigma = data_.ySigma;
    for (GraphFloats* v : {&x, &y, &sigma})
        v->resize(std::max<std::size_t>(v->size(), std::max<std::int16_t>(n, 1)));
    const std::int16_t dimension = static_cast<std::int16_t>(std::min<std::size_t>(x.size(), MaxPoints));
    ::trapzero(x.data(), y.data(), sigma.data(), &PowerModel, &n, &dimension, &flagX, &flagY, &flagSigma);
    // Y is checked first because both logarithmic types take its logarithm. X matters only for the
    // log-log type 3.
    if (flagY != 0) {
        dialogs_.message(QStringLiteral("At least one Y value is <= 0, so the logarithm is not defined.") +
                         QStringLiteral("  Therefore the program cannot plot a semi-log or log-log graph."));
        return true;
    }
    if (type == 3 && flagX != 0) {
        dialogs_.message(QStringLiteral("At least one X value is <= 0, so the logarithm is not defined.") +
                         QStringLiteral("  Therefore the program cannot plot a log-log graph."));
        return true;
    }
    return false;
}

std::int16_t GraphDriver::chooseGraphType(std::int16_t type) {
    // Linear type 1 needs no check. A refused type falls back to 1 with its message already shown,
    // and the caller selects the returned type.
    settings_.axisType = type > 1 && logarithmRefused(type) ? std::int16_t{1} : type;
    RescaleAxes();
    return settings_.axisType;
}

bool GraphDriver::enterRange(Range range, const QString& text) {
    QString compact = text;
    // Spaces are removed before parsing, so "1 000" reads as 1000.
    compact.remove(u' ');
    const std::optional<float> value = TrapReal(compact);
    if (!value) {
        dialogs_.message(QStringLiteral("Data Entry Error, please try again."));
        return false;
    }
    // The typed limit is stored as is. A later RescaleAxes without lockRanges overwrites it.
    GraphSettings& s = settings_;
    (range == Range::XMin   ? s.xMin
     : range == Range::XMax ? s.xMax
     : range == Range::YMin ? s.yMin
                            : s.yMax) = *value;
    return true;
}

QString GraphDriver::nBoxText() const {
    // The box shows at least 1.
    return QString::number(std::max<std::int16_t>(typedN_, 1));
}

bool GraphDriver::enterN(const QString& text) {
    const std::optional<std::int16_t> n = TrapInt(text);
    // On any rejection typedN_ keeps its last accepted value, which nBoxText then puts back in the
    // box.
    if (!n || *n <= 0) {
        dialogs_.message(QStringLiteral("Data Entry Error, please try again"));
        return false;
    }
    if (*n > data_.pointCount) {
        dialogs_.message(
            QStringLiteral("N cannot be set to a value greater than the number of data points.") + CrLf +
            QStringLiteral("There are currently ") + StrStyle(data_.pointCount) +
            QStringLiteral(" data points to be plotted."));
        return false;
    }
    typedN_ = *n;
    // N reaches the step only while the every-Nth option is chosen. Otherwise it is kept until
    // that option is picked.
    if (errorBarOption_ == ErrorBarOption::EveryNth) settings_.errBarStep = typedN_;
    return true;
}

// The step follows the option shown: N counts only while "every Nth" is chosen.
void GraphDriver::chooseErrorBarOption(ErrorBarOption option) {
    errorBarOption_ = option;
    settings_.errBarStep = option == ErrorBarOption::All      ? 1
                           : option == ErrorBarOption::Middle ? -1
                                                              : typedN_;
}

void GraphDriver::titleEdited(const QString& text) {
    settings_.title = text;
    // Typing the default title back unlocks the titles, so the next activation fills them from the
    // data again.
    settings_.lockTitles = text != DefaultTitle;
}

// Copies the current data set into second_ as a snapshot. Later activations change data_ but not
// this copy.
void GraphDriver::GetSecData() {
    SecondDataSet& sec = second_;
    const GraphData& d = data_;
    sec.held = true;
    sec.points = d;
    sec.modes = d.modes;
    // X error modes are dropped when the set allows no X errors, so the second section gets no X
    // source line.
    if (!d.xErrorsAllowed) {
        sec.modes.xErrorMode = XModeNotSet;
        sec.modes.xErrorValue = 0;
    }
    sec.yModeSet = d.yModeSet;
    sec.xModeSet = d.xModeSet && d.xErrorsAllowed;
    sec.pointCount = d.pointCount;
    sec.capacity = d.capacity;
    sec.reducedChiSquare = d.reducedChiSquare;
    sec.fitDone = d.fitDone;
    sec.function = d.fitDone ? d.function : GraphFunction{};
    secondFunctionFrame_ = d.fitDone;
    sec.plotFunction = d.fitDone;
    if (d.fitDone) sec.lineStyle = settings_.lineStyle;
    // Without an error kind, a fitted set's constant error becomes the first Y sigma scaled to a
    // reduced chi-square of 1. Example: sigma 0.2 with reduced chi-square 4 gives 0.4, the value
    // the second section writes.
    if (d.modes.yErrorKind == YKindNone && d.fitDone && !d.ySigma.empty())
        sec.modes.yErrorValue = d.ySigma.front() * std::sqrt(sec.reducedChiSquare);

    secondYBars_.enabled = YBarsPossible(sec.modes, d.fitDone, d.yErrorsEntered);
    // The second set's Auto switches start from the first set's. Its bars start on under the same
    // rules as in activate.
    sec.yBarsAuto = settings_.yBarsAuto;
    sec.yBarsOn = secondYBars_.enabled && graphYErrors_;
    secondYBars_.choice = ChoiceFor(sec.yBarsOn, sec.yBarsAuto);
    secondXBars_.enabled = XBarsPossible(sec.modes, d.xErrorsAllowed, d.xModeSet, d.xErrorsEntered);
    sec.xBarsAuto = settings_.xBarsAuto;
    sec.xBarsOn = secondXBars_.enabled;
    secondXBars_.choice = ChoiceFor(sec.xBarsOn, sec.xBarsAuto);
}

bool GraphDriver::getSecondDataSet() {
    // The question is asked only when a set is already held. Any answer but OK keeps that set and
    // returns false.
    if (second_.held &&
        dialogs_.message(QStringLiteral("A secondary data set is already in the program.") + CrLf +
                             QStringLiteral("If you wish to create a new set, press OK,") + CrLf +
                             QStringLiteral("otherwise press Cancel."),
                         MessageButtons::OkCancel, MessageIcon::Question,
                         QStringLiteral("Secondary Data already in PGPlot")) != MessageAnswer::Ok)
        return false;
    // GetSecData must run before the columns are worked out, since SecondFileColumns reads
    // second_.
    GetSecData();
    if (!runner_.WriteSecondDataFile(second_.points, SecondFileColumns(data_, settings_, second_))) {
        // second_ already holds the new copy, so after a failed write the set is marked not held.
        second_.held = false;
        return false;
    }
    dialogs_.message(QStringLiteral("A secondary data set should now be in the program.") + CrLf +
                     QStringLiteral("Read a second set into ") + productWord_ +
                     QStringLiteral(" and PGPlot will ") + CrLf + QStringLiteral("plot both sets."));
    return true;
}

bool GraphDriver::MakeGraph(PlotOut plotOut) {
    return runner_.MakeGraph(plotOut, {data_, settings_, second_});
}

bool GraphDriver::savePostScriptFile() {
    const std::optional<QString> file =
        dialogs_.saveFile({QStringLiteral("Save Postscript File"),
                           QStringLiteral("PostScript Files (*.ps)|*.ps|All Files (*.*)|*.*"), 1, QString(),
                           PromptBeforeOverwrite | HideReadOnly | PathMustExist});
    if (!file) return false;
    // The name must be stored before the run, because the configuration names the PostScript file
    // only for SavePostScript runs.
    settings_.psFileName = *file;
    return MakeGraph(PlotOut::SavePostScript);
}

bool GraphDriver::saveConfiguration() {
    const std::optional<QString> file =
        dialogs_.saveFile({QStringLiteral("Save PGPlot configuration and data files"),
                           QStringLiteral("All Files (*.*)|*.*|Configuration Files (*.cfg)|*.cfg"), 2,
                           QString(), PromptBeforeOverwrite | HideReadOnly | PathMustExist});
    if (!file) return false;
    return runner_.SaveConfiguration(*file, {data_, settings_, second_});
}

} // namespace frontend

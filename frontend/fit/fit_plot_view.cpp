/*
 * Shows a FitPlot through QCustomPlot in three rows. The rows are a title, the points with their
 * error bars and the fitted curve, and the residuals over ±1 and ±2 error bands. showFit stores
 * the plot and turns off any log axis the new points cannot take. It then calls draw, which loads
 * the plot's columns into the graphs for the current scales, and showWholeFit, which sets the
 * ranges and replots. The context menu switches the log axes through setLogAxis, resets the view,
 * and copies or saves the picture. picture renders the picture as PNG, SVG or PDF bytes. Mouse
 * movement finds the nearest point in whichever part holds the mouse and shows its text.
 */
#include "fit/fit_plot_view.h"

#include <common/whole_file.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <memory>

namespace frontend {
namespace {

// Shown in place of the drawing whenever the plot is empty.
const QString NoFitText =
    QStringLiteral("No fit has run yet.  Press F5 or choose Run from the top menu: the points, the fitted "
                   "curve and the residuals are then drawn here.");
const QString PointHint = QStringLiteral("Point at a data point to read its values.");
// How near (in pixels) the mouse must come to a point to show its values.
constexpr double HoverRadius = 8;
// A picture saved before the plot was ever shown has this size.
const QSize DefaultPictureSize(800, 600);

const QColor PointColour(0, 0, 0);
const QColor CurveColour(200, 30, 30);
const QColor ResidualColour(20, 60, 170);

QAction* AddAction(QMenu& menu, const QString& text, const char* name) {
    QAction* action = menu.addAction(text);
    // The object name lets the action be found by name.
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The pointer to member chooses which field of every point becomes the column.
QVector<double> Column(const std::vector<PlotPoint>& points, double PlotPoint::*value) {
    QVector<double> column;
    column.reserve(static_cast<qsizetype>(points.size()));
    for (const PlotPoint& p : points)
        column.push_back(p.*value);
    return column;
}

void SetScale(QCPAxis& axis, bool log) {
    axis.setScaleType(log ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (log) {
        // Ticks fall on powers of ten, with 8 subticks for 2..9 in each decade.
        auto ticker = QSharedPointer<QCPAxisTickerLog>::create();
        ticker->setLogBase(10);
        ticker->setSubTickCount(8);
        axis.setTicker(ticker);
    } else {
        axis.setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    // "gb" prints powers of ten in a readable form on a log axis, and "g" plain numbers on a
    // linear one, both to 6 digits.
    axis.setNumberFormat(log ? QStringLiteral("gb") : QStringLiteral("g"));
    axis.setNumberPrecision(6);
}

// A band across the residual graph between two numbers of errors.
void AddBand(QCustomPlot& canvas, QCPAxisRect& rect, double from, double to, const QColor& colour) {
    auto* band = new QCPItemRect(&canvas);
    band->setClipAxisRect(&rect);
    for (QCPItemPosition* corner : {band->topLeft, band->bottomRight}) {
        corner->setAxes(rect.axis(QCPAxis::atBottom), rect.axis(QCPAxis::atLeft));
        corner->setAxisRect(&rect);
        // X is a fraction of the axis rect, so the band always spans the full width; Y is in
        // residual units, so the band follows the residual axis.
        corner->setTypeX(QCPItemPosition::ptAxisRectRatio);
        corner->setTypeY(QCPItemPosition::ptPlotCoords);
    }
    // The top edge is `to` and the bottom edge is `from`, so callers pass the lower number of
    // errors first.
    band->topLeft->setCoords(0, to);
    band->bottomRight->setCoords(1, from);
    band->setPen(Qt::NoPen);
    band->setBrush(colour);
    // On the background layer the band lies under the grid, the zero line and the residual points.
    band->setLayer(QStringLiteral("background"));
}

} // namespace

FitPlotView::FitPlotView(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fraPlot"));
    lblEmpty_ = new QLabel(NoFitText);
    lblEmpty_->setObjectName(QStringLiteral("lblPlotEmpty"));
    lblEmpty_->setWordWrap(true);
    lblEmpty_->setAlignment(Qt::AlignCenter);
    lblPoint_ = new QLabel(PointHint);
    lblPoint_->setObjectName(QStringLiteral("lblPlotPoint"));
    lblPoint_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    canvas_ = new QCustomPlot;
    canvas_->setObjectName(QStringLiteral("picPlot"));
    // Mouse tracking makes mouseMove arrive without a button held, which hover needs.
    canvas_->setMouseTracking(true);
    canvas_->setContextMenuPolicy(Qt::CustomContextMenu);
    canvas_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Dropping antialiasing while dragging keeps redraws fast on many points.
    canvas_->setNoAntialiasingOnDrag(true);
    canvas_->setAntialiasedElements(QCP::aePlottables);

    // Three rows: the title, the points with the curve, the residuals (a third as high).
    QCPLayoutGrid& layout = *canvas_->plotLayout();
    // The default axis rect becomes the data part and the residual rect goes below it. Inserting
    // row 0 then moves both down, to rows 1 and 2, so the title can sit in row 0.
    dataRect_ = canvas_->axisRect();
    residualRect_ = new QCPAxisRect(canvas_);
    layout.addElement(1, 0, residualRect_);
    layout.insertRow(0);
    layout.addElement(0, 0, new QCPTextElement(canvas_, QString(), QFont(font().family(), 11, QFont::Bold)));
    // The title row's tiny factor holds it near its own height, and the data part gets three times
    // the residual part's height.
    layout.setRowStretchFactors({0.01, 3, 1});
    layout.setRowSpacing(0);
    // A shared margin group lines up the left and right margins, so the two X axes match pixel for
    // pixel.
    auto* margins = new QCPMarginGroup(canvas_);
    dataRect_->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    residualRect_->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    dataRect_->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    dataRect_->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    // The residual Y range is kept at residualRange, so the residual part only drags and zooms
    // sideways.
    residualRect_->setRangeDrag(Qt::Horizontal);
    residualRect_->setRangeZoom(Qt::Horizontal);

    QFont labelFont = font();
    labelFont.setPointSize(10);
    for (QCPAxisRect* rect : {dataRect_, residualRect_})
        for (QCPAxis* axis : rect->axes()) {
            axis->setLabelFont(labelFont);
            axis->setTickLabelFont(labelFont);
        }
    QCPAxis& dataX = *dataRect_->axis(QCPAxis::atBottom);
    QCPAxis& residualX = *residualRect_->axis(QCPAxis::atBottom);
    dataX.setTickLabels(false); // the X axis's numbers are read below the residuals
    dataRect_->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("Y"));
    residualX.setLabel(QStringLiteral("X"));
    residualRect_->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("(Y - Ycalc) / error"));
    // One X axis: dragging or zooming either part moves both.
    connect(&dataX, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), &residualX,
            qOverload<const QCPRange&>(&QCPAxis::setRange));
    connect(&residualX, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), &dataX,
            qOverload<const QCPRange&>(&QCPAxis::setRange));

    QCPAxis* dataY = dataRect_->axis(QCPAxis::atLeft);
    QCPAxis* residualY = residualRect_->axis(QCPAxis::atLeft);
    points_ = canvas_->addGraph(&dataX, dataY);
    points_->setLineStyle(QCPGraph::lsNone);
    points_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, PointColour, PointColour, 5));
    points_->setAdaptiveSampling(true);
    // Y bars get separate lengths below and above the point from draw. X bars get one symmetric
    // length.
    yBars_ = new QCPErrorBars(&dataX, dataY);
    yBars_->setDataPlottable(points_);
    yBars_->setErrorType(QCPErrorBars::etValueError);
    yBars_->setPen(QPen(PointColour, 1));
    xBars_ = new QCPErrorBars(&dataX, dataY);
    xBars_->setDataPlottable(points_);
    xBars_->setErrorType(QCPErrorBars::etKeyError);
    xBars_->setPen(QPen(PointColour, 1));
    // The curve over the points, so that many points do not hide it.
    curve_ = canvas_->addGraph(&dataX, dataY);
    curve_->setPen(QPen(CurveColour, 2));

    // The lighter, wider ±2 band goes in first, so the darker ±1 band is drawn over it.
    AddBand(*canvas_, *residualRect_, -2, 2, QColor(225, 232, 245));
    AddBand(*canvas_, *residualRect_, -1, 1, QColor(195, 210, 238));
    auto* zero = new QCPItemStraightLine(canvas_);
    zero->setClipAxisRect(residualRect_);
    for (QCPItemPosition* end : {zero->point1, zero->point2})
        end->setAxes(&residualX, residualY);
    // A straight line through (0, 0) and (1, 0) in residual coordinates, drawn across the whole
    // width at zero.
    zero->point1->setCoords(0, 0);
    zero->point2->setCoords(1, 0);
    zero->setPen(QPen(Qt::darkGray, 1));
    residuals_ = canvas_->addGraph(&residualX, residualY);
    residuals_->setLineStyle(QCPGraph::lsNone);
    residuals_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, ResidualColour, ResidualColour, 5));
    residuals_->setAdaptiveSampling(true);

    connect(canvas_, &QCustomPlot::mouseMove, this, &FitPlotView::showPointAt);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("mnuPlot"));
    logXAction_ = AddAction(*menu_, QStringLiteral("Logarithmic &X Axis"), "mnuPlotLogX");
    logYAction_ = AddAction(*menu_, QStringLiteral("Logarithmic &Y Axis"), "mnuPlotLogY");
    for (QAction* a : {logXAction_, logYAction_})
        a->setCheckable(true);
    // triggered carries the action's new checked state, which becomes the requested scale.
    connect(logXAction_, &QAction::triggered, this, [this](bool on) { setLogAxis(PlotAxis::X, on); });
    connect(logYAction_, &QAction::triggered, this, [this](bool on) { setLogAxis(PlotAxis::Y, on); });
    connect(AddAction(*menu_, QStringLiteral("Show the &Whole Fit"), "mnuPlotWhole"), &QAction::triggered,
            this, &FitPlotView::showWholeFit);
    menu_->addSeparator();
    QAction* copy = AddAction(*menu_, QStringLiteral("&Copy Picture"), "mnuPlotCopy");
    // The shortcut works only while focus is inside this view. Adding the action to the widget
    // lets it fire without the menu open.
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &FitPlotView::copyPicture);
    connect(AddAction(*menu_, QStringLiteral("&Save Picture As..."), "mnuPlotSave"), &QAction::triggered,
            this, &FitPlotView::savePicture);
    connect(canvas_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // An empty plot offers no menu.
        if (!plot_.empty()) menu_->popup(canvas_->mapToGlobal(at));
    });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The message and the drawing share the same stretch, and showFit keeps exactly one of them
    // visible.
    box->addWidget(lblEmpty_, 1);
    box->addWidget(canvas_, 1);
    box->addWidget(lblPoint_);
    // The view starts empty.
    clear();
}

void FitPlotView::clear() {
    showFit(FitPlot(), QString());
}

void FitPlotView::showFit(FitPlot plot, const QString& title) {
    plot_ = std::move(plot);
    const bool empty = plot_.empty();
    lblEmpty_->setVisible(empty);
    canvas_->setVisible(!empty);
    lblPoint_->setVisible(!empty);
    lblPoint_->setText(PointHint);
    layout()->activate(); // the drawing gets its size now, so that the replot below lays it out
    // Element (0, 0) is the title text element inserted in the constructor.
    static_cast<QCPTextElement*>(canvas_->plotLayout()->element(0, 0))->setText(title);
    // A new fit keeps the axes the student chose, unless its points cannot be drawn on them.
    if (plot_.logRefusal(PlotAxis::X)) logX_ = false;
    if (plot_.logRefusal(PlotAxis::Y)) logY_ = false;
    draw();
    // Every new fit resets the ranges, dropping any drag or zoom.
    showWholeFit();
}

void FitPlotView::draw() {
    // The checkmarks follow the state, because setLogAxis can refuse a request or showFit can turn
    // a log axis off.
    logXAction_->setChecked(logX_);
    logYAction_->setChecked(logY_);
    for (QCPAxisRect* rect : {dataRect_, residualRect_})
        SetScale(*rect->axis(QCPAxis::atBottom), logX_);
    SetScale(*dataRect_->axis(QCPAxis::atLeft), logY_);

    const std::vector<PlotPoint>& points = plot_.points();
    const QVector<double> x = Column(points, &PlotPoint::x);
    points_->setData(x, Column(points, &PlotPoint::y), true);
    residuals_->setData(x, Column(points, &PlotPoint::normalisedResidual), true);
    const std::vector<double> below = plot_.errorsBelow(logX_, logY_);
    // The bars reach below the point by errorsBelow and above it by the full Y error.
    yBars_->setData(QVector<double>(below.begin(), below.end()), Column(points, &PlotPoint::ySigma));
    xBars_->setVisible(plot_.xErrors());
    xBars_->setData(Column(points, &PlotPoint::xSigma));

    const CurveSamples curve = plot_.curve(logX_, logY_);
    curve_->setData(QVector<double>(curve.x.begin(), curve.x.end()),
                    QVector<double>(curve.y.begin(), curve.y.end()), true);
}

void FitPlotView::showWholeFit() {
    // The data X range is set alone; the connection between the X axes carries it to the residual
    // part.
    const PlotRange x = plot_.xRange(logX_), y = plot_.yRange(logX_, logY_), r = plot_.residualRange();
    dataRect_->axis(QCPAxis::atBottom)->setRange(x.lower, x.upper);
    dataRect_->axis(QCPAxis::atLeft)->setRange(y.lower, y.upper);
    residualRect_->axis(QCPAxis::atLeft)->setRange(r.lower, r.upper);
    canvas_->replot();
}

void FitPlotView::setLogAxis(PlotAxis axis, bool on) {
    // Turning a log axis off is always allowed; only turning one on is checked.
    if (on) {
        if (const std::optional<QString> refusal = plot_.logRefusal(axis)) {
            (axis == PlotAxis::X ? logXAction_ : logYAction_)->setChecked(false);
            dialogs_.message(*refusal, MessageButtons::Ok, MessageIcon::Exclamation);
            return;
        }
    }
    (axis == PlotAxis::X ? logX_ : logY_) = on;
    draw();
    showWholeFit();
}

void FitPlotView::showPointAt(QMouseEvent* event) {
    if (plot_.empty()) return;
    const QPointF at = event->position();
    std::optional<std::size_t> found;
    // The point under the mouse, in whichever part of the plot the mouse is.
    for (QCPGraph* graph : {points_, residuals_}) {
        // Only the part whose axis rect holds the mouse is searched. Over neither part, nothing is
        // found and the hint comes back.
        if (!graph->keyAxis()->axisRect()->rect().contains(at.toPoint())) continue;
        std::vector<std::pair<double, double>> positions;
        positions.reserve(plot_.points().size());
        for (const PlotPoint& p : plot_.points()) {
            double px = 0, py = 0;
            // Pixel positions are worked out again on each move, so they follow the current zoom,
            // drag and scales.
            graph->coordsToPixels(p.x, graph == points_ ? p.y : p.normalisedResidual, px, py);
            positions.emplace_back(px, py);
        }
        found = NearestPoint(positions, {at.x(), at.y()}, HoverRadius);
    }
    if (!found) {
        QToolTip::hideText();
        lblPoint_->setText(PointHint);
        return;
    }
    const QString text = plot_.pointText(*found);
    QToolTip::showText(event->globalPosition().toPoint(), text, canvas_);
    // The label shows the same text as the tooltip, on one line.
    lblPoint_->setText(QString(text).replace(u'\n', QStringLiteral(";   ")));
}

QSize FitPlotView::pictureSize() const {
    const QSize shown = canvas_->size();
    return shown.width() >= 200 && shown.height() >= 150 ? shown : DefaultPictureSize;
}

QByteArray FitPlotView::picture(const QString& kind) {
    const QSize size = pictureSize();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is drawn as a raster; SVG and PDF are drawn through a vector painter.
    if (kind == QLatin1String("png")) {
        canvas_->toPixmap(size.width(), size.height()).save(&buffer, "PNG");
        return bytes;
    }
    QCPPainter painter;
    std::unique_ptr<QPaintDevice> device;
    if (kind == QLatin1String("svg")) {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&buffer);
        svg->setSize(size);
        svg->setViewBox(QRect(QPoint(0, 0), size));
        svg->setTitle(QStringLiteral("Fit"));
        device = std::move(svg);
    } else {
        auto pdf = std::make_unique<QPdfWriter>(&buffer);
        // The page is exactly the picture's size in points, with no margins, so the plot fills one
        // page.
        pdf->setPageLayout(
            QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        pdf->setTitle(QStringLiteral("Fit"));
        // Text sized as on the screen: the writer's own resolution would scale the fonts up.
        pdf->setResolution(canvas_->logicalDpiX());
        device = std::move(pdf);
    }
    // If painting cannot start, the bytes come back empty, and savePicture reports that as a
    // failure.
    if (!painter.begin(device.get())) return {};
    painter.setMode(QCPPainter::pmVectorized);
    // The window maps the picture's pixel size onto the device, whatever the device's own units.
    painter.setWindow(QRect(QPoint(0, 0), size));
    canvas_->toPainter(&painter, size.width(), size.height());
    painter.end();
    device.reset(); // a PDF is complete once its writer is gone
    return bytes;
}

void FitPlotView::copyPicture() {
    if (plot_.empty()) return;
    const QSize size = pictureSize();
    // The clipboard gets a raster image at the same size a saved picture would have.
    QApplication::clipboard()->setImage(canvas_->toPixmap(size.width(), size.height()).toImage());
}

void FitPlotView::savePicture() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save the Plot");
    request.filter =
        QStringLiteral("PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg|PDF Document (*.pdf)|*.pdf");
    request.fileName = QStringLiteral("fit.png");
    request.flags = PromptBeforeOverwrite | HideReadOnly | PathMustExist;
    std::optional<QString> path = dialogs_.saveFile(request);
    if (!path) return;
    // The kind comes from the suffix, lower-cased, so "Fit.PNG" saves as PNG.
    QString kind = QFileInfo(*path).suffix().toLower();
    if (kind.isEmpty()) {
        *path += QStringLiteral(".png");
        kind = QStringLiteral("png");
    }
    // Any other suffix is refused with a message rather than saved in a format that does not match
    // its name.
    if (kind != QLatin1String("png") && kind != QLatin1String("svg") && kind != QLatin1String("pdf")) {
        dialogs_.message(
            QStringLiteral("The plot is saved as a PNG picture (.png), an SVG drawing (.svg) or a "
                           "PDF document (.pdf).  Please end the file name with one of these."),
            MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    const QByteArray bytes = picture(kind);
    // Empty bytes count as a failed save. The path is encoded with QFile::encodeName for the file
    // system.
    if (bytes.isEmpty() || !common::writeWholeFile(QFile::encodeName(*path).toStdString(),
                                                   std::string_view(bytes.data(), bytes.size())))
        dialogs_.message(QStringLiteral("The plot could not be saved as ") + *path +
                             QStringLiteral(".  Please choose a folder you may write to."),
                         MessageButtons::Ok, MessageIcon::Critical);
}

} // namespace frontend

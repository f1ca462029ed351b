// The fit screen's plot: the points with their error bars and the fitted curve above, the normalised
// residuals with their zero line and bands of one and two errors below, sharing the X axis. It draws
// a FitPlot (fit_plot.h) with QCustomPlot and keeps nothing else; its right-click menu makes the axes
// logarithmic, shows the whole fit again after a drag or a zoom, and copies or saves the picture.
#ifndef FRONTEND_FIT_FIT_PLOT_VIEW_H
#define FRONTEND_FIT_FIT_PLOT_VIEW_H

#include "fit/fit_plot.h"
#include "platform/dialogs.h"

#include <QWidget>

class QAction;
class QCPAxisRect;
class QCPErrorBars;
class QCPGraph;
class QCustomPlot;
class QLabel;
class QMenu;
class QMouseEvent;

namespace frontend {

class FitPlotView final : public QWidget {
    Q_OBJECT
  public:
    explicit FitPlotView(Dialogs& dialogs, QWidget* parent = nullptr);

    // Draws a fit; an empty plot (no fit) says that no fit has run.
    void showFit(FitPlot plot, const QString& title);
    void clear();

    const FitPlot& plot() const { return plot_; }
    bool logX() const { return logX_; }
    bool logY() const { return logY_; }
    // The drawing and its two parts, for looking at what is drawn.
    QCustomPlot& canvas() { return *canvas_; }
    QCPAxisRect& dataRect() { return *dataRect_; }
    QCPAxisRect& residualRect() { return *residualRect_; }
    QCPGraph& pointsGraph() { return *points_; }
    QCPGraph& curveGraph() { return *curve_; }
    QCPGraph& residualGraph() { return *residuals_; }
    QCPErrorBars& yErrorBars() { return *yBars_; }
    QCPErrorBars& xErrorBars() { return *xBars_; }

    // The picture as the file of that kind ("png", "svg" or "pdf") holds it.
    QByteArray picture(const QString& kind);

  private:
    void setLogAxis(PlotAxis axis, bool on);
    void draw();
    void showWholeFit();
    void showPointAt(QMouseEvent* event);
    void copyPicture();
    void savePicture();
    QSize pictureSize() const;

    Dialogs& dialogs_;
    FitPlot plot_;
    bool logX_ = false, logY_ = false;

    QLabel* lblEmpty_;
    QLabel* lblPoint_;
    QCustomPlot* canvas_;
    QCPAxisRect* dataRect_;
    QCPAxisRect* residualRect_;
    QCPGraph *points_, *curve_, *residuals_;
    QCPErrorBars *yBars_, *xBars_;
    QMenu* menu_;
    QAction *logXAction_, *logYAction_;
};

} // namespace frontend

#endif

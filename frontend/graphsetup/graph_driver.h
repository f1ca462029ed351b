// The graph screen's logic: what activation does with the current data set, what each control does
// to the settings, the checks on typed ranges and N, the second data set, and the graph runs. It
// shows its messages through Dialogs and knows nothing of the screen's widgets: the screen shows
// what the driver holds and hands it what the user did.
#ifndef FRONTEND_GRAPHSETUP_GRAPH_DRIVER_H
#define FRONTEND_GRAPHSETUP_GRAPH_DRIVER_H

#include "graphsetup/graph_runner.h"

#include <QPoint>
#include <QRect>
#include <array>

namespace frontend {

// The codes of the screen's lists, by list index.
inline constexpr std::array<std::int16_t, 6> PointStyleCodes{6, -1, 1, 16, 13, 17};
inline constexpr std::array<std::int16_t, 7> LegendCodes{6, -1, 1, 16, 13, 17, 0}; // the last is "none"
inline constexpr std::array<std::int16_t, 5> LineStyleCodes{1, 2, 4, 3, 5};

enum class BarsChoice { Auto, On, Off };
enum class Axis { X, Y };
enum class Range { XMin, XMax, YMin, YMax };
enum class ErrorBarOption { All, EveryNth, Middle };

// An error bar frame of the screen: whether it can be used, and the option it shows.
struct BarsFrame {
    bool enabled = false;
    BarsChoice choice = BarsChoice::Off;
};

// Where a dropped note lands inside the graph area, and its place as the fractions the graph program
// reads (0 left or bottom, 1 right or top).
struct NotePlacement {
    QRect note;
    float xFraction = 0, yFraction = 0;
};
// The note dropped with its top left corner at `topLeft`, kept inside `area`.
NotePlacement PlaceNote(const QRect& area, const QSize& note, const QPoint& topLeft);

inline const QString DefaultTitle = QStringLiteral("graph title");

class GraphDriver {
  public:
    GraphDriver(Dialogs& dialogs, GraphRunner& runner, QString productWord);

    // Every activation: the working copies of the current data set, then the error bar frames, the
    // titles and the ranges (unless locked) and the fitted function. graphYErrors is the session's
    // flag that error bars start on; graphType the session's default graph type.
    void activate(GraphData data, bool graphYErrors, std::int16_t graphType);

    const GraphData& data() const { return data_; }
    GraphSettings& settings() { return settings_; }
    const SecondDataSet& second() const { return second_; }
    const BarsFrame& bars(Axis axis) const { return axis == Axis::Y ? yBars_ : xBars_; }
    const BarsFrame& secondBars(Axis axis) const { return axis == Axis::Y ? secondYBars_ : secondXBars_; }
    bool functionFrameEnabled() const { return functionFrame_; }
    bool secondFunctionFrameEnabled() const { return secondFunctionFrame_; }
    // The range as its box shows it.
    QString rangeText(Range range) const;

    // "On", "Off", "Auto" of an error bar frame; the first set's choice rescales the axes.
    void chooseBars(Axis axis, BarsChoice choice);
    void chooseSecondBars(Axis axis, BarsChoice choice);
    void setSecondPlotFunction(bool plot) { second_.plotFunction = plot; }
    void setSecondPointStyle(std::int16_t code) { second_.pointStyle = code; }
    void setSecondLineStyle(std::int16_t code) { second_.lineStyle = code; }
    // A graph type option: the type selected afterwards (1 after a refusal, with its message).
    std::int16_t chooseGraphType(std::int16_t type);
    // Leaving a range box: false after the data entry message.
    bool enterRange(Range range, const QString& text);
    // Leaving the N box: false after a message; nBoxText() is then what the box shows again.
    bool enterN(const QString& text);
    QString nBoxText() const;
    void chooseErrorBarOption(ErrorBarOption option);
    ErrorBarOption errorBarOption() const { return errorBarOption_; }
    // The title as typed: any text but the default one locks the titles.
    void titleEdited(const QString& text);
    void RescaleAxes();

    // "Get Second Data Set": false when the user kept the set already held, or the file could not
    // be written.
    bool getSecondDataSet();
    void clearSecondDataSet() { second_.held = false; }

    // A graph run; the PostScript file for a printer is then runner().postScriptFile().
    bool MakeGraph(PlotOut plotOut);
    // "Save Postscript File": the save dialog, then the run; false when cancelled or failed.
    bool savePostScriptFile();
    // "Save PGPlot configuration and data files": the save dialog, then the files.
    bool saveConfiguration();
    GraphRunner& runner() { return runner_; }

  private:
    void GetSecData();
    bool logarithmRefused(std::int16_t type);

    Dialogs& dialogs_;
    GraphRunner& runner_;
    QString productWord_;
    GraphData data_;
    GraphSettings settings_;
    SecondDataSet second_;
    bool graphYErrors_ = false;
    BarsFrame yBars_, xBars_, secondYBars_, secondXBars_;
    bool functionFrame_ = false, secondFunctionFrame_ = false;
    ErrorBarOption errorBarOption_ = ErrorBarOption::All;
    std::int16_t typedN_ = 1;
};

} // namespace frontend

#endif

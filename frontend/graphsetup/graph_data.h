// What the graph screen draws: its working copies of the current data set (refreshed at every
// activation), its settings, and the second data set it may keep.
#ifndef FRONTEND_GRAPHSETUP_GRAPH_DATA_H
#define FRONTEND_GRAPHSETUP_GRAPH_DATA_H

#include "session/session.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace frontend {

using GraphFloats = std::vector<float>;
using GraphParams = std::array<float, ParamSlots>;

// The error modes of one data set as the graph files describe them.
struct GraphErrorModes {
    std::int16_t yErrorKind = YKindNotSet;
    std::int16_t yErrorSub = 0;
    float yErrorValue = 0;
    std::int16_t xErrorMode = XModeNotSet;
    float xErrorValue = 0;
};

// The fitted function of one data set.
struct GraphFunction {
    std::int16_t number = 0;
    std::int16_t paramCount = 0;
    GraphParams params{};
    // The text of a user-defined function (numbers above 10 of the non-linear edition), as the fit
    // library held it when the set was taken.
    QString text;
};

// Working copies of the current data set. Arrays hold point i at element i - 1.
struct GraphData {
    bool linearEdition = false;
    QString names, experiment;
    GraphErrorModes modes;
    bool yModeSet = false, xModeSet = false, xErrorsAllowed = false;
    bool yErrorsEntered = false, xErrorsEntered = false;
    bool fitDone = false;
    std::int16_t pointCount = 0;
    std::int16_t capacity = 0;
    GraphFloats x, y, ySigma, xSigma, yErrorsRaw, xErrorsRaw;
    float reducedChiSquare = 0;
    GraphFunction function; // filled only when fitDone
    QString title, xLabel, yLabel;

    // The Y error of each point as the graph shows it: the sigma, or for data fitted without error
    // estimates the sigma scaled to a reduced chi-square of 1.
    GraphFloats graphYErrors() const;
};

// Whether the data set's Y (X) errors can be drawn as error bars.
bool YBarsPossible(const GraphErrorModes& modes, bool fitDone, bool yErrorsEntered);
bool XBarsPossible(const GraphErrorModes& modes, bool xErrorsAllowed, bool xModeSet, bool xErrorsEntered);

class DataSet;
// The working copies of the current data set as activation takes them: the X errors only when X
// errors are allowed, the entered errors only when there are any, the function only after a fit.
GraphData WorkingCopies(const DataSet& dataSet, Edition edition);

// The settings of the graph screen (the first data set's, and those the whole graph shares).
struct GraphSettings {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::int16_t minorTickX = 0, minorTickY = 0; // 0 automatic, 1 on, 2 off
    bool yBarsOn = false, yBarsAuto = true;
    bool xBarsOn = false, xBarsAuto = true;
    std::int16_t errBarStep = 1; // 1 every bar, N every Nth, -1 the middle bar only
    std::int16_t axisType = 0;   // 1 linear, 2 semi-log, 3 log-log
    QString title, xLabel, yLabel;
    std::int16_t pointStyle = 6; // hollow square
    std::int16_t fontNumber = 1;
    std::int16_t lineStyle = 1;
    bool plotFunction = false;
    bool noteOn = false;
    std::array<QString, 4> noteLines;
    std::array<std::int16_t, 4> legendCodes{};
    float noteX = 0, noteY = 0;   // the note's place as fractions of the graph area
    std::int16_t orientation = 0; // 1 portrait, 0 landscape
    std::int16_t psSize = 1;      // 0 small, 1 large
    QString psFileName;
    bool useGhostscript = true; // false: the viewer
    bool lockTitles = false, lockRanges = false;
};

// A data set kept to be drawn with the current one.
struct SecondDataSet {
    bool held = false;
    std::int16_t pointStyle = 16; // solid square
    std::int16_t lineStyle = 1;
    bool plotFunction = false;
    bool yBarsOn = false, yBarsAuto = true;
    bool xBarsOn = false, xBarsAuto = true;
    GraphErrorModes modes;
    bool yModeSet = false, xModeSet = false;
    bool fitDone = false;
    std::int16_t pointCount = 0, capacity = 0;
    float reducedChiSquare = 0;
    GraphFunction function;
    GraphData points; // the data set as it was kept
};

} // namespace frontend

#endif

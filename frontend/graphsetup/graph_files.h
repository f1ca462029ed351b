// The files the graph program reads: the configuration file (SaveCfg) and the graph data files
// (SavePGFile, or pgdat for large sets), written from the graph screen's working copies and settings.
#ifndef FRONTEND_GRAPHSETUP_GRAPH_FILES_H
#define FRONTEND_GRAPHSETUP_GRAPH_FILES_H

#include "graphsetup/graph_data.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace frontend {

// What a graph run produces (MakeGraph's plotOut).
enum class PlotOut : std::int16_t {
    SavePostScript = 1,
    Screen = 2,
    PostScriptPrinter = 3,
    Viewer = 4,
    Ghostscript = 5,
};

// From this many points on, pgtemp.dat is written by pgdat.
inline constexpr std::int16_t PgdatPointCount = 1000;

inline const QString PrimaryDataFileName = QStringLiteral("pgtemp.dat");
inline const QString SecondDataFileName = QStringLiteral("pgtemp2.dat");
inline const QString ConfigFileName = QStringLiteral("pgtemp.cfg");
inline const QString PostScriptFileName = QStringLiteral("pgtemp.ps");

// A real as the graph files write it: the shortest text that reads back as the same float ("5",
// "0.1", "1e-05").
QString GraphNumber(float value);

// The lines of the configuration file, without the five empty lines that end the file.
QStringList ConfigLines(const GraphData& data, const GraphSettings& settings, const SecondDataSet& second,
                        const QString& firstDataFile, const QString& secondDataFile, PlotOut plotOut);

// Writes the configuration file (the lines and five empty lines). The file is replaced whole or not
// at all; the writer's error text, or empty after success.
QString SaveCfg(const GraphData& data, const GraphSettings& settings, const SecondDataSet& second,
                const QString& firstDataFile, const QString& secondDataFile, const QString& configFile,
                PlotOut plotOut);

// Which error columns a graph data file carries: individually entered errors whose bars are on.
struct DataColumns {
    bool yErrors = false;
    bool xErrors = false;
    // The layout code of data2str: 0 none, 1 Y only, 2 X only, 3 both.
    std::int16_t layout() const { return static_cast<std::int16_t>((yErrors ? 1 : 0) + (xErrors ? 2 : 0)); }
};
DataColumns FileColumns(const GraphData& data, bool yBarsOn, bool xBarsOn);
// The columns of the second data set's file. The graph program keeps a column declared by the first
// section for the second unless the second section declares its own source, so the file carries the
// columns that are in force when it is read.
DataColumns SecondFileColumns(const GraphData& data, const GraphSettings& settings,
                              const SecondDataSet& second);

// Writes one graph data file: the names and experiment as a header line (when not empty) and one
// line per point. The file is replaced whole or not at all; the writer's error text, or empty.
QString SavePGFile(const QString& fileName, const GraphData& data, DataColumns columns);

// Writes pgtemp.dat in the temporary folder for a graph run: SavePGFile below 1000 points, pgdat
// from 1000 on. pgdat writes no X error column, so a set whose X error bars come from the file is
// always written by SavePGFile. The writer's error text, or empty.
QString WritePrimaryDataFile(const QString& tempFolder, const GraphData& data, DataColumns columns);

} // namespace frontend

#endif

// Data sets and helpers shared by the graph tests.
#ifndef FRONTEND_GRAPHSETUP_TESTS_GRAPH_FIXTURE_H
#define FRONTEND_GRAPHSETUP_TESTS_GRAPH_FIXTURE_H

#include "graphsetup/graph_data.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cmath>

namespace frontend::testing_graph {

// A radioactive decay measured every half second with 5 % errors, fitted by the exponential model
// y = A exp(Bx) of the non-linear edition.
inline GraphData DecayFit() {
    GraphData data;
    data.names = QStringLiteral("Ann Smith");
    data.experiment = QStringLiteral("Radioactive decay");
    data.modes = {YKindGiven, YSubPercentage, 0.05f, XModeNotSet, 0};
    data.yModeSet = true;
    data.fitDone = true;
    data.pointCount = 12;
    data.capacity = 100;
    for (int i = 1; i <= data.capacity; ++i) {
        const float x = i <= data.pointCount ? 0.5f * static_cast<float>(i) : 0.0f;
        const float y = i <= data.pointCount ? 100.0f * std::exp(-0.4f * x) : 0.0f;
        data.x.push_back(x);
        data.y.push_back(y);
        data.ySigma.push_back(0.05f * y);
        data.xSigma.push_back(0);
        data.yErrorsRaw.push_back(0);
        data.xErrorsRaw.push_back(0);
    }
    data.reducedChiSquare = 0.93f;
    data.function = {3, 2, {100.5f, -0.401f}, {}};
    data.title = QStringLiteral("Radioactive decay");
    data.xLabel = QStringLiteral("Time (s)");
    data.yLabel = QStringLiteral("Counts per second");
    return data;
}

// The screen's settings for a data set as activation leaves them on linear axes from 0.
inline GraphSettings SettingsFor(const GraphData& data) {
    GraphSettings settings;
    settings.axisType = 1;
    settings.xMax = 7;
    settings.yMax = 100;
    settings.title = data.title;
    settings.xLabel = data.xLabel;
    settings.yLabel = data.yLabel;
    settings.plotFunction = data.fitDone;
    return settings;
}

// n points on y = 2x with individual errors 0.5 in Y and 0.25 in X, names and experiment set.
inline GraphData Line(std::int16_t n) {
    GraphData data;
    data.names = QStringLiteral("Ada Byron");
    data.experiment = QStringLiteral("Pendulum");
    data.pointCount = n;
    data.capacity = n;
    for (int i = 1; i <= n; ++i) {
        data.x.push_back(static_cast<float>(i));
        data.y.push_back(2.0f * static_cast<float>(i));
        data.ySigma.push_back(0.5f);
        data.yErrorsRaw.push_back(0.5f);
        data.xErrorsRaw.push_back(0.25f);
        data.xSigma.push_back(0.25f);
    }
    return data;
}

// The lines of a text file without their CR LF ends.
inline QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// Sets an environment variable while it lives (the programs the test starts inherit it).
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentVariable() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// Points TMPDIR, where the graph libraries and the graph program put their files, at a test's own
// folder while it lives.
class TemporaryFolderVariable : public EnvironmentVariable {
  public:
    explicit TemporaryFolderVariable(const QString& folder)
        : EnvironmentVariable("TMPDIR", QFile::encodeName(folder)) {}
};

} // namespace frontend::testing_graph

#endif

// What the graph program drew, read back from its PostScript: the markers of the points and the
// polylines of the curves, in the page's own coordinates (clipped to the graph's frame). The graph lies in an
// embedded document whose page setup ends with "%%EndPageSetup"; only what follows it is read.
#ifndef FRONTEND_GRAPHSETUP_TESTS_POSTSCRIPT_DRAWING_H
#define FRONTEND_GRAPHSETUP_TESTS_POSTSCRIPT_DRAWING_H

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

namespace frontend::testing_graph {

struct PostScriptDrawing {
    std::vector<QRectF> rectangles;          // filled squares (the markers), in drawing order
    std::vector<std::vector<QPointF>> paths; // every path of "m" and "l" segments

    // Paths with at least `vertices` points: the fitted curves (error bars and ticks are short).
    std::vector<std::vector<QPointF>> curves(std::size_t vertices = 50) const {
        std::vector<std::vector<QPointF>> result;
        for (const auto& path : paths)
            if (path.size() >= vertices) result.push_back(path);
        return result;
    }
};

inline PostScriptDrawing ReadDrawing(const QByteArray& postScript) {
    PostScriptDrawing drawing;
    const qsizetype start = postScript.lastIndexOf("%%EndPageSetup");
    if (start < 0) return drawing;
    const QByteArray body = postScript.mid(start + 14);
    std::vector<double> operands;
    std::vector<QPointF> path;
    std::optional<QRectF> rectangle; // the last "re", until it is filled or used as a clip
    const auto endPath = [&] {
        if (path.size() > 1) drawing.paths.push_back(path);
        path.clear();
    };
    for (const QByteArray& token : body.simplified().split(' ')) {
        bool number = false;
        const double value = token.toDouble(&number);
        if (number) {
            operands.push_back(value);
            continue;
        }
        const auto last = [&](std::size_t k) { return operands[operands.size() - k]; };
        if (token == "m" && operands.size() >= 2) {
            if (path.size() > 1) drawing.paths.push_back(path);
            path = {QPointF(last(2), last(1))};
        } else if (token == "l" && operands.size() >= 2 && !path.empty()) {
            path.emplace_back(last(2), last(1));
        } else if (token == "re" && operands.size() >= 4) {
            rectangle = QRectF(last(4), last(3), last(2), last(1));
        } else if (token == "S" || token == "f" || token == "n" || token == "W") {
            if (token == "f" && rectangle) drawing.rectangles.push_back(*rectangle);
            rectangle.reset();
            endPath();
        }
        operands.clear();
    }
    endPath();
    return drawing;
}

} // namespace frontend::testing_graph

#endif

// The data grid's model: 16000 rows with the columns X, [X error,] Y, Y error over the arrays the
// data screen's driver names (the data set's, or those of points being typed). Cells show
// FormatCell texts; a column the driver does not fill stays empty. The grid only shows the points;
// they change through the data screen's commands.
#ifndef FRONTEND_DATA_POINT_TABLE_MODEL_H
#define FRONTEND_DATA_POINT_TABLE_MODEL_H

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace frontend {

enum class PointColumn { X, XError, Y, YError };

// The column layout: with X errors allowed X, X error, Y, Y error, else X, Y, Y error.
int PointColumnCount(bool xErrorColumn);
// The kind of column `column` (from 0), or nothing outside the layout.
std::optional<PointColumn> PointColumnAt(bool xErrorColumn, int column);

// What the grid shows: the arrays of its columns (element i - 1 for row i), how many rows are filled,
// and whether the error columns show their sigmas. The arrays must outlive what the grid shows.
struct GridRows {
    const std::vector<float>* x = nullptr;
    const std::vector<float>* y = nullptr;
    const std::vector<float>* ySigma = nullptr;
    const std::vector<float>* xSigma = nullptr;
    int rows = 0;
    bool ySigmaShown = false;
    bool xSigmaShown = false;
};

class PointTableModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit PointTableModel(QObject* parent = nullptr);

    void setXErrorColumn(bool withXErrors);
    std::optional<PointColumn> kindOf(int column) const { return PointColumnAt(withXErrors_, column); }

    // Shows the rows; GridRows{} empties every cell.
    void show(const GridRows& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    bool withXErrors_ = false;
    GridRows shown_;
};

} // namespace frontend

#endif

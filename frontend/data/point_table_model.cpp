/*
 * Implements the grid's table model over borrowed arrays. The layout functions map a column number
 * to its kind, and data() reads, for each cell, the GridRows pointers last handed to show(). The
 * row count is fixed at MaxPoints, so show() only signals that every cell changed.
 * setXErrorColumn, by contrast, resets the model because the column count changes.
 */
#include "data/point_table_model.h"

#include "session/number_format.h"
#include "session/session.h"

namespace frontend {

int PointColumnCount(bool xErrorColumn) {
    return xErrorColumn ? 4 : 3;
}

std::optional<PointColumn> PointColumnAt(bool xErrorColumn, int column) {
    static constexpr PointColumn withX[] = {PointColumn::X, PointColumn::XError, PointColumn::Y,
                                            PointColumn::YError};
    static constexpr PointColumn withoutX[] = {PointColumn::X, PointColumn::Y, PointColumn::YError};
    // The range check comes before indexing: with X errors column 3 is YError, while without them
    // column 3 is out of range and gives nothing.
    if (column < 0 || column >= PointColumnCount(xErrorColumn)) return std::nullopt;
    return xErrorColumn ? withX[column] : withoutX[column];
}

PointTableModel::PointTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void PointTableModel::setXErrorColumn(bool withXErrors) {
    // Skipping an unchanged flag avoids a model reset, which would make the view drop its
    // selection and scroll position.
    if (withXErrors == withXErrors_) return;
    beginResetModel();
    withXErrors_ = withXErrors;
    endResetModel();
}

void PointTableModel::show(const GridRows& rows) {
    shown_ = rows;
    // The model's size does not change here, so one dataChanged over the whole grid repaints old
    // and new rows alike; rows past shown_.rows then read as empty.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int PointTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MaxPoints;
}

int PointTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PointColumnCount(withXErrors_);
}

QVariant PointTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Rows at or past the filled count give nothing, so with rows == 3, row 3 stays blank even
    // when the arrays are longer.
    if (role != Qt::DisplayRole || index.row() >= shown_.rows) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto cell = [row](const std::vector<float>* values, bool shown) -> QVariant {
        return shown && values && row < values->size() ? QVariant(FormatCell((*values)[row])) : QVariant();
    };
    // The dereference holds because checkIndex has already rejected columns outside columnCount,
    // which uses the same layout.
    switch (*kindOf(index.column())) {
    case PointColumn::X:
        return cell(shown_.x, true);
    case PointColumn::Y:
        return cell(shown_.y, true);
    case PointColumn::YError:
        return cell(shown_.ySigma, shown_.ySigmaShown);
    case PointColumn::XError:
        return cell(shown_.xSigma, shown_.xSigmaShown);
    }
    return {};
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1, so row 0 is labelled 1 to match the point numbers.
    if (orientation == Qt::Vertical) return section + 1;
    const auto kind = kindOf(section);
    if (!kind) return {};
    switch (*kind) {
    case PointColumn::X:
        return QStringLiteral("X");
    case PointColumn::XError:
        return QStringLiteral("X error");
    case PointColumn::Y:
        return QStringLiteral("Y");
    case PointColumn::YError:
        return QStringLiteral("Y Error");
    }
    return {};
}

} // namespace frontend

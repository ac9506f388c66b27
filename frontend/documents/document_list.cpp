/*
 * Table model over a vector of rows. Each row holds its status caption, its image index, the four
 * display texts and the unique_ptr that owns its TPDFState. Mutators wrap each change in the
 * matching insert, remove or reset calls, or in a dataChanged for the status cell, so attached
 * views stay in step. Row accessors check the index first and give an empty text, -1, a shared
 * empty SubItems or null when it is out of range. data() derives each role per cell from the row.
 */
#include "document_list.h"

#include "row_status.h"

#include <utility>

namespace {

// Ordered as the Column enum, which headerData uses as the index.
const char *const Headers[DocumentListModel::ColumnCount] = {"Status", "PDF File", "Source Folder", "Size", "Pages"};

bool centred(int column)
{
    return column == DocumentListModel::SizeColumn || column == DocumentListModel::PagesColumn;
}

}  // namespace

DocumentListModel::DocumentListModel(std::array<QIcon, 3> images, QObject *parent)
    : QAbstractTableModel(parent), images_(std::move(images))
{
}

DocumentListModel::~DocumentListModel() = default;

int DocumentListModel::addRow(const QString &caption, int image, const SubItems &subItems,
                              std::unique_ptr<TPDFState> state)
{
    // The new row's index is the old count, so three rows give index 3; the insert bracket tells
    // views of exactly that one row.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(Row{caption, image, subItems, std::move(state)});
    endInsertRows();
    return row;
}

void DocumentListModel::setStatus(int row, const QString &caption, int image)
{
    if (!valid(row))
        return;
    rows_[row].caption = caption;
    rows_[row].image = image;
    // Only the status cell changes, so only it is reported; the other columns keep their text.
    const QModelIndex status = index(row, StatusColumn);
    emit dataChanged(status, status);
}

void DocumentListModel::removeDocument(int row)
{
    if (!valid(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // Erasing destroys the row's unique_ptr and frees its record; later rows shift down by one, so
    // a row index held elsewhere no longer names the same document.
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void DocumentListModel::clear()
{
    // A reset rather than a removal range, since every row goes at once.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

QString DocumentListModel::caption(int row) const
{
    return valid(row) ? rows_[row].caption : QString();
}

int DocumentListModel::image(int row) const
{
    return valid(row) ? rows_[row].image : -1;
}

const DocumentListModel::SubItems &DocumentListModel::subItems(int row) const
{
    // A function-local static, so an invalid row still yields a reference that outlives the call.
    static const SubItems none;
    return valid(row) ? rows_[row].subItems : none;
}

TPDFState *DocumentListModel::state(int row) const
{
    return valid(row) ? rows_[row].state.get() : nullptr;
}

int DocumentListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DocumentListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DocumentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.row()))
        return QVariant();
    const Row &row = rows_[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case StatusColumn: return row.caption;
        case FileColumn: return row.subItems.fileName;
        case FolderColumn: return row.subItems.folder;
        case SizeColumn: return row.subItems.size;
        case PagesColumn: return row.subItems.pages;
        }
        break;
    case Qt::DecorationRole:
        // An image index outside the three icons shows no icon, though ImageRole still reports the
        // index.
        if (column == StatusColumn && row.image >= 0 && row.image < static_cast<int>(images_.size()))
            return images_[row.image];
        break;
    case ImageRole:
        if (column == StatusColumn)
            return row.image;
        break;
    case Qt::TextAlignmentRole:
        if (centred(column))
            return int(Qt::AlignCenter);
        break;
    case Qt::ToolTipRole:
        // The workbook a converted row wrote, whose name may not be the
        // document's own ("report (2).xls").
        if (row.state && row.caption == QLatin1String(StatusSucceed))
            return row.state->TargetPath;
        break;
    }
    return QVariant();
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(Headers[section]);
    if (role == Qt::TextAlignmentRole)
        return int(centred(section) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags DocumentListModel::flags(const QModelIndex &index) const
{
    // Read-only rows the user selects whole.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

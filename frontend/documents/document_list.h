// The main window's list of documents: one row per added PDF, shown as the
// columns "Status", "PDF File", "Source Folder", "Size" and "Pages", each row
// owning its TPDFState. A row's record lives exactly as long as the row:
// removing a row, clearing the list or destroying the model frees it.
//
// The status column shows one of the list's images by its index (0 failed,
// 1 handled, 2 waiting); ImageRole gives the index itself. A converted row
// ("Succeed") shows the workbook it wrote as the tool tip of its cells. Every
// text is shown as plain text.
#pragma once

#include "pdf_state.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentListModel)

public:
    enum Column { StatusColumn, FileColumn, FolderColumn, SizeColumn, PagesColumn, ColumnCount };
    static constexpr int ImageRole = Qt::UserRole + 1;

    // What the four columns after the status show.
    struct SubItems {
        QString fileName;
        QString folder;  // with its trailing "/"
        QString size;
        QString pages;
    };

    explicit DocumentListModel(std::array<QIcon, 3> images, QObject *parent = nullptr);
    ~DocumentListModel() override;

    // Adds a row at the end and returns its index.
    int addRow(const QString &caption, int image, const SubItems &subItems, std::unique_ptr<TPDFState> state);
    void setStatus(int row, const QString &caption, int image);
    // Removes one row, or every row, freeing their records.
    void removeDocument(int row);
    void clear();

    QString caption(int row) const;
    int image(int row) const;
    const SubItems &subItems(int row) const;
    // The row's record; null for a row that does not exist.
    TPDFState *state(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row {
        QString caption;
        int image = 0;
        SubItems subItems;
        std::unique_ptr<TPDFState> state;
    };
    bool valid(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    std::array<QIcon, 3> images_;
    std::vector<Row> rows_;
};

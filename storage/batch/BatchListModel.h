#pragma once
// Shows a CBatchList in a table view: check boxes in the first column, zebra
// rows, the hidden text and code columns drawn in the background colour and
// the status coloured by its result.

#include <QAbstractTableModel>
#include <functional>

#include "storage/batch/BatchList.h"

class CBatchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CBatchListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const CBatchList& List() const { return m_list; }
    // Changes the rows; the view reads them anew.
    void Update(const std::function<void(CBatchList&)>& change);
    // Changes the rows' content but not their number; the selection stays.
    void Refresh(const std::function<void(CBatchList&)>& change);
    // Changes one row's status in place.
    void SetStatus(int id, const std::string& status);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    CBatchList m_list;
};

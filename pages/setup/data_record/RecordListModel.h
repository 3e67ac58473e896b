#pragma once
// Shows a RecordList in a table view. The list is changed through Update, which
// tells the view to read it anew.

#include <QAbstractTableModel>
#include <functional>

#include "pages/setup/data_record/RecordList.h"

class CRecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CRecordListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const RecordList& List() const { return m_list; }
    void Update(const std::function<void(RecordList&)>& change);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    RecordList m_list;
};

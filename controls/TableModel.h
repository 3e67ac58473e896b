#pragma once
// The one table model of the program's report lists: shows a plain TableList
// (link/TableList.h) that the page keeps, zebra rows included. The list is
// changed through the model's calls, which tell the view what changed.

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "link/TableList.h"

class CTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The list outlives the model. Zebra lists tint their odd rows.
    enum class Rows { Plain, Zebra };
    CTableModel(TableList& list, Rows rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_list(list), m_rows(rows) {}

    TableList& List() const { return m_list; }

    // Any change; the view reads the whole list anew.
    void Update(const std::function<void()>& change);
    // A change of texts only, not of the rows' number: the selection stays.
    void Refresh(const std::function<void()>& change);
    // One cell changed in place.
    void CellChanged(int row, int column);
    // Reorders the rows: reorder sorts the list and returns, for each new row,
    // the row it was before. Selected rows stay selected.
    void Reorder(const std::function<std::vector<int>()>& reorder);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    TableList& m_list;
    Rows m_rows;
};

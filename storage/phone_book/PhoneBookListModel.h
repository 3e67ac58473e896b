#pragma once
// The phone-book page's report list: one row per device in four columns. The
// passwords are shown as one asterisk per character; the rows keep them whole.

#include <QAbstractTableModel>
#include <vector>

#include "storage/phone_book/AddressBook.h"
#include "storage/phone_book/PhoneBookFields.h"

class CPhoneBookListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CPhoneBookListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces every row; the selection goes without a selection change.
    void SetRows(std::vector<PhoneBookEntry> rows);
    // Reorders the rows; a selected row stays selected.
    void Sort(PhoneBookSort sort);

    const std::vector<PhoneBookEntry>& Rows() const { return m_rows; }
    const PhoneBookEntry& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<PhoneBookEntry> m_rows;
};

#pragma once
// The "  Data Record  " page (template 134): queries the records a logger has
// logged from a start date and time, and lists every sample, or the live
// data of a status reply, one row each.
//
// Messages: WM_RECORD_REPLY (records "#STD:"), WM_STATUS_REPLY (live data
// "#STA:"), WM_CLEAR_PAGE; WM_DEVICE_STATUS is ignored.

#include <functional>
#include <string>

#include "controls/DialogPage.h"
#include "pages/setup/data_record/RecordQuery.h"
#include "pages/setup/data_record/RecordReplies.h"

class CBitmapButton;
class CDropDownCombo;
class CTableModel;
class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QTableView;

// Refills a record-count list by the link mode; any earlier choice is dropped.
void OnCbnDropdownRecordCount(QComboBox* list);

// The controls of a record query page, shared by the Data Record page and its
// twins of the hidden tab controls: "Date:", "Hour:", "Minute:", "Number of
// Records:", the Query button and the report list.
class RecordQueryControls {
public:
    // Builds them on the page; the count list and the Query button take the
    // page's ids. The count list is refilled on every drop-down.
    void Build(CDialogPage* page, int countId, int queryId, QAbstractItemModel* model);
    // Hours "0" to "23", minutes "0" to "59", nothing chosen, today's date.
    void Init();
    // The chosen date, hour, minute and count.
    RecordQueryChoices Choices() const;
    // Hour, minute and count without a choice.
    void ClearChoices();
    // The list's column widths from its columns.
    void ApplyColumnWidths(const RecordList& list);
    CBitmapButton* QueryButton() const { return m_btnQuery; }

private:
    QDateEdit* m_dateCtrl = nullptr;
    QTableView* m_listRecord = nullptr;
    QComboBox* m_cbHour = nullptr;
    QComboBox* m_cbMinute = nullptr;
    CDropDownCombo* m_cbCount = nullptr;
    CBitmapButton* m_btnQuery = nullptr;
};

class CSet3 : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 134;

    // Control ids of template 134.
    enum ControlId : int {
        IDC_RECORD_HOUR = 1003,
        IDC_RECORD_COUNT = 1004,
        IDC_RECORD_MINUTE = 1005,
        IDC_RECORD_QUERY = 1006,
        IDC_RECORD_LIST = 1011,
        IDC_RECORD_DATE = 1086,
    };

    CSet3();

    // Query: the ready check, then SendRecordQuery.
    void OnBnClickedQuery();
    // The query once the link and the device are ready: builds it from the
    // choices and sends it; unless it was refused, an empty list waits for
    // the records.
    void SendRecordQuery();
    LRESULT OnRecordReply(const std::string& reply);
    LRESULT OnLiveReply(const std::string& reply);
    LRESULT OnClearPage();

    const DataRecordList& Records() const { return m_records; }
    const RecordList& List() const { return m_records.List(); }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Shows the list after a change, and the note of a cut reply once the
    // reply has been handled.
    void Change(const std::function<void()>& change);

    DataRecordList m_records;
    CTableModel* m_model;
    RecordQueryControls m_query;
};

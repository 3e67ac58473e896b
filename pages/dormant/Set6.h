#pragma once
// The record query pages of the hidden tab controls (templates 137 and 147):
// twins of the Data Record page with fixed list columns. Nothing in the
// program creates their windows. The query is the Data Record page's; the
// layout lives in FixedRecordReplies.

#include <string>

#include "controls/DialogPage.h"
#include "pages/dormant/FixedRecordReplies.h"
#include "pages/setup/data_record/Set3.h"

class CTableModel;

// What the two pages share; each page gives its layout, control ids and code.
class CFixedRecordPage : public CDialogPage {
    Q_OBJECT
public:
    // The Data Record page's ids; the count list and Query differ by page.
    enum ControlId : int {
        IDC_RECORD_HOUR = CSet3::IDC_RECORD_HOUR,
        IDC_RECORD_MINUTE = CSet3::IDC_RECORD_MINUTE,
        IDC_RECORD_LIST = CSet3::IDC_RECORD_LIST,
        IDC_RECORD_DATE = CSet3::IDC_RECORD_DATE,
    };

    // Query: the ready check, then the Data Record page's query under the
    // page's code; afterwards every row goes.
    void OnBnClickedQuery();
    LRESULT OnRecordReply(const std::string& reply);
    LRESULT OnLiveReply(const std::string& reply);
    // No selections and no rows; the columns stay.
    LRESULT OnClearPage();

    const RecordList& List() const { return m_list; }
    int m_nRow = 0;  // where the next record row goes

protected:
    CFixedRecordPage(unsigned templateId, FixedRecordPage layout, int countId, int queryId,
                     int code);

    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    const FixedRecordPage m_layout;
    const int m_nCountId;
    const int m_nQueryId;
    const int m_nCode;
    RecordList m_list;
    CTableModel* m_model;
    RecordQueryControls m_query;
};

// The record query page of the first hidden tab control: records listed in
// order, live data with its relays.
class CSet6 : public CFixedRecordPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 137;
    enum : int {
        IDC_RECORD_QUERY = 1004,
        IDC_RECORD_COUNT = 1006,
    };

    CSet6();
};

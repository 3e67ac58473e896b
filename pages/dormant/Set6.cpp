/*
 * Implements the record query page shared by the dormant pages: the query controls build the Data
 * Record page's query under this page's own code, and the reply messages then fill a list whose
 * columns come from the page's fixed layout. m_nRow is the row cursor shared by the query and both
 * reply handlers: a sent query sets it back to zero, and each reply hands it to the layout's
 * helpers. Every change to m_list goes through m_model->Update, so the table model sees the whole
 * change at once. CSet6 only supplies its template, the Pulse layout, its count and Query ids and
 * its command code.
 */
#include "pages/dormant/Set6.h"

#include "controls/BitmapButton.h"
#include "controls/TableModel.h"
#include "link/CommandBuild.h"
#include "link/CommandCodes.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/data_record/RecordQuery.h"
#include "pages/setup/data_record/RecordReplies.h"

// m_list is declared before m_model, so it already exists when the model is built around it in
// this initializer list.
CFixedRecordPage::CFixedRecordPage(unsigned templateId, FixedRecordPage layout, int countId,
                                   int queryId, int code)
    : CDialogPage(templateId),
      m_layout(layout),
      m_nCountId(countId),
      m_nQueryId(queryId),
      m_nCode(code),
      m_model(new CTableModel(m_list, CTableModel::Rows::Plain, this)) {}

void CFixedRecordPage::BuildControls() {
    // The query controls take the model, and they are built here, before OnInitDialog uses them
    // for column widths and their initial state.
    m_query.Build(this, m_nCountId, m_nQueryId, m_model);
    connect(m_query.QueryButton(), &QPushButton::clicked, this,
            &CFixedRecordPage::OnBnClickedQuery);
}

bool CFixedRecordPage::OnInitDialog() {
    // The columns are fixed: they are made once.
    m_model->Update([this] { InitFixedRecordColumns(m_list, m_layout); });
    // The widths can only be applied after the columns exist, so this follows the column setup
    // above.
    m_query.ApplyColumnWidths(m_list);
    m_query.Init();
    return true;
}

LRESULT CFixedRecordPage::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    switch (msg) {
        case WM_RECORD_REPLY:
            return OnRecordReply(ParamText(lParam));
        case WM_STATUS_REPLY:
            return OnLiveReply(ParamText(lParam));
        case WM_CLEAR_PAGE:
            return OnClearPage();
        default:
            return 0;
    }
}

void CFixedRecordPage::OnBnClickedQuery() {
    // When the link is not ready, nothing is built or sent, and the rows and row cursor stay as
    // they were.
    if (!CanSendCommand()) return;
    const CommandBuild build =
        BuildRecordQuery(GetCurrentDevice().m_strEnquiryPassword, m_query.Choices(), m_nCode);
    Send(build);
    // A build that yields no command leaves the list and m_nRow untouched; only a real command
    // clears the rows.
    if (!build.command) return;
    // The columns are fixed: only the rows go, whether or not the write succeeded.
    m_nRow = 0;
    m_model->Update([this] { m_list.DeleteAllItems(); });
}

LRESULT CFixedRecordPage::OnRecordReply(const std::string& reply) {
    // An empty reply adds no row and does not move the cursor.
    if (reply.empty()) return 0;
    m_model->Update([&] { AddFixedRecordReply(m_list, m_nRow, reply, m_layout); });
    return 0;
}

LRESULT CFixedRecordPage::OnLiveReply(const std::string& reply) {
    if (reply.empty()) return 0;
    // Live data uses the same list and cursor as the record rows, through the layout's own
    // live-reply helper.
    m_model->Update([&] { ShowFixedLiveReply(m_list, m_nRow, reply, m_layout); });
    return 0;
}

LRESULT CFixedRecordPage::OnClearPage() {
    m_query.ClearChoices();
    // Both the choices and the rows are cleared, but m_nRow is not reset here; the next sent query
    // resets it.
    m_model->Update([this] { ClearRecordList(m_list); });
    return 0;
}

CSet6::CSet6()
    : CFixedRecordPage(kTemplateId, FixedRecordPage::Pulse, IDC_RECORD_COUNT, IDC_RECORD_QUERY,
                       CODE_DORMANT_RECORD_QUERY_6) {}

/*
 * Builds the Data Record page's query row and report list, sends a record query from the chosen
 * date, hour, minute and count, and passes record, live and clear messages to a DataRecordList.
 * Every change to that list goes through Change, which wraps it in the table model's Update,
 * applies the list's column widths to the view, and then queues any note about a cut reply.
 * RecordQueryControls owns the widgets, and Build must run before Init because Init fills the
 * combos that Build creates. The CTableModel is given m_records when it is constructed, and it
 * reads the rows and captions through the TableList overrides.
 */
#include "pages/setup/data_record/Set3.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>

#include "controls/BitmapButton.h"
#include "controls/DropDownCombo.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/PhoneBookEntry.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Text.h"

// The list is refilled from the link mode in force when it drops down. Setting the index to -1
// leaves nothing chosen, so a count picked under another link mode does not stay selected.
void OnCbnDropdownRecordCount(QComboBox* list) {
    list->clear();
    for (const std::string& choice : RecordCountChoices(GetCommandState().m_nLinkMode))
        list->addItem(ToQ(choice));
    list->setCurrentIndex(-1);
}

// m_records is declared before m_model, so the list already exists when the model is given it.
// Reordering these members would hand the model a list that has not been constructed yet.
CSet3::CSet3()
    : CDialogPage(kTemplateId),
      m_model(new CTableModel(m_records, CTableModel::Rows::Zebra, this)) {}

void RecordQueryControls::Build(CDialogPage* page, int countId, int queryId,
                                QAbstractItemModel* model) {
    PageBuilder b(page);
    b.Caption("Date:", {10, 12, 24, 10});
    m_dateCtrl = WithId(new QDateEdit(page), CSet3::IDC_RECORD_DATE);
    m_dateCtrl->setCalendarPopup(true);
    m_dateCtrl->setGeometry(CDialogPage::Dlu(36, 9, 70, 14));
    b.Caption("Hour:", {118, 12, 22, 10});
    m_cbHour = b.List(CSet3::IDC_RECORD_HOUR, {142, 9, 36, 14});
    b.Caption("Minute:", {190, 12, 30, 10});
    m_cbMinute = b.List(CSet3::IDC_RECORD_MINUTE, {222, 9, 36, 14});
    b.Caption("Number of Records:", {270, 12, 76, 10});
    m_cbCount = WithId(new CDropDownCombo(page), countId);
    m_cbCount->setGeometry(CDialogPage::Dlu(348, 9, 36, 14));
    m_btnQuery = b.SendButton(queryId, {400, 7, 60, 18}, true, "Query");
    m_listRecord = b.ReportList(CSet3::IDC_RECORD_LIST, {10, 34, 479, 296}, model);

    // The lambda captures only the widget pointer. Because the page is the connection's context
    // object, Qt drops the connection when the page is destroyed.
    CDropDownCombo* count = m_cbCount;
    QObject::connect(count, &CDropDownCombo::dropDown, page,
                     [count] { OnCbnDropdownRecordCount(count); });
}

void RecordQueryControls::Init() {
    SkinSendButton(m_btnQuery);
    // Items are plain "%d" text, so Choices passes hour 7 as "7" and not as "07".
    for (int h = 0; h <= 23; ++h) m_cbHour->addItem(ToQ(CFormat("%d", h)));
    for (int m = 0; m <= 59; ++m) m_cbMinute->addItem(ToQ(CFormat("%d", m)));
    ClearChoices();
    m_dateCtrl->setDate(QDate::currentDate());
}

RecordQueryChoices RecordQueryControls::Choices() const {
    const QDate date = m_dateCtrl->date();
    return {date.year(),
            date.month(),
            date.day(),
            FromQ(m_cbHour->currentText()),
            FromQ(m_cbMinute->currentText()),
            FromQ(m_cbCount->currentText())};
}

void RecordQueryControls::ClearChoices() {
    m_cbHour->setCurrentIndex(-1);
    m_cbMinute->setCurrentIndex(-1);
    m_cbCount->setCurrentIndex(-1);
}

void RecordQueryControls::ApplyColumnWidths(const RecordList& list) {
    // Nothing is resized until Build has created the list view.
    if (!m_listRecord) return;
    QHeaderView* header = m_listRecord->horizontalHeader();
    for (int i = 0; i < list.GetColumnCount(); ++i)
        header->resizeSection(i, list.GetColumn(i).m_nWidth);
}

void CSet3::BuildControls() {
    m_query.Build(this, IDC_RECORD_COUNT, IDC_RECORD_QUERY, m_model);
    connect(m_query.QueryButton(), &QPushButton::clicked, this, &CSet3::OnBnClickedQuery);
}

bool CSet3::OnInitDialog() {
    const int model = GetDeviceProfile().m_nModel;
    Change([&] { m_records.Init(model); });
    m_query.Init();
    return true;
}

LRESULT CSet3::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    switch (msg) {
        case WM_RECORD_REPLY:
            return OnRecordReply(ParamText(lParam));
        case WM_STATUS_REPLY:
        case WM_LIVE_DATA_REPLY:
            return OnLiveReply(ParamText(lParam));
        case WM_CLEAR_PAGE:
            return OnClearPage();
        default:
            return 0;  // WM_DEVICE_STATUS and the rest are ignored
    }
}

void CSet3::OnBnClickedQuery() {
    if (!CanSendCommand()) return;
    SendRecordQuery();
}

void CSet3::SendRecordQuery() {
    if (!IsWindowCreated()) return;
    const CommandBuild build =
        BuildRecordQuery(GetCurrentDevice().m_strEnquiryPassword, m_query.Choices());
    Send(build);
    // A refused build leaves the shown rows as they were. Only a built command resets the list to
    // the model's base columns.
    if (!build.command) return;
    // The records of this query start a fresh list, whether or not the write
    // succeeded.
    const int model = GetDeviceProfile().m_nModel;
    Change([&] { m_records.StartQuery(model); });
}

LRESULT CSet3::OnRecordReply(const std::string& reply) {
    if (!IsWindowCreated() || SaysNothing(reply)) return 0;
    const int model = GetDeviceProfile().m_nModel;
    // Replies are appended, so the records of one query accumulate across replies until StartQuery
    // or Clear starts the list afresh.
    Change([&] { m_records.AddRecordReply(reply, model); });
    return 0;
}

LRESULT CSet3::OnLiveReply(const std::string& reply) {
    if (!IsWindowCreated() || SaysNothing(reply)) return 0;
    const int model = GetDeviceProfile().m_nModel;
    Change([&] { m_records.ShowLiveReply(reply, model); });
    return 0;
}

LRESULT CSet3::OnClearPage() {
    if (!IsWindowCreated()) return 0;
    m_query.ClearChoices();
    Change([&] { m_records.Clear(); });
    return 0;
}

void CSet3::Change(const std::function<void()>& change) {
    m_model->Update(change);
    m_query.ApplyColumnWidths(m_records.List());
    // NoteToShow returns nothing while an earlier note is still pending, so at most one box is
    // queued at a time.
    const std::string note = m_records.NoteToShow();
    if (note.empty()) return;
    // Shown once the reply has been handled: a box inside the handling would
    // let the transaction's timer run.
    QMetaObject::invokeMethod(
        this,
        [this, note] {
            // NoteShown runs only after ShowMessage returns. Until then, later cut replies get no
            // note from NoteToShow.
            ShowMessage(note);
            m_records.NoteShown();
        },
        Qt::QueuedConnection);
}

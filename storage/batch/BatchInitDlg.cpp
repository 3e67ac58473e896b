/*
 * Runs the Batch Setup page, which keeps a CBatchList behind a CTableModel and drives a batch with
 * a CBatchSender and a BatchRun. The sender writes the queued texts on its own thread, and the run
 * tracks which row is being sent and writes statuses back through SetRowStatus. "Batch Setup"
 * queues the ticked rows, giving row IDs to the run and texts to the sender in the same order. The
 * sender's callbacks only post WM_BATCH_SENDER notices, which OnMessage turns into calls on the
 * run on the page's thread. Results arrive as WM_BATCH_CONTROL and are applied only after the
 * notices already posted are dispatched, so a command's notice is handled before its result.
 */
#include "storage/batch/BatchInitDlg.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <ctime>

#include "controls/FileDialog.h"
#include "controls/Focus.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/Send.h"
#include "link/Text.h"
#include "storage/XmlDocument.h"
#include "storage/batch/ConfigFile.h"
#include "storage/phone_book/AddressBook.h"

namespace {

// Posted by the sender thread to its page; wParam says what happened.
constexpr unsigned WM_BATCH_SENDER = WM_USER + 70;
enum SenderNotice : WPARAM {
    NOTICE_SENDING = 0,       // the front command is about to be written
    NOTICE_WRITE_FAILED = 1,  // it did not go out
    NOTICE_FINISHED = 2,      // the last command has been written
};

// Runs on the sender thread: the batch's text goes out exactly as it stands,
// never wrapped for the modem.
bool WriteBatchCommand(const std::string& text) {
    if (SendDeviceCommand(CODE_BATCH, text, /*wrap=*/false)) return true;
    // Nothing went out, so no reply may be taken for it.
    SetCommandCode(CODE_NONE);
    return false;
}

// A pop-up menu centred on the cursor horizontally.
QAction* PopUpAtCursor(QMenu& menu) {
    // Half the menu's preferred width is taken off the cursor x, so a 120-pixel menu at cursor
    // x=500 opens at x=440; exec blocks until a choice is made and returns null when the menu is
    // dismissed.
    const QPoint at = QCursor::pos();
    return menu.exec(QPoint(at.x() - menu.sizeHint().width() / 2, at.y()));
}

bool FileExists(const std::string& path) {
    // Any successful stat counts, so a directory of that name also counts as existing.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A path as the file system spells it (UTF-8), shown in a message.
std::string Shown(const std::string& path) { return CXmlDocument::Utf8ToLatin1(path); }

}  // namespace

// m_sender is declared before m_run, so it exists when m_run's second callback captures it. The
// run reports row statuses through SetRowStatus, calls m_sender.Release() through its second
// callback, refreshes the buttons through its third, and asks through its fourth whether a port
// object exists.
CBatchInitDlg::CBatchInitDlg()
    : CDialogPage(kTemplateId),
      m_model(new CTableModel(m_list, CTableModel::Rows::Zebra, this)),
      m_sender(WriteBatchCommand),
      m_run({[this](int id, const std::string& status) { SetRowStatus(id, status); },
             [this] { m_sender.Release(); }, [this](bool) { UpdateButtons(); },
             [] { return g_pComPort != nullptr; }}) {
    // The notices only post: the sender thread never waits for this thread.
    m_sender.onSending = [this] { PostMessage(this, WM_BATCH_SENDER, NOTICE_SENDING); };
    m_sender.onWriteFailed = [this] { PostMessage(this, WM_BATCH_SENDER, NOTICE_WRITE_FAILED); };
    m_sender.onFinished = [this] { PostMessage(this, WM_BATCH_SENDER, NOTICE_FINISHED); };
}

// The sender is stopped in the body, before any member is destroyed.
CBatchInitDlg::~CBatchInitDlg() { m_sender.Stop(); }

void CBatchInitDlg::BuildControls() {
    PageBuilder b(this);
    m_listCommands = b.ReportList(IDC_BATCH_LIST, {7, 7, 485, 292}, m_model);
    // Extended selection lets Delete act on several rows at once, and the custom policy routes
    // right clicks to OnNMRClickList with a point in the viewport.
    m_listCommands->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listCommands->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listCommands->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* file = b.Button(IDC_BATCH_FILE, "File", {7, 316, 46, 14});
    auto* selectAll = b.Button(IDC_BATCH_SELECT_ALL, "Select All", {69, 316, 46, 14});
    auto* deselectAll = b.Button(IDC_BATCH_DESELECT_ALL, "Deselect All", {129, 316, 46, 14});
    auto* bufferClear = b.Button(IDC_BATCH_BUFFER_CLEAR, "Buffer Clear", {191, 316, 46, 14});
    m_chkAutoStationId =
        WithId(new QCheckBox(QStringLiteral("Auto Station ID"), this), IDC_BATCH_AUTO_STATION_ID);
    m_chkAutoStationId->setGeometry(Dlu(350, 308, 62, 10));
    auto* batchSetup = b.Button(IDC_BATCH_SETUP, "Batch Setup", {433, 316, 59, 14});

    connect(file, &QPushButton::clicked, this, &CBatchInitDlg::OnBnClickedFile);
    connect(selectAll, &QPushButton::clicked, this, &CBatchInitDlg::OnBnClickedSelectAll);
    connect(deselectAll, &QPushButton::clicked, this, &CBatchInitDlg::OnBnClickedDeselectAll);
    connect(bufferClear, &QPushButton::clicked, this, &CBatchInitDlg::OnBnClickedBufferClear);
    connect(batchSetup, &QPushButton::clicked, this, &CBatchInitDlg::OnBnClickedBatchSetup);
    connect(m_listCommands, &QWidget::customContextMenuRequested, this,
            &CBatchInitDlg::OnNMRClickList);
}

bool CBatchInitDlg::OnInitDialog() {
    // Widths are applied once the page exists; ApplyColumnWidths returns early while
    // m_listCommands is still null.
    ApplyColumnWidths();
    return true;
}

LRESULT CBatchInitDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_BATCH_CONTROL:
            return OnBatchControl(wParam, lParam);
        case WM_BATCH_SENDER:
            OnSenderNotice(wParam);
            return 0;
        default:
            return 0;
    }
}

const CBatchList& CBatchInitDlg::List() const { return m_list; }

void CBatchInitDlg::SetRowStatus(int id, const std::string& status) {
    if (m_list.SetStatus(id, status)) m_model->CellChanged(m_list.IndexOf(id), BATCH_COL_STATUS);
}

void CBatchInitDlg::ApplyColumnWidths() {
    if (!m_listCommands) return;
    QHeaderView* header = m_listCommands->horizontalHeader();
    header->resizeSection(BATCH_COL_NUMBER, 100);
    header->resizeSection(BATCH_COL_STATUS, List().StatusWidth());
    // Width 0 hides the command and code columns, which still hold the text to send and its code.
    header->resizeSection(BATCH_COL_COMMAND, 0);
    header->resizeSection(BATCH_COL_CODE, 0);
    header->resizeSection(BATCH_COL_OBJECT, 240);
    // Parameters takes what is left of the view beyond 545 pixels: a view 800 wide gives 255, and
    // any view narrower than 545 gives 0.
    header->resizeSection(BATCH_COL_PARAMETERS,
                          std::max(0, m_listCommands->contentsRect().width() - 545));
}

LRESULT CBatchInitDlg::OnBatchControl(WPARAM wParam, LPARAM lParam) {
    const BatchControlMessage m = ReadBatchControl(wParam, lParam);
    switch (m.action) {
        case BatchControl::Link:
            m_bDirectLink = m.flag;
            if (!m_bDirectLink) {
                // Batch commands are never wrapped for the modem.
                m_model->Update([&] { m_list.Clear(); });
                ApplyColumnWidths();
            }
            // Called on either link, so the buttons always follow m_bDirectLink.
            UpdateButtons();
            break;
        case BatchControl::Rebuild:
            // The band-record setting is only ever switched on here; a zero flag leaves it as it
            // was.
            if (m.flag) m_bShowBandRecords = true;
            FillListFromRecords(true);
            break;
        case BatchControl::Result:
            // A Result message must carry a text, since it is dereferenced unchecked.
            SetSendingRowResult(*m.text);
            break;
        case BatchControl::LinkClosed:
            // Stopped first: nothing more may go out on the closing port.
            m_sender.Stop();
            // Notices the sender posted before it stopped are handled before the run learns that
            // the link closed, so it sees them in order.
            DispatchPostedMessages();
            m_run.OnLinkClosed(*m.text);
            break;
    }
    return 0;
}

void CBatchInitDlg::FillListFromRecords(bool checked) {
    // The password and model are read from the current device on every rebuild, so the rows carry
    // that device's password.
    const std::string password = GetCurrentDevice().m_strSetupPassword;
    const int model = GetDeviceProfile().m_nModel;
    m_model->Update(
        [&] { m_list.Fill(g_CommandRecords, m_bShowBandRecords, password, model, checked); });
    ApplyColumnWidths();
}

// ---- Buttons and menus -------------------------------------------------------

void CBatchInitDlg::OnBnClickedFile() {
    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("Open Configure File"));
    open->setObjectName(QString::number(ID_OPEN_CONFIG_FILE));
    menu.addSeparator();
    QAction* save = menu.addAction(QStringLiteral("Save Configure File"));
    save->setObjectName(QString::number(ID_SAVE_CONFIG_FILE));
    QAction* chosen = PopUpAtCursor(menu);
    // A dismissed menu returns null, which matches neither action.
    if (chosen == open) OnOpenConfigFile();
    if (chosen == save) OnSaveConfigFile();
}

void CBatchInitDlg::OnBnClickedSelectAll() {
    // Refresh is used, as it is for queueing, for changes that keep every row in place; changes to
    // the row count go through Update.
    m_model->Refresh([&] { m_list.SetAllChecked(true); });
}

void CBatchInitDlg::OnBnClickedDeselectAll() {
    m_model->Refresh([&] { m_list.SetAllChecked(false); });
}

void CBatchInitDlg::OnBnClickedBufferClear() {
    m_model->Update([&] { m_list.Clear(); });
    // Clearing can reset the status width, so the column widths are applied again.
    ApplyColumnWidths();
}

void CBatchInitDlg::OnNMRClickList(const QPoint& pos) {
    // No menu appears while a batch runs or when the click is not on a row.
    if (m_run.Running() || !m_listCommands->indexAt(pos).isValid()) return;
    QMenu menu(this);
    QAction* remove = menu.addAction(QStringLiteral("Delete"));
    remove->setObjectName(QString::number(ID_DELETE_ROWS));
    if (PopUpAtCursor(menu) == remove) OnDeleteRows();
}

void CBatchInitDlg::OnDeleteRows() {
    // Checked again because the menu's event loop has run since the check in OnNMRClickList.
    if (m_run.Running()) return;
    std::vector<int> rows;
    for (const QModelIndex& index : m_listCommands->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) return;
    // The indexes are taken before any row goes; DeleteRows sorts them and removes from the end so
    // they stay valid.
    m_model->Update([&] { m_list.DeleteRows(rows); });
    ApplyColumnWidths();
}

// ---- Configuration files -----------------------------------------------------

void CBatchInitDlg::OnOpenConfigFile() {
    const std::string path = ShowFileDialog({false, "*.cfg", kConfigFilter});
    if (path.empty()) return;
    // A file that cannot be read, is damaged or is no configuration changes nothing.
    const auto read = LoadConfigFile(path);
    if (!read) return;
    // The command memory is replaced even when the file holds no elements, but the list is
    // rebuilt, unticked, only when it does.
    ClearCommandRecords();
    for (const auto& [code, text] : read->m_records) RememberCommand(code, text);
    if (read->m_nElements > 0) FillListFromRecords(false);
    if (read->m_nLeftOut > 0)
        ShowMessage(LeftOutMessage(read->m_nLeftOut, Shown(FileNameOf(path))));
}

void CBatchInitDlg::OnSaveConfigFile() {
    // Nothing is saved when the list or the command memory is empty.
    if (List().Count() == 0 || g_CommandRecords.empty()) return;
    const std::string chosen = ShowFileDialog({true, "Stelvar.cfg", kConfigFilter});
    if (chosen.empty()) return;
    const std::string path = WithConfigSuffix(chosen);
    // Asked here, about the name that is really written.
    if (FileExists(path)) {
        const MessageBoxCall ask{CFormat("%s already exists.\nDo you want to replace it?",
                                         Shown(FileNameOf(path)).c_str()),
                                 kProgramName, MbButtons::YesNo, MbIcon::Warning};
        if (ShowMessageBox(ask) != MbResult::Yes) return;
    }
    std::string error;
    // Rows go out in list order with their ticked state and the current time; on failure the error
    // text is filled in for the message.
    if (!SaveConfigFile(path, List().ConfigRows(), std::time(nullptr), error))
        ShowMessage(CFormat("The configuration file \"%s\" could not be saved: %s",
                            Shown(path).c_str(), error.c_str()));
}

// ---- Batch -------------------------------------------------------------------

void CBatchInitDlg::OnBnClickedBatchSetup() {
    if (!IsPortConnected()) {
        ShowMessage("Before Batch Setup ,please Connect!");
        return;
    }
    // A second press while a batch runs would queue its rows twice.
    if (GetCommandState().InProgress() || m_run.Running() || IsBatchRunning()) {
        ShowMessage("Command is in progress...");
        return;
    }
    // Read once per batch: QueueCheckedRows writes the next ID into station-ID rows before
    // queueing them, so the row shows the ID being sent.
    const bool autoStationId = m_chkAutoStationId->isChecked();
    std::vector<std::pair<int, std::string>> queued;
    m_model->Refresh([&] { queued = m_list.QueueCheckedRows(autoStationId); });
    // With nothing ticked, neither the run nor the sender starts.
    if (queued.empty()) return;

    std::vector<std::string> texts;
    std::vector<int> rows;
    // Both vectors keep list order, so the sender's n-th text belongs to the run's n-th row ID.
    for (auto& [row, text] : queued) {
        rows.push_back(row);
        texts.push_back(std::move(text));
    }
    m_run.Start(std::move(rows));
    m_sender.Start(std::move(texts));
}

void CBatchInitDlg::OnSenderNotice(WPARAM notice) {
    switch (notice) {
        case NOTICE_SENDING:
            m_run.OnSending();
            break;
        case NOTICE_WRITE_FAILED:
            m_run.OnWriteFailed();
            break;
        case NOTICE_FINISHED:
            m_run.OnFinished();
            break;
        // Unknown notices are ignored.
        default:
            break;
    }
}

void CBatchInitDlg::SetSendingRowResult(const std::string& result) {
    // The sender's notice about this command is handled first.
    DispatchPostedMessages();
    m_run.OnResult(result);
}

void CBatchInitDlg::UpdateButtons() {
    // Before the window exists the controls cannot be looked up, so nothing is done.
    if (!IsWindowCreated()) return;
    const bool idle = !m_run.Running();
    // "Batch Setup" is disabled under the mouse that clicked it.
    for (int id : {IDC_BATCH_SETUP, IDC_BATCH_FILE, IDC_BATCH_SELECT_ALL, IDC_BATCH_DESELECT_ALL})
        SetEnabledKeepingFocus(Control(id), idle && m_bDirectLink, this);
    // Buffer Clear depends only on the run being idle, so it stays usable on the modem link, where
    // the others are disabled.
    SetEnabledKeepingFocus(Control(IDC_BATCH_BUFFER_CLEAR), idle, this);
}

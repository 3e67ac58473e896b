/*
 * Builds and runs the phone-book page. The report list holds the book's devices, and four edits
 * mirror the m_str members through UpdateData. Each show or hide, and each WM_RELOAD_PHONE_BOOK,
 * calls ReloadPhoneBookList, which reloads the book through the shared g_arr arrays. Leaving an
 * edit runs the matching PhoneBookFields check, and typing in the phone edit checks its length.
 * Add, Edit and Delete first refuse any empty field, then change the book and reload. A row
 * selection copies that row into the edits. A column click advances g_PhoneBookSort and reorders
 * the rows. A reload itself keeps file order.
 */
#include "storage/phone_book/Set4.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/Text.h"

namespace {

constexpr int kIdLength = 6;

// Writes only a changed text, so the other edits keep cursor and selection.
void SetEditText(QLineEdit* edit, const std::string& text) {
    const QString q = ToQ(text);
    // setText moves the cursor and clears the selection, so an unchanged edit is left alone.
    if (edit->text() != q) edit->setText(q);
}

}  // namespace

CSet4::CSet4()
    : CDialogPage(kTemplateId), m_model(new CTableModel(m_rows, CTableModel::Rows::Plain, this)) {}

CSet4::~CSet4() = default;

void CSet4::BuildControls() {
    // The spaces spread the four captions over the edits below them.
    auto* group = new QGroupBox(QStringLiteral("Connection No") + QString(16, ' ') +
                                    QStringLiteral("Phone Number") + QString(16, ' ') +
                                    QStringLiteral("Enquiry Password") + QString(11, ' ') +
                                    QStringLiteral("Setup Password"),
                                this);
    group->setGeometry(Dlu(5, 8, 489, 29));

    PageBuilder b(this);
    m_editId = b.Edit(IDC_PHONE_BOOK_ID, {9, 22, 67, 12});
    m_editPhone = b.Edit(IDC_PHONE_BOOK_PHONE, {88, 22, 67, 12});
    m_editQueryPwd = b.PasswordEdit(IDC_PHONE_BOOK_ENQUIRY_PASSWORD, {166, 22, 67, 12});
    m_editSetupPwd = b.PasswordEdit(IDC_PHONE_BOOK_SETUP_PASSWORD, {245, 22, 67, 12});
    // Both password edits accept only digits; the six-character rule is enforced when the edit
    // loses focus.
    DigitsOnly(m_editQueryPwd);
    DigitsOnly(m_editSetupPwd);

    m_btnAdd = b.Button(IDC_PHONE_BOOK_ADD, "Add", {326, 21, 50, 13});
    m_btnEdit = b.Button(IDC_PHONE_BOOK_EDIT, "Edit", {380, 21, 50, 13});
    m_btnDelete = b.Button(IDC_PHONE_BOOK_DELETE, "Delete", {434, 21, 50, 13});

    m_listPhoneBook = b.ReportList(IDC_PHONE_BOOK_LIST, {5, 50, 489, 282}, m_model);
    // Several rows can be selected; OnLvnItemchangedPhoneBook shows the lowest of them.
    m_listPhoneBook->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listPhoneBook->setSortingEnabled(false);  // the page sorts on a column click
    QHeaderView* header = m_listPhoneBook->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setSortIndicatorShown(false);

    connect(m_btnAdd, &QPushButton::clicked, this, &CSet4::OnBnClickedAdd);
    connect(m_btnEdit, &QPushButton::clicked, this, &CSet4::OnBnClickedEdit);
    connect(m_btnDelete, &QPushButton::clicked, this, &CSet4::OnBnClickedDelete);
    connect(m_listPhoneBook->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSet4::OnLvnItemchangedPhoneBook);
    connect(header, &QHeaderView::sectionClicked, this, &CSet4::OnLvnColumnclickPhoneBook);
    // The operator's changes; the page's own refreshes come from the book.
    connect(m_editPhone, &QLineEdit::textEdited, this, &CSet4::OnEnChangePhoneNumber);

    OnKillFocus(m_editId, [this] { OnEnKillfocusDeviceId(); });
    OnKillFocus(m_editPhone, [this] { OnEnKillfocusPhoneNumber(); });
    OnKillFocus(m_editQueryPwd, [this] { OnEnKillfocusEnquiryPassword(); });
    OnKillFocus(m_editSetupPwd, [this] { OnEnKillfocusSetupPassword(); });
}

bool CSet4::OnInitDialog() {
    const int width = m_listPhoneBook->width();
    QHeaderView* header = m_listPhoneBook->horizontalHeader();
    // The widths are fractions of the list width. For a width of 960 they are 120, 240, 160 and
    // 120, and the remainder stays empty.
    header->resizeSection(0, width / 8);
    header->resizeSection(1, width / 4);
    header->resizeSection(2, width / 6);
    header->resizeSection(3, width / 8);
    // Typing stops at six digits; an ID the page shows from the book is kept whole.
    LimitText(m_editId, kIdLength, true);
    return true;
}

LRESULT CSet4::OnMessage(unsigned msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_RELOAD_PHONE_BOOK:
            return OnReloadPhoneBook();
        default:
            return 0;
    }
}

bool CSet4::event(QEvent* e) {
    // The base class handles the event first, then the page reacts.
    const bool result = CDialogPage::event(e);
    switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            // The page, or the tab holding it, was shown or hidden; minimising
            // the window is no reason to read the book again.
            if (!e->spontaneous()) OnShowWindow();
            break;
        case QEvent::ShowToParent:
            // Shown while its tab is hidden (the main window builds its tabs
            // that way): Qt sends no show event, yet the page counts as shown
            // and the arrays must hold the book from then on.
            if (!isVisible()) OnShowWindow();
            break;
        default:
            break;
    }
    return result;
}

void CSet4::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strID = FromQ(m_editId->text());
        m_strPhone = FromQ(m_editPhone->text());
        m_strQueryPwd = FromQ(m_editQueryPwd->text());
        m_strSetupPwd = FromQ(m_editSetupPwd->text());
    } else {
        SetEditText(m_editId, m_strID);
        SetEditText(m_editPhone, m_strPhone);
        SetEditText(m_editQueryPwd, m_strQueryPwd);
        SetEditText(m_editSetupPwd, m_strSetupPwd);
    }
}

// ---- Reload ------------------------------------------------------------------

void CSet4::ReloadPhoneBookList() {
    // Before the controls exist there is nothing to fill. The arrays are cleared first so that
    // LoadRecords does not add to the last load.
    if (!IsWindowCreated()) return;
    ClearPhoneBookArrays();
    m_addressBook.LoadRecords();
    std::vector<PhoneBookEntry> rows;
    rows.reserve(g_arrDeviceID.size());
    // Precondition: the other three arrays hold at least as many entries as g_arrDeviceID, with
    // entries matched by index.
    for (std::size_t i = 0; i < g_arrDeviceID.size(); ++i)
        rows.push_back(
            {g_arrDeviceID[i], g_arrPhone[i], g_arrEnquiryPassword[i], g_arrSetupPassword[i]});
    // The rows come in book order; g_PhoneBookSort is applied only on a column click.
    m_model->Update([&] { m_rows.Set(std::move(rows)); });

    if (g_bPhoneBookSelectFirst) {
        // With an empty book, the edits are cleared instead.
        const PhoneBookEntry first = m_rows.RowCount() ? m_rows.Row(0) : PhoneBookEntry{};
        m_strID = first.m_strID;
        m_strPhone = first.m_strPhone;
        m_strQueryPwd = first.m_strEnquiryPassword;
        m_strSetupPwd = first.m_strSetupPassword;
        UpdateData(false);
        // The flag is consumed so that only one reload fills the edits.
        g_bPhoneBookSelectFirst = false;
    }
}

LRESULT CSet4::OnReloadPhoneBook() {
    ReloadPhoneBookList();
    // The first row reaches the edits at the next reload, not this one.
    g_bPhoneBookSelectFirst = true;
    return 0;
}

void CSet4::OnShowWindow() { ReloadPhoneBookList(); }

// ---- Field checks --------------------------------------------------------------

void CSet4::ApplyCheck(std::string& member, const PhoneBookFieldCheck& check) {
    // A check without a message only rewrites the edit when the text changed, for example ID "12"
    // becoming "000012".
    if (check.m_strMessage.empty()) {
        if (member != check.m_strText) {
            member = check.m_strText;
            UpdateData(false);
        }
        return;
    }
    // For passwords, "123" empties the edit and then shows "GSM Query Password Is 6 Number!". For
    // the phone, the box appears over the bad text, and the edit is emptied afterwards.
    if (check.m_bEmptyFirst) {
        member = check.m_strText;
        UpdateData(false);
        ShowMessage(check.m_strMessage);
    } else {
        ShowMessage(check.m_strMessage);
        member = check.m_strText;
        UpdateData(false);
    }
}

void CSet4::OnEnKillfocusDeviceId() {
    // The edits are read first so that the check sees what was just typed; the other three members
    // are re-read unchanged.
    UpdateData(true);
    ApplyCheck(m_strID, CheckPhoneBookId(m_strID));
}

void CSet4::OnEnKillfocusPhoneNumber() {
    UpdateData(true);
    ApplyCheck(m_strPhone, CheckPhoneBookPhone(m_strPhone));
}

void CSet4::OnEnKillfocusEnquiryPassword() {
    UpdateData(true);
    ApplyCheck(m_strQueryPwd, CheckPhoneBookEnquiryPassword(m_strQueryPwd));
}

void CSet4::OnEnKillfocusSetupPassword() {
    UpdateData(true);
    ApplyCheck(m_strSetupPwd, CheckPhoneBookSetupPassword(m_strSetupPwd));
}

// textEdited fires only on typing, so the setText in UpdateData below does not re-enter this
// handler.
void CSet4::OnEnChangePhoneNumber() {
    UpdateData(true);
    // On the model-740 WM variant, typing a 19th character exceeds 18 and gives "Phone Number over
    // 18 Number!".
    const auto refusal = PhoneLengthRefusal(m_strPhone, GetDeviceProfile().m_nModel);
    if (!refusal) return;
    // Emptied before the box takes the focus, so the check on leaving the
    // edit finds nothing more to refuse.
    m_strPhone.clear();
    UpdateData(false);
    ShowMessage(*refusal);
}

// ---- Buttons -------------------------------------------------------------------

bool CSet4::ValidatePhoneBookFields() {
    // Fields are checked in order ID, phone, enquiry, setup. An empty ID shows "GSM ID Is Null!"
    // and returns false, and the book is left untouched.
    UpdateData(true);
    const auto refusal =
        PhoneBookFieldsRefusal({m_strID, m_strPhone, m_strQueryPwd, m_strSetupPwd});
    if (!refusal) return true;
    ShowMessage(*refusal);
    return false;
}

void CSet4::OnBnClickedAdd() {
    if (!ValidatePhoneBookFields()) return;
    m_addressBook.AddRecord(m_strID, m_strPhone, m_strQueryPwd, m_strSetupPwd);
    ReloadPhoneBookList();
}

void CSet4::OnBnClickedEdit() {
    if (!ValidatePhoneBookFields()) return;
    m_addressBook.ModifyRecord(m_strID, m_strPhone, m_strQueryPwd, m_strSetupPwd);
    ReloadPhoneBookList();
    // Only the device the connection list shows is current: editing another
    // one must not put its number and passwords under the shown ID.
    if (!m_strID.empty() && m_strID == GetCurrentDevice().m_strID)
        CAddressBook::SelectDevice(m_strID);
}

void CSet4::OnBnClickedDelete() {
    if (!ValidatePhoneBookFields()) return;
    // All four fields are passed, not just the ID.
    m_addressBook.DeleteRecord(m_strID, m_strPhone, m_strQueryPwd, m_strSetupPwd);
    ReloadPhoneBookList();
}

// ---- List ----------------------------------------------------------------------

void CSet4::OnLvnItemchangedPhoneBook() {
    // The lowest selected row wins, whatever the order of selection. With nothing selected, first
    // stays -1 and the edits are cleared.
    int first = -1;
    for (const QModelIndex& i : m_listPhoneBook->selectionModel()->selectedRows())
        if (first < 0 || i.row() < first) first = i.row();
    // m_rows and the model are reordered together, so a view row number indexes m_rows directly.
    const PhoneBookEntry row = first >= 0 ? m_rows.Row(first) : PhoneBookEntry{};
    m_strID = row.m_strID;
    m_strPhone = row.m_strPhone;
    m_strQueryPwd = row.m_strEnquiryPassword;
    m_strSetupPwd = row.m_strSetupPassword;
    UpdateData(false);
}

void CSet4::OnLvnColumnclickPhoneBook(int column) {
    g_PhoneBookSort = NextPhoneBookSort(g_PhoneBookSort, column);
    // Sort returns new-to-old row numbers, which Reorder receives so that selections follow their
    // rows.
    m_model->Reorder([this] { return m_rows.Sort(g_PhoneBookSort); });
}

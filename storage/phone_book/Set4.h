#pragma once
// The phone-book page (template 135), the only page under "Phone Number ":
// the devices of "addressbook.xml" in a report list, four edits for one
// device, and Add, Edit and Delete.
//
// Messages: WM_RELOAD_PHONE_BOOK (the main window changed the book itself).

#include <string>

#include "controls/DialogPage.h"
#include "storage/phone_book/AddressBook.h"
#include "storage/phone_book/PhoneBookFields.h"
#include "storage/phone_book/PhoneBookRows.h"

class CTableModel;
class QLineEdit;
class QPushButton;
class QTableView;

class CSet4 : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 135;

    // Control ids of template 135.
    enum ControlId : int {
        IDC_PHONE_BOOK_ID = 1007,
        IDC_PHONE_BOOK_PHONE = 1008,
        IDC_PHONE_BOOK_ENQUIRY_PASSWORD = 1009,
        IDC_PHONE_BOOK_SETUP_PASSWORD = 1010,
        IDC_PHONE_BOOK_LIST = 1011,
        IDC_PHONE_BOOK_ADD = 1012,
        IDC_PHONE_BOOK_DELETE = 1013,
        IDC_PHONE_BOOK_EDIT = 1014,
    };

    CSet4();
    ~CSet4() override;

    // Reads the book into the four arrays and the list, in file order.
    void ReloadPhoneBookList();
    LRESULT OnReloadPhoneBook();
    void OnShowWindow();

    void OnEnKillfocusDeviceId();
    void OnEnKillfocusPhoneNumber();
    void OnEnKillfocusEnquiryPassword();
    void OnEnKillfocusSetupPassword();
    void OnEnChangePhoneNumber();

    // Takes the edits into the members; refuses the first empty one.
    bool ValidatePhoneBookFields();
    void OnBnClickedAdd();
    void OnBnClickedEdit();
    void OnBnClickedDelete();

    void OnLvnItemchangedPhoneBook();
    void OnLvnColumnclickPhoneBook(int column);

    const CTableModel& Model() const { return *m_model; }
    const PhoneBookRows& Rows() const { return m_rows; }

    // The texts of edits 1007 to 1010.
    std::string m_strID;
    std::string m_strPhone;
    std::string m_strQueryPwd;
    std::string m_strSetupPwd;

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool event(QEvent* e) override;

private:
    // true: the edits into the members; false: the members into the edits.
    void UpdateData(bool saveAndValidate);
    void ApplyCheck(std::string& member, const PhoneBookFieldCheck& check);

    PhoneBookRows m_rows;
    CTableModel* m_model;
    CAddressBook m_addressBook;
    QTableView* m_listPhoneBook = nullptr;
    QLineEdit* m_editId = nullptr;
    QLineEdit* m_editPhone = nullptr;
    QLineEdit* m_editQueryPwd = nullptr;
    QLineEdit* m_editSetupPwd = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnEdit = nullptr;
    QPushButton* m_btnDelete = nullptr;
};

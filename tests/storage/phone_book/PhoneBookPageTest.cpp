// The phone-book page under its tab, as the main window builds it, on an
// "addressbook.xml" in a private working folder: what the operator types,
// clicks and sees, and what the file holds afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "controls/MyTabCtrl.h"
#include "controls/TableModel.h"
#include "link/CommandState.h"
#include "link/Text.h"
#include "storage/phone_book/AddressBook.h"
#include "storage/phone_book/Set4.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "support/SharedStateGuard.h"
#include "support/StorageTestSupport.h"
#include "support/Wait.h"

static void PrintTo(const PhoneBookEntry& e, std::ostream* os) {
    *os << "{" << e.m_strID << ", " << e.m_strPhone << ", " << e.m_strEnquiryPassword << ", "
        << e.m_strSetupPassword << "}";
}

namespace {

const char* const kFile = "addressbook.xml";
const PhoneBookEntry kOne{"000001", "13800138001", "111111", "211111"};
const PhoneBookEntry kTwo{"000002", "+4917012", "122222", "222222"};
const PhoneBookEntry kThree{"000003", "0049301", "133333", "233333"};

using Row = std::vector<std::string>;

class PhoneBookPage : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldCwd = QDir::currentPath();
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        SharedStateGuard::Start();
        g_DeviceProfile.m_nModel = MODEL_VELKOR;
    }
    void TearDown() override {
        m_tab.reset();
        QDir::setCurrent(m_oldCwd);
    }

    // Devices written into the file before the page opens; the last is newest.
    static void Book(std::initializer_list<PhoneBookEntry> devices) {
        CAddressBook book;
        for (const PhoneBookEntry& d : devices)
            book.AddRecord(d.m_strID, d.m_strPhone, d.m_strEnquiryPassword, d.m_strSetupPassword);
        ClearPhoneBookArrays();
    }

    // The tab and its page as the main window builds them, then shown.
    CSet4& Open(bool showTab = true) {
        m_tab = std::make_unique<CMyTabCtrl1>();
        m_tab->resize(1004, 613);
        m_tab->InsertItem(0, QStringLiteral("Phone Number "));
        m_tab->AddPage(std::make_unique<CSet4>());
        m_page = static_cast<CSet4*>(m_tab->Page(0));
        m_page->Create(m_tab.get());
        m_page->show();
        m_tab->InitPages();
        if (showTab) {
            m_tab->show();
            QCoreApplication::processEvents();
        }
        return *m_page;
    }

    QLineEdit* Edit(int id) const { return m_page->Control<QLineEdit>(id); }
    std::string Text(int id) const { return FromQ(Edit(id)->text()); }
    QTableView* View() const { return m_page->Control<QTableView>(CSet4::IDC_PHONE_BOOK_LIST); }
    const CTableModel& Model() const { return m_page->Model(); }

    void Type(int id, const std::string& text) { QTest::keyClicks(Edit(id), ToQ(text)); }
    void LoseFocus(int id) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Edit(id), &out);
    }
    void Fill(const PhoneBookEntry& d) {
        Edit(CSet4::IDC_PHONE_BOOK_ID)->setText(ToQ(d.m_strID));
        Edit(CSet4::IDC_PHONE_BOOK_PHONE)->setText(ToQ(d.m_strPhone));
        Edit(CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD)->setText(ToQ(d.m_strEnquiryPassword));
        Edit(CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD)->setText(ToQ(d.m_strSetupPassword));
    }
    PhoneBookEntry Edits() const {
        return {Text(CSet4::IDC_PHONE_BOOK_ID), Text(CSet4::IDC_PHONE_BOOK_PHONE),
                Text(CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD),
                Text(CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD)};
    }
    void Press(int id) { m_page->Control<QPushButton>(id)->click(); }

    void ClickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QRect r = View()->visualRect(Model().index(row, 1));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, mods, r.center());
    }
    void ClickColumn(int column) {
        QHeaderView* h = View()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
    }

    // What the list shows, row by row.
    std::vector<Row> Shown() const {
        std::vector<Row> rows;
        for (int r = 0; r < Model().rowCount(); ++r) {
            Row row;
            for (int c = 0; c < Model().columnCount(); ++c)
                row.push_back(FromQ(Model().index(r, c).data().toString()));
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> ShownColumn(int column) const {
        std::vector<std::string> v;
        for (const Row& r : Shown()) v.push_back(r[static_cast<std::size_t>(column)]);
        return v;
    }
    // The IDs of the file, in its order.
    static std::vector<std::string> FileIds() {
        const std::string bytes = ReadBytes(kFile);
        std::vector<std::string> ids;
        const std::regex id("<Records ID=\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), id);
             it != std::sregex_iterator(); ++it)
            ids.push_back((*it)[1]);
        return ids;
    }
    static std::string Line(const PhoneBookEntry& d) {
        return "<Records ID=\"" + d.m_strID + "\" Phone=\"" + d.m_strPhone +
               "\" EnquiryPassword=\"" + d.m_strEnquiryPassword + "\" SetupPassword=\"" +
               d.m_strSetupPassword + "\" />\r\n";
    }
    static std::string FileOf(std::initializer_list<PhoneBookEntry> newestFirst) {
        std::string s = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KORVANDEL>\r\n";
        for (const PhoneBookEntry& d : newestFirst) s += Line(d);
        return s + "</KORVANDEL>\r\n";
    }

    std::unique_ptr<CMyTabCtrl1> m_tab;
    CSet4* m_page = nullptr;

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    SharedStateGuard m_guard;  // the profile and the current device come back
};

TEST_F(PhoneBookPage, TheTabOwnsThePageAndItsCreationFillsTheArrays) {
    Book({kOne, kTwo});
    // The main window creates and shows the page while its tab is still hidden.
    Open(/*showTab=*/false);
    EXPECT_EQ(m_tab->PageCount(), 1);
    EXPECT_EQ(static_cast<CDialogPage*>(m_page), m_tab->Page(0));
    EXPECT_EQ(g_arrDeviceID, (std::vector<std::string>{"000002", "000001"}));

    const QString blanks16(16, ' ');
    EXPECT_EQ(m_page->findChild<QGroupBox*>()->title(),
              "Connection No" + blanks16 + "Phone Number" + blanks16 + "Enquiry Password" +
                  QString(11, ' ') + "Setup Password");
    QHeaderView* h = View()->horizontalHeader();
    const int width = View()->width();
    const int widths[] = {width / 8, width / 4, width / 6, width / 8};
    const char* captions[] = {"Connection No", "Phone Number", "Enquiry Password",
                              "Setup Password"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(FromQ(Model().headerData(c, Qt::Horizontal).toString()), captions[c]);
        EXPECT_EQ(h->sectionSize(c), widths[c]);
    }
    EXPECT_TRUE(h->sectionsMovable());
    EXPECT_EQ(View()->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(PhoneBookPage, ADamagedBookIsToldWhenThePageFirstReadsIt) {
    WriteBytes(kFile, ReadBytes(Fixture("addressbook_damaged.xml")));
    MessageBoxRecorder boxes;
    Open(/*showTab=*/false);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.find("\"addressbook.xml\" is damaged"), std::string::npos)
        << boxes.calls[0].text;
    EXPECT_EQ(Model().rowCount(), 0);

    // Each show and hide reads the book again, and says nothing more.
    m_tab->show();
    m_tab->hide();
    m_tab->show();
    EXPECT_EQ(boxes.calls.size(), 1u);
}

TEST_F(PhoneBookPage, AddEditAndDeleteChangeTheFileAndTheListShowsItsOrder) {
    Open();
    EXPECT_TRUE(Shown().empty());

    // The operator types a device; the ID is padded on leaving its edit.
    Type(CSet4::IDC_PHONE_BOOK_ID, "1");
    LoseFocus(CSet4::IDC_PHONE_BOOK_ID);
    Type(CSet4::IDC_PHONE_BOOK_PHONE, kOne.m_strPhone);
    Type(CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD, kOne.m_strEnquiryPassword);
    Type(CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD, kOne.m_strSetupPassword);
    EXPECT_EQ(Edits(), kOne);
    Press(CSet4::IDC_PHONE_BOOK_ADD);
    EXPECT_EQ(Visible(ReadBytes(kFile)), Visible(FileOf({kOne})));

    Fill(kTwo);
    Press(CSet4::IDC_PHONE_BOOK_ADD);
    Fill(kThree);
    Press(CSet4::IDC_PHONE_BOOK_ADD);
    EXPECT_EQ(Visible(ReadBytes(kFile)), Visible(FileOf({kThree, kTwo, kOne})));
    // Newest first, as in the file; the passwords show as asterisks only.
    EXPECT_EQ(Shown(), (std::vector<Row>{{"000003", "0049301", "******", "******"},
                                         {"000002", "+4917012", "******", "******"},
                                         {"000001", "13800138001", "******", "******"}}));
    EXPECT_EQ(ShownColumn(0), FileIds());
    EXPECT_EQ(m_page->Rows().Row(1), kTwo);  // the rows keep the passwords themselves

    // Edit: a row's texts go into the edits, the operator changes them.
    ClickRow(1);
    EXPECT_EQ(Edits(), kTwo);
    const PhoneBookEntry edited{"000002", "+4917099", "155555", "255555"};
    Fill(edited);
    Press(CSet4::IDC_PHONE_BOOK_EDIT);
    EXPECT_EQ(Visible(ReadBytes(kFile)), Visible(FileOf({kThree, edited, kOne})));
    EXPECT_EQ(m_page->Rows().Row(1), edited);

    // Delete uses the ID; the other fields only have to be filled.
    ClickRow(0);
    Edit(CSet4::IDC_PHONE_BOOK_PHONE)->setText("9");
    Press(CSet4::IDC_PHONE_BOOK_DELETE);
    EXPECT_EQ(Visible(ReadBytes(kFile)), Visible(FileOf({edited, kOne})));
    EXPECT_EQ(ShownColumn(0), FileIds());
    EXPECT_EQ(g_arrDeviceID, FileIds());
}

TEST_F(PhoneBookPage, TheStoreRefusesADuplicateOrAnUnknownId) {
    Book({kOne});
    Open();
    const std::string before = ReadBytes(kFile);
    MessageBoxRecorder boxes;
    Fill({kOne.m_strID, "5", "123456", "654321"});
    Press(CSet4::IDC_PHONE_BOOK_ADD);
    Fill(kTwo);
    Press(CSet4::IDC_PHONE_BOOK_EDIT);
    Press(CSet4::IDC_PHONE_BOOK_DELETE);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"The ID is exist !", "The ID is not exist !",
                                                       "The ID is not exist !"}));
    EXPECT_EQ(ReadBytes(kFile), before);
    EXPECT_EQ(Edits(), kTwo);  // the edits keep what the operator typed
}

TEST_F(PhoneBookPage, EditReselectsOnlyTheDeviceThatIsCurrent) {
    Book({kOne, kTwo});
    Open();
    g_CurrentDevice = kOne;  // the connection list shows kOne

    // Editing another device leaves the current one as it is.
    const PhoneBookEntry two{"000002", "+4917099", "155555", "255555"};
    Fill(two);
    Press(CSet4::IDC_PHONE_BOOK_EDIT);
    EXPECT_EQ(g_CurrentDevice, kOne);

    // Editing the current device gives it the new number and passwords.
    const PhoneBookEntry one{"000001", "13800138009", "199999", "299999"};
    Fill(one);
    Press(CSet4::IDC_PHONE_BOOK_EDIT);
    EXPECT_EQ(g_CurrentDevice, one);

    // With no device selected, none becomes current.
    g_CurrentDevice = {};
    Press(CSet4::IDC_PHONE_BOOK_EDIT);
    EXPECT_EQ(g_CurrentDevice, PhoneBookEntry{});

    // Delete leaves the current device, even when it is the deleted one.
    g_CurrentDevice = one;
    Press(CSet4::IDC_PHONE_BOOK_DELETE);
    EXPECT_EQ(g_CurrentDevice, one);
    EXPECT_EQ(FileIds(), (std::vector<std::string>{"000002"}));
}

// How the operator fills an edit before the page checks it.
enum class Input {
    Typed,      // typed, then the edit loses the focus
    Set,        // already there (the page's own text), then the edit loses the focus
    TypedOnly,  // typed; the focus stays
};

TEST_F(PhoneBookPage, EachCheckShowsItsMessageAndLeavesTheFieldAsTheTableSays) {
    struct Case {
        const char* what;
        int model;
        int id;
        Input input;
        std::string text;
        std::string message;        // "" for none
        std::string whileBoxShows;  // the edit's text while the box is open
        std::string after;
    };
    const std::string twenty(20, '1');
    const Case cases[] = {
        {"id padded", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ID, Input::Typed, "7", "", "", "000007"},
        {"id typing stops at six", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ID, Input::Typed, "12345678",
         "", "", "123456"},
        {"id digits only", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ID, Input::Typed, "1a2", "", "",
         "000012"},
        {"id from the book kept", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ID, Input::Set, "1234567", "",
         "", "1234567"},
        {"id empty", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ID, Input::Set, "", "", "", ""},
        {"phone blank", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_PHONE, Input::Typed, "+86 138001",
         "PhoneNumber is error !", "+86 138001", ""},
        {"phone two zeros", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_PHONE, Input::Typed, "0086138001",
         "", "", "0086138001"},
        {"phone unchanged text checked again", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_PHONE,
         Input::Set, "12-3", "PhoneNumber is error !", "12-3", ""},
        {"phone 19 digits", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_PHONE, Input::TypedOnly,
         std::string(19, '1'), "", "", std::string(19, '1')},
        {"phone 20th digit", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_PHONE, Input::TypedOnly, twenty,
         "Phone Number over 19 Number!", "", ""},
        {"phone 19th digit, WM", MODEL_TQ740_WM, CSet4::IDC_PHONE_BOOK_PHONE, Input::TypedOnly,
         std::string(19, '1'), "Phone Number over 18 Number!", "", ""},
        {"phone 25 from the book", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_PHONE, Input::Set,
         std::string(25, '1'), "", "", std::string(25, '1')},
        {"enquiry five", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD, Input::Typed,
         "12345", "GSM Query Password Is 6 Number!", "", ""},
        {"enquiry digits only", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD, Input::Typed,
         "12a3456", "", "", "123456"},
        {"enquiry empty left alone", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD,
         Input::Set, "", "", "", ""},
        {"setup seven", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD, Input::Set, "1234567",
         "GSM Setup Password Is 6 Number!", "", ""},
        {"setup six", MODEL_VELKOR, CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD, Input::Typed, "654321",
         "", "", "654321"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_DeviceProfile.m_nModel = c.model;
        Edit(c.id)->clear();
        std::vector<std::string> messages, whileShown;
        MessageBoxRecorder boxes;
        SetMessageBoxHook([&](const MessageBoxCall& call) {
            messages.push_back(call.text);
            whileShown.push_back(Text(c.id));
            return MbResult::Ok;
        });
        if (c.input == Input::Set)
            Edit(c.id)->setText(ToQ(c.text));
        else
            Type(c.id, c.text);
        if (c.input != Input::TypedOnly) LoseFocus(c.id);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            EXPECT_EQ(whileShown, std::vector<std::string>{c.whileBoxShows});
        }
        EXPECT_EQ(Text(c.id), c.after);
    }
}

TEST_F(PhoneBookPage, TheButtonsRefuseTheFirstEmptyField) {
    struct Case {
        int button;
        PhoneBookEntry fields;
        std::string message;
    };
    const Case cases[] = {
        {CSet4::IDC_PHONE_BOOK_ADD, {"", "", "", ""}, "GSM ID Is Null!"},
        {CSet4::IDC_PHONE_BOOK_ADD, {"", "1", "111111", "222222"}, "GSM ID Is Null!"},
        {CSet4::IDC_PHONE_BOOK_EDIT,
         {"000001", "", "111111", "222222"},
         "GSM Phone Number Is Null!"},
        // Delete needs only the ID, yet every field must be filled.
        {CSet4::IDC_PHONE_BOOK_DELETE,
         {"000001", "", "111111", "211111"},
         "GSM Phone Number Is Null!"},
        {CSet4::IDC_PHONE_BOOK_ADD, {"000009", "1", "", ""}, "GSM Qudry Password Is Null!"},
        {CSet4::IDC_PHONE_BOOK_DELETE,
         {"000001", "1", "111111", ""},
         "GSM Setup Password Is Null!"},
    };
    Book({kOne});
    Open();
    const std::string before = ReadBytes(kFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MessageBoxRecorder boxes;
        Fill(c.fields);
        Press(c.button);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Edits(), c.fields);
    }
    EXPECT_EQ(ReadBytes(kFile), before);
}

TEST_F(PhoneBookPage, ABoxOpenedByACheckStartsNoSecondCheck) {
    Open();
    QLineEdit* phone = Edit(CSet4::IDC_PHONE_BOOK_PHONE);
    std::vector<std::string> messages;
    MessageBoxRecorder boxes;
    // A real box takes the focus from the edit while it is open.
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        messages.push_back(call.text);
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(phone, &out);
        return MbResult::Ok;
    });
    Type(CSet4::IDC_PHONE_BOOK_PHONE, "12 3");
    LoseFocus(CSet4::IDC_PHONE_BOOK_PHONE);
    EXPECT_EQ(messages, std::vector<std::string>{"PhoneNumber is error !"});

    // The length check empties the edit first: leaving it finds nothing wrong.
    messages.clear();
    Type(CSet4::IDC_PHONE_BOOK_PHONE, "1 " + std::string(18, '1'));
    EXPECT_EQ(messages, std::vector<std::string>{"Phone Number over 19 Number!"});
    EXPECT_EQ(Text(CSet4::IDC_PHONE_BOOK_PHONE), "");
}

TEST_F(PhoneBookPage, TheEditsOwnContextMenuIsNotLeavingTheField) {
    Open();
    m_tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_tab.get()));
    QLineEdit* phone = Edit(CSet4::IDC_PHONE_BOOK_PHONE);
    phone->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return phone->hasFocus(); }));
    Type(CSet4::IDC_PHONE_BOOK_PHONE, "+86 ");

    // Half typed, the operator right-clicks to paste the rest: the menu
    // opens and closes with the text as typed and no message.
    MessageBoxRecorder boxes;
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            phone->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(phone, &click);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(Text(CSet4::IDC_PHONE_BOOK_PHONE), "+86 ");
    QApplication::activePopupWidget()->close();
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(Text(CSet4::IDC_PHONE_BOOK_PHONE), "+86 ");
    EXPECT_TRUE(boxes.calls.empty());

    // Leaving it for the next edit checks it.
    Edit(CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.calls.empty(); }));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"PhoneNumber is error !"});
    EXPECT_EQ(Text(CSet4::IDC_PHONE_BOOK_PHONE), "");
}

TEST_F(PhoneBookPage, ThePasswordsAreMaskedExceptWhileEdited) {
    Open();
    for (int id : {CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD, CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD}) {
        QLineEdit* e = Edit(id);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(e, &in);
        EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
        LoseFocus(id);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    }
    EXPECT_EQ(Edit(CSet4::IDC_PHONE_BOOK_ID)->echoMode(), QLineEdit::Normal);
}

TEST_F(PhoneBookPage, TheFirstSelectedRowFillsTheEditsAndNoSelectionEmptiesThem) {
    Book({kOne, kTwo, kThree});
    Open();
    ClickRow(2);
    EXPECT_EQ(Edits(), kOne);
    ClickRow(0, Qt::ControlModifier);  // rows 0 and 2: the first one counts
    EXPECT_EQ(Edits(), kThree);
    ClickRow(0, Qt::ControlModifier);
    EXPECT_EQ(Edits(), kOne);

    // A reload drops the selection but not what the edits hold.
    Fill(kTwo);
    SendMessage(m_page, WM_RELOAD_PHONE_BOOK);
    EXPECT_EQ(Edits(), kTwo);
    EXPECT_FALSE(View()->selectionModel()->hasSelection());

    ClickRow(1);
    EXPECT_EQ(Edits(), kTwo);
    ClickRow(1, Qt::ControlModifier);  // nothing selected any more
    EXPECT_EQ(Edits(), PhoneBookEntry{});
}

TEST_F(PhoneBookPage, ColumnClicksSortAndAReloadRestoresFileOrderButKeepsTheState) {
    const PhoneBookEntry latin1{"00000\xE9", "5", "144444", "244444"};
    Book({kTwo, kOne, latin1, kThree});  // file order: kThree, latin1, kOne, kTwo
    Open();
    const std::vector<std::string> fileOrder = {"000003", "00000\xE9", "000001", "000002"};
    ASSERT_EQ(ShownColumn(0), fileOrder);

    ClickRow(2);     // kOne stays selected while the rows move
    ClickColumn(0);  // first click on "Connection No": descending
    EXPECT_EQ(ShownColumn(0),
              (std::vector<std::string>{"00000\xE9", "000003", "000002", "000001"}));
    EXPECT_EQ(View()->selectionModel()->selectedRows().value(0).row(), 3);
    ClickColumn(0);
    EXPECT_EQ(ShownColumn(0),
              (std::vector<std::string>{"000001", "000002", "000003", "00000\xE9"}));
    ClickColumn(1);  // another column: ascending
    EXPECT_EQ(ShownColumn(1),
              (std::vector<std::string>{"+4917012", "0049301", "13800138001", "5"}));
    EXPECT_EQ(Edits(), kOne);

    SendMessage(m_page, WM_RELOAD_PHONE_BOOK);
    EXPECT_EQ(ShownColumn(0), fileOrder);
    ClickColumn(1);  // "Phone Number" still counts as sorted ascending
    EXPECT_EQ(ShownColumn(1),
              (std::vector<std::string>{"5", "13800138001", "0049301", "+4917012"}));
    ClickColumn(2);  // by the passwords themselves, shown or not
    EXPECT_EQ(ShownColumn(0),
              (std::vector<std::string>{"000001", "000002", "000003", "00000\xE9"}));
    EXPECT_EQ(g_PhoneBookSort, (PhoneBookSort{2, true}));
}

TEST_F(PhoneBookPage, AReloadMessageShowsTheBookAndTheFirstRowComesAtTheNextShowOrHide) {
    Book({kOne, kTwo});
    Open();
    Fill(kThree);

    // The main window changed the passwords and tells the page.
    CAddressBook book;
    book.UpdatePasswords("000001", "177777", "277777");
    EXPECT_EQ(SendMessage(m_page, WM_RELOAD_PHONE_BOOK), 0);
    EXPECT_EQ(m_page->Rows().Row(1),
              (PhoneBookEntry{"000001", kOne.m_strPhone, "177777", "277777"}));
    EXPECT_EQ(Edits(), kThree);  // not yet
    EXPECT_TRUE(g_bPhoneBookSelectFirst);

    m_tab->hide();  // the operator turns to another main tab
    EXPECT_EQ(Edits(), kTwo);
    EXPECT_FALSE(g_bPhoneBookSelectFirst);

    // Showing the page again reloads the book but keeps the edits.
    Fill(kThree);
    book.AddRecord(kThree.m_strID, kThree.m_strPhone, kThree.m_strEnquiryPassword,
                   kThree.m_strSetupPassword);
    ClearPhoneBookArrays();
    m_tab->show();
    EXPECT_EQ(ShownColumn(0), (std::vector<std::string>{"000003", "000002", "000001"}));
    EXPECT_EQ(g_arrDeviceID, ShownColumn(0));
    EXPECT_EQ(Edits(), kThree);

    // The first row of an empty book is four empty fields.
    ::unlink(kFile);
    SendMessage(m_page, WM_RELOAD_PHONE_BOOK);
    m_tab->hide();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Edits(), PhoneBookEntry{});
}

}  // namespace

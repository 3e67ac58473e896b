// The operator adds a logger on the Phone Book tab and talks to it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "app/StelvarDlg.h"
#include "controls/MyTabCtrl.h"
#include "link/CommandState.h"
#include "storage/phone_book/Set4.h"
#include "support/MainWindowHarness.h"

namespace {

// Sets the edit's text directly, without typing keys.
void Type(CSet4* page, int id, const char* text) { page->Control<QLineEdit>(id)->setText(text); }

TEST(PhoneBookSession, ADeviceAddedOnThePageCanBeSelectedAndQueried) {
    MainWindowHarness h;
    // Tab 0 shows the phone book, which the visibility assertion needs.
    h.dlg->MainTab()->setCurrentIndex(0);
    CSet4* page = static_cast<CSet4*>(h.dlg->Pages().First(PageRole::PhoneBook));
    ASSERT_TRUE(page->isVisible());
    Type(page, CSet4::IDC_PHONE_BOOK_ID, "000003");
    Type(page, CSet4::IDC_PHONE_BOOK_PHONE, "13800138000");
    Type(page, CSet4::IDC_PHONE_BOOK_ENQUIRY_PASSWORD, "111111");
    Type(page, CSet4::IDC_PHONE_BOOK_SETUP_PASSWORD, "222222");
    page->Control<QPushButton>(CSet4::IDC_PHONE_BOOK_ADD)->click();
    // The shared ID list now holds just the added entry, so the Add button wrote it through.
    EXPECT_EQ(g_arrDeviceID, std::vector<std::string>{"000003"});

    // Back on tab 1, selecting a device from the connection list goes straight to a query.
    h.dlg->MainTab()->setCurrentIndex(1);
    h.Connect();
    h.fake.On("111111#STATUS#").Reply("#STA:000003;K01:01;O01:1;#");
    // Choosing the ID alone sends STATUS under that entry's enquiry password; no button is
    // pressed.
    h.SelectDevice("000003");
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
}

// A device deleted after the list was filled cannot be chosen from the stale list.
TEST(PhoneBookSession, ADeletedDeviceLeavesTheConnectionList) {
    MainWindowHarness h;
    h.AddDevice({"000001", "13800138000", "111111", "222222"});
    h.AddDevice({"000002", "13900139000", "333333", "444444"});
    h.Connect();
    auto* list = h.dlg->Control<QComboBox>(1005);
    // Dropping the list down fills it from the phone book, which yields both IDs at this point.
    list->showPopup();
    list->hidePopup();
    ASSERT_EQ(list->count(), 2);
    // The entry is removed from the file and the arrays are reloaded, while the combo box still
    // lists 000002.
    CAddressBook().DeleteRecord("000002", "x", "x", "x");
    ClearPhoneBookArrays();
    CAddressBook().LoadRecords();
    list->setCurrentIndex(list->findText("000002"));
    // Signals the stale choice as though the operator picked it.
    emit list->activated(list->currentIndex());
    EXPECT_EQ(h.boxes.Texts(),
              std::vector<std::string>{"Before Query Command ,please Select Device ID!"});
    // Picking the stale ID refilled the list and left no device selected.
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(GetCommandState().m_strDeviceId, "");
}

}  // namespace

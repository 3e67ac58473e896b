// Replies that change the phone book: a new station ID, new passwords, and the
// factory passwords after the Device Setup page's reset.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "support/MainWindowHarness.h"

namespace {

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "222222"};
// kOther is added first, so the write-back must find kDevice's entry instead of just taking the
// first one.
const PhoneBookEntry kOther{"000007", "13900139000", "333333", "444444"};

// Each test starts connected to kDevice, with its Device Setup page (sheet page 0) in hand.
struct WriteBack : ::testing::Test {
    MainWindowHarness h;
    CTQ740HSet1Dlg* setup = nullptr;
    void SetUp() override {
        h.AddDevice(kOther);
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(h.Identify(kDevice, "#STA:000001;K01:01;O01:1;#"));
        setup = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
        ASSERT_NE(setup, nullptr);
    }
    std::string Book() const {
        QFile f("addressbook.xml");
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }
    // Registers the reply and clicks the button. It then pumps events so the queued send runs,
    // waits until the fake has received the command, and waits for the transaction to finish.
    void Send(int button, const std::string& expected, const std::string& reply) {
        h.fake.On(expected).Reply(reply);
        setup->Control<QPushButton>(button)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived(expected));
        ASSERT_TRUE(h.Finish());
    }
};

TEST_F(WriteBack, ANewStationIdReplacesTheEntryAndTheSelection) {
    // The ST command goes out under kDevice's setup password, 222222.
    setup->Control<QLineEdit>(1042)->setText("000042");
    Send(1005, "222222#ST:000042#", "Set success!");
    EXPECT_EQ(h.ResultText(), "Command Success");
    // The new ID takes the changed entry's place and is listed ahead of 000007.
    EXPECT_EQ(g_arrDeviceID, (std::vector<std::string>{"000042", "000007"}));
    EXPECT_NE(
        Book().find("<Records ID=\"000042\" Phone=\"13800138000\" EnquiryPassword=\"111111\""),
        std::string::npos);
    // The old ID is gone from the stored book, not kept alongside the new one.
    EXPECT_EQ(Book().find("\"000001\""), std::string::npos);
    auto* list = h.dlg->Control<QComboBox>(1005);
    EXPECT_EQ(list->currentText(), "000042");
    EXPECT_EQ(GetCurrentDevice().m_strID, "000042");
    EXPECT_EQ(GetCommandState().m_strDeviceId, "000042");
}

// The old entry must not be lost, nor the selection move to another device.
TEST_F(WriteBack, AStationIdAlreadyInThePhoneBookIsRefused) {
    // A byte snapshot of the book; a refused ID must leave it unchanged.
    const std::string before = Book();
    setup->Control<QLineEdit>(1042)->setText("000007");
    Send(1005, "222222#ST:000007#", "Set success!");
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{"The ID is exist !"});
    EXPECT_EQ(h.ResultText(), "Command Success");  // as the device reported it
    EXPECT_EQ(Book(), before);
    EXPECT_EQ(GetCurrentDevice().m_strID, "000001");
    EXPECT_EQ(GetCommandState().m_strDeviceId, "000001");
}

TEST_F(WriteBack, NewPasswordsGoIntoTheSelectedEntry) {
    // 1043 and 1044 hold the new enquiry and setup passwords. The command is still sent under the
    // old setup password.
    setup->Control<QLineEdit>(1043)->setText("555555");
    setup->Control<QLineEdit>(1044)->setText("666666");
    Send(1006, "222222#PS:555555,666666#", "Set success!");
    EXPECT_EQ(GetCurrentDevice().m_strEnquiryPassword, "555555");
    EXPECT_EQ(GetCurrentDevice().m_strSetupPassword, "666666");
    EXPECT_NE(Book().find("ID=\"000001\" Phone=\"13800138000\" EnquiryPassword=\"555555\" "
                          "SetupPassword=\"666666\""),
              std::string::npos);
    // The command log masks every password as six asterisks.
    EXPECT_NE(h.CommandLog().find("  ******#PS:******,******#\r\r\n"), std::string::npos);
}

TEST_F(WriteBack, SetupPageResetTakesTheFactoryPasswordsAndFinishesTheInitialisation) {
    {
        // The braces end the QSettings scope, so the values are written to the fake's settings
        // file before the click reads them.
        QSettings s(QString::fromStdString(h.fake.SettingsPath()), QSettings::IniFormat);
        s.setValue("Passwords/DeviceService", "999999");
        s.setValue("Passwords/FactoryQuery", "000000");
        s.setValue("Passwords/FactorySetup", "123456");
    }
    // RESET goes out under the DeviceService password. The follow-up SD step goes out under the
    // new FactorySetup one.
    h.fake.On("999999#RESET#").Reply("initialize succesed!");
    h.fake.On("123456#SD:00,0,0#").Reply("Set success!");
    setup->Control<QPushButton>(1024)->click();  // "Attention": OK
    h.Pump();
    // The step goes out under the new passwords and ends the same transaction.
    ASSERT_TRUE(h.fake.WaitForReceived("999999#RESET#123456#SD:00,0,0#", 3000));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    // The selected entry now holds the FactoryQuery and FactorySetup values.
    EXPECT_EQ(GetCurrentDevice().m_strEnquiryPassword, "000000");
    EXPECT_EQ(GetCurrentDevice().m_strSetupPassword, "123456");
    EXPECT_EQ(h.boxes.calls.size(), 1u);  // the confirmation only
}

}  // namespace

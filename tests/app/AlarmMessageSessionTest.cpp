// The operator sets and reads alarm texts on the model-7 sheet of the main
// window, against the fake logger.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/alarm/TQ740HSet5Dlg.h"
#include "support/MainWindowHarness.h"

namespace {

// Reads use the enquiry password "111111" as their prefix, and sets use the setup password
// "654321".
const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "654321"};

struct AlarmMessageSession : ::testing::Test {
    MainWindowHarness h;
    CTQ740HSet5Dlg* ad = nullptr;
    CTQ740HSet5Dlg2* in = nullptr;
    CTQ740HSet5Dlg3* sAd = nullptr;
    CTQ740HSet5Dlg1* fullIn = nullptr;

    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        // The identify reply makes the fake logger known as device 000001 before any alarm page is
        // used.
        ASSERT_TRUE(h.Identify(kDevice, "#STA:000001;K01:0101;O01:01;#"));
        // Each of the four page types must be found among the alarm-role pages, or the fixture
        // stops.
        for (CDialogPage* p : h.dlg->Pages().Of(PageRole::Alarm)) {
            if (auto* x = dynamic_cast<CTQ740HSet5Dlg*>(p)) ad = x;
            if (auto* x = dynamic_cast<CTQ740HSet5Dlg2*>(p)) in = x;
            if (auto* x = dynamic_cast<CTQ740HSet5Dlg3*>(p)) sAd = x;
            if (auto* x = dynamic_cast<CTQ740HSet5Dlg1*>(p)) fullIn = x;
        }
        ASSERT_TRUE(ad && in && sAd && fullIn);
    }
};

TEST_F(AlarmMessageSession, TheSheetHoldsBothAlarmPagesAndTheOtherTwoStayWithoutWindows) {
    // Where they stand among the other tabs is the page table's matter.
    CTabSheet* sheet = h.dlg->Sheet();
    const int adIndex = sheet->IndexOf(ad);
    const int inIndex = sheet->IndexOf(in);
    ASSERT_GE(adIndex, 0);
    ASSERT_GE(inIndex, 0);
    // The tab titles keep their padding spaces.
    EXPECT_EQ(sheet->GetTitle(adIndex), " AD Alarm Message ");
    EXPECT_EQ(sheet->GetTitle(inIndex), " IN Alarm Message ");
    // The other two alarm pages exist but never get windows.
    EXPECT_FALSE(sAd->IsWindowCreated());
    EXPECT_FALSE(fullIn->IsWindowCreated());

    // Only after the IN tab is selected can row visibility be checked against the sheet.
    sheet->SetCurSel(inIndex);
    std::vector<std::string> shown;
    // Rows whose set control is hidden are skipped, so only these five labels count as shown.
    for (const AlarmRow& r : in->Template().rows)
        if (in->Control(r.setId)->isVisibleTo(sheet)) shown.push_back(r.label);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Power Source: (Power Alert)", "Digital Input Channel: (IN01)",
                         "Digital Input Channel: (IN02)", "Digital Input Channel: (IN03)",
                         "Digital Input Channel: (IN04)"}));

    // "Batch" still shows the Batch Setup page.
    h.Press(1009);
    // The current tab's title shows where pressing 1009 landed.
    EXPECT_EQ(sheet->GetTitle(sheet->GetCurSel()), "  Batch Setup  ");
}

TEST_F(AlarmMessageSession, AStatusReplyStillShowsTheDataRecordPage) {
    // The status query carries the enquiry password. The reply ends the command, and the sheet
    // switches to the Data Record tab.
    h.fake.On("111111#STATUS#").Reply("#STA:000001;K01:0101;O01:01;#");
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    ASSERT_TRUE(h.Finish());
    CTabSheet* sheet = h.dlg->Sheet();
    EXPECT_EQ(sheet->GetTitle(sheet->GetCurSel()), "  Data Record  ");
}

TEST_F(AlarmMessageSession, AReadReplyFillsAd03OfTheAdPageOnly) {
    // The line ends around the reply are not part of the text.
    for (const std::string reply : {"1,HIGH ALRM!", "\r\n1,HIGH ALRM!", "\r\n1,HIGH ALRM!\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(reply));
        h.fake.ClearReceived();
        h.fake.On("111111#SMS:03#").Reply(reply);
        // The box starts unchecked so that the leading "1" of the reply is seen to check it.
        ad->Control<QCheckBox>(1043)->setChecked(false);
        // The IN page also has a control 1029; giving it a known text shows whether the AD read
        // leaks into it.
        in->Control<QLineEdit>(1029)->setText(QStringLiteral("IN03"));
        // Button 1030 on the AD page reads row 03, sending "111111#SMS:03#".
        ad->Control<QPushButton>(1030)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived("111111#SMS:03#"));
        ASSERT_TRUE(h.Finish());
        EXPECT_EQ(h.ResultText(), "Command Success");
        EXPECT_TRUE(ad->Control<QCheckBox>(1043)->isChecked());
        EXPECT_EQ(ad->Control<QLineEdit>(1029)->text(), QStringLiteral("HIGH ALARM!"));
        // The IN page's control 1029 is IN03's edit: untouched.
        EXPECT_EQ(in->Control<QLineEdit>(1029)->text(), QStringLiteral("IN03"));
        EXPECT_FALSE(in->Control<QCheckBox>(1043)->isChecked());
        // A read leaves nothing in g_CommandRecords.
        EXPECT_TRUE(g_CommandRecords.empty());
    }
}

TEST_F(AlarmMessageSession, AReadAnsweredWithAWholeTextErrorEndsWithItsResultAndKeepsTheRow) {
    struct Case {
        std::string answer;
        std::string result;
    };
    // An error text, with or without line ends around it, maps to a result string rather than to
    // row data.
    const Case cases[] = {{"Password is error!", "Password Error"},
                          {"SMS format is error!", "Data Error"},
                          {"Password is error!\r\n", "Password Error"},
                          {"SMS format is error!\n", "Data Error"},
                          {"\r\nPassword is error!\r\n", "Password Error"},
                          {"\r\nSMS format is error!\r\n", "Data Error"}};
    auto* box = ad->Control<QCheckBox>(1043);
    auto* edit = ad->Control<QLineEdit>(1029);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        h.fake.ClearReceived();
        h.fake.On("111111#SMS:03#").Reply(c.answer);
        // Box and text are set before each read, so any change the error made would show.
        box->setChecked(true);
        edit->setText(QStringLiteral("HIGH LEVEL"));
        ad->Control<QPushButton>(1030)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived("111111#SMS:03#"));
        ASSERT_TRUE(h.Finish());
        EXPECT_EQ(h.ResultText(), c.result);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(FromQ(edit->text()), "HIGH LEVEL");
    }
    // The next Set sends the row's own text.
    h.fake.ClearReceived();
    // "1" comes from the checked box and "10" is the length of "HIGH LEVEL" (4 + 1 + 5), written
    // with two digits.
    h.fake.On("654321#SMSSET03:1,10,HIGH LEVEL#").Reply("Set success!");
    ad->Control<QPushButton>(1028)->click();
    h.Pump();
    ASSERT_TRUE(h.fake.WaitForReceived("654321#SMSSET03:1,10,HIGH LEVEL#"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
}

// A burst of line ends alone is no answer: the read waits for the logger's,
// in a burst of its own after it.
TEST_F(AlarmMessageSession, ABurstOfLineEndsIsNoAnswer) {
    // The first case is an error that keeps both box and text. The next two take "HELLO", and the
    // leading 1 or 0 sets the box.
    struct Case {
        std::string answer;
        std::string result;
        bool checked;
        std::string text;
    } const cases[] = {{"Password is error!\r\n", "Password Error", true, "KEEP"},
                       {"1,HELLO\r\n", "Command Success", true, "HELLO"},
                       {"0,HELLO\r\n", "Command Success", false, "HELLO"}};
    auto* box = ad->Control<QCheckBox>(1043);
    auto* edit = ad->Control<QLineEdit>(1029);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        h.fake.ClearReceived();
        // Both parts arrive without delay, with the line-end burst ahead of the real answer.
        h.fake.On("111111#SMS:03#")
            .ReplyParts(
                {{"\r\n", std::chrono::milliseconds(0)}, {c.answer, std::chrono::milliseconds(0)}});
        box->setChecked(true);
        edit->setText(QStringLiteral("KEEP"));
        ad->Control<QPushButton>(1030)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived("111111#SMS:03#"));
        ASSERT_TRUE(h.Finish());
        EXPECT_EQ(h.ResultText(), c.result);
        // "0,HELLO" clears a box that was checked before the read.
        EXPECT_EQ(box->isChecked(), c.checked);
        EXPECT_EQ(FromQ(edit->text()), c.text);
    }
}

TEST_F(AlarmMessageSession, ASetEndsWithTheDevicesAnswerAndStaysRemembered) {
    struct Case {
        std::string answer;
        std::string result;
    };
    // The result for a failure keeps its trailing space.
    const Case cases[] = {{"Set success!", "Command Success"}, {"SET fail!", "Command Fail "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        h.fake.ClearReceived();
        // Row 15 of the IN page: box 1036 gives "1", and "MAINS!" is 6 characters long, giving
        // "06".
        h.fake.On("654321#SMSSET15:1,06,MAINS!#").Reply(c.answer);
        in->Control<QCheckBox>(1036)->setChecked(true);
        in->Control<QLineEdit>(1007)->setText(QStringLiteral("MAINS!"));
        in->Control<QPushButton>(1004)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived("654321#SMSSET15:1,06,MAINS!#"));
        ASSERT_TRUE(h.Finish());
        EXPECT_EQ(h.ResultText(), c.result);
        // The sent set command is recorded whether the device answers success or failure.
        EXPECT_EQ(g_CommandRecords.at(19015), "654321#SMSSET15:1,06,MAINS!#");
    }
}

}  // namespace

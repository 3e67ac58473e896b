// The logger's answers on the modem link, whatever became of the modem's echo,
// reach the pages, the command memory, the batch file, the phone book and the
// next command as the logger sent them, as on the cable: a value holding a
// password's digits stays a value. Only the data log masks the passwords.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <ostream>
#include <string>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/Com.h"
#include "link/CommandCodes.h"
#include "link/Send.h"
#include "pages/alarm/TQ740HSet5Dlg.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "storage/batch/BatchInitDlg.h"
#include "support/FileDialogAnswers.h"
#include "support/MainWindowHarness.h"
#include "support/StorageTestSupport.h"

namespace {

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "222222"};
const std::string kStatus = "#STA:0000001;L:0020;K01:0101;O01:01;#";
const std::string kWrap = "AT+BJSD=11,13800138000,";
const std::string kRead1 = "111111#CHEACK1#";
const std::string kBlock1 =
    "#STC1:111111;L:0020;TM:2612161015;PS:111111,222222;SA:1;CP:13800111111,1;"
    "AP1:13800111111;AP2:111111;#\r\n";
constexpr std::size_t npos = std::string::npos;

// What the modem sends back of a write before the logger's answer.
enum class Echo { None, Notice, NoLineEnd, Exact, WithAnswer };

const char* Name(Echo echo) {
    static const char* const names[] = {"NoEcho", "NoticeOnly", "NoLineEnd", "Exact",
                                        "WithTheAnswer"};
    return names[static_cast<int>(echo)];
}
void PrintTo(Echo echo, std::ostream* os) { *os << Name(echo); }

// The fake answers command after the echo; WithAnswer: in the echo's burst.
void Answer(MainWindowHarness& h, Echo echo, const std::string& command,
            const std::string& answer) {
    switch (echo) {
        case Echo::None:
            h.fake.SetModemEchoOff();
            break;
        case Echo::Notice:
            h.fake.SetModemEcho("message send\r\n");
            break;
        case Echo::NoLineEnd:
            h.fake.SetModemEcho(kWrap + command);
            break;
        case Echo::Exact:
            h.fake.SetModemEcho("");
            break;
        case Echo::WithAnswer:
            h.fake.SetModemEcho(kWrap + command + "\r\n" + answer);
            h.fake.On(command).NoReply();
            return;
    }
    h.fake.On(command).Reply(answer);
}

void Start(MainWindowHarness& h, const PhoneBookEntry& device = kDevice,
           const std::string& status = kStatus) {
    h.AddDevice(device);
    h.Connect();
    ASSERT_TRUE(IsPortConnected());
    ASSERT_TRUE(h.Identify(device, status));
}

CTQ740HSet1Dlg* SetupPage(MainWindowHarness& h) {
    return dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
}
CTQ740HSet5Dlg* AlarmPage(MainWindowHarness& h) {
    return dynamic_cast<CTQ740HSet5Dlg*>(h.dlg->Pages().First(PageRole::Alarm));
}

// What the operator sees and what the program keeps, by name.
using Seen = std::map<std::string, std::string>;

Seen Block1Seen(MainWindowHarness& h) {
    Seen s{{"result", h.ResultText()}};
    const std::pair<const char*, int> edits[] = {{"station", CTQ740HSet1Dlg::IDC_STATION_ID},
                                                 {"query", CTQ740HSet1Dlg::IDC_ENQUIRY_PASSWORD},
                                                 {"setup", CTQ740HSet1Dlg::IDC_SETUP_PASSWORD},
                                                 {"centre", CTQ740HSet1Dlg::IDC_CONTROL_CENTRE},
                                                 {"alarm 1", CTQ740HSet1Dlg::IDC_ALARM_PHONE_1},
                                                 {"alarm 2", CTQ740HSet1Dlg::IDC_ALARM_PHONE_2}};
    for (const auto& [name, id] : edits)
        s[name] = SetupPage(h)->Control<QLineEdit>(id)->text().toStdString();
    // The Device Setup page's remembered commands (the status reply left others).
    for (const auto& [code, text] : g_CommandRecords)
        if (code > SetupCode::Mode && code <= SetupCode::FlowUnit)
            s["memory " + std::to_string(code)] = text;
    return s;
}

const Seen kBlock1Seen{
    {"result", "Command Success"},
    {"station", "111111"},
    {"query", "111111"},
    {"setup", "222222"},
    {"centre", "13800111111"},
    {"alarm 1", "13800111111"},
    {"alarm 2", "111111"},
    {"memory 11002", "222222#ST:111111#"},
    {"memory 11004", "222222#TM:2612161015#"},
    {"memory 11005", "222222#SA:1#"},
    {"memory 11007", "222222#CP:13800111111!,1#"},
    {"memory 11009", "222222#AP1:13800111111!#"},
    {"memory 11010", "222222#AP2:111111!#"},
};

Seen ReadBlock1(MainWindowHarness& h, Echo echo) {
    Answer(h, echo, kRead1, kBlock1);
    h.Press(1006);  // "#1"
    EXPECT_TRUE(h.Finish(5000));
    return Block1Seen(h);
}

// AD03's Read, the row cleared first.
Seen ReadAd03(MainWindowHarness& h, Echo echo, const std::string& answer,
              const std::string& password = kDevice.m_strEnquiryPassword) {
    CTQ740HSet5Dlg* ad = AlarmPage(h);
    ad->Control<QLineEdit>(1029)->clear();
    ad->Control<QCheckBox>(1043)->setChecked(false);
    Answer(h, echo, password + "#SMS:03#", answer);
    ad->Control<QPushButton>(1030)->click();
    h.Pump();
    EXPECT_TRUE(h.Finish(5000));
    return {{"result", h.ResultText()},
            {"text", ad->Control<QLineEdit>(1029)->text().toStdString()},
            {"box", ad->Control<QCheckBox>(1043)->isChecked() ? "ticked" : "clear"}};
}

// ---- Block 1 over each echo ------------------------------------------------------

struct ModemBlock1 : ::testing::TestWithParam<Echo> {
    MainWindowHarness h{/*modem=*/true};
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(h)); }
};

TEST_P(ModemBlock1, TheValuesGoToThePageTheMemoryThePhoneBookAndTheNextCommand) {
    EXPECT_EQ(ReadBlock1(h, GetParam()), kBlock1Seen);

    // The passwords read go back as read.
    const std::string change = "222222#PS:111111,222222#";
    Answer(h, Echo::Exact, change, "Set success!");
    SetupPage(h)->Control<QPushButton>(CTQ740HSet1Dlg::IDC_PASSWORD_SEND)->click();
    h.Pump();
    ASSERT_TRUE(h.fake.WaitForReceived(kWrap + change + "\r\n"))
        << h.fake.Received() << testing::PrintToString(h.boxes.Texts());
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetCurrentDevice(), kDevice);
    const std::string book = ReadBytes(h.Folder() + "/addressbook.xml");
    EXPECT_NE(book.find("ID=\"000001\" Phone=\"13800138000\" EnquiryPassword=\"111111\""), npos)
        << book;

    Answer(h, Echo::Exact, "111111#STATUS#", kStatus);
    h.Press(1010);  // Status
    EXPECT_TRUE(h.fake.WaitForReceived(kWrap + "111111#STATUS#\r\n")) << h.fake.Received();
    EXPECT_TRUE(h.Finish(5000));

    // The echoes themselves stay masked in the data log.
    const std::string data = h.DataLog();
    EXPECT_NE(data.find(kWrap + "******#PS:******,******#"), npos) << data;
    EXPECT_EQ(data.find("13800138000,222222"), npos) << data;
    EXPECT_EQ(data.find("13800138000,111111"), npos) << data;
}

INSTANTIATE_TEST_SUITE_P(Echoes, ModemBlock1,
                         ::testing::Values(Echo::None, Echo::Notice, Echo::NoLineEnd,
                                           Echo::WithAnswer),
                         [](const auto& info) { return std::string(Name(info.param)); });

// ---- The batch list and its file ---------------------------------------------------

// The batch takes no modem link: the operator reads over the modem, then
// lists and saves the remembered commands on the cable.
TEST(ModemDataSession, TheBatchListsAndSavesTheValuesRead) {
    MainWindowHarness h{/*modem=*/true};
    ASSERT_NO_FATAL_FAILURE(Start(h));
    FileDialogAnswers dialogs;
    EXPECT_EQ(ReadBlock1(h, Echo::None), kBlock1Seen);
    h.Press(1004);                                // Disconnect
    h.dlg->Control<QRadioButton>(1001)->click();  // RS232
    h.Press(1004);
    ASSERT_TRUE(IsPortConnected());
    auto* page = dynamic_cast<CBatchInitDlg*>(h.dlg->Pages().First(PageRole::Batch));
    ASSERT_NE(page, nullptr);
    h.Press(1009);  // Batch: every remembered command, ticked
    ASSERT_EQ(page->List().Count(), static_cast<int>(g_CommandRecords.size()));
    for (int i = 0; i < page->List().Count(); ++i)
        EXPECT_EQ(page->List().Row(i).m_strCommand.find('*'), npos)
            << page->List().Row(i).m_strCommand;
    const std::string path = h.Folder() + "/read.cfg";
    dialogs.AnswerNext(path);
    page->OnSaveConfigFile();
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved.find("Command=\"222222#AP1:13800111111!#\""), npos) << saved;
    EXPECT_NE(saved.find("Command=\"222222#AP2:111111!#\""), npos) << saved;
    EXPECT_EQ(saved.find('*'), npos) << saved;
}

// ---- AD alarm texts ----------------------------------------------------------------

TEST(ModemDataSession, AnAlarmTextHoldingThePasswordReadsBack) {
    MainWindowHarness h{/*modem=*/true};
    ASSERT_NO_FATAL_FAILURE(Start(h));
    struct Case {
        Echo echo;
        std::string answer;
        std::string text;
    } const cases[] = {
        {Echo::NoLineEnd, "1,111111\r\n", "111111"},
        {Echo::None, "1,111111\r\n", "111111"},
        {Echo::Notice, "1,PUMP 111111\r\n", "PUMP 111111"},
        {Echo::Exact, "1,111111#", "111111#"},  // as the cable shows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(ReadAd03(h, c.echo, c.answer),
                  (Seen{{"result", "Command Success"}, {"text", c.text}, {"box", "ticked"}}));
    }
    EXPECT_EQ(h.DataLog().find("13800138000,111111"), npos) << h.DataLog();
}

// A query password shorter than six characters: no character of the answer
// is taken for it.
TEST(ModemDataSession, AShortQueryPasswordLeavesTheAnswerAlone) {
    const PhoneBookEntry device{"000002", "13800138000", "1", "222222"};
    MainWindowHarness h{/*modem=*/true};
    ASSERT_NO_FATAL_FAILURE(Start(h, device, "#STA:0000002;L:0020;K01:0101;O01:01;#"));
    EXPECT_EQ(ReadAd03(h, Echo::Exact, "1,HELLO", "1"),
              (Seen{{"result", "Command Success"}, {"text", "HELLO"}, {"box", "ticked"}}));
}

// ---- The links compared ---------------------------------------------------------------

// The same answers give the same pages and memory on the cable and on the
// modem, with or without its echo.
TEST(ModemDataSession, TheModemShowsWhatTheCableShows) {
    auto run = [](bool modem, Echo echo) {
        MainWindowHarness h{modem};
        Start(h);
        Seen seen = ReadBlock1(h, echo);
        for (const std::string answer : {"1,111111\r\n", "1,111111#"})
            for (const auto& [name, text] : ReadAd03(h, echo, answer))
                seen["AD03 " + answer.substr(0, answer.find('\r')) + " " + name] = text;
        return seen;
    };
    const Seen cable = run(false, Echo::Exact);
    ASSERT_FALSE(HasFailure());
    for (Echo echo : {Echo::None, Echo::Exact}) {
        SCOPED_TRACE(Name(echo));
        EXPECT_EQ(run(true, echo), cable);
    }
}

}  // namespace

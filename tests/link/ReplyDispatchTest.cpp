// What each received text does, as values: the filters, the modem join, the
// route of every code range and each handler's result, forwards and
// write-backs.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "fuzz/EchoFuzz.h"
#include "link/CommandState.h"
#include "link/DataLog.h"
#include "link/Messages.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Transaction.h"
#include "support/ScopedTmpDir.h"

namespace {

using R = PageRole;

struct Dispatch : ::testing::Test {
    Transaction tx;
    ReplyDispatch dispatch{tx};
    ReplyContext context;

    void SetUp() override { ResetCommandState(); }
    ReplyOutcome Receive(int code, const std::string& text) {
        context.code = code;
        return dispatch.Receive(text, context);
    }
};

TEST(ReplyRoutes, EveryRangeAndItsNeighbours) {
    struct Case {
        int code;
        ReplyRoute route;
    } const cases[] = {
        {-1, ReplyRoute::None},         {9999, ReplyRoute::None},
        {10000, ReplyRoute::Main},      {10008, ReplyRoute::Main},
        {10009, ReplyRoute::None},      {11000, ReplyRoute::None},
        {11001, ReplyRoute::Set},       {11020, ReplyRoute::Set},
        {11021, ReplyRoute::None},      {11999, ReplyRoute::None},
        {12000, ReplyRoute::Analog},    {12001, ReplyRoute::Analog},
        {12002, ReplyRoute::Generic},   {12017, ReplyRoute::Generic},
        {12018, ReplyRoute::None},      {12099, ReplyRoute::None},
        {12100, ReplyRoute::Analog},    {12101, ReplyRoute::Analog},
        {12102, ReplyRoute::Generic},   {12158, ReplyRoute::Generic},
        {12159, ReplyRoute::None},      {12206, ReplyRoute::None},
        {12207, ReplyRoute::Generic},   {12212, ReplyRoute::Generic},
        {12213, ReplyRoute::None},      {13000, ReplyRoute::None},
        {13001, ReplyRoute::Generic},   {13007, ReplyRoute::Generic},
        {13008, ReplyRoute::None},      {14000, ReplyRoute::None},
        {14001, ReplyRoute::Generic},   {14003, ReplyRoute::Generic},
        {14004, ReplyRoute::None},      {15000, ReplyRoute::None},
        {15001, ReplyRoute::Record},    {15002, ReplyRoute::None},
        {16000, ReplyRoute::None},      {16001, ReplyRoute::Generic},
        {16002, ReplyRoute::None},      {17000, ReplyRoute::None},
        {17001, ReplyRoute::Generic},   {17002, ReplyRoute::None},
        {18999, ReplyRoute::None},      {19000, ReplyRoute::Generic},
        {19025, ReplyRoute::Generic},   {19026, ReplyRoute::None},
        {19031, ReplyRoute::None},      {19099, ReplyRoute::None},
        {19100, ReplyRoute::AlarmText}, {19125, ReplyRoute::AlarmText},
        {19126, ReplyRoute::None},      {19131, ReplyRoute::None},
        {1301, ReplyRoute::None},       {2101, ReplyRoute::None},
        {2119, ReplyRoute::None},       {2201, ReplyRoute::None},
        {9101, ReplyRoute::None},       {9120, ReplyRoute::None},
    };
    for (const Case& c : cases) EXPECT_EQ(RouteForCode(c.code), c.route) << c.code;
}

// One reply per handler: the result, when busy clears, and who gets the text.
TEST_F(Dispatch, EachHandlerSetsItsResultAndForwards) {
    struct Case {
        int code;
        const char* text;
        std::optional<int> result;
        BusyClear busy;
        std::vector<PageForward> forwards;
    };
    const std::string s1 = "#STC1:000001;#", s2 = "#STC2:1;#", s3 = "#STC3:1;#";
    const std::string s1Framed = "\r\n" + s1 + "\r\n";
    const Case cases[] = {
        {CODE_VERSION,
         "VER:2.1",
         RESULT_SUCCESS,
         BusyClear::AfterForwards,
         {{WM_VERSION_REPLY, "VER:2.1"}}},
        {CODE_READ1, s1.c_str(), RESULT_SUCCESS, BusyClear::AfterForwards, {{WM_READ1_REPLY, s1}}},
        {CODE_READ1, "#STC1:000001;", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        // The line ends around the block are not its end; it goes on as it came.
        {CODE_READ1,
         s1Framed.c_str(),
         RESULT_SUCCESS,
         BusyClear::AfterForwards,
         {{WM_READ1_REPLY, s1Framed}}},
        {CODE_READ1, "#STC1:000001;\r\n", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        {CODE_READ1, "#STC2:1;#", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        {CODE_READ2, s2.c_str(), RESULT_SUCCESS, BusyClear::AfterForwards, {{WM_READ2_REPLY, s2}}},
        {CODE_READ3, s3.c_str(), RESULT_SUCCESS, BusyClear::AfterForwards, {{WM_READ3_REPLY, s3}}},
        {CODE_READ3, "#", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        {11005, "Set success!", RESULT_SUCCESS, BusyClear::AfterForwards, {}},
        {11005, "xSET fail!x", RESULT_FAIL, BusyClear::AfterForwards, {}},
        {11005, "initialize succesed!", RESULT_SUCCESS, BusyClear::AfterForwards, {}},
        {11005, "OK", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        {12005, "Set success!", RESULT_SUCCESS, BusyClear::AfterForwards, {}},
        {16001, "SET fail!", RESULT_FAIL, BusyClear::AfterForwards, {}},
        {19025, "junk", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        {CODE_CALIBRATION_1,
         "SET fail!",
         RESULT_FAIL,
         BusyClear::BeforeForwards,
         {{WM_ANALOG_REPLY, "SET fail!"}}},
        {CODE_CALIBRATION_2,
         "anything",
         RESULT_SUCCESS,
         BusyClear::BeforeForwards,
         {{WM_ANALOG_REPLY, "anything"}}},
        {CODE_S_CALIBRATION_1,
         "Set success!",
         RESULT_SUCCESS,
         BusyClear::BeforeForwards,
         {{WM_ANALOG_REPLY, "Set success!"}}},
        {CODE_RECORD_QUERY,
         "#STD:1;#",
         RESULT_SUCCESS,
         BusyClear::AfterForwards,
         {{WM_RECORD_REPLY, "#STD:1;#"}}},
        {CODE_RECORD_QUERY,
         "#STA:1;",
         RESULT_SUCCESS,
         BusyClear::AfterForwards,
         {{WM_LIVE_DATA_REPLY, "#STA:1;"}}},
        {CODE_RECORD_QUERY, "none", RESULT_DATA_ERROR, BusyClear::AfterForwards, {}},
        {19107,
         "#RA07:text#",
         RESULT_SUCCESS,
         BusyClear::BeforeForwards,
         {{WM_ALARM_TEXT_REPLY, "#RA07:text#"}}},
        {19126, "#RA26:text#", std::nullopt, BusyClear::No, {}},
        {1301, "Set success!", std::nullopt, BusyClear::No, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.text);
        const ReplyOutcome o = Receive(c.code, c.text);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.busy, c.busy);
        EXPECT_EQ(o.forwards, c.forwards);
        EXPECT_TRUE(o.logged);
        EXPECT_EQ(o.logText, c.text);
    }
}

TEST_F(Dispatch, TheModelIndexChoosesTheFilters) {
    // Model 5 on the direct link drops what is no reply of its own.
    context.model = MODEL_TQ740_WM;
    struct Case {
        int code;
        const char* text;
        bool kept;
    } const cases[] = {
        {CODE_STATUS, "#STA:1;", true},
        {CODE_STATUS, "STA:1;", false},
        {CODE_READ1, "#STC1:1;#", true},
        {CODE_RECORD_QUERY, "#STD:1", true},
        {CODE_STATUS, "Password is error!", true},
        {CODE_STATUS, "Password is error!\r\n", true},
        {11019, "initialize succesed!", true},
        // The line ends around a text are not part of it.
        {CODE_STATUS, "\r\n#STA:1;\r\n", true},
        {CODE_READ1, "\n#STC1:1;#", true},
        {CODE_STATUS, "\r\nPassword is error!\r\n", true},
        {11019, "\r\ninitialize succesed!\r\n", true},
        {11019, "initialize succesed!\r\n", true},
        {11005, "\r\nSet success!\r\n", false},
        {CODE_VERSION, "VER 1", true},
        {11005, "Set success!", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Receive(c.code, c.text).logged, c.kept) << testing::PrintToString(c.text);
    context.linkMode = 1;
    EXPECT_TRUE(Receive(11005, "Set success!").logged);
}

TEST_F(Dispatch, StatusRepliesIdentifyOnceThenGoToThePages) {
    const std::string sta = "#STA:000001;K01:0101;#";
    ReplyOutcome o = Receive(CODE_AUTO_STATUS, sta);
    EXPECT_TRUE(o.identify);
    EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_DEVICE_STATUS, sta}}));
    context.deviceIdentified = true;
    o = Receive(CODE_AUTO_STATUS, sta);
    EXPECT_FALSE(o.identify);
    EXPECT_TRUE(o.forwards.empty());
    EXPECT_EQ(o.result, RESULT_SUCCESS);
    o = Receive(CODE_STATUS, sta);
    EXPECT_EQ(o.showPage, R::DataRecord);
    EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_STATUS_REPLY, sta}}));
    o = Receive(CODE_STATUS, "#STB:1;");
    EXPECT_EQ(o.result, RESULT_DATA_ERROR);
    EXPECT_FALSE(o.showPage);
}

TEST_F(Dispatch, WholeTextAnswersAreFinalAndTheHandlerStillRuns) {
    ReplyOutcome o = Receive(CODE_READ1, "Password is error!");
    EXPECT_EQ(o.finalResult, RESULT_PASSWORD_ERROR);
    EXPECT_EQ(o.busy, BusyClear::AfterForwards);
    o = Receive(19103, "SMS format is error!");
    EXPECT_EQ(o.finalResult, RESULT_DATA_ERROR);
    EXPECT_EQ(o.forwards.size(), 1u);
    // Not whole: an ordinary reply.
    o = Receive(CODE_READ1, "Password is error!!");
    EXPECT_FALSE(o.finalResult);
    EXPECT_EQ(o.result, RESULT_DATA_ERROR);
}

// The line ends around a whole-text answer are the reply's, not the answer's:
// after it, before it (a modem with its echo off frames its own answers so)
// or both, on every road the answer takes; the data log shows what came.
TEST_F(Dispatch, WholeTextAnswersWithALineEnd) {
    ScopedTmpDir tmp;  // for the command log line of Begin
    struct Answer {
        std::string said;
        int final;
    } const answers[] = {{"Password is error!", RESULT_PASSWORD_ERROR},
                         {"SMS format is error!", RESULT_DATA_ERROR}};
    // Every line end before the answer with every one after it ("": none).
    const std::string lineEnds[] = {"", "\r\n", "\r", "\n", "\r\n\r\n", "\r\r\n", "\n\r"};
    // An alarm text read, Status, "#1", a Device Setup set, a batch row, a
    // page's set and the two resets.
    const int codes[] = {19103,      CODE_STATUS, CODE_READ1, 11005,
                         CODE_BATCH, 19003,       CODE_RESET, CODE_SETUP_RESET};
    for (const int link : {0, 1})
        for (const int code : codes)
            for (const Answer& a : answers)
                for (const std::string& before : lineEnds)
                    for (const std::string& after : lineEnds) {
                        const std::string text = before + a.said + after;
                        SCOPED_TRACE(testing::Message() << "link " << link << " code " << code
                                                        << " " << testing::PrintToString(text));
                        context.linkMode = link;
                        SetPendingCommand(link == 1 ? "AT+BJSD=11,13800138000,111111#SMS:03#\r\n"
                                                    : "111111#SMS:03#",
                                          code, FramingForLink(link));
                        tx.Begin(0);  // on the modem its echo is awaited, and never comes
                        const ReplyOutcome o = Receive(code, text);
                        EXPECT_EQ(o.finalResult, a.final);
                        EXPECT_EQ(o.followUp, FollowUp::None);  // a refused reset ends the chain
                        EXPECT_EQ(o.logText, text);
                    }
    // Only the line ends at the two ends go: a blank, a further character or
    // a line end inside makes it a text of its own.
    context.linkMode = 0;
    for (const char* text : {"Password is error! \r\n", "\r\n Password is error!",
                             "\r\nPassword is error!!\r\n", "Password is\r\nerror!", "\r\n"})
        EXPECT_EQ(Receive(19103, text).finalResult, std::nullopt) << testing::PrintToString(text);
}

// A text of line ends alone says nothing, on either link and for every code:
// nothing is set, forwarded or logged, and the answer after it ends the
// command as it says.
TEST_F(Dispatch, LineEndsAloneAreNoAnswer) {
    ScopedTmpDir tmp;  // for the command log line of Begin
    struct Case {
        int code;
        std::string answer;
        int result;
    } const cases[] = {
        {CODE_STATUS, "#STA:0000001;L:0020;K01:0101;O01:01;#", RESULT_SUCCESS},
        {CODE_READ1, "#STC1:000001;L:0020;TM:2612151030;#", RESULT_SUCCESS},
        {19104, "Password is error!\r\n", RESULT_PASSWORD_ERROR},
        {19104, "1,HELLO\r\n", RESULT_SUCCESS},
        {11005, "Set success!", RESULT_SUCCESS},
        {CODE_BATCH, "Set success!", RESULT_SUCCESS},
        {CODE_RECORD_QUERY, "#STD:000001;L:0010;R:1;#", RESULT_SUCCESS},
    };
    const std::string lineEnds[] = {"\r\n", "\n", "\r", "\r\r\n", std::string(5000, '\n')};
    for (const int link : {0, 1})
        for (const Case& c : cases)
            for (const std::string& nothing : lineEnds) {
                SCOPED_TRACE(testing::Message() << "link " << link << " code " << c.code << " "
                                                << nothing.size() << " line ends");
                context.linkMode = link;
                const std::string command = "111111#SMS:04#";
                SetPendingCommand(link == 1 ? WrapForModem("13800138000", command) : command,
                                  c.code, FramingForLink(link));
                tx.Begin(0);
                if (link == 1) {  // the echo came, then a burst of line ends
                    const ReplyOutcome echo = Receive(c.code, WrapForModem("13800138000", command));
                    EXPECT_FALSE(echo.result);
                }
                const ReplyOutcome o = Receive(c.code, nothing);
                EXPECT_FALSE(o.result);
                EXPECT_FALSE(o.finalResult);
                EXPECT_EQ(o.busy, BusyClear::No);
                EXPECT_TRUE(o.forwards.empty());
                EXPECT_FALSE(o.logged);
                EXPECT_EQ(o.echoShown, "");
                const ReplyOutcome answer = Receive(c.code, c.answer);
                EXPECT_EQ(answer.finalResult ? answer.finalResult : answer.result, c.result);
                EXPECT_EQ(answer.logText, c.answer);
            }
}

TEST_F(Dispatch, TheInitialisationChains) {
    // Init: the reset's reply is kept, the upload reset follows in the same transaction.
    ReplyOutcome o = Receive(CODE_RESET, "initialize succesed!");
    EXPECT_EQ(o.keepResetReply, "initialize succesed!");
    EXPECT_EQ(o.followUp, FollowUp::UploadReset);
    EXPECT_EQ(o.busy, BusyClear::No);
    EXPECT_FALSE(o.result);

    context.resetReply = "initialize succesed!";
    o = Receive(CODE_UPLOAD_RESET, "whatever");
    EXPECT_EQ(o.result, RESULT_SUCCESS);
    EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_VERSION_REPLY, "initialize succesed!"}}));
    EXPECT_TRUE(o.clearCommandRecords);
    EXPECT_TRUE(o.rebuildBatchList);
    EXPECT_EQ(o.busy, BusyClear::AfterForwards);
    EXPECT_EQ(Receive(CODE_UPLOAD_RESET, "SET fail!").result, RESULT_FAIL);

    // The Device Setup page's reset takes the factory passwords and joins the chain.
    o = Receive(CODE_SETUP_RESET, "initialize succesed!");
    EXPECT_TRUE(o.factoryPasswords);
    EXPECT_EQ(o.keepResetReply, "initialize succesed!");
    EXPECT_EQ(o.followUp, FollowUp::UploadReset);
    EXPECT_EQ(o.busy, BusyClear::No);

    // A refused reset stops the chain.
    o = Receive(CODE_RESET, "Password is error!");
    EXPECT_EQ(o.followUp, FollowUp::None);
    EXPECT_EQ(o.busy, BusyClear::AfterForwards);
    tx.SetFinalResult(RESULT_PASSWORD_ERROR);
    o = Receive(CODE_SETUP_RESET, "initialize succesed!");
    EXPECT_EQ(o.followUp, FollowUp::None);
    EXPECT_FALSE(o.factoryPasswords);
}

TEST_F(Dispatch, PhoneBookWriteBacksComeFromTheLastCommand) {
    context.deviceId = "000001";
    context.lastCommand = "222222#PS:555555,666666#";
    EXPECT_EQ(Receive(CODE_PASSWORDS, "Set success!").passwords,
              (PasswordWriteBack{"000001", "555555", "666666"}));
    EXPECT_FALSE(Receive(CODE_PASSWORDS, "SET fail!").passwords);
    context.lastCommand = "AT+BJSD=11,13800138000,222222#ST:000042#\r\n";
    EXPECT_EQ(Receive(CODE_STATION_ID, "Set success!").stationId,
              (StationIdWriteBack{"000001", "000042"}));
    // A last command too short for the key gives empty values, never a read past the end.
    context.lastCommand = "2#PS:5";
    EXPECT_EQ(Receive(CODE_PASSWORDS, "Set success!").passwords,
              (PasswordWriteBack{"000001", "5", ""}));
}

TEST_F(Dispatch, DroppedTextsDoNothing) {
    EXPECT_FALSE(Receive(CODE_NONE, "#STA:1;").logged);
    EXPECT_FALSE(Receive(CODE_STATUS, "").logged);
    const ReplyOutcome o = Receive(CODE_NONE, "Password is error!");
    EXPECT_FALSE(o.finalResult);
    EXPECT_FALSE(o.logged);
}

// ---- The modem link ------------------------------------------------------------

TEST_F(Dispatch, ModemPartsAreJoinedAndTheJoinedReplyIsLogged) {
    context.linkMode = 1;
    const std::string first = "#STA:000001;L:0060;A00:12.5;A01:3.2;";
    const std::string second = "#STA:000001;K01:0101;O01:01;A02:1.0;#";
    ReplyOutcome o = Receive(CODE_STATUS, first);
    EXPECT_FALSE(o.logged);
    EXPECT_FALSE(o.result);
    // The echo goes to the log and leaves the held part alone.
    o = Receive(CODE_STATUS, "AT+BJSD=11,13800138000,111111#STATUS#\r\n");
    EXPECT_TRUE(o.logged);
    EXPECT_FALSE(o.result);
    EXPECT_EQ(tx.Join().text, first);
    o = Receive(CODE_STATUS, second);
    const std::string joined = first + "K01:0101;O01:01;A02:1.0;#";
    EXPECT_EQ(o.logText, joined);
    EXPECT_EQ(o.result, RESULT_SUCCESS);
    ASSERT_EQ(o.forwards.size(), 1u);
    EXPECT_EQ(o.forwards[0].text, joined);
    EXPECT_TRUE(tx.Join().text.empty());

    // The direct link never joins.
    context.linkMode = 0;
    EXPECT_EQ(Receive(CODE_STATUS, first).logText, first);
}

// An alarm text is the operator's own and never comes in parts: a text that
// holds a join marker is still the whole reply.
TEST_F(Dispatch, AlarmTextsAreNeverHeldAsParts) {
    context.linkMode = 1;
    struct Case {
        int code;
        const char* text;
    } const cases[] = {
        {19103, "1,START PUMP"}, {19100, "0,STB FAULT"}, {19125, "1,STANDBY"},
        {19116, "0,STATION"},    {19101, "1,STC STD"},   {19110, "1,STA:000001;L:0090;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ReplyOutcome o = Receive(c.code, c.text);
        EXPECT_TRUE(o.logged);
        EXPECT_EQ(o.logText, c.text);
        EXPECT_EQ(o.result, RESULT_SUCCESS);
        EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_ALARM_TEXT_REPLY, c.text}}));
        EXPECT_TRUE(tx.Join().text.empty());
    }
    // Every other code still joins: an alarm text's set, a code beyond the
    // routed channels, a status query.
    for (int code : {19003, 19126, CODE_STATUS}) {
        EXPECT_FALSE(Receive(code, "1,START PUMP").logged) << code;
        tx.ResetJoin();
    }
}

// ---- The modem's echo -----------------------------------------------------------

// The modem link with a command written: its transaction begun awaits the echo.
struct ModemDispatch : Dispatch {
    ScopedTmpDir tmp;  // for the command log line of Begin
    const std::string status = "AT+BJSD=11,13800138000,111111#STATUS#";
    const std::string statusShown = "AT+BJSD=11,13800138000,******#STATUS#";
    const std::string statusReply = "#STA:0000001;L:0020;K01:0101;O01:01;#";

    void SetUp() override {
        Dispatch::SetUp();
        SetLinkMode(1);
        context.linkMode = 1;
    }
    void TearDown() override { ResetCommandState(); }
    void Written(int code, const std::string& text) {
        // The modem link: a device command is wrapped.
        SetPendingCommand(text, code,
                          text.rfind("AT+BJSD=", 0) == 0 ? Framing::Wrapped : Framing::Modem);
        tx.Begin(0);
    }
    // What the window puts in the data log for one text, oldest entry first.
    static std::string Logged(const ReplyOutcome& o) {
        return DataLogText(o.echoShown) + (o.logged ? DataLogText(o.logText) : std::string());
    }
};

// The modem sends back the bytes we wrote, split into two bursts anywhere,
// after a line end of its own or not, ended by any line end (one that noise
// changed or added a byte to too); the logger's answer comes in a burst of
// its own. Line noise may change, lose or add a byte anywhere, the first one
// too, and the modem may drop the echo's last bytes. Whatever came of the
// echo is only logged, masked at the places of the passwords; the reply is
// handled once, as it came.
TEST_F(ModemDispatch, TheEchoIsWhatWasWrittenHoweverItComes) {
    struct Echo {
        std::string bytes;  // what the modem sends back, without its line end
        std::string shown;
    };
    struct Command {
        int code;
        std::string body;  // as written, without its line end
        std::string reply;
        std::vector<std::string> passwords;
        std::vector<Echo> echoes;
    };
    const std::string phone = "AT+BJSD=11,13800138000,";
    const std::string wrong = "QT+BJSD=11,13800138000,";
    const Command commands[] = {
        {CODE_STATUS,
         status,
         statusReply,
         {"111111"},
         {{status, statusShown},
          {"AT+BJSD=11,13800138001,111111#STATUS#", "AT+BJSD=11,13800138001,******#STATUS#"},
          {phone + "111711#STATUS#", phone + "******#STATUS#"},
          {phone + "111111#STATVS#", phone + "******#STATVS#"},
          {wrong + "111111#STATUS#", wrong + "******#STATUS#"},
          {"AT+BJSD=1113800138000,111111#STATUS#", "AT+BJSD=1113800138000,******#STATUS#"},
          {"AT+BJSD=11,138000138000,111111#STATUS#", "AT+BJSD=11,138000138000,******#STATUS#"},
          {phone + "11111#STATUS#", phone + "*****#STATUS#"},
          {phone + "1111711#STATUS#", phone + "*******#STATUS#"},
          {phone + "111111#STATS#", phone + "******#STATS#"},
          {phone + "111111", phone + "******"},
          {phone + "111", phone + "***"}}},
        {CODE_PASSWORDS,
         phone + "222222#PS:555555,666666#",
         "Set success!",
         {"222222", "555555", "666666"},
         {{phone + "222222#PS:555555,666666#", phone + "******#PS:******,******#"},
          {phone + "222222#PS:555555,667666#", phone + "******#PS:******,******#"},
          {wrong + "222222#PS:555555,666666#", wrong + "******#PS:******,******#"},
          {phone + "222222#PS:555555666666#", phone + "******#PS:************#"},
          {phone + "222222#PX:555555,666666#", phone + "******#PX:******,******#"},
          {phone + "222222#PS:5555", phone + "******#PS:****"}}},
        {CODE_VERSION,  // the modem's own test
         "AT+BJTE",
         "OK\r\n",
         {},
         {{"AT+BJTE", "AT+BJTE"},
          {"AT+BKTE", "AT+BKTE"},
          {"QT+BJTE", "QT+BJTE"},
          {"AT+BJ", "AT+BJ"}}},
    };
    // The modem's line ends, and ones that noise changed or added a byte to.
    const std::vector<std::string> ends = {"\r\n",     "\r",  "\n",    "\r\r\n",
                                           "\r\n\r\n", "X\n", "X\r\n", "\rX"};
    for (const Command& c : commands)
        for (const Echo& e : c.echoes)
            for (const std::string lead : {"", "\r\n"})
                for (const std::string& end : ends) {
                    const std::string echo = lead + e.bytes + end;
                    for (std::size_t split = 1; split <= echo.size(); ++split) {
                        // A burst of a byte, or of a few bytes and noise, is
                        // as much an answer (EachRuleOfTheEcho): the echo is
                        // split where each burst brings more.
                        const std::string rest = echo.substr(split);
                        auto bytes = [](const std::string& b) {
                            return std::count_if(b.begin(), b.end(),
                                                 [](char x) { return !IsLineEnd(x); });
                        };
                        const bool damaged =
                            c.body.rfind(e.bytes, 0) != 0 || end.find('X') != std::string::npos;
                        // The modem answers its own command at once: noise
                        // after its echo's line end is that answer.
                        if (c.body == "AT+BJTE" && end == "\rX") continue;
                        const long last = bytes(rest);
                        if (bytes(echo.substr(0, split)) < (damaged ? 4 : 1) ||
                            (last > 0 && last < (damaged ? 6 : 2)))
                            continue;
                        SCOPED_TRACE(testing::Message()
                                     << e.bytes << " lead " << lead.size() << " end "
                                     << testing::PrintToString(end) << " split " << split);
                        Written(c.code, c.body + "\r\n");
                        std::vector<std::string> bursts{echo.substr(0, split)};
                        if (!rest.empty()) bursts.push_back(rest);
                        bursts.push_back(c.reply);
                        std::string log;
                        int handled = 0;
                        for (const std::string& burst : bursts) {
                            const ReplyOutcome o = Receive(c.code, burst);
                            log += Logged(o);
                            EXPECT_FALSE(o.finalResult);
                            if (!o.result) continue;
                            ++handled;
                            EXPECT_EQ(o.result, RESULT_SUCCESS);
                            EXPECT_EQ(o.logText, c.reply);
                            EXPECT_EQ(o.passwords.has_value(), c.code == CODE_PASSWORDS);
                        }
                        EXPECT_EQ(handled, 1);
                        for (const std::string& password : c.passwords)
                            EXPECT_EQ(log.find(password), std::string::npos) << log;
                        // The echo is shown as it came, its passwords masked
                        // (and a byte a burst left where a password may
                        // begin).
                        std::string echoShown;
                        for (char b : log.substr(0, log.size() - c.reply.size()))
                            if (!IsLineEnd(b)) echoShown += b;
                        ASSERT_GE(echoShown.size(), e.shown.size()) << log;
                        for (std::size_t i = 0; i < e.shown.size(); ++i)
                            EXPECT_TRUE(echoShown[i] == '*' || echoShown[i] == e.shown[i])
                                << i << " " << log;
                    }
                }
}

// The echo's bytes one to a burst, then the reply.
std::vector<std::string> OneByteBursts(const std::string& echo, const std::string& reply) {
    std::vector<std::string> bursts;
    for (char b : echo) bursts.emplace_back(1, b);
    bursts.push_back(reply);
    return bursts;
}

// Each rule of the echo, with the answer that comes after it: the log, oldest
// entry first, and the result of the command.
TEST_F(ModemDispatch, EachRuleOfTheEcho) {
    const std::string phone = "AT+BJSD=11,13800138000,";
    const std::string read = phone + "111111#SMS:03#";  // AD03's text, code 19103
    const int readCode = CODE_ALARM_TEXT_READ + 3;
    const std::string query = phone + "111111#REDEEM261214090510#";
    const std::string records = "#STD:000001;L:0010;R:1;#";
    const std::string block1 = "#STC1:000041;L:0020;TM:2612151030;#";
    struct Case {
        const char* what;
        int code;
        std::string written;
        std::vector<std::string> bursts;
        std::string log;
        std::optional<int> result;  // the final one where a whole-text answer set it
    };
    const std::string reply = statusReply;
    const Case cases[] = {
        // Where the echo begins: a first line more the written bytes than not,
        // or one holding "AT+BJSD". A changed byte alone is no echo.
        {"the first byte alone", CODE_STATUS, status, {"A", reply}, "A" + reply, RESULT_SUCCESS},
        {"the first byte changed, alone",
         CODE_STATUS,
         status,
         {"Q", reply},
         "Q",
         RESULT_DATA_ERROR},
        {"as many bytes changed as written",
         CODE_STATUS,
         status,
         {"QT", reply},
         "QT",
         RESULT_DATA_ERROR},
        {"a run of noise longer than the echo, then the marker, split",
         readCode,
         read,
         {std::string(40, 'X') + phone + "111", "111#SMS:03#\r\n", "1,HELLO"},
         std::string(40, 'X') + phone + "******#SMS:03#\r\n1,HELLO",
         RESULT_SUCCESS},
        {"no echo yet: a text that holds the password, as it came",
         CODE_STATUS,
         status,
         {"#STA:1111111;L:0020;K01:0101;O01:01;#"},
         "#STA:1111111;L:0020;K01:0101;O01:01;#",
         RESULT_SUCCESS},
        {"the notice and line ends before it",
         CODE_STATUS,
         status,
         {"message send\r\n", "\r\n", status + "\r\n", reply},
         "message send\r\n" + statusShown + "\r\n" + reply,
         RESULT_SUCCESS},
        {"no echo at all", CODE_STATUS, status, {reply}, reply, RESULT_SUCCESS},
        // Its first line is the echo's, whatever noise made of it; a reply
        // glued to it with no line end between stays the echo's.
        {"noise over the password",
         readCode,
         read,
         {phone + "******#SMS:03#\r\n", "1,HELLO"},
         phone + "******#SMS:03#\r\n1,HELLO",
         RESULT_SUCCESS},
        {"the reply glued", CODE_STATUS, status, {status + reply}, statusShown + reply, {}},
        // Its "=" lost: the data log's own mask of an echo line leaves it.
        {"a password beyond what the alignment reads",
         CODE_STATUS,
         status,
         {"AT+BJSD11,13800138000," + std::string(100, 'X') + "111111#STATUS#\r\n", reply},
         "AT+BJSD11,13800138000," + std::string(68, '*') + std::string(32, 'X') +
             "******#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        {"a reply glued that holds the password",
         CODE_STATUS,
         status,
         {status + "ABC111111"},
         statusShown + "ABC******",
         {}},
        // A line end ends it: a later burst is another text, as it came.
        {"cut, a burst of its own after the line end",
         readCode,
         read,
         {phone + "\r\n", "1,HELLO\r\n"},
         phone + "\r\n1,HELLO\r\n",
         RESULT_SUCCESS},
        {"the last byte lost, a one-byte answer",
         readCode,
         read,
         {phone + "111111#SMS:03\r\n", "#"},
         phone + "******#SMS:03\r\n#",
         RESULT_SUCCESS},
        {"cut in the password, an answer that begins as it",
         readCode,
         read,
         {phone + "1111\r\n", "1"},
         phone + "****\r\n1",
         RESULT_SUCCESS},
        {"Ver, cut",
         CODE_VERSION,
         VersionQuery(phone + "111111"),
         {phone + "111111#CHECKV\r\n", "VER:V2.10"},
         phone + "******#CHECKV\r\nVER:V2.10",
         RESULT_SUCCESS},
        {"the LF of its CR opens the next burst",
         CODE_STATUS,
         status,
         {status + "\r", "\n" + reply},
         statusShown + "\r" + reply,
         RESULT_SUCCESS},
        {"the reply glued after the line end",
         CODE_STATUS,
         status,
         {status + "\r\n" + reply},
         statusShown + "\r\n" + reply,
         RESULT_SUCCESS},
        // ... unless the line after it bears out two more of the written
        // bytes (a byte changed into a line end), or brings the last of them
        // and its line end.
        {"a byte changed into a line end",
         CODE_STATUS,
         status,
         {phone + "111\n11#STATUS#\r\n", reply},
         phone + "******#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        {"a byte changed into a line end, the burst cut there",
         CODE_STATUS,
         status,
         {phone + "111\n", "11#STATUS#\r\n", reply},
         phone + "***\n**#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        {"the last byte alone, with the line end",
         CODE_STATUS,
         status,
         {phone + "111111#STATUS", "#\r\n", reply},
         phone + "******#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        // After a pause the next line goes on with it where it bears out
        // two more of the missing bytes, judged whole.
        {"split in the password",
         CODE_STATUS,
         status,
         {phone + "111", "111#STATUS#\r\n", reply},
         phone + "******#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        {"cut in the password, an answer that begins as it, after a pause",
         readCode,
         read,
         {phone + "111", "1,HELLO"},
         phone + "***1,HELLO",
         RESULT_SUCCESS},
        {"cut before its last bytes, the reply that begins as them",
         CODE_STATUS,
         status,
         {phone + "111111", reply},
         phone + "******" + reply,
         RESULT_SUCCESS},
        {"its line end alone after a pause",
         CODE_STATUS,
         status,
         {status, "\r\n", reply},
         statusShown + reply,
         RESULT_SUCCESS},
        {"two lines that bear out the missing bytes together, after a pause",
         CODE_STATUS,
         status,
         {phone + "111", "111#STA\nTUSQQ\r\n", reply},
         phone + "******#STA\nTUSQQ\r\n" + reply,
         RESULT_SUCCESS},
        {"a few line ends inside the echo, after a pause",
         CODE_STATUS,
         status,
         {phone + "111", "\r\n\r\n111#STATUS#\r\n", reply},
         phone + "**********#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        {"more line ends than noise makes, after a pause",
         readCode,
         read,
         {phone + "111", std::string(20, '\n') + "111#SMS:03#\r\n"},
         phone + "***" + std::string(20, '\n') + "111#SMS:03#\r\n",
         RESULT_SUCCESS},
        {"its rest and a long text glued to it, after a pause",
         readCode,
         read,
         {phone + "111", "111#SMS:03#" + std::string(200, 'X'), "1,HELLO"},
         phone + "******#SMS:03#" + std::string(200, 'X') + "1,HELLO",
         RESULT_SUCCESS},
        {"line ends then the reply after a pause",
         readCode,
         read,
         {phone + "111", "\r\n1,HELLO\r\n"},
         phone + "***\r\n1,HELLO\r\n",
         RESULT_SUCCESS},
        // A few bytes of noise after its line end, in its burst, are its own.
        {"a byte of noise after the line end",
         CODE_STATUS,
         status,
         {status + "\r\n8", reply},
         statusShown + "\r\n8" + reply,
         RESULT_SUCCESS},
        {"three bytes of noise after the line end",
         CODE_STATUS,
         status,
         {status + "\r\nABC", reply},
         statusShown + "\r\nABC" + reply,
         RESULT_SUCCESS},
        {"more than noise after the line end",
         CODE_STATUS,
         status,
         {status + "\r\nABCD", reply},
         statusShown + "\r\nABCD",
         RESULT_DATA_ERROR},
        {"the modem answers its own command at once",
         CODE_VERSION,
         "AT+BJTE",
         {"AT+BJTE\r\nOK\r\n"},
         "AT+BJTE\r\nOK\r\n",
         RESULT_SUCCESS},
        // The modem's notice is its own, glued to the echo's line or after it.
        {"the reply after the notice in the echo's burst",
         CODE_STATUS,
         status,
         {status + "\r\nmessage send\r\n" + reply},
         statusShown + "\r\nmessage send\r\n" + reply,
         RESULT_SUCCESS},
        {"the notice glued to the echo",
         CODE_STATUS,
         status,
         {phone + "111111#STATUSmessage send\r\n", reply},
         phone + "******#STATUSmessage send\r\n" + reply,
         RESULT_SUCCESS},
        // Once it is over, only a line that plainly bears out the missing
        // bytes is still the echo's; an answer that holds the password is
        // shown as it came. (The record query stays pending after a result.)
        {"plainly its rest, after a burst of noise",
         CODE_RECORD_QUERY,
         query,
         {phone + "\r\n", "X", "11111", records},
         phone + "\r\nX*****" + records,
         RESULT_SUCCESS},
        {"plainly its rest, further on",
         CODE_RECORD_QUERY,
         phone + "654321#REDEEM261214090510#",
         {"AT+BJSD=11,1\r\n", "X", "54321#REDEEM", records},
         "AT+BJSD=11,1\r\nX*****#REDEEM" + records,
         RESULT_SUCCESS},
        {"a password two texts cut, after the echo's line",
         CODE_RECORD_QUERY,
         query,
         {phone + "\r\n", "ZZZ,1111", "11#R", records},
         phone + "\r\nZZZ,1111**#R" + records,
         RESULT_SUCCESS},
        {"no line end yet, a burst of noise: a text that holds the password",
         CODE_RECORD_QUERY,
         query,
         {phone + "1", "ZZZZZZZZ", "Z111111", records},
         phone + "*ZZZZZZZZZ******" + records,
         RESULT_SUCCESS},
        {"a line end inside the open line: a text after it is still masked whole",
         readCode,
         read,
         {"AT+BJSD=11,138\n00138000,", "QQQQQQQQ111111ZZ"},
         "AT+BJSD=11,138\n00138000,QQQQQQQQ******ZZ",
         RESULT_SUCCESS},
        {"no line end yet: a text that holds the password",
         readCode,
         read,
         {phone + "1", "ZZZZZZZZ111111"},
         phone + "*ZZZZZZZZ******",
         RESULT_SUCCESS},
        {"the rest with the notice glued to it, after a line end",
         CODE_STATUS,
         status,
         {phone + "\r\n", "Z,111111message send\r\n", reply},
         phone + "\r\n********message send\r\n" + reply,
         RESULT_SUCCESS},
        {"the notice glued to the echo ends it",
         CODE_STATUS,
         status,
         {phone + "111111#STATUSmessage send\r\n", "#\r\n"},
         phone + "******#STATUSmessage send\r\n#\r\n",
         RESULT_DATA_ERROR},
        {"a station ID that holds the password, after a cut echo",
         CODE_STATUS,
         phone + "000000#STATUS#",
         {phone + "\r\n", reply},
         phone + "\r\n" + reply,
         RESULT_SUCCESS},
        {"a late echo of another command, then ours",
         CODE_STATUS,
         status,
         {"AT+BJSD=11,13900000000,333333#STATUS#\r\n", status + "\r\n", reply},
         "AT+BJSD=11,13900000000,******#STATUS#\r\n" + statusShown + "\r\n" + reply,
         RESULT_SUCCESS},
        {"new passwords of commas",
         CODE_PASSWORDS,
         phone + "222222#PS:,,,,,,,1,2,3,#",
         {phone + "222222#PS:,,,,,,,1,2,3,#\r\n", "Set success!"},
         phone + "******#PS:*************#\r\nSet success!",
         RESULT_SUCCESS},
        // The passwords in other texts: while the echo may still come, and
        // where the bytes shown before a text began one, or it stands framed
        // by the bytes written around it.
        {"a password that two texts cut",
         CODE_RECORD_QUERY,
         phone + "654321#REDEEM261214090510#",
         {"XYZ,6", "54321#", records},
         "XYZ,6*****#" + records,
         RESULT_SUCCESS},
        {"a password framed as written, after the echo's line",
         CODE_RECORD_QUERY,
         query,
         {"AT+BJSD=11,1380\r\n", "ABCDEFGHIJ,111111#", records},
         "AT+BJSD=11,1380\r\nABCDEFGHIJ,******#" + records,
         RESULT_SUCCESS},
        // While its line is open, the next written bytes as written are the
        // echo's, however few; the last ones with a line end end it.
        {"an echo in bursts of one byte", CODE_STATUS, status, OneByteBursts(status, reply),
         statusShown + reply, RESULT_SUCCESS},
        {"the last byte alone",
         CODE_STATUS,
         status,
         {status.substr(0, status.size() - 1), "#", reply},
         statusShown + reply,
         RESULT_SUCCESS},
        {"a byte lost, then the last one and the line end",
         CODE_STATUS,
         status,
         {phone + "111111#STATU", "#\r\n", reply},
         phone + "******#STATU#\r\n" + reply,
         RESULT_SUCCESS},
        {"bytes before the end changed into line ends, the last ones after them",
         CODE_READ1,
         phone + "111111#CHEACK1#",
         {phone + "111111#\r\r\r\rCK1#\r\n", block1},
         phone + "******#\r\r\r\rCK1#\r\n" + block1,
         RESULT_SUCCESS},
        {"Ver, bytes before the end changed into line ends",
         CODE_VERSION,
         VersionQuery(phone + "111111"),
         {phone + "111111#\r\r\r\rKVR%\r\n", "VER:V2.10"},
         phone + "******#\r\r\r\rKVR%\r\nVER:V2.10",
         RESULT_SUCCESS},
        // Another echo after ours is aligned alone, so the log's own mask
        // finds its wrap; and that mask finds a wrap that lost a comma.
        {"cut in the password, the previous command's late echo",
         CODE_STATION_ID,
         phone + "836055#ST:000042#",
         {phone + "83605\r", phone + "999999#STATUS#\r\n", "Set success!"},
         phone + "*****\r" + phone + "******#STATUS#\r\nSet success!",
         RESULT_SUCCESS},
        {"whole, then another device's late echo that lost a comma",
         CODE_STATUS,
         status,
         {status + "\r\n", "AT+BJSD=1113912345678,333333#STATUS#\r\n", reply},
         statusShown + "\r\nAT+BJSD=1113912345678,******#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        // Plainly the echo's further on: line ends and a short line of noise
        // on the way do not end it.
        {"new passwords of commas, line ends and noise in the echo",
         CODE_PASSWORDS,
         phone + "805917#PS:777777,,,,,,#",
         {"AT+BJSD=11,1380+\nDw\r00,80917#PSc777777,,,,,#", "SET fail!\r\n"},
         "AT+BJSD=11,1380+\nDw\r00,*****#PSc***********#SET fail!\r\n",
         RESULT_FAIL},
        // Its front: a first line that noise made short, the modem's notice
        // glued to it; noise on a line of its own before the notice.
        {"a short first line of noise, the echo's bytes after it",
         CODE_STATUS,
         status,
         {"ATxyz\nSD=11,13800138000,111111#STATUS#\r\n", reply},
         "ATxyz\nSD=11,13800138000,******#STATUS#\r\n" + reply,
         RESULT_SUCCESS},
        {"its first byte and the notice glued, the reply after them",
         CODE_STATUS,
         status,
         {"Amessage send\r\n" + reply},
         "Amessage send\r\n" + reply,
         RESULT_SUCCESS},
        {"noise on a line before the notice, the reply after it",
         CODE_STATUS,
         status,
         {status + "\rG\nmessage send\r\n" + reply},
         statusShown + "\rG\nmessage send\r\n" + reply,
         RESULT_SUCCESS},
        {"noise before the notice and glued to it, the reply after it",
         CODE_STATUS,
         status,
         {status + "\rz\nOmessage send\r\n" + reply},
         statusShown + "\rz\nOmessage send\r\n" + reply,
         RESULT_SUCCESS},
        // A text is masked only where the echo may still bring a password:
        // not once its line has borne out every written byte, nor one the
        // line has borne out; where a password stands with two written bytes
        // around it as written.
        {"whole, then a text framed as a password is",
         readCode,
         read,
         {read + "\r\n", "1,111111#"},
         phone + "******#SMS:03#\r\n1,111111#",
         RESULT_SUCCESS},
        {"cut right after the password, a text that holds it while the line is open",
         CODE_STATUS,
         status,
         {phone + "111111", "#STA:1111111;L:0020;K01:0101;O01:01;#"},
         phone + "******#STA:*******;L:0020;K01:0101;O01:01;#",
         RESULT_SUCCESS},
        {"cut after the password, a text that holds it while the line is open",
         CODE_STATUS,
         status,
         {phone + "111111#STA", "#STA:1111111;L:0020;K01:0101;O01:01;#"},
         phone + "******#STA#STA:1111111;L:0020;K01:0101;O01:01;#",
         RESULT_SUCCESS},
        {"no echo yet, one with the two bytes before it as written",
         readCode,
         read,
         {"X0,111111"},
         "X0,******",
         RESULT_SUCCESS},
        // Where no rule can tell: after a cut echo, its rest behind noise in
        // a burst of its own bears out no more than an answer that holds the
        // password does ("#STA:0000001;" under 000000); it is shown as one.
        {"no rule can: the rest behind noise after a cut echo",
         CODE_READ1,
         "AT+BJSD=11,13912345678,720015#CHEACK1#",
         {"AT+BJSD=11,1391@\r`", "JKFFh720015"},
         "AT+BJSD=11,1391@\r`JKFFh720015",
         RESULT_DATA_ERROR},
        {"no rule can: the rest behind noise with an answer glued",
         CODE_ALARM_TEXT_READ + 16,
         "AT+BJSD=13,8613800138000,507187#SMS:16#",
         {"AT+BJSD=13,8613800t}\r\r@", "k/5071871,111"},
         "AT+BJSD=13,8613800t}\r\r@k/5071871,111",
         RESULT_SUCCESS},
        {"a run of noise with a line end before the password, after a pause",
         CODE_READ1,
         phone + "777777#CHEACK1#",
         {phone + "\r", "x\r777777#CHEACK1#\r\n", block1},
         phone + "\r********#CHEACK1#\r\n" + block1,
         RESULT_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Written(c.code, c.written + "\r\n");
        std::string log;
        std::optional<int> result;
        for (const std::string& burst : c.bursts) {
            const ReplyOutcome o = Receive(c.code, burst);
            log += Logged(o);
            // The pages take the text as it came; the Info box only shows
            // the version reply, as the log does.
            for (const PageForward& f : o.forwards)
                if (f.message == WM_VERSION_REPLY)
                    EXPECT_EQ(f.text, o.logText);
                else
                    EXPECT_NE(burst.find(f.text), std::string::npos) << f.text;
            if (o.result || o.finalResult) {
                result = o.finalResult ? o.finalResult : o.result;
                // The command ends: later texts are dropped.
                if (!Transaction::StaysPending(c.code)) break;
            }
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(result, c.result);
    }
}

// Once the echo is over, whatever its shape (none, the notice alone, whole
// with any line end or none, split anywhere, cut after a byte beyond its
// password: till then the password may still come, and the log masks it), the
// logger's reply in a burst of its own, or after the echo's line end in its
// burst, does what it does on the direct link: the same result, the same
// text to every page, the same write-backs and follow-ups, and the same log
// text. The replies hold the passwords' digits (query 111111, setup 222222).
TEST_F(ModemDispatch, AReplyAfterTheEchoDoesWhatItDoesOnTheDirectLink) {
    struct Road {
        const char* what;
        int code;
        std::string command;
        std::string reply;
        bool identified = true;
        // With no echo yet, the log of a reply that holds a password where
        // the echo's bytes would put it: a damaged echo's rest may be so.
        std::string awaitedLog = {};
    };
    const Road roads[] = {
        {"Status, the first", CODE_STATUS, "111111#STATUS#",
         "#STA:0111111;L:0020;K01:0101;O01:01;#", false},
        {"Status", CODE_STATUS, "111111#STATUS#", "#STA:0111111;L:0020;K01:0101;O01:01;#"},
        {"#1", CODE_READ1, "111111#CHEACK1#",
         "#STC1:111111;L:0020;TM:2612161015;PS:111111,222222;SA:1;CP:13800111111,1;"
         "AP1:13800111111;AP2:111111;#\r\n"},
        {"#2", CODE_READ2, "111111#CHEACK2#", "#STC2:111111;L:0030;A00:01000,00000;#"},
        {"#3", CODE_READ3, "111111#CHEACK3#", "#STC3:111111;L:0030;OT1:111111;#"},
        {"Ver", CODE_VERSION, VersionQuery("111111"), "VER:V2.10 111111"},
        {"station ID", CODE_STATION_ID, "222222#ST:111111#", "Set success!"},
        {"passwords", CODE_PASSWORDS, "222222#PS:111111,222222#", "Set success!\r\n"},
        {"the page's reset", CODE_SETUP_RESET, "999999#RESET#", "initialize succesed!"},
        {"Init", CODE_RESET, "222222#RESET#", "111111 initialize succesed!"},
        {"AD03 read", CODE_ALARM_TEXT_READ + 3, "111111#SMS:03#", "1,111111\r\n"},
        {"IN01 read", CODE_ALARM_TEXT_READ + 16, "111111#SMS:16#", "1,PUMP 111111"},
        {"AD03 read, framed", CODE_ALARM_TEXT_READ + 3, "111111#SMS:03#", "0,111111#", true,
         "0,******#"},
        {"records", CODE_RECORD_QUERY, "111111#REDEEM261214090510#", "#STD:111111;L:0010;R:1;#"},
    };
    context.deviceId = "000001";
    auto run = [&](const Road& road, int link, const std::vector<std::string>& echo,
                   const std::string& last) {
        SetLinkMode(link);
        context.linkMode = link;
        context.deviceIdentified = road.identified;
        context.lastCommand = link == 1 ? WrapForModem("13800138000", road.command) : road.command;
        SetPendingCommand(context.lastCommand, road.code, FramingForLink(link));
        tx.Begin(0);
        for (const std::string& burst : echo) {
            const ReplyOutcome o = Receive(road.code, burst);
            EXPECT_FALSE(o.result || o.finalResult || o.logged) << testing::PrintToString(burst);
        }
        return Receive(road.code, last);
    };
    int count = 0;
    for (const Road& road : roads) {
        const std::string w(WithoutLineEnd(WrapForModem("13800138000", road.command)));
        const std::size_t password = w.find(road.command.substr(0, 6)) + 6;
        // Each shape: the bursts before the reply, and whether the reply
        // ends the last of them.
        std::vector<std::pair<std::vector<std::string>, bool>> echoes;
        echoes.push_back({{}, false});
        echoes.push_back({{"message send\r\n"}, false});
        echoes.push_back({{"message send\r\n"}, true});
        for (const char* end : {"", "\r\n", "\r", "\n", "\r\nmessage send\r\n"}) {
            echoes.push_back({{w + end}, false});
            if (*end) echoes.push_back({{w + end}, true});
        }
        for (std::size_t split = 1; split < w.size(); ++split)
            echoes.push_back({{w.substr(0, split), w.substr(split) + "\r\n"}, false});
        for (std::size_t cut = password + 1; cut < w.size(); ++cut)
            for (const char* end : {"", "\r\n"})
                echoes.push_back({{w.substr(0, cut) + end}, false});
        const ReplyOutcome direct = run(road, 0, {}, road.reply);
        ASSERT_TRUE(direct.result || direct.finalResult || direct.followUp != FollowUp::None)
            << road.what;
        for (auto [bursts, glued] : echoes) {
            SCOPED_TRACE(testing::Message() << road.what << ": " << testing::PrintToString(bursts)
                                            << (glued ? ", the reply glued" : ""));
            // No echo, or the notice alone.
            const bool awaited = bursts.empty() || bursts[0] == "message send\r\n";
            std::string last = road.reply;
            if (glued) {
                last = bursts.back() + road.reply;
                bursts.pop_back();
            }
            const ReplyOutcome o = run(road, 1, bursts, last);
            EXPECT_EQ(o.finalResult, direct.finalResult);
            EXPECT_EQ(o.result, direct.result);
            EXPECT_EQ(o.busy, direct.busy);
            EXPECT_EQ(o.identify, direct.identify);
            EXPECT_EQ(o.showPage, direct.showPage);
            EXPECT_EQ(o.forwards, direct.forwards);
            EXPECT_EQ(o.passwords, direct.passwords);
            EXPECT_EQ(o.stationId, direct.stationId);
            EXPECT_EQ(o.factoryPasswords, direct.factoryPasswords);
            EXPECT_EQ(o.keepResetReply, direct.keepResetReply);
            EXPECT_EQ(o.followUp, direct.followUp);
            EXPECT_EQ(o.logText,
                      awaited && !road.awaitedLog.empty() ? road.awaitedLog : direct.logText);
            ++count;
        }
    }
    EXPECT_GT(count, 700);
}

// While the echo's line is open and its password has not come, a text that
// holds the password is masked for what a person reads: the data log and the
// Info box (the version reply, the kept reset reply), a long reply's parts
// joined alongside; the pages and the profile take it as it came.
TEST_F(ModemDispatch, WhatAPersonReadsIsMaskedWhatThePagesTakeIsNot) {
    const std::string phone = "AT+BJSD=11,13800138000,";
    Written(CODE_STATUS, status + "\r\n");
    Receive(CODE_STATUS, phone + "111");
    const std::string first = "#STA:1111111;L:0040;A00:1.0;";
    const std::string second = "#STA:000001;K01:0101;A01:111111;#";
    EXPECT_FALSE(Receive(CODE_STATUS, first).logged);  // held
    ReplyOutcome o = Receive(CODE_STATUS, second);
    const std::string joined = first + "K01:0101;A01:111111;#";
    EXPECT_EQ(o.logText, "#STA:*******;L:0040;A00:1.0;K01:0101;A01:******;#");
    EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_DEVICE_STATUS, joined}}));
    EXPECT_EQ(o.identify, joined);

    Written(CODE_VERSION, VersionQuery(phone + "111111") + "\r\n");
    Receive(CODE_VERSION, phone + "111");
    o = Receive(CODE_VERSION, "VER:V2.10 111111");
    EXPECT_EQ(o.logText, "VER:V2.10 ******");
    EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_VERSION_REPLY, "VER:V2.10 ******"}}));

    Written(CODE_RESET, phone + "111111#RESET#\r\n");
    Receive(CODE_RESET, phone + "111");
    o = Receive(CODE_RESET, "111111 initialize succesed!");
    EXPECT_EQ(o.keepResetReply, "****** initialize succesed!");
    EXPECT_EQ(o.followUp, FollowUp::UploadReset);
}

// A run of changed bytes anywhere in the echo's line, of 3 to 10 bytes (and
// up to half of it): the whole line is still the echo's, and the answer in
// its burst after it comes through as it came.
TEST_F(ModemDispatch, ARunOfNoiseInTheEchoLeavesItsLineTheEchos) {
    const std::string answer = "1,HELLO";
    const std::string read = "AT+BJSD=11,13800138000,111111#SMS:03#";
    const int code = CODE_ALARM_TEXT_READ + 3;
    int cases = 0;
    for (const bool notice : {false, true})
        for (std::size_t run = 3; run <= read.size() / 2; ++run)
            for (std::size_t at = 0; at + run <= read.size(); ++at) {
                std::string echo = read;
                for (std::size_t i = at; i < at + run; ++i) echo[i] = "*Q7#,;"[(i * 7 + run) % 6];
                SCOPED_TRACE(echo);
                Written(code, read + "\r\n");
                std::vector<std::string> bursts{echo + "\r\n", answer};
                if (notice) bursts.insert(bursts.begin() + 1, "message send\r\n");
                int handled = 0;
                for (const std::string& burst : bursts) {
                    const ReplyOutcome o = Receive(code, burst);
                    if (burst != answer) {
                        EXPECT_FALSE(o.logged) << o.logText;
                        continue;
                    }
                    ++handled;
                    EXPECT_EQ(o.forwards,
                              (std::vector<PageForward>{{WM_ALARM_TEXT_REPLY, answer}}));
                    EXPECT_EQ(o.logText, answer);
                }
                EXPECT_EQ(handled, 1);
                ++cases;
            }
    EXPECT_EQ(cases, 880);
}

// A burst as long as a burst may be, where the echo begins, after a pause
// inside it, and after its line: only as much as the echo can be is aligned.
TEST_F(ModemDispatch, ALongBurstIsAlignedNoFurtherThanTheEchoCanReach) {
    const std::string junk(8'000'000, 'X');
    const std::string phone = "AT+BJSD=11,13800138000,";
    const std::vector<std::vector<std::string>> cases = {
        {junk},
        {phone + junk},
        {phone + "111", junk},
        {phone + "111\r\n", junk},
    };
    for (const auto& bursts : cases) {
        Written(CODE_STATUS, status + "\r\n");
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& burst : bursts) Receive(CODE_STATUS, burst);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

// Random echoes of every road, damaged as line noise and the modem may
// damage them, or none, each followed by an answer: no password shows that
// the direct link would not show, and an answer within the rule's reach
// (fuzz/EchoFuzz.h) does what it does on the direct link, in a burst of its
// own or glued.
TEST_F(ModemDispatch, RandomEchoesShowNoPasswordAndLeaveTheAnswer) {
    long shown = 0;
    const EchoFigures f = RunEchoFuzz(1, 4000, [&](const EchoCase& c, const EchoVerdict& v) {
        const bool fault = v.passwordShown || (c.Within() && !v.readRight);
        if (fault && shown++ < 5) ADD_FAILURE() << Describe(c) << "\n" << v.trace;
    });
    EXPECT_EQ(f.passwordsShown, 0);
    using C = EchoFigures::Count;
    EXPECT_EQ(EchoFigures::Sum(f.ownWithin, &C::wrong), 0);
    EXPECT_EQ(EchoFigures::Sum(f.gluedWithin, &C::wrong), 0);
    EXPECT_GT(EchoFigures::Sum(f.ownWithin, &C::cases), 2000);
    EXPECT_GT(EchoFigures::Sum(f.gluedWithin, &C::cases), 400);
}

// A command whose code stays pending: the rest of its echo after Stop is
// still no reply, the logger's reply still reaches the page.
TEST_F(ModemDispatch, TheRestOfAnEchoAfterTheEndIsNoReply) {
    const std::string query = "AT+BJSD=11,13800138000,111111#REDEEM261214090510#\r\n";
    Written(CODE_RECORD_QUERY, query);
    EXPECT_EQ(Logged(Receive(CODE_RECORD_QUERY, query.substr(0, 20))), query.substr(0, 20));
    tx.End();
    ReplyOutcome o = Receive(CODE_RECORD_QUERY, query.substr(20));
    EXPECT_EQ(Logged(o), "00,******#REDEEM261214090510#\r\n");
    EXPECT_TRUE(o.forwards.empty());
    EXPECT_FALSE(o.result);
    const std::string records = "#STD:000001;L:0010;R:1;#";
    o = Receive(CODE_RECORD_QUERY, records);
    EXPECT_EQ(o.forwards, (std::vector<PageForward>{{WM_RECORD_REPLY, records}}));
}

TEST(ModemJoinSteps, PartsTotalsAndHeaders) {
    struct Case {
        std::vector<std::string> parts;
        std::string complete;  // of the last part
    } const cases[] = {
        {{"no marker"}, "no marker"},
        // A total within the text: complete once longer than the total; the
        // six-character header goes.
        {{"#STA:000001;L:0010;K01:01;#"}, "L:0010;K01:01;#"},
        // "L:" outside positions 12-19 is no total: held.
        {{"#STA:1;L:0010;K01:01;#"}, ""},
        {{"#STC1:000001;L:0040;A;", "#STC1:000001;L:0010;B#"},
         "#STC1:000001;L:0040;A;#STC1:000001;L:0010;B#"},
        {{"#STA:000001;L:0050;A00:1;", "#STA:000001;K01:0101;#"}, ""},
        {{"#STA:000001;L:0030;A00:1;", "#STA:000001;K01:0101;#"},
         "#STA:000001;L:0030;A00:1;K01:0101;#"},
    };
    for (const Case& c : cases) {
        ModemReplyBuffer buffer;
        std::string out;
        for (const std::string& p : c.parts) out = AssembleModemReply(buffer, p).text;
        EXPECT_EQ(out, c.complete) << c.parts.back();
    }
}

}  // namespace

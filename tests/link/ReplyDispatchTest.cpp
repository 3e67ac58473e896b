// What each received text does, as values: the filters, the modem join, the
// route of every code range and each handler's result, forwards and
// write-backs.
#include <gtest/gtest.h>

#include <random>

#include "link/CommandState.h"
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

// The modem sends back the bytes we wrote, cut into bursts anywhere, with any
// line end or none, after a line end of its own, and the logger's reply in
// the last burst or after it. Line noise may change, lose or add a byte
// anywhere, the first one and the line end included, and the modem may drop
// the echo's last bytes. Whatever came of the echo is only logged, masked at
// the places of the passwords; the reply is handled once. Line ends in a
// burst of their own say nothing and are not logged.
TEST_F(ModemDispatch, TheEchoIsWhatWasWrittenHoweverItComes) {
    struct Echo {
        std::string bytes;  // what the modem sends back, without its line end
        std::string shown;
        bool cut = false;  // its last bytes dropped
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
          {phone + "111111", phone + "******", true},
          {phone + "111", phone + "***", true}}},
        {CODE_PASSWORDS,
         phone + "222222#PS:555555,666666#",
         "Set success!",
         {"222222", "555555", "666666"},
         {{phone + "222222#PS:555555,666666#", phone + "******#PS:******,******#"},
          {phone + "222222#PS:555555,667666#", phone + "******#PS:******,******#"},
          {wrong + "222222#PS:555555,666666#", wrong + "******#PS:******,******#"},
          {phone + "222222#PS:555555666666#", phone + "******#PS:************#"},
          {phone + "222222#PX:555555,666666#", phone + "******#PX:******,******#"},
          {phone + "222222#PS:5555", phone + "******#PS:****", true}}},
        {CODE_VERSION,  // the modem's own test
         "AT+BJTE",
         "OK\r\n",
         {},
         {{"AT+BJTE", "AT+BJTE"},
          {"AT+BKTE", "AT+BKTE"},
          {"QT+BJTE", "QT+BJTE"},
          {"AT+BJ", "AT+BJ", true}}},
    };
    // The modem's line ends, and ones that noise changed or added a byte to.
    const std::vector<std::string> ends = {"\r\n", "\r", "\n", "", "\r\r\n", "\r\n\r\n"};
    const std::vector<std::string> damagedEnds = {"X\n", "X\r\n", "\rX"};
    for (const Command& c : commands)
        for (const Echo& e : c.echoes)
            for (const std::string lead : {"", "\r\n"})
                for (const bool damaged : {false, true})
                    for (const std::string& end : damaged ? damagedEnds : ends)
                        for (const bool glued : {false, true}) {
                            // A cut echo without a line end or with noise in
                            // it, the reply in its burst: see
                            // TheWrittenLengthOrAPauseEndsAnEchoWithoutALineEnd.
                            if (e.cut && (damaged || (end.empty() && glued))) continue;
                            if (glued && end == "\rX") continue;
                            const std::string echo = lead + e.bytes + end;
                            for (std::size_t split = 1; split <= echo.size(); ++split) {
                                SCOPED_TRACE(testing::Message()
                                             << e.bytes << " lead " << lead.size() << " end "
                                             << testing::PrintToString(end)
                                             << (glued ? " glued" : "") << " split " << split);
                                Written(c.code, c.body + "\r\n");
                                std::vector<std::string> bursts{echo.substr(0, split),
                                                                echo.substr(split)};
                                if (glued)
                                    bursts.back() += c.reply;
                                else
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
                                // The end of the line in a burst of its own
                                // (a byte of noise before it goes with it).
                                const std::size_t line = lead.size() + e.bytes.size();
                                const bool alone = split >= line && split < echo.size() &&
                                                   SaysNothing(echo.substr(split)) &&
                                                   (split == line || IsLineEnd(echo[split - 1]));
                                const std::string endShown =
                                    alone ? end.substr(0, split - line) : end;
                                EXPECT_EQ(log, lead + e.shown + endShown + c.reply);
                                for (const std::string& password : c.passwords)
                                    EXPECT_EQ(log.find(password), std::string::npos) << log;
                            }
                        }
}

// What is not the echo is handled as usual: a burst after a stray beginning
// or a cut echo that is not mostly the written bytes, the modem's notice in
// place of the echo, and every text after the echo's line.
TEST_F(ModemDispatch, WhatIsNoLongerTheEchoIsHandledAsUsual) {
    struct Case {
        std::vector<std::string> bursts;
        std::string log;
        int result;  // the final one where a whole-text answer set it
    };
    const std::string reply = statusReply;
    const Case cases[] = {
        // A stray beginning in place of the echo, or an echo cut short.
        {{"A", reply}, "A" + reply, RESULT_SUCCESS},
        {{"AT", reply}, "AT" + reply, RESULT_SUCCESS},
        {{"AT+BJSD=11,13800138000,111111#STA", reply},
         "AT+BJSD=11,13800138000,******#STA" + reply,
         RESULT_SUCCESS},
        // No echo: the modem's notice, or the reply at once.
        {{"message send\r\n", reply}, "message send\r\n" + reply, RESULT_SUCCESS},
        {{reply}, reply, RESULT_SUCCESS},
        // The notice or a whole-text answer after the echo, in its burst.
        {{status + "\r\nmessage send\r\n", reply},
         statusShown + "\r\nmessage send\r\n" + reply,
         RESULT_SUCCESS},
        {{status + "\r\nPassword is error!\r\n"},
         statusShown + "\r\nPassword is error!\r\n",
         RESULT_PASSWORD_ERROR},
        // The line ends after the echo, in its burst or on their own, are
        // the echo's: a blank line is no reply, and alone it says nothing.
        {{status + "\r\n", "\r\n", reply}, statusShown + "\r\n" + reply, RESULT_SUCCESS},
        {{status + "\r\n\r\n", reply}, statusShown + "\r\n\r\n" + reply, RESULT_SUCCESS},
        // A second echo of the same command is the modem's, as every echo.
        {{status + "\r\n", status + "\r\n", reply},
         statusShown + "\r\n" + statusShown + "\r\n" + reply,
         RESULT_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bursts.front());
        Written(CODE_STATUS, status + "\r\n");
        std::string log;
        std::optional<int> result;
        int handled = 0;
        for (const std::string& burst : c.bursts) {
            const ReplyOutcome o = Receive(CODE_STATUS, burst);
            log += Logged(o);
            if (o.finalResult || o.result) ++handled;
            if (o.finalResult)
                result = o.finalResult;
            else if (o.result)
                result = o.result;
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(handled, 1);
    }
}

// An echo without a line end ends where the written bytes end, or at a pause
// after which the bytes do not go on as the written ones; a few bytes at a
// burst's end wait for the next burst. What that cannot tell apart: a cut
// echo glued to the reply (the alignment decides), a reply that begins with
// the rest of a cut echo, a short answer after a cut echo, and a byte glued
// after the echo's bare CR.
TEST_F(ModemDispatch, TheWrittenLengthOrAPauseEndsAnEchoWithoutALineEnd) {
    const std::string phone = "AT+BJSD=11,13800138000,";
    const std::string read1 = phone + "111111#CHEACK1#";
    const std::string block = "#STC1:000001;L:0020;TM:2612151030;#";
    struct Case {
        const char* what;
        int code;
        std::string written;
        std::vector<std::string> bursts;
        std::string log;
        std::optional<int> result;
    };
    const Case cases[] = {
        {"cut, the reply after a pause",
         CODE_STATUS,
         status,
         {phone + "111111", statusReply},
         phone + "******" + statusReply,
         RESULT_SUCCESS},
        {"cut, the notice and the reply after a pause",
         CODE_STATUS,
         status,
         {phone + "111111", "message send\r\n", statusReply},
         phone + "******message send\r\n" + statusReply,
         RESULT_SUCCESS},
        {"damaged, the reply glued",
         CODE_READ1,
         read1,
         {"AT+BJSD=11,13800138001,111111#CHEACK1#" + block},
         "AT+BJSD=11,13800138001,******#CHEACK1#" + block,
         RESULT_SUCCESS},
        {"cut, the reply glued",
         CODE_STATUS,
         status,
         {phone + "111111" + statusReply},
         phone + "******" + statusReply,
         RESULT_DATA_ERROR},
        {"cut before a byte the reply begins with",
         CODE_READ1,
         read1,
         {phone + "111111#CHEACK1", block},
         phone + "******#CHEACK1" + block,
         RESULT_DATA_ERROR},
        // A few bytes at a burst's end wait for the next burst to tell.
        {"the differing byte alone between pauses",
         CODE_STATUS,
         status,
         {"AT+BJSD=11,1380013800", "1", ",111111#STATUS#\r\n", statusReply},
         "AT+BJSD=11,13800138001,******#STATUS#\r\n" + statusReply,
         RESULT_SUCCESS},
        {"the first byte changed, alone",
         CODE_STATUS,
         status,
         {"Q", "T+BJSD=11,13800138000,111111#STATUS#\r\n", statusReply},
         "QT+BJSD=11,13800138000,******#STATUS#\r\n" + statusReply,
         RESULT_SUCCESS},
        {"a CR that noise put in, the burst ending after it",
         CODE_STATUS,
         status,
         {"AT+BJSD=11,138\r01", "38000,111111#STATUS#\r\n", statusReply},
         "AT+BJSD=11,138\r0138000,******#STATUS#\r\n" + statusReply,
         RESULT_SUCCESS},
        {"the LF changed, alone",
         CODE_STATUS,
         status,
         {status + "\r", "X", statusReply},
         statusShown + "\rX" + statusReply,
         RESULT_SUCCESS},
        {"the line end changed, alone",
         CODE_STATUS,
         status,
         {status, "X", statusReply},
         statusShown + "X" + statusReply,
         RESULT_SUCCESS},
        {"the last byte changed, the reply after a pause",
         CODE_STATUS,
         status,
         {phone + "111111#STATUSX", statusReply},
         phone + "******#STATUSX" + statusReply,
         RESULT_SUCCESS},
        // What no rule tells from noise: a short answer with no line end after
        // a cut echo waits for a burst that never comes, and a reply glued
        // after a CR whose LF noise changed begins with that byte.
        {"cut, a short answer after a pause",
         CODE_STATUS,
         status,
         {phone + "111111", "1,A"},
         phone + "******",
         std::nullopt},
        {"the LF changed, the answer glued",
         CODE_STATUS,
         status,
         {status + "\rXPassword is error!"},
         statusShown + "\rXPassword is error!",
         RESULT_DATA_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Written(c.code, c.written + "\r\n");
        std::string log;
        std::optional<int> result;
        for (const std::string& burst : c.bursts) {
            const ReplyOutcome o = Receive(c.code, burst);
            log += Logged(o);
            if (o.result) {
                EXPECT_FALSE(result);
                result = o.result;
                break;  // the command ends: later texts are dropped
            }
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(result, c.result);
    }
}

// Line noise anywhere, up to four bytes changed, lost or added, the echo cut
// into up to three bursts and the reply glued or not: whatever the dispatch
// makes of it, the passwords of the command never reach the data log.
TEST_F(ModemDispatch, NoNoiseShowsThePasswords) {
    struct Command {
        int code;
        std::string body, reply;
        std::vector<std::string> passwords;
    };
    const std::string phone = "AT+BJSD=11,13800138000,";
    const Command commands[] = {
        {CODE_STATUS, status, statusReply, {"111111"}},
        {CODE_PASSWORDS,
         phone + "654321#PS:123456,777777#",
         "Set success!",
         {"654321", "123456", "777777"}},
    };
    std::mt19937 random(35);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::string noise = "0123456789ABSTU#,:;+=\r\nQX";
    for (int round = 0; round < 4000; ++round) {
        const Command& c = commands[below(2)];
        std::string line = c.body + std::vector<std::string>{"\r\n", "\r", "\n", ""}[below(4)];
        for (std::size_t edits = below(5); edits > 0 && !line.empty(); --edits) {
            const std::size_t at = below(line.size());
            const char byte = noise[below(noise.size())];
            switch (below(3)) {
                case 0:
                    line[at] = byte;
                    break;
                case 1:
                    line.erase(at, 1);
                    break;
                default:
                    line.insert(line.begin() + static_cast<long>(at), byte);
            }
        }
        std::size_t a = below(line.size() + 1), b = below(line.size() + 1);
        if (a > b) std::swap(a, b);
        std::vector<std::string> bursts{line.substr(0, a), line.substr(a, b - a), line.substr(b)};
        if (below(3) == 0)
            bursts.back() += c.reply;
        else
            bursts.push_back(c.reply);
        Written(c.code, c.body + "\r\n");
        std::string log;
        for (const std::string& burst : bursts) log += Logged(Receive(c.code, burst));
        for (const std::string& password : c.passwords)
            ASSERT_EQ(log.find(password), std::string::npos)
                << "round " << round << ": " << testing::PrintToString(bursts) << "\n"
                << log;
    }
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
        for (const std::string& p : c.parts) out = AssembleModemReply(buffer, p);
        EXPECT_EQ(out, c.complete) << c.parts.back();
    }
}

}  // namespace

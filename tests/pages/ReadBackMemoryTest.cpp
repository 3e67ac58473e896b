// Every page's read-backs on their way into the command memory: a value the
// device reports with "#", CR, LF or NUL is not remembered, so it never
// reaches the batch list or a configuration file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "pages/models/power_meter/PowerMeterCommands.h"
#include "pages/models/s_analog/SAnalogReply.h"
#include "pages/setup/analog/AnalogCommands.h"
#include "pages/setup/analog/AnalogReply.h"
#include "pages/setup/device_setup/DeviceSetupReply.h"
#include "pages/setup/digital/DigitalReply.h"
#include "pages/setup/relay/RelayReply.h"

namespace {

using Remembered = std::vector<std::pair<int, std::string>>;

// A reader's commands to remember: a list, or the one command of its page.
template <class T>
Remembered Of(const std::optional<T>& r) {
    if (!r) return {};
    if constexpr (std::is_same_v<decltype(r->remembered), Remembered>)
        return r->remembered;
    else
        return {r->remembered};
}

TEST(ReadBackMemory, AValueThatWouldBreakItsCommandIsNotRemembered) {
    const std::string pw = "654321";
    const std::string nul(1, '\0');
    struct Case {
        const char* page;
        std::function<Remembered()> read;
        std::string hostile;  // what the read-back carries into one command
    };
    const Case cases[] = {
        {"relay state", [&] { return Of(ReadRelayStates("#STA:K01:0;O01:1#X;#", pw)); }, "#O2:##"},
        {"relay time lapse",
         [&] { return Of(ReadRelayTimeLapses("#STC1:123456;OUT1:1#RESET;#", 1, pw)); }, "1#RESET"},
        {"relay time lapse line end",
         [&] { return Of(ReadRelayTimeLapses("#STC1:123456;OUT1:1\r\n;#", 1, pw)); }, "1\r\n"},
        {"relay alarm links", [&] { return Of(ReadRelayAlarmLinks("#STC3:COUT1:10#1;#", 1, pw)); },
         "10#1"},
        {"device setup",
         [&] { return ReadBlock1("#STC1:000001;AP1:1#RESET;#", MODEL_VELKOR, pw).remembered; },
         "1#RESET"},
        {"device setup NUL",
         [&] {
             return ReadBlock1("#STC1:000001;AP2:13" + nul + "8;#", MODEL_VELKOR, pw).remembered;
         },
         "13" + nul + "8"},
        {"digital modes",
         [&] { return Of(ReadDigitalModes("#STC2:AD01:1;PA:1#2;#", MODEL_VELKOR, 9, pw)); }, "1#2"},
        {"analog channel",
         [&] { return ReadBlock2("#STC2:AD01:5\n,6;#", ModelSevenVariant(), 15, pw).remembered; },
         "5\n"},
        {"S-model channel",
         [&] {
             return ReadSBlock2("#STC2:AD03:50.00#,0.000,0.000,1,40.00,10.00;#", pw).remembered;
         },
         "50.00#"},
        {"power meter", [&] { return Of(ReadPowerMeterModes("#STC1:RB:10#1;#", pw)); }, "10#1"},
    };
    for (const Case& c : cases) {
        const Remembered read = c.read();
        // The reader passes the value on as the device sent it ...
        bool carried = false;
        for (const auto& [code, text] : read) carried |= text.find(c.hostile) != std::string::npos;
        EXPECT_TRUE(carried) << c.page;
        // ... and the memory does not take it.
        ClearCommandRecords();
        ApplyToMemory(read);
        for (const auto& [code, text] : g_CommandRecords)
            EXPECT_EQ(text.find(c.hostile), std::string::npos) << c.page << ": " << text;
    }
    // What the device sent well formed is still remembered.
    ClearCommandRecords();
    ApplyToMemory(ReadBlock1("#STC1:000001;AP1:1#RESET;AP2:138;#", MODEL_VELKOR, pw).remembered);
    EXPECT_EQ(g_CommandRecords.at(SetupCode::AlarmPhone2), "654321#AP2:138!#");
    ClearCommandRecords();
}

}  // namespace

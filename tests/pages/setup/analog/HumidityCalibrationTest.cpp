// The humidity auto calibration's decisions: what each reply leads to and
// the Upper Limit it derives.
#include <gtest/gtest.h>

#include <string>

#include "pages/setup/analog/HumidityCalibration.h"

namespace {

TEST(HumidityCalibration, UpperLimitFromActualHumidityAndReading) {
    struct Case {
        const char* actual;
        const char* reading;
        std::optional<std::string> upper;
    };
    const Case cases[] = {
        {"50", "100", "50.00"},
        {"50.00", "100", "50.00"},
        {"100", "170", "58.82"},
        {"85", "50", "170.0"},       // at the bound
        {"50", "25", std::nullopt},  // 200 is above 170
        {"50", "0", std::nullopt},   // reading not above 0
        {"50", "-3", std::nullopt},
        {"50", "", std::nullopt},
        {"50", "171", std::nullopt},  // reading above 170
        {"50", "x", std::nullopt},
        {"0", "100", std::nullopt},  // an Upper of 0 calibrates nothing
        {"", "100", std::nullopt},
        {"-5", "100", std::nullopt},
        {"1", "170", "0.588"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalibratedUpper(c.actual, c.reading), c.upper) << c.actual << " / " << c.reading;
}

TEST(HumidityCalibration, EachReplyLeadsToTheNextStep) {
    using A = CalibrationAction;
    const CalibrationCodes codes = kAnalogCalibrationCodes;
    const CalibrationCodes sModel{12100, 12101, 12102};
    struct Case {
        const char* what;
        CalibrationCodes codes;
        int pending;
        std::string reply;
        int model;
        std::string actual;
        CalibrationStep step;
    };
    const Case cases[] = {
        {"set success", codes, 12000, "Set success!", 7, "50", {A::SendStatusQuery, ""}},
        {"success anywhere", codes, 12000, "xx success", 7, "50", {A::SendStatusQuery, ""}},
        {"set fail", codes, 12000, "SET fail!", 7, "50", {A::None, ""}},
        {"empty reply", codes, 12000, "", 7, "50", {A::None, ""}},
        {"status", codes, 12001, "#STA:123456,V1;A00:100;", 7, "50", {A::SendFinalRow, "50.00"}},
        {"model 1 reads A02",
         codes,
         12001,
         "#STA:1;A00:1;A02:100;",
         1,
         "50",
         {A::SendFinalRow, "50.00"}},
        {"no reading key", codes, 12001, "#STA:123456,V1;A01:100;", 7, "50", {A::Abandon, ""}},
        {"model 1 without A02", codes, 12001, "#STA:1;A00:100;", 1, "50", {A::Abandon, ""}},
        {"reading 25", codes, 12001, "#STA:1;A00:25;", 7, "50", {A::Fail, ""}},
        {"no ; after the reading", codes, 12001, "#STA:1;A00:100", 7, "50", {A::Fail, ""}},
        {"actual emptied", codes, 12001, "#STA:1;A00:100;", 7, "", {A::Fail, ""}},
        {"other code", codes, 12002, "Set success!", 7, "50", {A::None, ""}},
        {"own codes", sModel, 12100, "Set success!", 6, "50", {A::SendStatusQuery, ""}},
        {"own codes ignore others", sModel, 12000, "Set success!", 6, "50", {A::None, ""}},
        {"own codes status", sModel, 12101, "#STA:1;A00:40;", 6, "50", {A::SendFinalRow, "125.0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextCalibrationStep(c.codes, c.pending, c.reply, c.model, c.actual), c.step)
            << c.what;
}

TEST(HumidityCalibration, CommandsAndRows) {
    EXPECT_EQ(CalibrationStatusQuery("111111"), "111111#STATUS#%");
    EXPECT_EQ(DefaultCalibrationRow(),
              (HumidityRow{"Capture Enable", "100.0", "0.000", "0.000", "100.0", "0.000"}));
    EXPECT_EQ(CalibratedRow("50.00"),
              (HumidityRow{"", "50.00", "0.000", "0.000", "100.0", "0.000"}));
    EXPECT_EQ(kAnalogCalibrationCodes.finalRow, 12002);
    EXPECT_EQ(CalibrationTexts{}.failure,
              "Calibration Actual Humidity error.\nPlease check the Humidity hardware is connected "
              "correctly.");
}

}  // namespace

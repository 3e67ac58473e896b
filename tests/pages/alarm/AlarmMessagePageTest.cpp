// The alarm message pages in a page sheet: the rows each page shows for a
// model index.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Text.h"
#include "pages/alarm/TQ740HSet5Dlg.h"

namespace {

class AlarmMessagePage : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedProfile = g_DeviceProfile;
        ResetCommandState();
        SetCommandCode(CODE_NONE);
    }
    void TearDown() override {
        m_sheet.reset();
        m_page.reset();
        g_DeviceProfile = m_savedProfile;
        ResetCommandState();
    }

    // Adds the page to a sheet, which creates its window.
    CAlarmMessageDlg& Open(std::unique_ptr<CAlarmMessageDlg> page, const char* title) {
        m_page = std::move(page);
        m_sheet = std::make_unique<CTabSheet>();
        m_sheet->resize(1004, 613);
        m_sheet->AddPage(title, m_page.get(), m_page->TemplateId());
        return *m_page;
    }
    CAlarmMessageDlg& OpenAd(int model) {
        return Open(std::make_unique<CTQ740HSet5Dlg>(model), " AD Alarm Message ");
    }
    CAlarmMessageDlg& OpenIn(int model) {
        g_DeviceProfile.m_nModel = model;
        return Open(std::make_unique<CTQ740HSet5Dlg2>(), " IN Alarm Message ");
    }

    // The labels of the rows shown, top to bottom.
    std::vector<std::string> ShownRows() const {
        std::vector<std::pair<int, std::string>> rows;
        for (const AlarmRow& r : m_page->Template().rows) {
            QWidget* set = m_page->Control(r.setId);
            QLabel* label = m_page->RowLabel(r.channel);
            const bool shown = !set->isHidden();
            for (QWidget* w :
                 {set, m_page->Control(r.boxId), m_page->Control(r.editId),
                  m_page->Control(r.readId), static_cast<QWidget*>(const_cast<QLabel*>(label))})
                EXPECT_EQ(!w->isHidden(), shown) << r.label;
            if (shown) rows.emplace_back(set->y(), FromQ(label->text()));
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> labels;
        for (const auto& [y, text] : rows) labels.push_back(text);
        return labels;
    }
    // The main window forwards a read reply while its code is pending.
    void Reply(int pending, const std::string& text) {
        SetCommandCode(pending);
        SendMessage(m_page.get(), WM_ALARM_TEXT_REPLY, 0, TextParam(text));
    }
    QCheckBox* Box(int id) const { return m_page->Control<QCheckBox>(id); }
    std::string Text(int id) const { return FromQ(m_page->Control<QLineEdit>(id)->text()); }

    std::unique_ptr<CAlarmMessageDlg> m_page;
    std::unique_ptr<CTabSheet> m_sheet;

private:
    DeviceProfile m_savedProfile;
};

const std::vector<std::string> kAdRows7 = {
    "Humidity: (AD00)",       "Analog Channel: (AD01)", "Analog Channel: (AD02)",
    "Analog Channel: (AD03)", "Analog Channel: (AD04)", "Analog Channel: (AD05)",
    "Analog Channel: (AD06)", "Temperature_3: (AD07)",  "Temperature_4: (AD08)",
    "Temperature_5: (AD09)",  "Temperature_6: (AD10)",  "Temperature_7: (AD11)",
    "Temperature_8: (AD12)",  "Temperature_1: (AD13)",  "Temperature_2: (AD14)"};

TEST_F(AlarmMessagePage, TheAdPageOfModel7ShowsFifteenRowsOfItsTemplate) {
    CAlarmMessageDlg& page = OpenAd(MODEL_VELKOR);
    EXPECT_EQ(ShownRows(), kAdRows7);
    EXPECT_EQ(page.Control<QGroupBox>(1269)->title(), QStringLiteral("Alarm Message Setup"));
    for (const AlarmRow& r : page.Template().rows) {
        EXPECT_TRUE(page.Control<QCheckBox>(r.boxId)->text().isEmpty());
        for (int id : {r.setId, r.readId}) {
            auto* b = page.Control<CBitmapButton>(id);
            EXPECT_TRUE(b->text().isEmpty());
            EXPECT_FALSE(b->icon().isNull()) << "send bitmaps";
        }
    }
    // The edit takes more than the device keeps, so Set can say so.
    QTest::keyClicks(page.Control<QLineEdit>(1029), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(page.Control<QLineEdit>(1029)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    const QString longText(40000, QLatin1Char('x'));
    page.Control<QLineEdit>(1029)->setText(longText);
    EXPECT_EQ(page.Control<QLineEdit>(1029)->text(), longText);
}

TEST_F(AlarmMessagePage, TheAdPageAdjustsItsRowsToTheModelItIsHanded) {
    struct Case {
        int model;
        std::vector<std::string> rows;
    };
    std::vector<std::string> model3 = kAdRows7;
    for (int i = 7; i <= 12; ++i) model3[i] = CFormat("Analog Channel: (AD%02d)", i);
    std::vector<std::string> model6(kAdRows7.begin(), kAdRows7.end() - 2);
    model6.push_back("Temperature 2:( AD14)");
    std::vector<std::string> model0(kAdRows7.begin(), kAdRows7.begin() + 7);
    model0.push_back("Temperature_1: (AD13)");
    model0.push_back("Temperature_2: (AD14)");
    const Case cases[] = {
        {MODEL_TQ740_HX, model3}, {MODEL_TQ740_S, model6}, {MODEL_TQ740_H, model0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        OpenAd(c.model);
        EXPECT_EQ(ShownRows(), c.rows);
    }
}

TEST_F(AlarmMessagePage, Model0ClosesUpTheNineRowsInTheSmallerBoxesInPixels) {
    CTQ740HSet5Dlg reference(MODEL_VELKOR);
    reference.Create(nullptr);
    CAlarmMessageDlg& page = OpenAd(MODEL_TQ740_H);
    auto dy = [&](int id) { return page.Control(id)->y() - reference.Control(id)->y(); };
    auto dh = [&](int id) { return page.Control(id)->height() - reference.Control(id)->height(); };
    // Set buttons of humidity, AD01 to AD06, temperatures 1 and 2.
    const int sets[] = {1004, 1006, 1024, 1028, 1032, 1045, 1050, 1010, 1013};
    const int moves[] = {10, 20, 30, 40, 50, 60, 70, -85, -75};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dy(sets[i]), moves[i]) << sets[i];
    // The whole row moves: label, box, edit and Read of AD03 too.
    for (int id : {1085, 1043, 1029, 1030}) EXPECT_EQ(dy(id), 40) << id;
    EXPECT_EQ(dy(1266), 0);
    EXPECT_EQ(dh(1266), -65);
    EXPECT_EQ(dy(1267), -55);
    EXPECT_EQ(dy(1268), -45);
    EXPECT_EQ(dh(1267), 0);
    EXPECT_EQ(dh(1269), -45);
    // Temperature 2 still ends inside the raised inner box.
    EXPECT_LE(page.Control(1013)->geometry().bottom(), page.Control(1266)->geometry().bottom());
}

TEST_F(AlarmMessagePage, TheInPageOfModel7ShowsThePowerSourceAndFourInputs) {
    OpenIn(MODEL_VELKOR);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{
                               "Power Source: (Power Alert)", "Digital Input Channel: (IN01)",
                               "Digital Input Channel: (IN02)", "Digital Input Channel: (IN03)",
                               "Digital Input Channel: (IN04)"}));
    OpenIn(MODEL_TQ740_H);
    const std::vector<std::string> all = ShownRows();
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all.back(), "Digital Input Channel: (IN10)");
    // IN09 sits below the notes, outside both boxes.
    const QRect in09 = m_page->Control(1065)->geometry();
    for (const QGroupBox* g : m_page->findChildren<QGroupBox*>())
        EXPECT_GT(in09.top(), g->geometry().bottom());
}

TEST_F(AlarmMessagePage, ThePagesOfOtherModelsOpenWithTheirRows) {
    g_DeviceProfile.m_nModel = MODEL_TQ740_S;
    CAlarmMessageDlg& s = Open(std::make_unique<CTQ740HSet5Dlg3>(), " AD Alarm Message ");
    EXPECT_EQ(s.TemplateId(), 164u);
    const std::vector<std::string> sRows = ShownRows();
    ASSERT_EQ(sRows.size(), 12u);
    EXPECT_EQ(sRows.back(), "Temperature 2: (AD14)");
    EXPECT_EQ(s.Control<QLabel>(1085)->text(), QStringLiteral("Temperature 2: (AD14)"));

    g_DeviceProfile.m_nModel = MODEL_VELKOR;
    CAlarmMessageDlg& full = Open(std::make_unique<CTQ740HSet5Dlg1>(), "");
    EXPECT_EQ(full.TemplateId(), 162u);
    const std::vector<std::string> fullRows = ShownRows();
    ASSERT_EQ(fullRows.size(), 17u);
    EXPECT_EQ(fullRows[1], "Digital Input Channel (IN01)");
    EXPECT_EQ(fullRows.back(), "Digital Input Channel: (IN16)");
}

// ---- Replies and Clear -------------------------------------------------------

TEST_F(AlarmMessagePage, AReadReplyFillsTheRowOfThePendingCode) {
    OpenAd(MODEL_VELKOR);
    Reply(19103, "1,HIGH LEVEL");
    EXPECT_TRUE(Box(1043)->isChecked());
    EXPECT_EQ(Text(1029), "HIGH LEVEL");
    Reply(19103, "ALRM! T");  // no flag: the box stays
    EXPECT_TRUE(Box(1043)->isChecked());
    EXPECT_EQ(Text(1029), "ALARM! T");
    Reply(19103, "0");
    EXPECT_FALSE(Box(1043)->isChecked());
    EXPECT_EQ(Text(1029), "");
    Reply(19113, "1,Temp\xE9rature");
    EXPECT_TRUE(Box(1038)->isChecked());
    EXPECT_EQ(Text(1011), "Temp\xE9rature");
    // A code the page has no row for, or an empty reply, changes nothing.
    Reply(19115, "1,POWER");
    Reply(19003, "Set success!");
    Reply(19103, "");
    for (const AlarmRow& r : m_page->Template().rows) {
        if (r.channel == 3 || r.channel == 13) continue;
        EXPECT_FALSE(Box(r.boxId)->isChecked()) << r.label;
        EXPECT_EQ(Text(r.editId), "") << r.label;
    }
    EXPECT_EQ(Text(1029), "");
}

TEST_F(AlarmMessagePage, TheInPageTakesOnlyItsOwnChannels) {
    OpenIn(MODEL_VELKOR);
    Reply(19103, "1,HIGH LEVEL");
    Reply(19115, "0,ALM!");
    Reply(19116, "1,ALM!");
    Reply(19120, "1,IN05");  // hidden on model 7, still its row
    EXPECT_EQ(Text(1007), "ALARM!");
    EXPECT_FALSE(Box(1036)->isChecked());
    EXPECT_EQ(Text(1017), "ALM!");
    EXPECT_TRUE(Box(1037)->isChecked());
    EXPECT_EQ(Text(1046), "IN05");
    for (int id : {1025, 1029, 1033}) EXPECT_EQ(Text(id), "") << id;
}

TEST_F(AlarmMessagePage, ClearEmptiesEveryContentAndUnchecksOnlyTheAdPagesTemperatureRows) {
    struct Case {
        std::function<CAlarmMessageDlg&()> open;
        std::vector<int> stayChecked;  // channels
    };
    const Case cases[] = {
        {[this]() -> CAlarmMessageDlg& { return OpenAd(MODEL_VELKOR); }, {1, 2, 3, 4, 5, 6}},
        {[this]() -> CAlarmMessageDlg& { return OpenIn(MODEL_VELKOR); },
         {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {[this]() -> CAlarmMessageDlg& {
             return Open(std::make_unique<CTQ740HSet5Dlg3>(), " AD Alarm Message ");
         },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14}},
    };
    for (const Case& c : cases) {
        CAlarmMessageDlg& page = c.open();
        SCOPED_TRACE(page.TemplateId());
        for (const AlarmRow& r : page.Template().rows) {
            Box(r.boxId)->setChecked(true);
            page.Control<QLineEdit>(r.editId)->setText(QStringLiteral("TEXT"));
        }
        SendMessage(&page, WM_CLEAR_PAGE);
        for (const AlarmRow& r : page.Template().rows) {
            EXPECT_EQ(Text(r.editId), "") << r.label;
            const bool stays = std::find(c.stayChecked.begin(), c.stayChecked.end(), r.channel) !=
                               c.stayChecked.end();
            EXPECT_EQ(Box(r.boxId)->isChecked(), stays) << r.label;
        }
    }
}

TEST_F(AlarmMessagePage, APageWithoutAWindowTakesNoMessages) {
    CTQ740HSet5Dlg1 page;
    SetCommandCode(19115);
    const std::string reply = "1,POWER";
    SendMessage(&page, WM_ALARM_TEXT_REPLY, 0, TextParam(reply));
    EXPECT_EQ(page.Control(1007), nullptr);
    ASSERT_TRUE(page.Create(nullptr));
    EXPECT_EQ(page.Control<QLineEdit>(1007)->text(), QString());
    SendMessage(&page, WM_ALARM_TEXT_REPLY, 0, TextParam(reply));
    EXPECT_EQ(page.Control<QLineEdit>(1007)->text(), QStringLiteral("POWER"));
}

}  // namespace

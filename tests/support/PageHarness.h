#pragma once
// A page as the main window shows it, for a page's own tests: the shared
// state saved and restored around the test, the page in a page sheet under
// its title from the page table, a stand-in for the main window that takes
// the messages the page sends, and the fake logger on COM1. A message box
// the test does not expect fails it (a MessageBoxRecorder takes the expected
// ones). A page test:
//
//   class RelayPage : public PageTest<CTQ740HSet4Dlg> {};
//
//   TEST_F(RelayPage, SendsTheRelayRow) {
//       Open();            // model index 7; Open(MODEL_TQ740_S) for another
//       Connect();         // the fake logger answers on COM1
//       SetText(CTQ740HSet4Dlg::IDC_..., "1");
//       Press(CTQ740HSet4Dlg::IDC_..._SEND);
//       ExpectOnTheLine("222222#O:1#", CODE_RELAY_FIRST);
//       EXPECT_EQ(g_CommandRecords.at(CODE_RELAY_FIRST), "222222#O:1#");
//   }

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/TabSheet.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Send.h"
#include "link/Text.h"
#include "storage/phone_book/AddressBook.h"
#include "support/FakeLogger.h"
#include "support/SharedStateGuard.h"
#include "support/Wait.h"

// The device every page test talks to unless it selects another.
inline const PhoneBookEntry kPageTestDevice{"000041", "13800138000", "111111", "222222"};

// Stands in for the main window: counts the send notices and keeps every
// message a page sends it.
class StandInWindow : public QObject, public MessageTarget {
public:
    LRESULT WindowProc(unsigned msg, WPARAM, LPARAM) override {
        messages.push_back(msg);
        if (msg == WM_COM_SENT) ++sent;
        return 0;
    }
    QObject* MessageContext() override { return this; }

    int sent = 0;
    std::vector<unsigned> messages;
};

// The sheet's title of a page, from the page table (empty when no row has
// that template).
std::string PageTitle(unsigned templateId);

// The fixture of a page's tests; see the example above.
template <class Page>
class PageTest : public ::testing::Test {
protected:
    PageTest() {
        SharedStateGuard::Start();
        SetCommandCode(CODE_NONE);
        g_CurrentDevice = kPageTestDevice;
    }
    ~PageTest() override {
        // The page is a child of the sheet: it goes first.
        m_page.reset();
        m_sheet.reset();
        if (m_connected) com.ReleasePort();
    }

    // Opens the page in a sheet as the main window does, for a model index;
    // a variant page is constructed from its variant: Open(7, kVariants[1]).
    template <class... Args>
    Page& Open(int model = MODEL_VELKOR, const Args&... args) {
        g_DeviceProfile.m_nModel = model;
        m_page = std::make_unique<Page>(args...);
        m_sheet = std::make_unique<CTabSheet>();
        m_sheet->resize(1004, 613);
        const unsigned id = m_page->TemplateId();
        m_sheet->AddPage(PageTitle(id), m_page.get(), id);
        return *m_page;
    }
    // COM1 connected to the fake logger, with the stand-in as the port's owner.
    void Connect() {
        fake.MapAsCom(1);
        fake.MarkBurstEnds();
        Com::AllocatePort();
        ASSERT_EQ(com.InitPort(&window, 9600, 1), 1);
        ASSERT_TRUE(com.OpenPort(&com));
        m_connected = true;
    }
    // What the main window's Disconnect does to the page's world: the
    // calibrated flag cleared, the page told, the port released.
    void Disconnect() {
        g_DeviceProfile.m_bHumidityCalibrated = false;
        Deliver(WM_LINK_CLOSED);
        com.ReleasePort();
        m_connected = false;
    }
    // Between two commands of one test: the line and the state start afresh.
    void Restart() {
        fake.ClearReceived();
        window.sent = 0;
        window.messages.clear();
        ResetCommandState();
        SetCommandCode(CODE_NONE);
        ClearCommandRecords();
    }

    // What the operator does and sees.
    QLineEdit* Edit(int id) const { return m_page->template Control<QLineEdit>(id); }
    QComboBox* List(int id) const { return m_page->template Control<QComboBox>(id); }
    std::string Text(int id) const { return FromQ(Edit(id)->text()); }
    std::string Selected(int id) const { return FromQ(List(id)->currentText()); }
    void SetText(int id, const std::string& text) { Edit(id)->setText(ToQ(text)); }
    // Chooses an entry of a drop-down list as the operator does.
    void Select(int id, const std::string& text) {
        const int index = List(id)->findText(ToQ(text));
        ASSERT_GE(index, 0) << text;
        List(id)->setCurrentIndex(index);
        emit List(id)->activated(index);
    }
    void Press(int id) { m_page->template Control<QPushButton>(id)->click(); }
    void LoseFocus(int id) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Edit(id), &out);
    }
    // A message of the main window to the page, with its text.
    LRESULT Deliver(unsigned msg, const std::string& text = {}) {
        return SendText(m_page.get(), msg, text);
    }

    // What reached the line.
    std::string Written() const { return GetCommandState().m_strLastCommand; }
    // The logger got exactly this text under the code, and the main window
    // was told the command went out.
    void ExpectOnTheLine(const std::string& text, int code) {
        EXPECT_TRUE(fake.WaitForReceived(text));
        EXPECT_EQ(fake.Received(), text);
        EXPECT_EQ(GetCommandState().m_nCommandCode, code);
        ProcessPendingEvents();
        EXPECT_EQ(window.sent, 1);
    }
    // Nothing was written, stored or remembered, and no notice went out. When
    // connected, a sentinel written now is the first thing the logger gets:
    // nothing went out before it.
    void ExpectNothingWritten() {
        ProcessPendingEvents();
        EXPECT_TRUE(GetCommandState().m_strLastCommand.empty());
        EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
        EXPECT_EQ(window.sent, 0);
        EXPECT_TRUE(g_CommandRecords.empty());
        if (!m_connected) return;
        const std::string sentinel = "sentinel";
        ASSERT_EQ(com.WritePort(sentinel), 1);
        EXPECT_TRUE(fake.WaitForReceived(sentinel));
        EXPECT_EQ(fake.Received(), sentinel);
        fake.ClearReceived();
    }

    SharedStateGuard m_guard;  // first: restores after everything else went
    FakeLogger fake;
    StandInWindow window;
    Com com;
    std::unique_ptr<CTabSheet> m_sheet;
    std::unique_ptr<Page> m_page;

private:
    bool m_connected = false;
};

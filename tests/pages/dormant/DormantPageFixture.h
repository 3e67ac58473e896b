#pragma once
// The dormant pages in their tests: no sheet or tab control creates their
// windows in the program, so a test creates one on a plain parent. The
// selected device has the setup password "654321" and the query password
// "111111".

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

inline const PhoneBookEntry kDormantDevice{"000041", "13800138000", "111111", "654321"};

template <class Page>
class DormantPageTest : public PageTest<Page> {
protected:
    DormantPageTest() { g_CurrentDevice = kDormantDevice; }
    ~DormantPageTest() override {
        // The page is a child of the parent: it goes first.
        this->m_page.reset();
    }

    Page& OpenOnParent() {
        this->m_page = std::make_unique<Page>();
        m_parent.resize(1004, 613);
        this->m_page->Create(&m_parent);
        return *this->m_page;
    }

    // An edit's text, what leaving it shows (empty: nothing) and what it holds then.
    struct LeaveCase {
        int id;
        std::string typed;
        std::string message;
        std::string after;
    };
    // Types each text, leaves the edit and checks the message, shown in the
    // default box, and the text left in the edit.
    void ExpectLeaveChecks(const std::vector<LeaveCase>& cases) {
        for (const LeaveCase& c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.Clear();
            this->SetText(c.id, c.typed);
            this->LoseFocus(c.id);
            EXPECT_EQ(boxes.Texts(), c.message.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.message});
            if (!c.message.empty()) {
                EXPECT_EQ(boxes.calls[0].caption, kProgramName);
            }
            EXPECT_EQ(this->Text(c.id), c.after);
        }
    }

    MessageBoxRecorder boxes;

private:
    QWidget m_parent;
};

#pragma once
// The dormant pages in their tests: no sheet or tab control creates their
// windows in the program, so a test creates one on a plain parent. The
// selected device has the setup password "654321" and the query password
// "111111".

#include <QWidget>
#include <memory>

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

    MessageBoxRecorder boxes;

private:
    QWidget m_parent;
};

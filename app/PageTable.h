#pragma once
// Every page of the main window, one row each: what it is to the window
// (its role), where it lives, its tab title and template, the model indexes
// whose sheet shows it, the messages it takes and how it is made. The window
// builds its sheet and tab controls from these rows and forwards each reply,
// Clear and the other page messages to the rows that take them; this is the
// only file that knows the page classes.

#include <functional>
#include <memory>
#include <vector>

#include "link/PageRole.h"

class CDialogPage;

enum class PageHost {
    Sheet,         // the device-page sheet (control 1062), for the models below
    PhoneBookTab,  // the "Phone Book  " tab control (1061)
    HiddenTab3,    // the hidden tab controls (1063, 1068): constructed, never created
    HiddenTab4,
};

// Model indexes as bits: bit n for index n.
constexpr unsigned Models(std::initializer_list<int> indexes) {
    unsigned bits = 0;
    for (int i : indexes) bits |= 1u << i;
    return bits;
}
constexpr unsigned kAllModels = 0xFFu;
constexpr unsigned kNoModels = 0u;

struct PageRow {
    PageRole role;
    PageHost host;
    const char* title;    // the tab's caption, blanks included
    unsigned templateId;  // the page class's kTemplateId
    unsigned models;      // on the sheet of these model indexes
    // On the sheet of these model indexes only with version variant 1.
    unsigned modelsWithVersion1;
    // Makes the page for the model index the window starts with.
    std::function<std::unique_ptr<CDialogPage>(int model)> make;
    // The messages the window forwards to the page (WM_READ1_REPLY,
    // WM_CLEAR_PAGE ...): it takes them in tab order, the late ones after
    // every page that takes them in tab order.
    std::vector<unsigned> takes;
    std::vector<unsigned> takesLate;

    // Whether the sheet of this model index and version variant holds the page.
    bool OnSheet(int model, int version) const;

    PageRow Takes(std::initializer_list<unsigned> messages) &&;
    PageRow TakesLate(std::initializer_list<unsigned> messages) &&;
};

// The rows in tab order: the sheet shows its rows in this order.
const std::vector<PageRow>& PageTable();

// The positions in PageTable() of the rows that take a message, in the order
// the message reaches them.
std::vector<std::size_t> RowsTaking(unsigned message);

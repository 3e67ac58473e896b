/*
 * Finds a page's sheet title by template id; empty when no row matches.
 */
#include "support/PageHarness.h"

#include "app/PageTable.h"

std::string PageTitle(unsigned templateId) {
    for (const PageRow& row : PageTable())
        if (row.templateId == templateId) return row.title;
    return {};
}

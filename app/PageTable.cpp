/*
 * Defines the main window's page table: one row per page, built once into a static vector. Each
 * row carries a factory that makes its page. The factory comes from Row, ModelRow or VariantRow,
 * depending on whether the page class is default-constructed, given the model index, or given a
 * static variant. Rows start with empty message lists and get them through the chained Takes and
 * TakesLate calls. OnSheet answers whether a row's page belongs on the sheet for a model and
 * version. RowsTaking turns a message into row positions, which the window maps back to the pages
 * it constructed in the same order.
 */
#include "app/PageTable.h"

#include <algorithm>

#include "link/CommandState.h"
#include "link/Messages.h"
#include "pages/alarm/TQ740HSet5Dlg.h"
#include "pages/dormant/Set10.h"
#include "pages/dormant/Set5.h"
#include "pages/dormant/Set6.h"
#include "pages/dormant/Set9.h"
#include "pages/models/power_meter/PowerMeterDlg.h"
#include "pages/models/s_analog/TQ740SSet2Dlg.h"
#include "pages/setup/analog/TQ740HSet2Dlg.h"
#include "pages/setup/data_record/Set3.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "pages/setup/digital/TQ740HSet3Dlg.h"
#include "pages/setup/relay/TQ740HSet4Dlg.h"
#include "storage/batch/BatchInitDlg.h"
#include "storage/phone_book/Set4.h"

namespace {

using Make = std::function<std::unique_ptr<CDialogPage>(int model)>;

// The two trailing braces are the empty takes and takesLate lists; the chained calls fill them
// afterwards.
PageRow MakeRow(PageRole role, PageHost host, const char* title, unsigned templateId,
                unsigned models, unsigned modelsWithVersion1, Make make) {
    return {role, host, title, templateId, models, modelsWithVersion1, std::move(make), {}, {}};
}

// A page class of its own: its template id is Page::kTemplateId.
template <class Page>
PageRow Row(PageRole role, PageHost host, const char* title, unsigned models,
            unsigned modelsWithVersion1 = kNoModels) {
    // The model index passed to the factory is ignored here; the page is default-constructed.
    return MakeRow(role, host, title, Page::kTemplateId, models, modelsWithVersion1,
                   [](int) { return std::unique_ptr<CDialogPage>(std::make_unique<Page>()); });
}

// A page class that is handed the window's model index when it is made.
template <class Page>
PageRow ModelRow(PageRole role, PageHost host, const char* title, unsigned models,
                 unsigned modelsWithVersion1 = kNoModels) {
    return MakeRow(role, host, title, Page::kTemplateId, models, modelsWithVersion1, [](int model) {
        return std::unique_ptr<CDialogPage>(std::make_unique<Page>(model));
    });
}

// One variant of a page class that serves several pages: the variant is a
// row of the page's own table (static storage) holding its templateId and
// whatever else differs; the page is constructed from it.
template <class Page, class Variant>
PageRow VariantRow(PageRole role, PageHost host, const char* title, unsigned models,
                   unsigned modelsWithVersion1, const Variant& variant) {
    // The factory holds a reference to the variant, so the variant must outlive the table. A
    // temporary passed here would leave every later make call with a dangling reference.
    return MakeRow(
        role, host, title, variant.templateId, models, modelsWithVersion1,
        [&variant](int) { return std::unique_ptr<CDialogPage>(std::make_unique<Page>(variant)); });
}

}  // namespace

bool PageRow::OnSheet(int model, int version) const {
    // Only indexes 0 to 7 have a bit, matching kAllModels, so any other index is never on the
    // sheet.
    if (host != PageHost::Sheet || model < 0 || model > 7) return false;
    const unsigned bit = 1u << model;
    // Example: the AD alarm row with models {7} and modelsWithVersion1 {0, 3}. For model 3 the bit
    // is 8: models & 8 is 0, but with version 1 the second mask, 9, contains it, so the page is on
    // the sheet. With version -1 it is not.
    return (models & bit) || (version == 1 && (modelsWithVersion1 & bit));
}

// The && qualifier makes this callable only on a temporary row, as in the table's chains. Repeated
// calls append rather than replace, and the moved-out row continues the chain.
PageRow PageRow::Takes(std::initializer_list<unsigned> messages) && {
    takes.insert(takes.end(), messages);
    return std::move(*this);
}

PageRow PageRow::TakesLate(std::initializer_list<unsigned> messages) && {
    takesLate.insert(takesLate.end(), messages);
    return std::move(*this);
}

// Collects every row listing the message in takes, in table order, then every row listing it in
// takesLate. For WM_READ1_REPLY this gives rows 1 and 7, then rows 4 and 5. A row listing the
// message in both lists appears twice.
std::vector<std::size_t> RowsTaking(unsigned message) {
    const std::vector<PageRow>& rows = PageTable();
    std::vector<std::size_t> taking;
    // The pointer-to-member parameter lets the same scan run over either list.
    auto collect = [&](std::vector<unsigned> PageRow::*list) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::vector<unsigned>& messages = rows[i].*list;
            if (std::find(messages.begin(), messages.end(), message) != messages.end())
                taking.push_back(i);
        }
    };
    collect(&PageRow::takes);
    collect(&PageRow::takesLate);
    return taking;
}

// The vector is built on the first call only, as a function-local static, and every later call
// returns the same rows.
const std::vector<PageRow>& PageTable() {
    using enum PageRole;
    using enum PageHost;
    // What the pages of a kind take.
    const auto analog = {WM_DEVICE_STATUS, WM_READ2_REPLY, WM_ANALOG_REPLY, WM_CLEAR_PAGE,
                         WM_LINK_CLOSED};
    const auto alarm = {WM_ALARM_TEXT_REPLY, WM_CLEAR_PAGE};
    // Row positions matter beyond tab order. RowsTaking returns them and the window uses them as
    // indexes into the pages it made one per row. Inserting or reordering rows changes both the
    // tabs and the order in which messages reach pages.
    static const std::vector<PageRow> rows = {
        Row<CSet4>(PhoneBook, PhoneBookTab, "Phone Number ", kNoModels)
            .Takes({WM_RELOAD_PHONE_BOOK}),

        Row<CTQ740HSet1Dlg>(DeviceSetup, Sheet, "    Device Setup   ", kAllModels)
            .Takes({WM_VERSION_REPLY, WM_READ1_REPLY, WM_CLEAR_PAGE, WM_ENABLE_BAND_SELECTION}),
        // Analog Channel: "   Analog Channel   ", three classes by model index.
        VariantRow<CTQ740HSet2Dlg>(Analog, Sheet, "   Analog Channel   ",
                                   Models({0, 1, 2, 3, 4, 5}), kNoModels, kAnalogPages[0])
            .Takes(analog),
        Row<CTQ740HSet2Dlg1>(Analog, Sheet, "   Analog Channel   ", Models({7})).Takes(analog),
        // The S model's block 1 holds its RS485 settings.
        Row<CTQ740SSet2Dlg>(Analog, Sheet, "   Analog Channel   ", Models({MODEL_TQ740_S}))
            .Takes(analog)
            .TakesLate({WM_READ1_REPLY}),

        Row<CPowerMeterDlg>(PowerMeter, Sheet, "Power Meter Setup", Models({2}))
            .TakesLate({WM_READ1_REPLY, WM_CLEAR_PAGE}),
        Row<CTQ740HSet3Dlg>(Digital, Sheet, " Digital Channel ", kAllModels & ~Models({2}))
            .Takes({WM_DEVICE_STATUS, WM_READ2_REPLY, WM_CLEAR_PAGE}),

        Row<CTQ740HSet4Dlg>(Relay, Sheet, "  Relay Output  ", kAllModels)
            .Takes(
                {WM_DEVICE_STATUS, WM_STATUS_REPLY, WM_READ1_REPLY, WM_READ3_REPLY, WM_CLEAR_PAGE}),

        ModelRow<CTQ740HSet5Dlg>(Alarm, Sheet, " AD Alarm Message ", Models({7}), Models({0, 3}))
            .Takes(alarm),
        Row<CTQ740HSet5Dlg3>(Alarm, Sheet, " AD Alarm Message ", Models({6})).Takes(alarm),
        Row<CTQ740HSet5Dlg2>(Alarm, Sheet, " IN Alarm Message ", Models({6, 7}), Models({0, 3}))
            .Takes(alarm),

        Row<CSet3>(DataRecord, Sheet, "  Data Record  ", kAllModels)
            .Takes({WM_DEVICE_STATUS, WM_STATUS_REPLY, WM_LIVE_DATA_REPLY, WM_RECORD_REPLY,
                    WM_CLEAR_PAGE}),
        Row<CBatchInitDlg>(Batch, Sheet, "  Batch Setup  ", kAllModels).Takes({WM_BATCH_CONTROL}),

        // Pages that no sheet holds: the fourth alarm page, then the dormant
        // pages of the hidden tab controls, which take nothing.
        Row<CTQ740HSet5Dlg1>(Alarm, Sheet, "", kNoModels).Takes(alarm),
        Row<CSet5>(Dormant, HiddenTab3, "", kNoModels),
        Row<CSet6>(Dormant, HiddenTab3, "", kNoModels),
        Row<CSet9>(Dormant, HiddenTab4, "", kNoModels),
        Row<CSet10>(Dormant, HiddenTab4, "", kNoModels),
    };
    return rows;
}

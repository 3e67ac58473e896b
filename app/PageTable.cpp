#include "app/PageTable.h"

#include "link/CommandState.h"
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

// A page class of its own: its template id is Page::kTemplateId.
template <class Page>
PageRow Row(PageRole role, PageHost host, const char* title, unsigned models,
            unsigned modelsWithVersion1 = kNoModels) {
    return {role, host, title, Page::kTemplateId, models, modelsWithVersion1, [](int) {
                return std::unique_ptr<CDialogPage>(std::make_unique<Page>());
            }};
}

// A page class that is handed the window's model index when it is made.
template <class Page>
PageRow ModelRow(PageRole role, PageHost host, const char* title, unsigned models,
                 unsigned modelsWithVersion1 = kNoModels) {
    return {role, host, title, Page::kTemplateId, models, modelsWithVersion1, [](int model) {
                return std::unique_ptr<CDialogPage>(std::make_unique<Page>(model));
            }};
}

// One variant of a page class that serves several pages: the variant is a
// row of the page's own table (static storage) holding its templateId and
// whatever else differs; the page is constructed from it.
template <class Page, class Variant>
PageRow VariantRow(PageRole role, PageHost host, const char* title, unsigned models,
                   unsigned modelsWithVersion1, const Variant& variant) {
    return {role, host, title, variant.templateId, models, modelsWithVersion1, [&variant](int) {
                return std::unique_ptr<CDialogPage>(std::make_unique<Page>(variant));
            }};
}

}  // namespace

bool PageRow::OnSheet(int model, int version) const {
    if (host != PageHost::Sheet || model < 0 || model > 7) return false;
    const unsigned bit = 1u << model;
    return (models & bit) || (version == 1 && (modelsWithVersion1 & bit));
}

const std::vector<PageRow>& PageTable() {
    using enum PageRole;
    using enum PageHost;
    static const std::vector<PageRow> rows = {
        Row<CSet4>(PhoneBook, PhoneBookTab, "Phone Number ", kNoModels),

        Row<CTQ740HSet1Dlg>(DeviceSetup, Sheet, "    Device Setup   ", kAllModels),
        // Analog Channel: "   Analog Channel   ", three classes by model index.
        VariantRow<CTQ740HSet2Dlg>(Analog, Sheet, "   Analog Channel   ",
                                   Models({0, 1, 2, 3, 4, 5}), kNoModels, kAnalogPages[0]),
        Row<CTQ740HSet2Dlg1>(Analog, Sheet, "   Analog Channel   ", Models({7})),
        Row<CTQ740SSet2Dlg>(Analog, Sheet, "   Analog Channel   ", Models({MODEL_TQ740_S})),

        Row<CPowerMeterDlg>(PowerMeter, Sheet, "Power Meter Setup", Models({2})),
        Row<CTQ740HSet3Dlg>(Digital, Sheet, " Digital Channel ", kAllModels & ~Models({2})),

        Row<CTQ740HSet4Dlg>(Relay, Sheet, "  Relay Output  ", kAllModels),

        ModelRow<CTQ740HSet5Dlg>(Alarm, Sheet, " AD Alarm Message ", Models({7}), Models({0, 3})),
        Row<CTQ740HSet5Dlg3>(Alarm, Sheet, " AD Alarm Message ", Models({6})),
        Row<CTQ740HSet5Dlg2>(Alarm, Sheet, " IN Alarm Message ", Models({6, 7}), Models({0, 3})),

        Row<CSet3>(DataRecord, Sheet, "  Data Record  ", kAllModels),
        Row<CBatchInitDlg>(Batch, Sheet, "  Batch Setup  ", kAllModels),

        // Pages that no sheet holds: the fourth alarm page, then the dormant
        // pages of the hidden tab controls.
        Row<CTQ740HSet5Dlg1>(Alarm, Sheet, "", kNoModels),
        Row<CSet5>(Dormant, HiddenTab3, "", kNoModels),
        Row<CSet6>(Dormant, HiddenTab3, "", kNoModels),
        Row<CSet9>(Dormant, HiddenTab4, "", kNoModels),
        Row<CSet10>(Dormant, HiddenTab4, "", kNoModels),
    };
    return rows;
}

#include "app/PageTable.h"

#include "pages/setup/data_record/Set3.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "storage/batch/BatchInitDlg.h"
#include "storage/phone_book/Set4.h"

namespace {

template <class Page>
PageRow Row(PageRole role, PageHost host, const char* title, unsigned models,
            unsigned modelsWithVersion1 = kNoModels) {
    return {role, host, title, Page::kTemplateId, models, modelsWithVersion1, [] {
                return std::unique_ptr<CDialogPage>(std::make_unique<Page>());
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

        // Power Meter Setup (model 2) and Digital Channel (the others).

        // Relay Output.

        // AD Alarm Message.

        // IN Alarm Message.

        Row<CSet3>(DataRecord, Sheet, "  Data Record  ", kAllModels),
        Row<CBatchInitDlg>(Batch, Sheet, "  Batch Setup  ", kAllModels),

        // Pages that no sheet holds: the fourth alarm page, then the dormant
        // pages of the hidden tab controls.
    };
    return rows;
}

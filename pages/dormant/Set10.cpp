/*
 * Builds the meter record page from CFixedRecordPage with its own ids.
 */
#include "pages/dormant/Set10.h"

#include "link/CommandCodes.h"

CSet10::CSet10()
    : CFixedRecordPage(kTemplateId, FixedRecordPage::Meter, IDC_RECORD_COUNT, IDC_RECORD_QUERY,
                       CODE_DORMANT_RECORD_QUERY_10) {}

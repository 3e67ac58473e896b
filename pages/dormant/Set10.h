#pragma once
// The record query page of the second hidden tab control (template 147):
// power-meter records, the newest listed first. Query and count list swap
// their ids against the first tab control's twin (CSet6); both are
// CFixedRecordPage (Set6.h) over FixedRecordReplies.

#include "pages/dormant/Set6.h"

class CSet10 : public CFixedRecordPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 147;
    enum : int {
        IDC_RECORD_COUNT = 1004,
        IDC_RECORD_QUERY = 1006,
    };

    CSet10();
};

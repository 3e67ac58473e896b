#include "support/PageHarness.h"

#include "app/PageTable.h"

SharedStateGuard::SharedStateGuard()
    : m_state(GetCommandState()),
      m_profile(g_DeviceProfile),
      m_device(g_CurrentDevice),
      m_records(g_CommandRecords) {}

SharedStateGuard::~SharedStateGuard() {
    ResetCommandState();
    SetCurrentDeviceId(m_state.m_strDeviceId);
    SetLinkMode(m_state.m_nLinkMode);
    SetPendingCommand(m_state.m_strLastCommand, m_state.m_nCommandCode);
    SetBusy(m_state.m_bBusy);
    SetResult(m_state.m_nResult);
    g_DeviceProfile = m_profile;
    g_CurrentDevice = m_device;
    g_CommandRecords = m_records;
}

std::string PageTitle(unsigned templateId) {
    for (const PageRow& row : PageTable())
        if (row.templateId == templateId) return row.title;
    return {};
}

/*
 * Copies the command state, the batch flag and the other globals it names into members when built,
 * and writes them back when destroyed. Start() blanks the same globals without saving them. A test
 * therefore constructs the guard before calling Start(), so that both Start()'s clearing and the
 * test's own changes are undone when the guard leaves scope.
 */
#include "support/SharedStateGuard.h"

#include "link/Com.h"
#include "link/Send.h"
#include "pages/setup/analog/HumidityCalibration.h"
#include "storage/phone_book/AddressBook.h"

SharedStateGuard::SharedStateGuard()
    : m_state(GetCommandState()),
      m_bBatchRunning(IsBatchRunning()),
      m_profile(g_DeviceProfile),
      m_device(g_CurrentDevice),
      m_records(g_CommandRecords),
      m_ids(g_arrDeviceID),
      m_phones(g_arrPhone),
      m_enquiry(g_arrEnquiryPassword),
      m_setup(g_arrSetupPassword),
      m_sort(g_PhoneBookSort),
      m_bSelectFirst(g_bPhoneBookSelectFirst),
      m_humidityHSet2(g_strActualHumidityHSet2),
      m_humidityHSet2_1(g_strActualHumidityHSet2_1),
      m_humiditySSet2(g_strActualHumiditySSet2),
      m_comOwner(g_hComOwner) {}

SharedStateGuard::~SharedStateGuard() {
    // Resetting first and then replaying each saved field through its setter rebuilds the command
    // state from the copy taken at construction.
    ResetCommandState();
    SetCurrentDeviceId(m_state.m_strDeviceId);
    SetLinkMode(m_state.m_nLinkMode);
    SetPendingCommand(m_state.m_strLastCommand, m_state.m_nCommandCode, m_state.m_eLastFraming);
    SetBusy(m_state.m_bBusy);
    SetResult(m_state.m_nResult);
    SetStepWaiting(m_state.m_bStepWaiting);
    SetBatchRunning(m_bBatchRunning);
    g_DeviceProfile = m_profile;
    g_CurrentDevice = m_device;
    g_CommandRecords = m_records;
    g_arrDeviceID = m_ids;
    g_arrPhone = m_phones;
    g_arrEnquiryPassword = m_enquiry;
    g_arrSetupPassword = m_setup;
    g_PhoneBookSort = m_sort;
    g_bPhoneBookSelectFirst = m_bSelectFirst;
    g_strActualHumidityHSet2 = m_humidityHSet2;
    g_strActualHumidityHSet2_1 = m_humidityHSet2_1;
    g_strActualHumiditySSet2 = m_humiditySSet2;
    g_hComOwner = m_comOwner;
}

void SharedStateGuard::Start() {
    // Start() is static and keeps no copy, so what it clears comes back only through a guard built
    // earlier.
    ResetCommandState();
    SetBatchRunning(false);
    g_DeviceProfile = {};
    g_CurrentDevice = {};
    ClearCommandRecords();
    ClearPhoneBookArrays();
    g_PhoneBookSort = {};
    g_bPhoneBookSelectFirst = false;
    g_strActualHumidityHSet2.clear();
    g_strActualHumidityHSet2_1.clear();
    g_strActualHumiditySSet2.clear();
}

#pragma once
// Saves every global record a page, the main window or the reply dispatch
// touches and puts it back afterwards, so no test leaves state to the next:
// the command state and the batch flag, the device profile, the current
// device, the command memory, the phone book's arrays and the phone-book
// pages' sort, the actual humidity texts of the analog pages and the port's
// owner. Start() then sets the start-up state the harnesses begin from.

#include <map>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/PhoneBookEntry.h"
#include "storage/phone_book/PhoneBookFields.h"

class SharedStateGuard {
public:
    SharedStateGuard();
    ~SharedStateGuard();
    SharedStateGuard(const SharedStateGuard&) = delete;
    SharedStateGuard& operator=(const SharedStateGuard&) = delete;

    // No command, no device, an empty memory and phone book, a profile of
    // zeros, no humidity typed.
    static void Start();

private:
    CommandState m_state;
    bool m_bBatchRunning;
    DeviceProfile m_profile;
    PhoneBookEntry m_device;
    std::map<int, std::string> m_records;
    std::vector<std::string> m_ids, m_phones, m_enquiry, m_setup;
    PhoneBookSort m_sort;
    bool m_bSelectFirst;
    std::string m_humidityHSet2, m_humidityHSet2_1, m_humiditySSet2;
    MessageTarget* m_comOwner;
};

#pragma once
// One device of the phone book, and the one selected in the connection list:
// every command takes its phone number and passwords from a copy of it.

#include <string>

struct PhoneBookEntry {
    std::string m_strID;
    std::string m_strPhone;
    std::string m_strEnquiryPassword;
    std::string m_strSetupPassword;

    bool operator==(const PhoneBookEntry&) const = default;
};

// The selected device; written through SetCurrentDevice (the phone book's
// SelectDevice). User-interface thread only.
extern PhoneBookEntry g_CurrentDevice;
// A copy of the selected device.
PhoneBookEntry GetCurrentDevice();
void SetCurrentDevice(const PhoneBookEntry& device);

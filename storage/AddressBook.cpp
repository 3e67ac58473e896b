/*
 * Keeps the current device and four parallel lists of device IDs, phone numbers and the two
 * passwords, all indexed together. SelectDevice copies one index of all four lists into the
 * current device, and GetCurrentDevice hands that record out.
 */
#include "storage/AddressBook.h"

// Placeholder until the phone book store lands.
PhoneBookEntry g_CurrentDevice;
// Entry i of each of these four lists belongs to the same device, so they must grow and shrink
// together.
std::vector<std::string> g_arrDeviceID;
std::vector<std::string> g_arrPhone;
std::vector<std::string> g_arrEnquiryPassword;
std::vector<std::string> g_arrSetupPassword;

// Returns by value, so callers get their own record and cannot change the current device through
// it.
PhoneBookEntry GetCurrentDevice() { return g_CurrentDevice; }

// The current device is left as it was, even though the lists it came from are emptied.
void ClearPhoneBookArrays() {
    g_arrDeviceID.clear();
    g_arrPhone.clear();
    g_arrEnquiryPassword.clear();
    g_arrSetupPassword.clear();
}

CAddressBook::CAddressBook() : m_strFileName("addressbook.xml") {}
bool CAddressBook::AddRecord(std::string, std::string, std::string, std::string) { return false; }
bool CAddressBook::ModifyRecord(std::string, std::string, std::string, std::string) { return false; }
bool CAddressBook::DeleteRecord(std::string, std::string, std::string, std::string) { return false; }
bool CAddressBook::UpdatePasswords(std::string, std::string, std::string) { return false; }
bool CAddressBook::IsIDExist(std::string) { return false; }
void CAddressBook::LoadRecords() {}
// The first matching ID wins. If no ID matches, the current device stays unchanged. Each of the
// other three lists must have at least as many entries as g_arrDeviceID.
void CAddressBook::SelectDevice(std::string id) {
    for (std::size_t i = 0; i < g_arrDeviceID.size(); ++i) {
        if (g_arrDeviceID[i] == id) {
            g_CurrentDevice = {g_arrDeviceID[i], g_arrPhone[i], g_arrEnquiryPassword[i],
                               g_arrSetupPassword[i]};
            return;
        }
    }
}

#pragma once
// The phone book: "addressbook.xml" in the working folder, mirrored in four
// parallel arrays; one entry is the current device.

#include <string>
#include <vector>

#include "link/PhoneBookEntry.h"

// File order (newest first), the same index in all four.
extern std::vector<std::string> g_arrDeviceID;
extern std::vector<std::string> g_arrPhone;
extern std::vector<std::string> g_arrEnquiryPassword;
extern std::vector<std::string> g_arrSetupPassword;
// Empties the four arrays.
void ClearPhoneBookArrays();

class CAddressBook {
public:
    CAddressBook();

    bool AddRecord(std::string id, std::string phone, std::string enquiry, std::string setup);
    bool ModifyRecord(std::string id, std::string phone, std::string enquiry, std::string setup);
    bool DeleteRecord(std::string id, std::string phone, std::string enquiry, std::string setup);
    bool UpdatePasswords(std::string id, std::string enquiry, std::string setup);
    bool IsIDExist(std::string id);
    // Appends the file's devices to the four arrays (callers empty them first).
    void LoadRecords();
    static void SelectDevice(std::string id);

    std::string m_strFileName;
};

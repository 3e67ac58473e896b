#pragma once
// The phone-book page's rules without a widget: what its edits accept, what
// Add, Edit and Delete need, and how its list sorts.

#include <cstddef>
#include <optional>
#include <string>

#include "storage/phone_book/AddressBook.h"

// The page keeps device IDs at six digits: a shorter, non-empty ID gets
// leading zeros ("12" -> "000012"); an empty or longer one stays as it is.
std::string PadDeviceId(const std::string& id);

// Empty, or "+" or a digit followed by digits only.
bool IsValidPhone(const std::string& phone);

// The longest phone number the model index takes: 18 for the WM model, else 19.
std::size_t PhoneLengthLimit(int model);
// "Phone Number over 18 Number!" / "... 19 ..." for a number beyond the limit.
std::optional<std::string> PhoneLengthRefusal(const std::string& phone, int model);

// Empty, or exactly six characters.
bool IsValidPhoneBookPassword(const std::string& password);

// What leaving an edit does to it.
struct PhoneBookFieldCheck {
    std::string m_strText;       // the edit's text afterwards
    std::string m_strMessage;    // empty: no message
    bool m_bEmptyFirst = false;  // the edit is emptied before the message shows
};
PhoneBookFieldCheck CheckPhoneBookId(const std::string& text);
PhoneBookFieldCheck CheckPhoneBookPhone(const std::string& text);
PhoneBookFieldCheck CheckPhoneBookEnquiryPassword(const std::string& text);
PhoneBookFieldCheck CheckPhoneBookSetupPassword(const std::string& text);

// The first empty field of Add, Edit and Delete, in the order ID, phone,
// enquiry password, setup password; nullopt when all four are filled.
std::optional<std::string> PhoneBookFieldsRefusal(const PhoneBookEntry& fields);

// Byte order as unsigned characters, no locale: <0, 0 or >0.
int ComparePhoneBookTexts(const std::string& a, const std::string& b);

// The list's columns: ID, phone, enquiry password, setup password.
constexpr int kPhoneBookColumns = 4;
const std::string& PhoneBookColumnText(const PhoneBookEntry& entry, int column);

struct PhoneBookSort {
    int m_nColumn = 0;
    bool m_bAscending = true;

    bool operator==(const PhoneBookSort&) const = default;
};
// Shared by every phone-book page for the life of the program: the column
// sorted last and its direction, and whether the next reload takes the first
// row into the edits.
extern PhoneBookSort g_PhoneBookSort;
extern bool g_bPhoneBookSelectFirst;

// A click on a column: the column sorted last reverses, another one sorts
// ascending.
PhoneBookSort NextPhoneBookSort(PhoneBookSort last, int column);
// Compares two rows by the sorted column, negated for descending order.
int ComparePhoneBookItems(const PhoneBookEntry& a, const PhoneBookEntry& b, PhoneBookSort sort);

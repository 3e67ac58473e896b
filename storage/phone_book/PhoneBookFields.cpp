/*
 * Holds the phone-book page's field rules and list ordering, apart from any widget. The edit
 * checks return a PhoneBookFieldCheck that the page applies when an edit loses focus.
 * PhoneBookFieldsRefusal guards Add, Edit and Delete. Sorting goes through ComparePhoneBookItems:
 * PhoneBookColumnText picks the cell, ComparePhoneBookTexts orders the bytes, and the sort's
 * direction flips the sign. g_PhoneBookSort and g_bPhoneBookSelectFirst are shared across page
 * instances; the page reads and writes them.
 */
#include "storage/phone_book/PhoneBookFields.h"

#include <algorithm>

#include "link/CommandState.h"
#include "link/Text.h"

// Starts as column 0 ascending, from the struct's member initialisers.
PhoneBookSort g_PhoneBookSort;
bool g_bPhoneBookSelectFirst = false;

namespace {

constexpr std::size_t kIdLength = 6;
constexpr std::size_t kPasswordLength = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

PhoneBookFieldCheck CheckPassword(const std::string& text, const char* message) {
    if (IsValidPhoneBookPassword(text)) return {text, "", false};
    // The text comes back empty and m_bEmptyFirst is true, so the edit is cleared before the
    // message appears.
    return {"", message, true};
}

}  // namespace

std::string PadDeviceId(const std::string& id) {
    // An empty ID is left empty so that PhoneBookFieldsRefusal can still refuse it.
    if (id.empty() || id.size() >= kIdLength) return id;
    return PadLeft(id, kIdLength, '0');
}

bool IsValidPhone(const std::string& phone) {
    // An empty phone passes here and is refused later by PhoneBookFieldsRefusal.
    if (phone.empty()) return true;
    if (phone[0] != '+' && !IsDigit(phone[0])) return false;
    // The first character was checked above, so checking starts at the second. A lone "+" passes
    // because all_of over an empty range is true.
    return std::all_of(phone.begin() + 1, phone.end(), IsDigit);
}

std::size_t PhoneLengthLimit(int model) { return model == MODEL_TQ740_WM ? 18 : 19; }

std::optional<std::string> PhoneLengthRefusal(const std::string& phone, int model) {
    const std::size_t limit = PhoneLengthLimit(model);
    // The length includes a leading "+". With limit 19, "+" plus 18 digits passes, while "+" plus
    // 19 digits is refused.
    if (phone.size() <= limit) return std::nullopt;
    return CFormat("Phone Number over %zu Number!", limit);
}

bool IsValidPhoneBookPassword(const std::string& password) {
    return password.empty() || password.size() == kPasswordLength;
}

PhoneBookFieldCheck CheckPhoneBookId(const std::string& text) {
    return {PadDeviceId(text), "", false};
}

PhoneBookFieldCheck CheckPhoneBookPhone(const std::string& text) {
    if (IsValidPhone(text)) return {text, "", false};
    // m_bEmptyFirst is false, so the message shows while the bad number is still in the edit, and
    // the edit is emptied afterwards.
    return {"", "PhoneNumber is error !", false};
}

PhoneBookFieldCheck CheckPhoneBookEnquiryPassword(const std::string& text) {
    return CheckPassword(text, "GSM Query Password Is 6 Number!");
}

PhoneBookFieldCheck CheckPhoneBookSetupPassword(const std::string& text) {
    return CheckPassword(text, "GSM Setup Password Is 6 Number!");
}

std::optional<std::string> PhoneBookFieldsRefusal(const PhoneBookEntry& fields) {
    if (fields.m_strID.empty()) return "GSM ID Is Null!";
    if (fields.m_strPhone.empty()) return "GSM Phone Number Is Null!";
    if (fields.m_strEnquiryPassword.empty()) return "GSM Qudry Password Is Null!";
    if (fields.m_strSetupPassword.empty()) return "GSM Setup Password Is Null!";
    return std::nullopt;
}

int ComparePhoneBookTexts(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Bytes are compared as unsigned, so a byte of 0x80 or above sorts after ASCII regardless
        // of locale.
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // A string that is a prefix of the other sorts first: "12" < "123". Because this is byte
    // order, "9" > "10"; IDs padded to six digits still sort in numeric order.
    return a.size() < b.size() ? -1 : 1;
}

const std::string& PhoneBookColumnText(const PhoneBookEntry& entry, int column) {
    switch (column) {
        case 0:
            return entry.m_strID;
        case 1:
            return entry.m_strPhone;
        case 2:
            return entry.m_strEnquiryPassword;
        // Any column outside 0 to 2, including negative ones, reads the setup password.
        default:
            return entry.m_strSetupPassword;
    }
}

PhoneBookSort NextPhoneBookSort(PhoneBookSort last, int column) {
    // Starting from {1, ascending}, a click on column 1 gives {1, descending} and a click on
    // column 2 gives {2, ascending}.
    if (column == last.m_nColumn) return {column, !last.m_bAscending};
    return {column, true};
}

int ComparePhoneBookItems(const PhoneBookEntry& a, const PhoneBookEntry& b, PhoneBookSort sort) {
    const int result = ComparePhoneBookTexts(PhoneBookColumnText(a, sort.m_nColumn),
                                             PhoneBookColumnText(b, sort.m_nColumn));
    // ComparePhoneBookTexts returns only -1, 0 or 1, so negating it cannot overflow.
    return sort.m_bAscending ? result : -result;
}

/*
 * Turns the device's reply texts into values for the Device Setup page. ReadBlock1 looks up each
 * key of a "#STC1:" reply on its own and cuts out fixed-width fields or fields that end at a
 * separator. It maps interval codes to list positions. It also gathers the set commands that
 * reproduce what it read, plus the codes whose remembered commands the connection type makes
 * stale. SignalPosition, InitReplyText and StationIdFromStc serve the smaller replies, and the
 * local helpers keep a short reply from throwing: a cut past the end gives an empty text, and an
 * out-of-range index gives -1.
 */
#include "pages/setup/device_setup/DeviceSetupReply.h"

#include "link/CommandState.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"

namespace {

// Up to count characters from start; fewer when the text ends first.
std::string Mid(const std::string& text, std::size_t start, std::size_t count) {
    // substr throws when start lies past the end, so a key found near the end of a cut-off reply
    // yields an empty text here instead.
    if (start >= text.size()) return {};
    return text.substr(start, count);
}

std::size_t Find(const std::string& reply, const char* key) { return reply.find(key); }

// The value after a key up to the next separator; nullopt when the key or the
// separator is missing.
std::optional<std::string> UpTo(const std::string& reply, const std::string& key,
                                const char* separator = ";") {
    return GetValueUpTo(reply, key, separator);
}

// A list index, -1 when it lies outside the list.
int Select(long index, std::size_t size) {
    // Both ends are checked: for a list of 6 entries, 5 stays 5, while 6 and -1 both give -1.
    return index >= 0 && static_cast<std::size_t>(index) < size ? static_cast<int>(index) : -1;
}

// Logging interval code back to its list position.
int LoggingIndex(long v, int model) {
    long index;
    // Code 5 maps to position 1 and code 0 to position 0 on every model. Other codes shift up one
    // on short-step models, so code 3 gives 4 there and 3 elsewhere.
    if (v == 5)
        index = 1;
    else if (v == 0)
        index = 0;
    else
        index = IsShortStepModel(model) ? v + 1 : v;
    return Select(index, LoggingIntervalEntries(model).size());
}

// GPRS interval code back to its list position; nullopt keeps the selection.
std::optional<int> GprsIndex(long v, int model) {
    const std::size_t size = GprsUploadIntervalEntries(model).size();
    // On the other models the code is the position itself.
    if (!IsShortStepModel(model)) return Select(v, size);
    // Short-step models list codes 12 and 13 at positions 1 and 2, with codes 1 to 11 after them,
    // so code 4 lands at 6. Codes 12 and 13 skip the size check, and any other code returns
    // nullopt.
    if (v >= 1 && v <= 11) return Select(v + 2, size);
    if (v == 12) return 1;
    if (v == 13) return 2;
    if (v == 0) return 0;
    return std::nullopt;
}

}  // namespace

Read1Result ReadBlock1(const std::string& reply, int model, const std::string& password) {
    Read1Result r;
    Read1Fields& f = r.fields;
    // Each entry pairs a setup code with the full command, password included; entries are added in
    // the order the keys are handled below.
    auto remember = [&](int code, const std::string& body) {
        r.remembered.emplace_back(code, DeviceCommand(password, body));
    };
    std::size_t pos;

    if ((pos = Find(reply, "#STC1:")) != std::string::npos) {
        // The WM model puts four more characters before the station ID.
        const std::size_t skip = model == MODEL_TQ740_WM ? 4 : 0;
        // pos + 6 skips the six characters of "#STC1:"; the ID is the next six characters.
        f.m_strStationId = Mid(reply, pos + 6 + skip, 6);
        remember(SetupCode::StationId, "ST:" + *f.m_strStationId);
    }
    if ((pos = Find(reply, "TM:")) != std::string::npos) {
        f.m_strDateTime = Mid(reply, pos + 3, 10);
        remember(SetupCode::DateTime, "TM:" + *f.m_strDateTime);
    }
    if ((pos = Find(reply, "PS:")) != std::string::npos) {
        f.m_strEnquiryPassword = Mid(reply, pos + 3, 6);
        // The two six-character passwords sit one character apart, so the second starts 7 after
        // the first. Passwords are read but never remembered.
        f.m_strSetupPassword = Mid(reply, pos + 3 + 7, 6);
    }
    if ((pos = Find(reply, "SA:")) != std::string::npos) {
        const std::string v = Mid(reply, pos + 3, 1);
        f.m_nLoggingInterval = LoggingIndex(AtoL(v), model);
        // The raw code, not the list position, goes into the remembered command.
        remember(SetupCode::LoggingInterval, "SA:" + v);
    }
    if ((pos = Find(reply, "SD:")) != std::string::npos) {
        // SD: has a fixed layout: a two-digit interval at +3, the format at +6 and the record
        // count at +8. The interval field stays unset when GprsIndex gives nullopt.
        if (auto index = GprsIndex(AtoL(Mid(reply, pos + 3, 2)), model)) f.m_nGprsInterval = *index;
        f.m_nGprsFormat = Select(AtoL(Mid(reply, pos + 6, 1)), GprsDataFormatEntries().size());
        f.m_nRecordCount = Select(AtoL(Mid(reply, pos + 8, 1)), RecordCountEntries().size());
    }
    if ((pos = Find(reply, "CP:")) != std::string::npos) {
        if (auto number = UpTo(reply, "CP:", ",")) {
            // The comma's offset assumes the number runs straight from the first "CP:". For
            // "CP:12345,3" the number is 12345, the comma sits at pos + 8 and the interval is "3".
            // Without a comma the whole entry is skipped.
            const std::size_t comma = pos + 3 + number->size();
            const std::string interval = Mid(reply, comma + 1, 1);
            f.m_strControlCentre = *number;
            f.m_nSmsInterval = Select(AtoL(interval), SmsUploadIntervalEntries().size());
            // An empty number still clears the page field but remembers no command.
            if (!number->empty()) remember(SetupCode::SmsUpload, "CP:" + *number + "!," + interval);
        }
    }
    if (auto v = UpTo(reply, "AP1:")) {
        f.m_strAlarmPhone1 = *v;
        if (!v->empty()) remember(SetupCode::AlarmPhone1, "AP1:" + *v + "!");
    }
    if (auto v = UpTo(reply, "AP2:")) {
        f.m_strAlarmPhone2 = *v;
        if (!v->empty()) remember(SetupCode::AlarmPhone2, "AP2:" + *v + "!");
    }
    // Other models leave the ModBus field unset, so the page keeps what it shows.
    if (model == MODEL_TQ740_S) f.m_strModbusAddress = UpTo(reply, "DR:");
    // Each of these is unset when its key or the following ";" is missing.
    f.m_strAccessPoint = UpTo(reply, "ID:");
    f.m_strServerIp = UpTo(reply, "IP:");
    f.m_strDomainName = UpTo(reply, "IY:");
    f.m_strServerPort = UpTo(reply, "IH:");
    f.m_strAckInterval = UpTo(reply, "IT:");
    f.m_strReconnectInterval = UpTo(reply, "IR:");
    if ((pos = Find(reply, "IU:")) != std::string::npos)
        f.m_nProtocol = Select(AtoL(Mid(reply, pos + 3, 1)), ProtocolEntries().size());
    if ((pos = Find(reply, "ER:")) != std::string::npos) {
        // "0" is the good state of each: module present, SIM card, network.
        std::array<bool, 3> lamps{};
        // A missing character compares as an empty text and so reads as not lit.
        for (std::size_t i = 0; i < 3; ++i) lamps[i] = Mid(reply, pos + 3 + i, 1) == "0";
        f.m_moduleLamps = lamps;
    }
    if ((pos = Find(reply, "IA:")) != std::string::npos) {
        // The device connects by one of the two server addresses; the other's
        // remembered command no longer applies.
        const std::string v = Mid(reply, pos + 3, 1);
        // Any value other than "1" or "0" sets no lamp and forgets nothing.
        if (v == "1") {
            f.m_bFixedIp = true;
            r.forgotten.push_back(SetupCode::DomainName);
        } else if (v == "0") {
            f.m_bFixedIp = false;
            r.forgotten.push_back(SetupCode::ServerIp);
        }
    }
    // DW: counts from 1, so "DW:3" selects position 2 and "DW:0" gives -1; an empty value is
    // ignored.
    if (auto v = UpTo(reply, "DW:"); v && !v->empty())
        f.m_nFlowUnit = Select(AtoL(*v) - 1, FlowUnitEntries().size());
    if (auto v = UpTo(reply, "XH:")) f.m_nSignal = SignalPosition(AtoL(*v));
    return r;
}

int SignalPosition(long value) {
    // Other values scale by 100/30 in integer steps: 15 gives 50 and 31 gives 103.
    if (value == 0 || value == 99) return 0;
    return static_cast<int>(value * 100 / 30);
}

std::string InitReplyText(const std::string& reply) {
    return IsInitializeSucceeded(reply) ? "Initialization Completed!" : reply;
}

std::optional<std::string> StationIdFromStc(const std::string& reply) {
    const std::size_t pos = reply.find("#STC:");
    if (pos == std::string::npos) return std::nullopt;
    // pos + 5 skips "#STC:"; a reply ending sooner gives fewer than four characters.
    return Mid(reply, pos + 5, 4);
}

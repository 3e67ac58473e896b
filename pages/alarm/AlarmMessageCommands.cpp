/*
 * Builds an alarm channel's set and read commands from its row, the passwords and the edit's text.
 * Set checks the text in this order: empty while checked, then not sendable, then over 14 bytes.
 * Only after that does it look at the box, so an undecided box with a bad text is still refused.
 */
#include "pages/alarm/AlarmMessageCommands.h"

#include "link/CommandCodes.h"
#include "link/FieldRules.h"
#include "link/Send.h"
#include "link/Text.h"

namespace {

// A refusal starts with the row's message name, for example "Humidity Channel Content is empty!".
CommandBuild Refuse(const AlarmRow& row, const char* suffix) {
    return CommandBuild::Refuse(std::string(row.messageName) + suffix, true);
}

}  // namespace

std::string AlarmChannelKey(int channel) { return CFormat("%02d", channel); }

CommandBuild BuildAlarmTextSet(const AlarmTemplate& t, const AlarmRow& row,
                               const std::string& setupPassword, int boxState,
                               const std::optional<std::string>& content) {
    const bool checked = boxState == AlarmBoxChecked;
    if (checked && content && content->empty()) return Refuse(row, " Content is empty!");
    // Checked or not, the text must be one the device can take: the length
    // field counts the bytes that go out.
    if (!content || !IsFramingSafe(FieldKind::CountedText, *content))
        return Refuse(row, " Content is Illegal characters!");
    if (content->size() > kAlarmTextLimit) return Refuse(row, t.tooLongSuffix);

    // Channel 3, checked, with the text HIGH gives the body SMSSET03:1,04,HIGH; unchecked, it
    // gives SMSSET03:0.
    const std::string key = "SMSSET" + AlarmChannelKey(row.channel) + ":";
    std::string body;
    if (checked)
        body = key + "1," + CFormat("%02zu", content->size()) + "," + *content;
    else if (boxState == AlarmBoxUnchecked)
        body = key + "0";
    else
        return CommandBuild::Nothing();  // an undecided box
    // Each channel has its own code: the set base plus the channel number.
    return CommandBuild::Send(CODE_ALARM_TEXT_SET + row.channel, DeviceCommand(setupPassword, body),
                              Remember::BeforeSend);
}

CommandBuild BuildAlarmTextRead(const AlarmRow& row, const std::string& queryPassword) {
    return CommandBuild::Send(CODE_ALARM_TEXT_READ + row.channel,
                              DeviceCommand(queryPassword, "SMS:" + AlarmChannelKey(row.channel)));
}

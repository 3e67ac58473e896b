#pragma once
// Every command code: the key a reply is routed by and the key of the command
// memory. One home, so a page never writes a bare number.

constexpr int CODE_NONE = -1;
// Main window: 10000-10008.
constexpr int CODE_MAIN_FIRST = 10000;
constexpr int CODE_MAIN_LAST = 10008;
constexpr int CODE_AUTO_STATUS = 10000;
constexpr int CODE_VERSION = 10001;
constexpr int CODE_READ1 = 10002;
constexpr int CODE_READ2 = 10003;
constexpr int CODE_READ3 = 10004;
constexpr int CODE_STATUS = 10005;
constexpr int CODE_RESET = 10006;
constexpr int CODE_UPLOAD_RESET = 10008;
constexpr int CODE_SETUP_FIRST = 11001;
constexpr int CODE_SETUP_LAST = 11020;
constexpr int CODE_STATION_ID = 11002;
constexpr int CODE_PASSWORDS = 11003;
constexpr int CODE_BAND_RECORD = 11008;
constexpr int CODE_SETUP_RESET = 11019;
// The Device Setup page, one code per command kind (11008 is not the page's:
// it keys the band record in the command memory).
namespace SetupCode {
constexpr int Mode = 11001;
constexpr int StationId = CODE_STATION_ID;  // 11002
constexpr int Passwords = CODE_PASSWORDS;   // 11003
constexpr int DateTime = 11004;
constexpr int LoggingInterval = 11005;
constexpr int GprsUpload = 11006;
constexpr int SmsUpload = 11007;
constexpr int AlarmPhone1 = 11009;
constexpr int AlarmPhone2 = 11010;
constexpr int AccessPoint = 11011;
constexpr int Protocol = 11012;
constexpr int ServerPort = 11013;
constexpr int ServerIp = 11014;
constexpr int DomainName = 11015;
constexpr int AckInterval = 11016;
constexpr int ReconnectInterval = 11017;
constexpr int ModbusAddress = 11018;
constexpr int Reset = CODE_SETUP_RESET;  // 11019
constexpr int FlowUnit = 11020;
}  // namespace SetupCode
constexpr int CODE_CALIBRATION_1 = 12000;
constexpr int CODE_CALIBRATION_2 = 12001;
constexpr int CODE_S_CALIBRATION_1 = 12100;
constexpr int CODE_S_CALIBRATION_2 = 12101;
constexpr int CODE_RECORD_QUERY = 15001;
constexpr int CODE_BATCH = 16001;
constexpr int CODE_POWER_METER = 17001;
constexpr int CODE_ALARM_TEXT_SET = 19000;   // + channel code
constexpr int CODE_ALARM_TEXT_READ = 19100;  // + channel code

// Analog pages: 12002 humidity, 12003 and 12004 temperatures 1 and 2,
// 12005 + n analog input n, 12207-12212 the model-7 sensors 3 to 8.
constexpr int CODE_HUMIDITY = 12002;
constexpr int CODE_TEMPERATURE_1 = 12003;
constexpr int CODE_TEMPERATURE_2 = 12004;
constexpr int CODE_ANALOG_FIRST = 12002;
constexpr int CODE_ANALOG_LAST = 12017;
constexpr int CODE_SENSOR_FIRST = 12207;
constexpr int CODE_SENSOR_LAST = 12212;
constexpr int CODE_ANALOG_CHANNEL = 12005;  // + the channel number
// S-model page settings.
constexpr int CODE_S_ANALOG_FIRST = 12102;
constexpr int CODE_S_ANALOG_LAST = 12158;
constexpr int CODE_S_HUMIDITY = 12102;
constexpr int CODE_S_TEMPERATURE_2 = 12104;
constexpr int CODE_S_ANALOG_1 = 12106;  // analog n: + n - 1
constexpr int CODE_S_MODBUS_1 = 12150;  // MUS n: + n - 1
// The RS485 line and the delay go out as 12151 and 12152 (the codes of MUS2
// and MUS3) but are remembered under free codes of their own, so neither
// replaces a MODBUS row in the command memory.
constexpr int CODE_S_RS485_SEND = 12151;
constexpr int CODE_S_DELAY_SEND = 12152;
constexpr int CODE_S_RS485_MEMORY = 12112;
constexpr int CODE_S_DELAY_MEMORY = 12113;
// Digital page: 13001 PA, 13002-13007 LP1 to LP6.
constexpr int CODE_DIGITAL_FIRST = 13001;
constexpr int CODE_DIGITAL_LAST = 13007;
constexpr int CODE_DIGITAL_MODES = 13001;
constexpr int CODE_PULSE_START_ZERO = 13001;  // + pulse row 1 to 6
// Relay page: O, OT, OC; each relay's row is remembered under code + 10 * N.
constexpr int CODE_RELAY_FIRST = 14001;
constexpr int CODE_RELAY_LAST = 14003;
constexpr int CODE_RELAY_SWITCH = 14001;
constexpr int CODE_RELAY_TIME_LAPSE = 14002;
constexpr int CODE_RELAY_ALARMS = 14003;
constexpr int CODE_RELAY_MEMORY_STEP = 10;  // memory key: code + 10 * relay number
// Alarm texts: channels 00-25 are routed, 26-31 are not.
constexpr int CODE_ALARM_ROUTED_CHANNELS = 26;
// Dormant pages: codes no reply is routed by.
constexpr int CODE_DORMANT_RECORD_QUERY_10 = 1301;
constexpr int CODE_DORMANT_PULSE_FIRST = 2101;
constexpr int CODE_DORMANT_PULSE_LAST = 2119;
constexpr int CODE_DORMANT_RECORD_QUERY_6 = 2201;
constexpr int CODE_DORMANT_NETWORK_FIRST = 9101;
constexpr int CODE_DORMANT_NETWORK_LAST = 9120;
// The network and power-meter settings page of the second hidden tab control.
namespace NetworkCode {
constexpr int StationId = CODE_DORMANT_NETWORK_FIRST;  // 9101
constexpr int Passwords = CODE_DORMANT_NETWORK_FIRST + 1;
constexpr int DateTime = CODE_DORMANT_NETWORK_FIRST + 2;
constexpr int LoggingInterval = CODE_DORMANT_NETWORK_FIRST + 3;
constexpr int GprsUpload = CODE_DORMANT_NETWORK_FIRST + 4;
constexpr int UploadTime = CODE_DORMANT_NETWORK_FIRST + 5;
constexpr int SmsUpload = CODE_DORMANT_NETWORK_FIRST + 6;
constexpr int AccessPoint = CODE_DORMANT_NETWORK_FIRST + 7;
constexpr int ServerIp = CODE_DORMANT_NETWORK_FIRST + 8;
constexpr int ServerPort = CODE_DORMANT_NETWORK_FIRST + 9;
constexpr int DomainName = CODE_DORMANT_NETWORK_FIRST + 10;
constexpr int Protocol = CODE_DORMANT_NETWORK_FIRST + 11;
constexpr int AckInterval = CODE_DORMANT_NETWORK_FIRST + 12;
constexpr int ReconnectInterval = CODE_DORMANT_NETWORK_FIRST + 13;
constexpr int PowerMeter1 = CODE_DORMANT_NETWORK_FIRST + 14;  // meters 1 to 4: 9115 to 9118
constexpr int Reset = CODE_DORMANT_NETWORK_FIRST + 18;
constexpr int Band = CODE_DORMANT_NETWORK_LAST;  // 9120
}  // namespace NetworkCode
// The pulse and relay settings page of the first hidden tab control.
namespace PulseCode {
constexpr int Passwords = CODE_DORMANT_PULSE_FIRST;  // 2101
constexpr int LoggingInterval = CODE_DORMANT_PULSE_FIRST + 1;
constexpr int ServerIp = CODE_DORMANT_PULSE_FIRST + 2;
constexpr int DomainName = CODE_DORMANT_PULSE_FIRST + 3;
constexpr int GprsUpload = CODE_DORMANT_PULSE_FIRST + 4;
constexpr int PulseStart1 = CODE_DORMANT_PULSE_FIRST + 5;  // inputs 1 to 4: 2106 to 2109
constexpr int Relay1On = CODE_DORMANT_PULSE_FIRST + 9;     // 2110
constexpr int Relay1Off = CODE_DORMANT_PULSE_FIRST + 10;
constexpr int Relay2On = CODE_DORMANT_PULSE_FIRST + 11;
constexpr int Relay2Off = CODE_DORMANT_PULSE_FIRST + 12;
constexpr int TimeLapse1 = CODE_DORMANT_PULSE_FIRST + 13;  // relays 1 and 2: 2114, 2115
constexpr int AlarmLink1 = CODE_DORMANT_PULSE_FIRST + 15;  // relays 1 and 2: 2116, 2117
constexpr int Band = CODE_DORMANT_PULSE_LAST;              // 2119; there is no 2118
}  // namespace PulseCode

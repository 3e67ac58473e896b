#pragma once
// The program's own settings, one INI file:
//   [Ports]      COM1=/dev/ttyS0 ... COM16=/dev/ttyS15 (defaults)
//   [Passwords]  DeviceService=, FactoryQuery=, FactorySetup=
// No password is built in: an action that needs a missing one is refused.

#include <optional>
#include <string>

namespace AppSettings {

// ~/.config/Velkor_Setup/Velkor_Setup.ini unless set otherwise.
std::string FilePath();
void SetFilePath(const std::string& path);  // tests

// The device path of "COMn" (1-16): the [Ports] entry, else /dev/ttyS(n-1).
std::string PortDevice(int port);

// Empty or absent values give nullopt.
std::optional<std::string> DeviceServicePassword();
std::optional<std::string> FactoryQueryPassword();
std::optional<std::string> FactorySetupPassword();

// A password setting the program can send and store: six characters, none
// of "#", ",", CR, LF or NUL.
bool IsUsablePassword(const std::string& password);

}  // namespace AppSettings

/*
 * Reads the program's INI settings through QSettings, opening the file again on each read so an
 * edit shows on the next call. The path is the one set by SetFilePath, or else the per-user config
 * location. Passwords and port devices come back as Latin-1 strings.
 */
#include "link/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "link/FieldRules.h"
#include "link/Text.h"

namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

// An absent key and an empty value both give an empty Latin-1 array, so both return nullopt.
std::optional<std::string> Read(const char* key) {
    QSettings s(ToQ(AppSettings::FilePath()), QSettings::IniFormat);
    const QByteArray v = s.value(QString::fromLatin1(key)).toString().toLatin1();
    if (v.isEmpty()) return std::nullopt;
    return std::string(v.constData(), static_cast<std::size_t>(v.size()));
}

}  // namespace

namespace AppSettings {

std::string FilePath() {
    if (!OverridePath().empty()) return OverridePath();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return FromQ(QDir(dir).filePath(QStringLiteral("Velkor_Setup/Velkor_Setup.ini")));
}

void SetFilePath(const std::string& path) { OverridePath() = path; }

std::string PortDevice(int port) {
    // Port 3 looks up Ports/COM3 and falls back to /dev/ttyS2 when that key is absent or empty.
    const std::string key = CFormat("Ports/COM%d", port);
    if (auto v = Read(key.c_str())) return *v;
    return CFormat("/dev/ttyS%d", port - 1);
}

std::optional<std::string> DeviceServicePassword() { return Read("Passwords/DeviceService"); }
std::optional<std::string> FactoryQueryPassword() { return Read("Passwords/FactoryQuery"); }
std::optional<std::string> FactorySetupPassword() { return Read("Passwords/FactorySetup"); }

bool IsUsablePassword(const std::string& password) {
    return password.size() == 6 && IsFramingSafe(FieldKind::ListedField, password);
}

}  // namespace AppSettings

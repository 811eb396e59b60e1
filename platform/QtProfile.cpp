/*
 * Stores the profile in an INI file through QSettings, one value per section and key. Reads give
 * the default when a key is absent or, for integers, when its text does not parse. Every write is
 * synced to disk at once and reports whether QSettings recorded an error.
 */
#include "QtProfile.h"

#include "Numbers.h"

namespace bresk {

const char* const kRegistryKey = "Veyrac Tolvane";
const char* const kAppName = "QX2002";

namespace {
QString KeyOf(const std::string& section, const std::string& key) {
    // Section and key are joined by '/', so section Print and key Copies are kept as Copies under
    // the INI group [Print].
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}
}  // namespace

CQtProfile::CQtProfile()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kRegistryKey, kAppName)) {}

CQtProfile::CQtProfile(const QString& iniPath) : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

int CQtProfile::GetInt(const std::string& section, const std::string& key, int def) {
    QVariant v = settings_->value(KeyOf(section, key));
    if (!v.isValid()) return def;
    int out = def;
    if (!ParseInt(v.toString().toStdString(), out)) return def;
    return out;
}

std::string CQtProfile::GetString(const std::string& section, const std::string& key, const std::string& def) {
    QVariant v = settings_->value(KeyOf(section, key));
    if (!v.isValid()) return def;
    return v.toString().toStdString();
}

bool CQtProfile::WriteInt(const std::string& section, const std::string& key, int value) {
    settings_->setValue(KeyOf(section, key), value);
    // Syncing after each write makes status() report a failure of this write now, not at some
    // later flush.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool CQtProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(KeyOf(section, key), QString::fromStdString(value));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace bresk

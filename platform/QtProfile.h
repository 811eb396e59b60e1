// The settings profile on QSettings: an INI file under the organisation "Veyrac Tolvane" and the
// application name, in the user's configuration folder ($XDG_CONFIG_HOME, which tests point at a
// temporary folder). Sections and keys are those the application names.
#pragma once
#include "Profile.h"

#include <QSettings>
#include <memory>

namespace bresk {

class CQtProfile : public CProfile {
public:
    // The application's own profile.
    CQtProfile();
    // A profile kept in the given INI file (tests).
    explicit CQtProfile(const QString& iniPath);

    int GetInt(const std::string& section, const std::string& key, int def) override;
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) override;
    bool WriteInt(const std::string& section, const std::string& key, int value) override;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;

    QSettings& Settings() { return *settings_; }

private:
    std::unique_ptr<QSettings> settings_;
};

extern const char* const kRegistryKey;  // "Veyrac Tolvane"
extern const char* const kAppName;      // "QX2002", the application title

}  // namespace bresk

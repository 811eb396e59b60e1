// The per-user settings profile: sections of keys holding integers or texts, as the application's
// settings are named. The application installs a QSettings-backed profile at start-up; code that
// runs without Qt (the document's own tests) uses the in-memory one.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace bresk {

class CProfile {
public:
    virtual ~CProfile() = default;
    // A key that is missing (or, for integers, not a whole number) gives the default.
    virtual int GetInt(const std::string& section, const std::string& key, int def) = 0;
    virtual std::string GetString(const std::string& section, const std::string& key, const std::string& def) = 0;
    virtual bool WriteInt(const std::string& section, const std::string& key, int value) = 0;
    virtual bool WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
};

class CMemoryProfile : public CProfile {
public:
    int GetInt(const std::string& section, const std::string& key, int def) override;
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) override;
    bool WriteInt(const std::string& section, const std::string& key, int value) override;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    bool Has(const std::string& section, const std::string& key) const;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

// The profile in use. Until one is installed, an in-memory profile (empty: every key gives its default).
CProfile& Profile();
// Installs a profile (not owned) and returns the previous one; nullptr restores the in-memory default.
CProfile* SetProfile(CProfile* profile);

// The application framework's profile calls.
inline int GetProfileInt(const std::string& s, const std::string& k, int d) { return Profile().GetInt(s, k, d); }
inline std::string GetProfileString(const std::string& s, const std::string& k, const std::string& d) {
    return Profile().GetString(s, k, d);
}
inline bool WriteProfileInt(const std::string& s, const std::string& k, int v) { return Profile().WriteInt(s, k, v); }
inline bool WriteProfileString(const std::string& s, const std::string& k, const std::string& v) {
    return Profile().WriteString(s, k, v);
}

}  // namespace bresk

/*
 * Keeps settings in memory as texts keyed by section and key, and chooses which profile the free
 * profile calls reach. Integers are stored as their decimal text and parsed back on read, so the
 * in-memory profile answers as a text-backed one does.
 */
#include "Profile.h"

#include "Numbers.h"

namespace bresk {

int CMemoryProfile::GetInt(const std::string& section, const std::string& key, int def) {
    auto it = values_.find({section, key});
    int v = def;
    // When ParseInt rejects the stored text the default is returned, whatever ParseInt may have
    // left in v.
    if (it == values_.end() || !ParseInt(it->second, v)) return def;
    return v;
}

std::string CMemoryProfile::GetString(const std::string& section, const std::string& key, const std::string& def) {
    auto it = values_.find({section, key});
    return it == values_.end() ? def : it->second;
}

bool CMemoryProfile::WriteInt(const std::string& section, const std::string& key, int value) {
    values_[{section, key}] = std::to_string(value);
    return true;
}

bool CMemoryProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    values_[{section, key}] = value;
    return true;
}

bool CMemoryProfile::Has(const std::string& section, const std::string& key) const {
    return values_.count({section, key}) != 0;
}

namespace {
CMemoryProfile& DefaultProfile() {
    static CMemoryProfile p;
    return p;
}
CProfile* g_Profile = nullptr;
}  // namespace

// With nothing installed, or after SetProfile(nullptr), the static in-memory profile answers.
CProfile& Profile() { return g_Profile ? *g_Profile : DefaultProfile(); }

CProfile* SetProfile(CProfile* profile) {
    CProfile* old = g_Profile;
    g_Profile = profile;
    return old;
}

}  // namespace bresk

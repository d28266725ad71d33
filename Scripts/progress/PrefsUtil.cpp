#include "Scripts/progress/PrefsUtil.h"

#include "engine/data/PreferenceStore.h"

namespace Project {

namespace {
engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
} // namespace

// A key that holds a value of another type counts as present: the getter returns
// the default without overwriting what is stored.

bool PrefsUtil::GetBool(const std::string& key, bool defaultValue) {
    if (!Store().HasKey(key)) {
        SetBool(key, defaultValue);
        return defaultValue;
    }
    auto stored = Store().GetInt(key);
    return stored && *stored == 1;
}

int PrefsUtil::GetInt(const std::string& key, int defaultValue) {
    if (!Store().HasKey(key)) {
        SetInt(key, defaultValue);
        return defaultValue;
    }
    return Store().GetInt(key).value_or(defaultValue);
}

float PrefsUtil::GetFloat(const std::string& key, float defaultValue) {
    if (!Store().HasKey(key)) {
        SetFloat(key, defaultValue);
        return defaultValue;
    }
    return Store().GetFloat(key).value_or(defaultValue);
}

std::string PrefsUtil::GetString(const std::string& key, const std::string& defaultValue) {
    if (!Store().HasKey(key)) {
        SetString(key, defaultValue);
        return defaultValue;
    }
    return Store().GetString(key).value_or(defaultValue);
}

void PrefsUtil::SetBool(const std::string& key, bool val) { Store().SetInt(key, val ? 1 : 0); }
void PrefsUtil::SetInt(const std::string& key, int val) { Store().SetInt(key, val); }
void PrefsUtil::SetFloat(const std::string& key, float val) { Store().SetFloat(key, val); }
void PrefsUtil::SetString(const std::string& key, const std::string& val) { Store().SetString(key, val); }
bool PrefsUtil::HasKey(const std::string& key) { return Store().HasKey(key); }
void PrefsUtil::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PrefsUtil::DeleteAll() { Store().DeleteAll(); }

} // namespace Project

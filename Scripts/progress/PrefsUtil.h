#pragma once
// Typed access to the preference store. A getter with a default first looks for
// the key; when it is missing it stores the default under it and returns it.
#include <string>

namespace Project {

class PrefsUtil {
public:
    PrefsUtil() = delete;

    /// Present: true exactly when the stored integer is 1.
    static bool GetBool(const std::string& key, bool defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    /// Stores 1 for true, 0 for false.
    static void SetBool(const std::string& key, bool val);
    static void SetInt(const std::string& key, int val);
    static void SetFloat(const std::string& key, float val);
    static void SetString(const std::string& key, const std::string& val);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

} // namespace Project

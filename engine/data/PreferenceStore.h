#pragma once
// Key-value preferences of the player (progress, settings), one typed value per key.
//
//   auto& prefs = engine::PreferenceStore::Current();
//   prefs.SetInt("currentStage", 12);
//   int stage = prefs.GetInt("currentStage").value_or(1);
//
// At start-up the app opens the persistent store and installs it:
//   engine::PreferenceStore::Install(engine::OpenPreferenceStore(dataDir));
// Until something is installed, Current() hands out an in-memory store, so tests
// and tools that never install one still work (and write nothing to disk).
//
// A key holds exactly one type at a time; setting a key of another type replaces it.
// Stores are not thread-safe: use them from the game thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class PrefType { Int, Float, String };

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    /// The type of the value under `key`, nullopt when the key is missing.
    virtual std::optional<PrefType> TypeOf(const std::string& key) const = 0;

    // Each getter returns nullopt when the key is missing or holds another type.
    virtual std::optional<int> GetInt(const std::string& key) const = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;

    // A persistent store has saved the value when a setter returns.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    /// Moves the value under `from` to the new key `to` exactly as stored (a value
    /// that no typed getter can read included), so that it can be kept aside.
    /// False, and nothing changed, when `from` is missing, `to` exists or the copy
    /// cannot be written (the original is removed only once its copy reads back).
    virtual bool RenameKey(const std::string& from, const std::string& to);
    /// The stored value for messages: `string "{...}"`, `int 9`, `float 2.5`, or what
    /// a persistent store finds in a hand-edited row ("a BLOB of 4 bytes", "NULL").
    /// Strings longer than `maxChars` are cut and end in "...". Empty when missing.
    virtual std::string Describe(const std::string& key, std::size_t maxChars = 200) const;

    /// False for the in-memory store: nothing survives the process.
    virtual bool IsPersistent() const = 0;

    /// Whether the last change this store tried did not reach its storage (a full
    /// page storage, a read-only or failing disk): the change lives on in memory
    /// only, and the game says that progress cannot be saved. Every change tries
    /// again, and the next one that lands clears it. Never true for the in-memory
    /// store of tests and tools, which promises nothing more.
    bool IsRefusingWrites() const { return isRefusingWrites; }

    /// The store in use by the running game. If none was installed, a
    /// MemoryPreferenceStore is created on first use. The reference stays valid
    /// until the next Install or ResetForTests.
    static PreferenceStore& Current();
    /// Replaces the current store (a null pointer counts as ResetForTests).
    static void Install(std::unique_ptr<PreferenceStore> store);
    /// Drops the installed store; the next Current() starts a fresh in-memory one.
    static void ResetForTests();

protected:
    /// Stores call this after every change they try.
    void NoteWrite(bool isSaved) { isRefusingWrites = !isSaved; }

private:
    bool isRefusingWrites = false;
};

const char* PrefTypeName(PrefType type); // "int", "float", "string"
/// `text` itself, or its first `maxChars` characters and "..." when longer.
std::string ShortenForMessage(const std::string& text, std::size_t maxChars);

} // namespace engine

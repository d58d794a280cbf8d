// A file-backed key-value store: typed values by key in one file, read on first use and written
// by Sync to a temporary file that is then renamed over the old one, so a crash mid-write never
// leaves a torn file. Values keep their kind; a read of another kind answers the default (an int
// or bool is readable as an int, a float or double as a float). Every "@" in a key is stored as
// "_". A line of the file that does not read is reported and skipped. Main thread or one thread
// at a time. The preferences are one store; their cloud mirror is a second one beside them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class KeyValueFileStore
{
public:
    // The file's name in the library folder, and the store's name in messages.
    KeyValueFileStore(const char* fileName, const char* description);

    bool SetInt(const std::string& key, int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool SetBool(const std::string& key, bool value);
    bool SetDouble(const std::string& key, double value);
    int32_t GetInt(const std::string& key, int32_t defaultValue);
    float GetFloat(const std::string& key, float defaultValue);
    std::string GetString(const std::string& key, const std::string& defaultValue);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the values when they changed since the last write. A failed write is logged once
    // (until a write succeeds again) and the values stay for the next sync; false then.
    bool Sync();
    // By default the file name in the library folder (without one the values stay in memory and
    // a sync reports the failure). Setting a path drops the values read so far, so the next use
    // reads the new file (tests, a reload).
    void SetFilePath(const std::string& path);
    std::string GetFilePath();

    enum class Kind : char
    {
        kInt = 'i',
        kBool = 'b',
        kFloat = 'f',
        kDouble = 'd',
        kString = 's',
    };
    struct Value
    {
        Kind kind;
        int64_t integer;
        double real;
        std::string text;
    };

private:
    void Load();
    void EnsureLoaded();
    bool Set(const std::string& key, const Value& value);
    const Value* Find(const std::string& key);
    std::string Serialize() const;

    const char* m_FileName;
    const char* m_Description;
    std::map<std::string, Value> m_Values;
    std::string m_Path;
    bool m_Loaded = false;
    bool m_Dirty = false;
    bool m_WriteFailureLogged = false;
};

// The preferences ("Preferences.vprefs") and their cloud mirror ("CloudMirror.vprefs").
KeyValueFileStore& GetPreferenceFileStore();
KeyValueFileStore& GetCloudMirrorFileStore();

#include "Platform/Shell/PlayerPrefs.h"

#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum class PrefKind : char
{
    kInt = 'i',
    kBool = 'b',
    kFloat = 'f',
    kDouble = 'd',
    kString = 's',
};

struct PrefValue
{
    PrefKind kind;
    int64_t integer;
    double real;
    std::string text;
};

struct PrefsStore
{
    std::map<std::string, PrefValue> values;
    std::string path;
    bool loaded = false;
    bool dirty = false;
    bool writeFailureLogged = false;
};

PrefsStore& Prefs()
{
    static PrefsStore s_Store;
    return s_Store;
}

std::string PrefsKey(const std::string& key)
{
    std::string stored = key;
    for (char& c : stored)
        if (c == '@')
            c = '_';
    return stored;
}

// Keys and strings are written with backslash escapes so a line holds exactly one entry.
std::string PrefsEscape(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            case ' ': escaped += "\\s"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

bool PrefsUnescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i])
        {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 's': out += ' '; break;
            default: return false;
        }
    }
    return true;
}

bool PrefsParseValue(PrefKind kind, const std::string& word, PrefValue& value)
{
    value.kind = kind;
    errno = 0;
    char* end = nullptr;
    switch (kind)
    {
        case PrefKind::kInt:
        case PrefKind::kBool:
            value.integer = std::strtoll(word.c_str(), &end, 10);
            return errno == 0 && end != word.c_str() && *end == '\0' &&
                   (kind != PrefKind::kBool || value.integer == 0 || value.integer == 1);
        case PrefKind::kFloat:
        case PrefKind::kDouble:
            value.real = std::strtod(word.c_str(), &end);
            return end != word.c_str() && *end == '\0';
        case PrefKind::kString: return PrefsUnescape(word, value.text);
    }
    return false;
}

// "<kind> <key> <value>" a line; a line that does not read is reported and skipped.
void PrefsLoad(PrefsStore& store)
{
    store.loaded = true;
    std::ifstream file(store.path, std::ios::binary);
    if (!file)
        return;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string kindWord, keyWord, valueWord, key;
        words >> kindWord >> keyWord;
        // An empty string is stored as nothing after the key.
        words >> valueWord;
        PrefValue value {};
        if (kindWord.size() != 1 || keyWord.empty() || !PrefsUnescape(keyWord, key) ||
            std::strchr("ibfds", kindWord[0]) == nullptr || (valueWord.empty() && kindWord[0] != 's') ||
            !PrefsParseValue((PrefKind)kindWord[0], valueWord, value))
        {
            LogMessage(FormatString("Preferences file %s, line %d does not read as a preference; it is skipped",
                                    store.path.c_str(), number)
                           .c_str(),
                       0, __FILE__, __LINE__, kLogModeWarning);
            continue;
        }
        store.values[key] = value;
    }
}

PrefsStore& LoadedPrefs()
{
    PrefsStore& store = Prefs();
    // Without a library folder the values live in memory only: never a file at the root.
    const std::string library = store.path.empty() ? GetLibraryPath() : std::string();
    if (!library.empty())
        store.path = library + "/Preferences.vprefs";
    if (!store.loaded)
        PrefsLoad(store);
    return store;
}

bool PrefsSet(const std::string& key, const PrefValue& value)
{
    PrefsStore& store = LoadedPrefs();
    store.values[PrefsKey(key)] = value;
    store.dirty = true;
    return true;
}

const PrefValue* PrefsFind(const std::string& key)
{
    PrefsStore& store = LoadedPrefs();
    auto found = store.values.find(PrefsKey(key));
    return found == store.values.end() ? nullptr : &found->second;
}

std::string PrefsSerialize(const PrefsStore& store)
{
    std::string text;
    for (const auto& [key, value] : store.values)
    {
        text += (char)value.kind;
        text += ' ';
        text += PrefsEscape(key);
        text += ' ';
        switch (value.kind)
        {
            case PrefKind::kInt:
            case PrefKind::kBool: text += std::to_string(value.integer); break;
            // Enough digits that the value reads back exactly.
            case PrefKind::kFloat: text += FormatString("%.9g", value.real).c_str(); break;
            case PrefKind::kDouble: text += FormatString("%.17g", value.real).c_str(); break;
            case PrefKind::kString: text += PrefsEscape(value.text); break;
        }
        text += '\n';
    }
    return text;
}

bool PrefsWriteFile(const std::string& path, const std::string& text)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    const std::string temporary = path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = fclose(file) == 0;
    if (!(written && flushed && closed) || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
}

bool PlayerPrefsSetInt(const std::string& key, int32_t value)
{
    return PrefsSet(key, PrefValue {PrefKind::kInt, value, 0.0, {}});
}

bool PlayerPrefsSetFloat(const std::string& key, float value)
{
    return PrefsSet(key, PrefValue {PrefKind::kFloat, 0, value, {}});
}

bool PlayerPrefsSetString(const std::string& key, const std::string& value)
{
    return PrefsSet(key, PrefValue {PrefKind::kString, 0, 0.0, value});
}

bool PlayerPrefsSetBool(const std::string& key, bool value)
{
    return PrefsSet(key, PrefValue {PrefKind::kBool, value ? 1 : 0, 0.0, {}});
}

bool PlayerPrefsSetDouble(const std::string& key, double value)
{
    return PrefsSet(key, PrefValue {PrefKind::kDouble, 0, value, {}});
}

int32_t PlayerPrefsGetInt(const std::string& key, int32_t defaultValue)
{
    const PrefValue* value = PrefsFind(key);
    if (value == nullptr || (value->kind != PrefKind::kInt && value->kind != PrefKind::kBool))
        return defaultValue;
    return (int32_t)value->integer;
}

float PlayerPrefsGetFloat(const std::string& key, float defaultValue)
{
    const PrefValue* value = PrefsFind(key);
    if (value == nullptr || (value->kind != PrefKind::kFloat && value->kind != PrefKind::kDouble))
        return defaultValue;
    return (float)value->real;
}

std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue)
{
    const PrefValue* value = PrefsFind(key);
    return value != nullptr && value->kind == PrefKind::kString ? value->text : defaultValue;
}

bool PlayerPrefsHasKey(const std::string& key)
{
    return PrefsFind(key) != nullptr;
}

void PlayerPrefsDeleteKey(const std::string& key)
{
    PrefsStore& store = LoadedPrefs();
    if (store.values.erase(PrefsKey(key)) != 0)
        store.dirty = true;
}

void PlayerPrefsDeleteAll()
{
    PrefsStore& store = LoadedPrefs();
    if (!store.values.empty())
        store.dirty = true;
    store.values.clear();
}

bool PlayerPrefsSync()
{
    PrefsStore& store = LoadedPrefs();
    if (!store.dirty)
        return true;
    if (!PrefsWriteFile(store.path, PrefsSerialize(store)))
    {
        // The values stay dirty so the next sync tries again; one message until that succeeds.
        if (!store.writeFailureLogged)
            LogMessage(FormatString("Could not write the preferences to %s (%s); they are kept for the next save",
                                    store.path.c_str(), strerror(errno))
                           .c_str(),
                       0, __FILE__, __LINE__, kLogModeError);
        store.writeFailureLogged = true;
        return false;
    }
    store.dirty = false;
    store.writeFailureLogged = false;
    return true;
}

void SetPlayerPrefsFilePath(const std::string& path)
{
    PrefsStore& store = Prefs();
    store.values.clear();
    store.path = path;
    store.loaded = false;
    store.dirty = false;
    store.writeFailureLogged = false;
}

std::string GetPlayerPrefsFilePath()
{
    return LoadedPrefs().path;
}

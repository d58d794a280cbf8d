#include "Platform/Shell/KeyValueFileStore.h"

#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Utilities/Logging.h"

namespace keyvaluefilestore
{
std::string StoreKey(const std::string& key)
{
    std::string stored = key;
    for (char& c : stored)
        if (c == '@')
            c = '_';
    return stored;
}

// Keys and strings are written with backslash escapes so a line holds exactly one entry and
// none of its words holds a character the reader splits words at (every C-locale space).
std::string StoreEscape(const std::string& text)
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
            case '\v': escaped += "\\v"; break;
            case '\f': escaped += "\\f"; break;
            case ' ': escaped += "\\s"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

bool StoreUnescape(const std::string& text, std::string& out)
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
            case 'v': out += '\v'; break;
            case 'f': out += '\f'; break;
            case 's': out += ' '; break;
            default: return false;
        }
    }
    return true;
}

bool StoreParseValue(KeyValueFileStore::Kind kind, const std::string& word, KeyValueFileStore::Value& value)
{
    value.kind = kind;
    errno = 0;
    char* end = nullptr;
    switch (kind)
    {
        case KeyValueFileStore::Kind::kInt:
        case KeyValueFileStore::Kind::kBool:
            value.integer = std::strtoll(word.c_str(), &end, 10);
            return errno == 0 && end != word.c_str() && *end == '\0' &&
                   (kind != KeyValueFileStore::Kind::kBool || value.integer == 0 || value.integer == 1);
        case KeyValueFileStore::Kind::kFloat:
        case KeyValueFileStore::Kind::kDouble:
            value.real = std::strtod(word.c_str(), &end);
            return end != word.c_str() && *end == '\0';
        case KeyValueFileStore::Kind::kString: return StoreUnescape(word, value.text);
    }
    return false;
}

bool StoreWriteFile(const std::string& path, const std::string& text)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    // A temporary of its own: two processes saving the same store must not rename each other's.
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr)
    {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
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


KeyValueFileStore::KeyValueFileStore(const char* fileName, const char* description) : m_FileName(fileName), m_Description(description)
{
}

// "<kind> <key> <value>" a line; a line that does not read is reported and skipped.
void KeyValueFileStore::Load()
{
    m_Loaded = true;
    std::ifstream file(m_Path, std::ios::binary);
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
        Value value {};
        if (kindWord.size() != 1 || keyWord.empty() || !keyvaluefilestore::StoreUnescape(keyWord, key) ||
            std::strchr("ibfds", kindWord[0]) == nullptr || (valueWord.empty() && kindWord[0] != 's') ||
            !keyvaluefilestore::StoreParseValue((Kind)kindWord[0], valueWord, value))
        {
            LogMessage(FormatString("The %s file %s, line %d does not read as a preference; it is skipped", m_Description, m_Path.c_str(),
                                    number)
                           .c_str(),
                       0, __FILE__, __LINE__, kLogModeWarning);
            continue;
        }
        m_Values[key] = value;
    }
}

void KeyValueFileStore::EnsureLoaded()
{
    // Without a library folder the values live in memory only: never a file at the root.
    const std::string library = m_Path.empty() ? GetLibraryPath() : std::string();
    if (!library.empty())
        m_Path = library + "/" + m_FileName;
    if (!m_Loaded)
        Load();
}

bool KeyValueFileStore::Set(const std::string& key, const Value& value)
{
    EnsureLoaded();
    m_Values[keyvaluefilestore::StoreKey(key)] = value;
    m_Dirty = true;
    return true;
}

const KeyValueFileStore::Value* KeyValueFileStore::Find(const std::string& key)
{
    EnsureLoaded();
    // Most keys hold no '@' and are looked up as they are, without a copy.
    auto found = key.find('@') == std::string::npos ? m_Values.find(key) : m_Values.find(keyvaluefilestore::StoreKey(key));
    return found == m_Values.end() ? nullptr : &found->second;
}

std::string KeyValueFileStore::Serialize() const
{
    std::string text;
    for (const auto& [key, value] : m_Values)
    {
        text += (char)value.kind;
        text += ' ';
        text += keyvaluefilestore::StoreEscape(key);
        text += ' ';
        switch (value.kind)
        {
            case Kind::kInt:
            case Kind::kBool: text += std::to_string(value.integer); break;
            // Enough digits that the value reads back exactly.
            case Kind::kFloat: text += FormatString("%.9g", value.real).c_str(); break;
            case Kind::kDouble: text += FormatString("%.17g", value.real).c_str(); break;
            case Kind::kString: text += keyvaluefilestore::StoreEscape(value.text); break;
        }
        text += '\n';
    }
    return text;
}

bool KeyValueFileStore::SetInt(const std::string& key, int32_t value)
{
    return Set(key, Value {Kind::kInt, value, 0.0, {}});
}

bool KeyValueFileStore::SetFloat(const std::string& key, float value)
{
    return Set(key, Value {Kind::kFloat, 0, value, {}});
}

bool KeyValueFileStore::SetString(const std::string& key, const std::string& value)
{
    return Set(key, Value {Kind::kString, 0, 0.0, value});
}

bool KeyValueFileStore::SetBool(const std::string& key, bool value)
{
    return Set(key, Value {Kind::kBool, value ? 1 : 0, 0.0, {}});
}

bool KeyValueFileStore::SetDouble(const std::string& key, double value)
{
    return Set(key, Value {Kind::kDouble, 0, value, {}});
}

int32_t KeyValueFileStore::GetInt(const std::string& key, int32_t defaultValue)
{
    const Value* value = Find(key);
    if (value == nullptr || (value->kind != Kind::kInt && value->kind != Kind::kBool))
        return defaultValue;
    return (int32_t)value->integer;
}

float KeyValueFileStore::GetFloat(const std::string& key, float defaultValue)
{
    const Value* value = Find(key);
    if (value == nullptr || (value->kind != Kind::kFloat && value->kind != Kind::kDouble))
        return defaultValue;
    return (float)value->real;
}

std::string KeyValueFileStore::GetString(const std::string& key, const std::string& defaultValue)
{
    const Value* value = Find(key);
    return value != nullptr && value->kind == Kind::kString ? value->text : defaultValue;
}

bool KeyValueFileStore::HasKey(const std::string& key)
{
    return Find(key) != nullptr;
}

void KeyValueFileStore::DeleteKey(const std::string& key)
{
    EnsureLoaded();
    if (m_Values.erase(keyvaluefilestore::StoreKey(key)) != 0)
        m_Dirty = true;
}

void KeyValueFileStore::DeleteAll()
{
    EnsureLoaded();
    if (!m_Values.empty())
        m_Dirty = true;
    m_Values.clear();
}

bool KeyValueFileStore::Sync()
{
    EnsureLoaded();
    if (!m_Dirty)
        return true;
    if (!keyvaluefilestore::StoreWriteFile(m_Path, Serialize()))
    {
        // The values stay dirty so the next sync tries again; one message until that succeeds.
        if (!m_WriteFailureLogged)
            LogMessage(FormatString("Could not write the %s to %s (%s); they are kept for the next save", m_Description,
                                    m_Path.c_str(), strerror(errno))
                           .c_str(),
                       0, __FILE__, __LINE__, kLogModeError);
        m_WriteFailureLogged = true;
        return false;
    }
    m_Dirty = false;
    m_WriteFailureLogged = false;
    return true;
}

void KeyValueFileStore::SetFilePath(const std::string& path)
{
    m_Values.clear();
    m_Path = path;
    m_Loaded = false;
    m_Dirty = false;
    m_WriteFailureLogged = false;
}

std::string KeyValueFileStore::GetFilePath()
{
    EnsureLoaded();
    return m_Path;
}

KeyValueFileStore& GetPreferenceFileStore()
{
    static KeyValueFileStore s_Store("Preferences.vprefs", "preferences");
    return s_Store;
}

KeyValueFileStore& GetCloudMirrorFileStore()
{
    static KeyValueFileStore s_Store("CloudMirror.vprefs", "cloud mirror");
    return s_Store;
}

#include "Runtime/Utilities/VersionString.h"

#include <tuple>

#include "Runtime/Utilities/Logging.h"

namespace
{
const char kEngineVersionText[] = "1.0.0f1";
const char kReleaseLetters[] = "abfpx";

void ReportInvalid(const char* expected, char got)
{
    const core::string message = FormatString("Invalid version provided - %s or end of string expected, got %c", expected, got);
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError);
}

// Reads digits into value; none at the end of the text gives 0, none elsewhere is an error.
bool ReadNumber(const char*& p, int32_t& value)
{
    value = 0;
    if (*p == '\0')
        return true;
    if (*p < '0' || *p > '9')
    {
        ReportInvalid("number digit(0 - 9)", *p);
        return false;
    }
    int64_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        if (number < INT32_MAX)
            number = number * 10 + (*p - '0');
    }
    value = number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
    return true;
}

// At the end of the text or after "."; anything else is an error.
bool ReadSeparator(const char*& p)
{
    if (*p == '\0')
        return true;
    if (*p != '.')
    {
        ReportInvalid("separator (.)", *p);
        return false;
    }
    ++p;
    return true;
}

const VersionString s_EngineVersion(kEngineVersionText);
}

bool VersionString::Parse(const char* text)
{
    *this = VersionString();
    const char* p = text != nullptr ? text : "";
    if (!ReadNumber(p, major))
        return false;
    if (!ReadSeparator(p) || !ReadNumber(p, minor))
        return false;
    if (!ReadSeparator(p) || !ReadNumber(p, patch))
        return false;

    if (*p == '\0')
        releaseType = 2;
    else
    {
        const char letter = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p + ('a' - 'A')) : *p;
        switch (letter)
        {
            case 'a': releaseType = 0; break;
            case 'b': releaseType = 1; break;
            case 'f': releaseType = 2; break;
            case 'p': releaseType = 3; break;
            case 'x': releaseType = 4; return true;
            default: ReportInvalid("release type(a|b|f|p|x)", *p); return false;
        }
        ++p;
    }
    return ReadNumber(p, releaseNumber);
}

bool VersionString::Compare(const VersionString& a, const VersionString& b)
{
    return std::tie(a.major, a.minor, a.patch, a.releaseType, a.releaseNumber)
        < std::tie(b.major, b.minor, b.patch, b.releaseType, b.releaseNumber);
}

bool VersionString::operator==(const VersionString& other) const
{
    return std::tie(major, minor, patch, releaseType, releaseNumber)
        == std::tie(other.major, other.minor, other.patch, other.releaseType, other.releaseNumber);
}

core::string VersionString::ToString() const
{
    const char letter = releaseType >= 0 && releaseType < 5 ? kReleaseLetters[releaseType] : 'f';
    if (releaseType == 4)
        return FormatString("%d.%d.%d%c", major, minor, patch, letter);
    return FormatString("%d.%d.%d%c%d", major, minor, patch, letter, releaseNumber);
}

const char* GetEngineVersionText() { return kEngineVersionText; }
const VersionString& GetEngineVersion() { return s_EngineVersion; }

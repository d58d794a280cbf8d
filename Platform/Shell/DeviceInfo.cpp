#include "Platform/Shell/DeviceInfo.h"

#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Runtime/Utilities/CommandLine.h"

namespace
{
bool DeviceModelBegins(const std::string& model, const char* prefix)
{
    return model.compare(0, strlen(prefix), prefix) == 0;
}

// The number after the comma of a model such as "iPad4,7".
int DeviceModelNumber(const std::string& model)
{
    const size_t comma = model.find(',');
    return comma == std::string::npos ? 0 : std::atoi(model.c_str() + comma + 1);
}

std::atomic<int32_t> s_GenerationOverride {-1};
std::atomic<int32_t> s_LanguageOverride {-1};

struct DeviceLanguageCode
{
    const char* prefix;
    int32_t code;
};
const DeviceLanguageCode kDeviceLanguageCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

struct DeviceSystem
{
    std::string name;
    std::string version;
    std::string machine;
};

const DeviceSystem& GetDeviceSystem()
{
    static const DeviceSystem s_System = []() {
        DeviceSystem system;
        utsname names = {};
        if (uname(&names) == 0)
        {
            system.name = names.sysname;
            system.version = names.release;
            system.machine = names.machine;
        }
        return system;
    }();
    return s_System;
}
}

const std::string& GetDeviceModel()
{
    static const std::string s_Model = []() {
        const core::string named = GetCommandLineArgumentValue("device-model");
        return named.empty() ? std::string("iPhone6,1") : std::string(named.c_str());
    }();
    return s_Model;
}

int32_t DeviceGenerationForModel(const std::string& m)
{
    const int number = DeviceModelNumber(m);
    if (m == "iPhone2,1")
        return 3;
    if (DeviceModelBegins(m, "iPhone3,"))
        return 8;
    if (DeviceModelBegins(m, "iPhone4,"))
        return 11;
    if (DeviceModelBegins(m, "iPhone5,"))
        return number > 2 ? 17 : 13;
    if (DeviceModelBegins(m, "iPhone6,"))
        return 18;
    if (DeviceModelBegins(m, "iPhone7,2"))
        return 21;
    if (DeviceModelBegins(m, "iPhone7,1"))
        return 22;
    if (DeviceModelBegins(m, "iPhone8,1"))
        return 25;
    if (DeviceModelBegins(m, "iPhone8,2"))
        return 26;
    if (DeviceModelBegins(m, "iPhone8,4"))
        return 29;
    if (DeviceModelBegins(m, "iPhone9,1") || DeviceModelBegins(m, "iPhone9,3"))
        return 31;
    if (DeviceModelBegins(m, "iPhone9,2") || DeviceModelBegins(m, "iPhone9,4"))
        return 32;
    if (m == "iPod4,1")
        return 9;
    if (DeviceModelBegins(m, "iPod5,"))
        return 14;
    if (DeviceModelBegins(m, "iPod7,"))
        return 33;
    if (DeviceModelBegins(m, "iPad2,"))
        return number > 4 ? 15 : 10;
    if (DeviceModelBegins(m, "iPad3,"))
        return number > 3 ? 16 : 12;
    if (DeviceModelBegins(m, "iPad4,"))
        return number >= 7 ? 23 : number < 4 ? 19 : 20;
    if (DeviceModelBegins(m, "iPad5,") && number >= 1)
        return number <= 2 ? 28 : 24;
    if (DeviceModelBegins(m, "iPad6,"))
    {
        if (number == 7 || number == 8)
            return 27;
        if (number == 3 || number == 4)
            return 30;
        if (number == 11 || number == 12)
            return 34;
    }
    if (DeviceModelBegins(m, "iPhone"))
        return 10001;
    if (DeviceModelBegins(m, "iPad"))
        return 10002;
    if (DeviceModelBegins(m, "iPod"))
        return 10003;
    return 0;
}

float ScreenDPIForGeneration(int32_t g)
{
    switch (g)
    {
        case 3:
        case 15: return 163.0f;
        case 10: return 132.0f;
        case 12:
        case 16:
        case 19:
        case 24:
        case 27:
        case 30:
        case 34:
        case 10002: return 264.0f;
        case 22:
        case 26:
        case 32: return 401.0f;
        case 10001:
        case 10003: return 326.0f;
    }
    return g >= 8 && g <= 34 ? 326.0f : 0.0f;
}

int32_t GetDeviceGeneration()
{
    const int32_t forced = s_GenerationOverride.load(std::memory_order_relaxed);
    if (forced >= 0)
        return forced;
    static const int32_t s_Generation = DeviceGenerationForModel(GetDeviceModel());
    return s_Generation;
}

void SetDeviceGenerationForTests(int32_t generation)
{
    s_GenerationOverride.store(generation, std::memory_order_relaxed);
}

void SetSystemLanguageCodeForTests(int32_t code)
{
    s_LanguageOverride.store(code, std::memory_order_relaxed);
}

float GetScreenDPI()
{
    return ScreenDPIForGeneration(GetDeviceGeneration());
}

bool IsIPhone()
{
    static const bool s_IsIPhone = DeviceModelBegins(GetDeviceModel(), "iPhone");
    return s_IsIPhone;
}

bool IsIPadPro()
{
    const int32_t generation = GetDeviceGeneration();
    return generation == 27 || generation == 30;
}

int32_t GetCPUCount()
{
    static const int32_t s_Count = []() {
        const long count = sysconf(_SC_NPROCESSORS_ONLN);
        return count > 0 ? (int32_t)count : 1;
    }();
    return s_Count;
}

int32_t GetPhysicalMemoryMB()
{
    static const int32_t s_MemoryMB = []() {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        return pages > 0 && pageSize > 0 ? (int32_t)((int64_t)pages * pageSize / (1024 * 1024)) : 0;
    }();
    return s_MemoryMB;
}

std::string GetCPUArchitectureName()
{
    const std::string& machine = GetDeviceSystem().machine;
    return machine.empty() ? std::string("UNKNOWN") : machine;
}

int32_t GetProcessorFrequency()
{
    return 0;
}

const std::string& GetSystemName()
{
    return GetDeviceSystem().name;
}

const std::string& GetSystemVersion()
{
    return GetDeviceSystem().version;
}

std::string GetOperatingSystemDescription()
{
    return GetSystemName() + " " + GetSystemVersion();
}

double GetPlatformTimeSeconds()
{
    static const timespec s_Base = []() {
        timespec base = {};
        clock_gettime(CLOCK_MONOTONIC, &base);
        return base;
    }();
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - s_Base.tv_sec) + (double)(now.tv_nsec - s_Base.tv_nsec) * 1e-9;
}

std::string PreferredLanguageFromEnvironment()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        std::string tag = value;
        // LANGUAGE lists languages separated by ':'; the first counts. Encoding and modifier go.
        tag = tag.substr(0, tag.find(':'));
        tag = tag.substr(0, tag.find('.'));
        tag = tag.substr(0, tag.find('@'));
        if (tag.empty() || tag == "C" || tag == "POSIX")
            continue;
        for (char& c : tag)
            if (c == '_')
                c = '-';
        return tag;
    }
    return std::string();
}

const std::string& GetPreferredLanguage()
{
    static const std::string s_Language = PreferredLanguageFromEnvironment();
    return s_Language;
}

int32_t SystemLanguageCodeForLanguage(const std::string& language)
{
    if (language.empty())
        return 42;
    if (DeviceModelBegins(language, "zh-Hans"))
        return 40;
    if (DeviceModelBegins(language, "zh-Hant") || DeviceModelBegins(language, "zh-HK") ||
        DeviceModelBegins(language, "zh-TW"))
        return 41;
    for (const DeviceLanguageCode& entry : kDeviceLanguageCodes)
        if (language.compare(0, 2, entry.prefix) == 0)
            return entry.code;
    return 42;
}

int32_t GetSystemLanguageCode()
{
    const int32_t forced = s_LanguageOverride.load(std::memory_order_relaxed);
    if (forced >= 0)
        return forced;
    static const int32_t s_Code = SystemLanguageCodeForLanguage(GetPreferredLanguage());
    return s_Code;
}

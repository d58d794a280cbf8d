#include "Runtime/Misc/YesNoPreferences.h"

#include "Platform/Shell/PlayerPrefs.h"

bool YesNoToBool(const core::string& key, bool defaultValue)
{
    const std::string stored = PlayerPrefsGetString(key.c_str(), std::string());
    if (stored == "yes")
        return true;
    if (stored == "no")
        return false;
    return defaultValue;
}

void BoolToYesNo(const core::string& key, bool value)
{
    PlayerPrefsSetString(key.c_str(), value ? "yes" : "no");
}

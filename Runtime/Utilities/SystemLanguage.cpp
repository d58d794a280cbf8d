#include "Runtime/Utilities/SystemLanguage.h"

namespace
{
const char* const kISOCodes[40] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
    "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",
};
}

core::string SystemLanguageToISOCode(int32_t language)
{
    if (language < 0 || language >= 40)
        return core::string();
    return core::string(kISOCodes[language]);
}

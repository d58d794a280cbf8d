// Two-letter language codes of the engine's system-language values.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// "af" for 0 ... "vi" for 39; the empty string for any other value.
core::string SystemLanguageToISOCode(int32_t language);

// The error-level messages the engine's log delivers to RecordError while a test has it
// registered as a log callback.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"

namespace gfxtest
{
inline std::vector<std::string> s_Errors;

inline void RecordError(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_Errors.push_back(message);
}
}

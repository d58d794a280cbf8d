// The analytics services' files (archived events, downloads) stay out of device backups.
#pragma once

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Utilities/EngineString.h"

namespace VornaEngine::CloudWebService
{
// The "excluded from device backup" file flag, as mask and value.
inline constexpr uint32_t kExcludedFromBackupFlags = 10;

inline void ExcludeFromBackup(const core::string& path)
{
    SetFileFlags(path.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
}
}

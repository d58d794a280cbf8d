#include "Runtime/CloudServices/ConnectNestedSettings.h"

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char kLegacyUserIdMarker[] = "\"userid\":\"";
}

core::string ReadLegacyCloudUserId()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    const core::string projectId = settings != nullptr ? settings->m_CloudProjectId : core::string();
    const core::string base = GetPersistentDataPath();
    core::string content;
    if (!ReadTextFile(content, FormatString("%s/Vorna/%s/Analytics/values", base.c_str(), projectId.c_str()).c_str()) &&
        !ReadTextFile(content, FormatString("%s/Vorna/%s/Cloud/Analytics/values", base.c_str(), projectId.c_str()).c_str()))
        return core::string();
    const size_t marker = content.find(kLegacyUserIdMarker);
    if (marker == core::string::npos)
        return core::string();
    const size_t start = marker + sizeof(kLegacyUserIdMarker) - 1;
    const size_t end = content.find('"', start);
    if (end == core::string::npos)
        return core::string();
    return content.substr(start, end - start);
}

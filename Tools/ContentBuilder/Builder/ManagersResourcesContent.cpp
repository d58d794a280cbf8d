/*
 * Enters assets in the resource manager's path table, with AddResource first placing the asset in
 * the build and then listing it through ListResource.
 */
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

namespace managersresourcescontent
{
const char* const kResourcesFile = "globalgamemanagers.assets";
}

// The path is tested for null before its first character is read, and again before it is printed.
bool ListResource(const char* path, Object& asset)
{
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr || path == nullptr || *path == '\0')
    {
        ErrorString(FormatString("The resource '%s' cannot be listed: %s.", path != nullptr ? path : "",
                                 resources == nullptr ? "there is no resource manager" : "its path is empty")
                        .c_str());
        return false;
    }
    core::string key = path;
    // Only A-Z change, whatever the locale: "Bikes/Wheel" is listed as "bikes/wheel".
    for (char& c : key)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    resources->m_Container.insert({key, PPtr<Object>(asset.GetInstanceID())});
    return true;
}

bool AddResource(ContentBuild& build, const char* path, Object& asset)
{
    // An asset that could not be placed is not listed, since the second call is then skipped.
    return build.Add(managersresourcescontent::kResourcesFile, asset) && ListResource(path, asset);
}

/*
 * Adds an entry to the resource manager's container, keyed by the lower-case path and pointing at
 * the object by instance ID.
 */
#include "Tools/ContentBuilder/ResourceEntryContent.h"

#include "Runtime/Core/PPtr.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Utilities/Logging.h"

bool ListInResources(const char* path, Object& object)
{
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
    {
        ErrorString(FormatString("The resource manager is missing: '%s' cannot be listed.", path).c_str());
        return false;
    }
    core::string key = path;
    // Folds ASCII letters alone: "UI/Skin" becomes "ui/skin", and other bytes stay as they are.
    for (char& c : key)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    resources->m_Container.insert({key, PPtr<Object>(object.GetInstanceID())});
    return true;
}

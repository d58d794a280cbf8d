/*
 * Finds assets by path or folder and brings in what they depend on. Load narrows the container to
 * one key's range while LoadAll walks the whole container, and both hand entries to Match, which
 * resolves the object, preloads its dependencies and tests its class. The preload looks entries up
 * in m_DependentAssets by binary search, so that list must be sorted by SortDependencies after a
 * change; reading the manager's data does this by itself.
 */
#include "Runtime/Resources/ResourceManager.h"

#include <algorithm>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager, s_ResourceManagerTransfer);

enum : int32_t
{
    kGameScriptClassID = 115,
};

void InitializeResourceManagerClass()
{
    RegisterObjectTransferFunctions(ResourceManager::kClassID, &s_ResourceManagerTransfer);
}

void CleanupResourceManagerClass()
{
    RegisterObjectTransferFunctions(ResourceManager::kClassID, nullptr);
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

core::string ToLowerAscii(const core::string& text)
{
    core::string lower = text;
    for (char& c : lower)
        c = FoldAscii(c);
    return lower;
}

core::string WithSlashes(const core::string& path)
{
    core::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}
}

IMPLEMENT_OBJECT_CLASS(ResourceManager, &InitializeResourceManagerClass, nullptr, &CleanupResourceManagerClass)

bool ResourceManager::IsInFolder(const core::string& key, const core::string& folder)
{
    if (folder.empty())
        return true;
    if (key.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
        if (FoldAscii(key[i]) != FoldAscii(folder[i]))
            return false;
    // The prefix must end at a directory boundary: folder "ui" takes "ui" and "ui/button" but not
    // "uikit", where key[2] is 'k'. The size test comes first so that key[folder.size()] is read
    // only when the key is longer.
    return key.size() == folder.size() || key[folder.size()] == '/' || folder.back() == '/';
}

void ResourceManager::SortDependencies()
{
    // Stable, so entries with equal IDs keep their order and FindDependencies returns the first of
    // them.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManagerDependency& a, const ResourceManagerDependency& b) {
                         return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                     });
}

ResourceManager::Range ResourceManager::GetPathRange(const core::string& path) const
{
    return m_Container.equal_range(ToLowerAscii(path));
}

const ResourceManagerDependency* ResourceManager::FindDependencies(int32_t instanceID) const
{
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                  [](const ResourceManagerDependency& entry, int32_t id) { return entry.m_Object.GetInstanceID() < id; });
    return found != m_DependentAssets.end() && found->m_Object.GetInstanceID() == instanceID ? &*found : nullptr;
}

void ResourceManager::Visit(int32_t instanceID, bool scriptsOnly, std::vector<int32_t>& visited)
{
    if (std::find(visited.begin(), visited.end(), instanceID) != visited.end())
        return;
    const ResourceManagerDependency* entry = FindDependencies(instanceID);
    if (entry == nullptr)
        return;
    // Recorded before descending, so a cycle such as A to B to A ends when A comes up again.
    // Objects without an entry are not recorded, as they lead nowhere.
    visited.push_back(instanceID);
    for (const PPtr<Object>& dependency : entry->m_Dependencies)
    {
        int32_t id = dependency.GetInstanceID();
        if (scriptsOnly)
        {
            Object* loaded = Object::IDToPointer(id);
            PersistentManager* persistent = GetPersistentManagerPtr();
            // A dependency not yet in memory has its class looked up by ID, so this pass can skip
            // a non-script without loading it. The casts to Object* below are made for the loading
            // alone.
            int32_t classID = loaded != nullptr ? loaded->GetClassID() : persistent != nullptr ? persistent->GetClassIDOfInstanceID(id) : -1;
            if (classID == kGameScriptClassID)
                (void)static_cast<Object*>(dependency);
        }
        else
        {
            (void)static_cast<Object*>(dependency);
        }
        // Descends through non-scripts too, since a script may sit behind them.
        Visit(id, scriptsOnly, visited);
    }
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    std::vector<int32_t> visited;
    Visit(instanceID, true, visited);
    // Without this the second walk would stop at the root, which the first has already recorded.
    visited.clear();
    Visit(instanceID, false, visited);
}

Object* ResourceManager::Match(const PPtr<Object>& entry, int32_t classID)
{
    Object* object = entry;
    if (object == nullptr)
        return nullptr;
    PreloadDependencies(entry.GetInstanceID());
    if (IsDerivedFrom(object->GetClassID(), classID))
        return object;
    // A game object can answer for a component it holds, so asking for a component class also
    // works on a path that stores the game object.
    if (IsDerivedFrom(object->GetClassID(), GameObject::kClassID))
        return static_cast<GameObject*>(object)->QueryComponentDerivedFrom(classID);
    return nullptr;
}

Object* ResourceManager::Load(const core::string& path, int32_t classID)
{
    Range range = GetPathRange(WithSlashes(path));
    for (auto it = range.first; it != range.second; ++it)
        if (Object* match = Match(it->second, classID))
            return match;
    return nullptr;
}

void ResourceManager::LoadAll(const core::string& folder, int32_t classID, std::vector<Object*>& out)
{
    core::string wanted = WithSlashes(folder);
    for (const auto& entry : m_Container)
        if (IsInFolder(entry.first, wanted))
            if (Object* match = Match(entry.second, classID))
                out.push_back(match);
}

ResourceManager* GetResourceManager()
{
    return static_cast<ResourceManager*>(GetManagerFromContext(kResourceManagerSlot));
}

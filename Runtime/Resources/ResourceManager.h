// The project's table of assets scripts may load by path (lower-case keys, several objects per
// path allowed), with each object's dependencies so a load can bring them in first.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

struct ResourceManagerDependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Object, "m_Object");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }
};

class ResourceManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager, 147)
public:
    using Container = std::multimap<core::string, PPtr<Object>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_DependentAssets, "m_DependentAssets");
        if (transfer.IsReading())
            SortDependencies();
    }

    // Entries whose key equals the path with A-Z lower-cased, in container order.
    Range GetPathRange(const core::string& path) const;
    const Container& GetContainer() const { return m_Container; }
    // Whether a container key lies in the folder: the folder's text (A-Z folded) followed by the
    // key's end or a '/', or any continuation when the folder ends in '/'; "" holds every key.
    static bool IsInFolder(const core::string& key, const core::string& folder);
    // Loads every script the object reaches first, then everything else it reaches.
    void PreloadDependencies(int32_t instanceID);

    // The first object under the path (backslashes read as slashes) whose class derives from
    // classID, or such a component of a game object stored there; null when none.
    Object* Load(const core::string& path, int32_t classID);
    // Every match under the folder, at a directory boundary (A-Z folded; "" matches all).
    void LoadAll(const core::string& folder, int32_t classID, std::vector<Object*>& out);

    // Filled by tools and tests; call SortDependencies after changing the dependency list.
    Container m_Container;
    std::vector<ResourceManagerDependency> m_DependentAssets;
    void SortDependencies();

private:
    const ResourceManagerDependency* FindDependencies(int32_t instanceID) const;
    void Visit(int32_t instanceID, bool scriptsOnly, std::vector<int32_t>& visited);
    Object* Match(const PPtr<Object>& entry, int32_t classID);
};

// Manager-context slot 12; null before the global managers are loaded.
ResourceManager* GetResourceManager();

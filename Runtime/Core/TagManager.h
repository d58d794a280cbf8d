// The project's tag names, the names of the 32 layers and the sorting layers with their
// unique IDs. Game objects store tag numbers and layer indices, renderers sorting-layer
// unique IDs; this manager translates between numbers and names.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

struct SortingLayerEntry
{
    core::string name;
    uint32_t uniqueID = 0;
    // Copied with the entry, never persisted.
    uint32_t userValue = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(uniqueID, "uniqueID");
    }
};

class TagManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, 78)
public:
    enum : int32_t
    {
        kTransferVersion = 2,
        kLayerCount = 32,
        kBuiltinLayerCount = 8,
        kFirstUserTag = 20000,
        kLastUserTag = 30000,
    };

    TagManager(MemoryLabel label, ObjectCreationMode mode);

    // Clears everything, then the default sorting layer and the built-in tags and layers.
    void Reset() override;
    bool IgnoresDependencyTracking() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Existing entries are never replaced; duplicates are reported as plain log messages.
    void RegisterTag(int32_t number, const core::string& name);
    void RegisterLayer(int32_t index, const core::string& name);

    // -1 when unknown.
    int32_t StringToTag(const core::string& name) const;
    // Empty when unknown.
    core::string TagToString(int32_t number) const;
    int32_t LayerNameToIndex(const core::string& name) const;
    core::string LayerIndexToName(uint32_t index) const;

    core::string SortingLayerIDToName(uint32_t uniqueID) const;
    uint32_t SortingLayerNameToUniqueID(const core::string& name) const;
    // Layers drawn before "Default" are negative; 0 for ID 0 and unknown IDs.
    int32_t GetSortingLayerIndexFromUniqueID(uint32_t uniqueID) const;
    bool IsValidSortingLayerID(uint32_t uniqueID) const;
    void EnsureDefaultSortingLayer();

    const dynamic_array<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    // Takes the list in drawing order, then ensures "Default" and finds its index.
    void SetSortingLayers(const dynamic_array<SortingLayerEntry>& layers);
    int32_t GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

private:
    void RegisterUserTags(const dynamic_array<core::string>& names);
    void RegisterUserLayers(const dynamic_array<core::string>& names);
    void CollectUserTags(dynamic_array<core::string>& names) const;
    void FinishSortingLayers();
    template<class TransferFunction>
    void TransferVersion1Layers(TransferFunction& transfer);

    std::map<core::string, int32_t> m_StringToTag;
    std::map<uint32_t, core::string> m_TagToString;
    std::map<core::string, int32_t> m_StringToLayer;
    core::string m_Layers[kLayerCount];
    dynamic_array<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex;
};

// The manager of context slot 2, null when none is loaded.
TagManager* GetTagManager();

template<class TransferFunction>
void TagManager::TransferVersion1Layers(TransferFunction& transfer)
{
    for (int32_t index = 0; index < kLayerCount; ++index)
    {
        const core::string fieldName =
            index < kBuiltinLayerCount ? FormatString("Builtin Layer %d", index) : FormatString("User Layer %d", index);
        core::string name = m_Layers[index];
        transfer.Transfer(name, fieldName.c_str());
        // The built-in layers keep their defaults.
        if (index >= kBuiltinLayerCount && DidReadLastField(transfer))
            RegisterLayer(index, name);
    }
}

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    const bool reading = transfer.IsReading();
    if (reading)
        Reset();

    dynamic_array<core::string> tags(kMemTempAlloc);
    if (!reading)
        CollectUserTags(tags);
    transfer.Transfer(tags, "tags", kFieldMetaDontAnimate);
    if (reading && DidReadLastField(transfer))
        RegisterUserTags(tags);

    if (reading && transfer.IsVersionSmallerOrEqual(1))
        TransferVersion1Layers(transfer);
    else
    {
        dynamic_array<core::string> layers(m_Layers, m_Layers + kLayerCount, kMemTempAlloc);
        transfer.Transfer(layers, "layers", kFieldMetaDontAnimate);
        if (reading && DidReadLastField(transfer))
            RegisterUserLayers(layers);
    }

    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    if (reading)
        FinishSortingLayers();
}

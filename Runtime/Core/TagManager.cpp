/*
 * Keeps two-way tables between names and numbers for tags and layers, and an ordered list of
 * sorting layers that is searched linearly. Reset fills the tables with the built-in entries, and
 * a load registers the user entries on top, so a built-in wins a conflict. After the sorting list
 * changes, FinishSortingLayers has to run, because relative sorting indices depend on the cached
 * position of the default layer.
 */
#include "Runtime/Core/TagManager.h"

#include "Runtime/Core/ManagerContext.h"

IMPLEMENT_OBJECT_CLASS(TagManager, nullptr, nullptr, nullptr)

namespace
{
struct BuiltinName
{
    int32_t number;
    const char* name;
};

// The numbers skip 4 and are not in order, so a tag's number cannot be taken from its position
// here. All lie below kFirstUserTag, which keeps them out of CollectUserTags.
const BuiltinName kBuiltinTags[] = {
    {0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"}, {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
};

// Layers 3, 6 and 7 have no name, and RegisterUserLayers starts at 8, so a load leaves them empty.
const BuiltinName kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};
}

TagManager* GetTagManager()
{
    return static_cast<TagManager*>(GetManagerFromContext(kTagManagerSlot));
}

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_SortingLayers(label), m_DefaultSortingLayerIndex(0)
{
}

void TagManager::Reset()
{
    Super::Reset();
    m_StringToTag.clear();
    m_TagToString.clear();
    m_StringToLayer.clear();
    for (core::string& layer : m_Layers)
        layer.clear();
    m_SortingLayers.clear();
    // A new entry has uniqueID 0, which marks the default layer, so only the name is set.
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    m_SortingLayers.push_back(defaultLayer);
    m_DefaultSortingLayerIndex = 0;
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

// The two maps are filled independently: registering 20000 as "Player" leaves "Player" at 6 but
// still adds the name for 20000.
void TagManager::RegisterTag(int32_t number, const core::string& name)
{
    if (!m_StringToTag.emplace(name, number).second && !name.empty())
        LogStringObject(("Default GameObject Tag: " + name + " already registered").c_str(), GetInstanceID());
    if (!m_TagToString.emplace(static_cast<uint32_t>(number), name).second)
        LogStringObject(("Default GameObject Tag for name: " + name + " already registered").c_str(), GetInstanceID());
}

void TagManager::RegisterLayer(int32_t index, const core::string& name)
{
    if (index < 0 || index >= kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    // RegisterUserLayers also passes the names of unnamed layers, so a repeated empty name is
    // normal and goes unreported.
    if (!m_StringToLayer.emplace(name, index).second && !name.empty())
        LogStringObject(("Default GameObject BitMask: " + name + " already registered").c_str(), GetInstanceID());
    if (!m_Layers[index].empty())
    {
        LogStringObject(("Default GameObject BitMask for name: " + name + " already registered").c_str(), GetInstanceID());
        return;
    }
    m_Layers[index] = name;
}

int32_t TagManager::StringToTag(const core::string& name) const
{
    const auto found = m_StringToTag.find(name);
    return found != m_StringToTag.end() ? found->second : -1;
}

core::string TagManager::TagToString(int32_t number) const
{
    const auto found = m_TagToString.find(static_cast<uint32_t>(number));
    return found != m_TagToString.end() ? found->second : core::string();
}

int32_t TagManager::LayerNameToIndex(const core::string& name) const
{
    const auto found = m_StringToLayer.find(name);
    return found != m_StringToLayer.end() ? found->second : -1;
}

core::string TagManager::LayerIndexToName(uint32_t index) const
{
    if (index >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return core::string();
    }
    return m_Layers[index];
}

core::string TagManager::SortingLayerIDToName(uint32_t uniqueID) const
{
    // Answered without the list, so ID 0 has a name even when the list holds no default entry.
    if (uniqueID == 0)
        return "Default";
    for (const SortingLayerEntry& layer : m_SortingLayers)
    {
        if (layer.uniqueID == uniqueID)
            return layer.name;
    }
    return "<unknown layer>";
}

uint32_t TagManager::SortingLayerNameToUniqueID(const core::string& name) const
{
    if (name.empty())
        return 0;
    for (const SortingLayerEntry& layer : m_SortingLayers)
    {
        if (layer.name == name)
            return layer.uniqueID;
    }
    return 0;
}

int32_t TagManager::GetSortingLayerIndexFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        // With the default layer at position 2, the layer at position 0 gives -2 and the one at
        // position 3 gives 1.
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int32_t>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

bool TagManager::IsValidSortingLayerID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return true;
    for (const SortingLayerEntry& layer : m_SortingLayers)
    {
        if (layer.uniqueID == uniqueID)
            return true;
    }
    return false;
}

// Looks for ID 0, not for the name. Inserting at the front shifts the other layers, so the cached
// default index must be found again afterwards.
void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& layer : m_SortingLayers)
    {
        if (layer.uniqueID == 0)
            return;
    }
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    m_SortingLayers.insert(m_SortingLayers.begin(), defaultLayer);
}

void TagManager::SetSortingLayers(const dynamic_array<SortingLayerEntry>& layers)
{
    m_SortingLayers = layers;
    FinishSortingLayers();
}

void TagManager::FinishSortingLayers()
{
    EnsureDefaultSortingLayer();
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

void TagManager::RegisterUserTags(const dynamic_array<core::string>& names)
{
    int32_t number = kFirstUserTag;
    for (const core::string& name : names)
    {
        // Empty names use up no number: "A", "", "B" become A = 20000 and B = 20001.
        if (!name.empty())
            RegisterTag(number++, name);
    }
}

void TagManager::RegisterUserLayers(const dynamic_array<core::string>& names)
{
    // The position in the list is the layer index. A list of 40 names is cut at 32, and one of 8
    // or fewer registers nothing.
    const size_t end = names.size() < static_cast<size_t>(kLayerCount) ? names.size() : static_cast<size_t>(kLayerCount);
    for (size_t index = kBuiltinLayerCount; index < end; ++index)
        RegisterLayer(static_cast<int32_t>(index), names[index]);
}

void TagManager::CollectUserTags(dynamic_array<core::string>& names) const
{
    // The map is ordered by number, so the names come out ascending. Numbers are not kept: tags
    // 20000 and 20005 return from a load as 20000 and 20001.
    for (auto it = m_TagToString.lower_bound(kFirstUserTag); it != m_TagToString.end() && it->first <= kLastUserTag; ++it)
        names.push_back(it->second);
}

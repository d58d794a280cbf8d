// A tag manager with the given sorting layers (each a name and an id, in drawing order) in the
// manager context for a scope; at its end the manager goes and the one it replaced comes back.
#pragma once

#include <initializer_list>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Utilities/dynamic_array.h"

class SortingLayersForTests
{
public:
    explicit SortingLayersForTests(std::initializer_list<SortingLayerEntry> entries)
        : m_Previous(GetManagerFromContext(kTagManagerSlot)),
          m_Tags(static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
        for (const SortingLayerEntry& entry : entries)
            layers.push_back(entry);
        m_Tags->SetSortingLayers(layers);
        SetManagerInContext(kTagManagerSlot, m_Tags);
    }
    ~SortingLayersForTests()
    {
        SetManagerInContext(kTagManagerSlot, m_Previous);
        DestroySingleObject(m_Tags);
    }
    SortingLayersForTests(const SortingLayersForTests&) = delete;
    SortingLayersForTests& operator=(const SortingLayersForTests&) = delete;

private:
    Object* m_Previous;
    TagManager* m_Tags;
};

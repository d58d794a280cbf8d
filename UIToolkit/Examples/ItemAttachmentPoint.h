// ItemAttachmentPoint: a place on a character where the item worn in one equipment slot shows
// its prefab: a copy of the prefab is made under the point, replacing the one made before.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

class ItemAttachmentPoint : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ItemAttachmentPoint, VornaEngine::GameBehaviour)
public:
    // The copy of the prefab now shown (null without a prefab).
    Managed::Ref<VornaEngine::GameObject> ShowPrefab(VornaEngine::GameObject* prefab);

    int32_t slot = 0;

private:
    Managed::Ref<VornaEngine::GameObject> m_Prefab;
    Managed::Ref<VornaEngine::GameObject> m_Child;
};

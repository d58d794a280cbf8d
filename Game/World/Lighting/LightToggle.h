// LightToggle: the level lighting's companion on a light's object. It classifies its light (1 the
// main light, 2 the point light, 3 a vertex light in the lighting's list), keeps the list links
// and the distance used to rank vertex lights, and switches the engine's own light off unless the
// lighting keeps engine lights.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Light;
}

class LightToggle : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LightToggle, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kMainLight = 1;
    static constexpr int32_t kPointLight = 2;
    static constexpr int32_t kVertexLight = 3;

    void Construct() { slotIndex = -1; }
    void OnEnable() { Refresh(); }
    void Refresh();
    // The two tear-down steps: a disabled companion also clears the pushed colour of its kind.
    void OnDisable();
    void OnDestroy();

    Managed::Ref<LightToggle> nextEntry;
    Managed::Ref<LightToggle> previousEntry;
    Managed::Ref<VornaEngine::Light> light;
    int32_t kind;
    float distance;
    Managed::Ref<VornaEngine::Transform> lightTransform;
    bool active;
    bool registered;
    int32_t slotIndex;
};

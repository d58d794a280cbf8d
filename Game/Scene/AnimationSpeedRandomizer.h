// AnimationSpeedRandomizer: the component the timed cloner's copies carry. The cloner hands it
// its settings; RandomOffset draws the copy's offset, each component between minus and plus the
// range's, and marks it set.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

class AnimationSpeedRandomizer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AnimationSpeedRandomizer, VornaEngine::GameBehaviour)
public:
    void Construct();
    void RandomOffset();

    // --- Fields, in declaration order: the cloner's settings, then the drawn offset ---
    VornaEngine::Vector3 offsetRange;
    Managed::Ref<VornaEngine::Object> referenceA;
    Managed::Ref<VornaEngine::Object> referenceB;
    VornaEngine::Vector2 pairA;
    VornaEngine::Vector2 pairB;
    int32_t valueA;
    float valueB;
    int64_t wideValue;
    float speed;
    VornaEngine::Vector3 offset;
    bool offsetSet;
};

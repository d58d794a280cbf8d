// PointerTilt: tilts its object toward the pointer. The pointer's offset from the screen centre,
// as a fraction of the half screen divided by the range (at least 0.1) and clamped to ±1, is
// followed at five times the unscaled frame time; the object turns from its start rotation by
// the maximum angles times that offset (x about the up axis, y about the right axis).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector2.h"

class PointerTilt : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PointerTilt, VornaEngine::GameBehaviour)
public:
    static constexpr float kMinimumRange = 0.1f;

    void Construct();
    void Start();
    void Update();

    // --- Fields, in declaration order ---
    // Degrees: x for the pointer's horizontal offset, y for the vertical one.
    VornaEngine::Vector2 maximumAngles;
    float range;
    Managed::Ref<VornaEngine::Transform> ownTransform;
    VornaEngine::Quaternion startRotation;
    VornaEngine::Vector2 currentOffset;
};

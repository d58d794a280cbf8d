// SwayOnMove: leans the object about z against its sideways movement; the lean springs back to
// upright (strength 20) once the object stops.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Transform;
}

class SwayOnMove : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SwayOnMove, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    // --- Fields, in declaration order ---
    float swayGain;
    VornaEngine::Vector3 lastPosition;
    Managed::Ref<VornaEngine::Transform> own;
    float swayAngle;
};

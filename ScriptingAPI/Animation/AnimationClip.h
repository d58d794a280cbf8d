// VornaEngine.Motion and VornaEngine.AnimationClip: the managed references to clip assets.
#pragma once

#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class Motion : public Object
{
    VORNA_CLASS(Motion, Object)
};

class AnimationClip : public Motion
{
    VORNA_CLASS(AnimationClip, Motion)
public:
    // Seconds: the muscle clip's duration, or the end of the legacy time range.
    float GetLength();
};
}

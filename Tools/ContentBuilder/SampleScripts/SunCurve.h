// A sample behaviour script of the start scene: in Start it evaluates its stored brightness
// curve halfway, asks the sun for an intensity of 12 (the light keeps at most 8), puts the sun
// back as it was, reads its stored sprite's outer UV and prints one console line:
//   SunCurve: brightness at 0.5 is 1.00, intensity 12 reads 8.00, sprite UV (0.125, 0.250, 0.625, 0.625)
#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace BmxSamples
{
class SunCurve : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SunCurve, VornaEngine::GameBehaviour)
public:
    void Start();
    core::string Describe();

    Managed::Ref<VornaEngine::AnimationCurve> m_Brightness;
    Managed::Ref<VornaEngine::Sprite> m_Sign;
};
}

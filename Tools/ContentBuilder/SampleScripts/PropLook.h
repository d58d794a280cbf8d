// A sample behaviour script of the start scene: in Start it paints a 2 x 2 texture into a new
// material on the unlit texture shader, tints the sphere prop's own material instance, borrows
// and returns a 64 x 64 temporary render texture, and prints one console line:
//   PropLook: texel (1, 0) 0 255 0, tint 0.25 0.50 1.00 on 'Ground (Instance)', temporary 64 x 64
#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class PropLook : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PropLook, VornaEngine::GameBehaviour)
public:
    void Start();
    core::string Describe();
};
}

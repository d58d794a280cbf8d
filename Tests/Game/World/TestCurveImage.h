// The image the curve animator tests give it: a raw image of the engine's UI framework (the tests
// give it a material) that counts the two events, which reach it through stored calls
// AddCurveCall adds.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"

namespace VornaEngine
{
class AnimationCurve;
namespace Events
{
class PersistentEvent;
}
}

namespace curvetest
{
class TestCurveImage : public VornaEngine::UI::RawImage
{
    VORNA_CLASS(TestCurveImage, VornaEngine::UI::RawImage)
public:
    void Started() { ++started; }
    void Finished() { ++finished; }

    int32_t started;
    int32_t finished;
};

// A stored call of the event to the method (without argument) of the image.
// 0 → 1 in a straight line over times 0 to 1.
Managed::Ref<VornaEngine::AnimationCurve> RisingCurve();
void AddCurveCall(VornaEngine::Events::PersistentEvent& event, TestCurveImage& target, const char* method);
}

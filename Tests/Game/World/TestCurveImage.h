// The image the curve animator tests give it: a material, the last colour, and the counts of the
// two events, which reach it through stored calls AddCurveCall adds.
#pragma once

#include <cstdint>

#include "Game/World/CurveAnimatorImage.h"
#include "ScriptingAPI/Graphics/Material.h"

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
class TestCurveImage : public CurveAnimatorImage
{
    VORNA_CLASS(TestCurveImage, CurveAnimatorImage)
public:
    Managed::Ref<VornaEngine::Material> GetMaterial() override { return material; }
    void SetColor(const VornaEngine::Color& value) override { color = value; }
    void SetTexture(VornaEngine::Texture*) override {}
    void Started() { ++started; }
    void Finished() { ++finished; }

    Managed::Ref<VornaEngine::Material> material;
    VornaEngine::Color color;
    int32_t started;
    int32_t finished;
};

// A stored call of the event to the method (without argument) of the image.
// 0 → 1 in a straight line over times 0 to 1.
Managed::Ref<VornaEngine::AnimationCurve> RisingCurve();
void AddCurveCall(VornaEngine::Events::PersistentEvent& event, TestCurveImage& target, const char* method);
}

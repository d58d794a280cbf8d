/*
 * Tilts the object by a smoothed acceleration reading. Start stores the resting angles, the filter
 * factor and a first reading, which Update needs. Each filter step moves the stored reading a
 * fraction towards the current one, and the result is added to the resting angles, so the rotation
 * does not build up over frames.
 */
#include "Game/World/Movers/TiltControl.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Transform.h"

namespace tiltcontrol
{
constexpr float kDegreesPerUnit = 10.0f;
}

void TiltControl::Construct()
{
    updateInterval = 0.016666668f;
    kernelWidth = 1.0f;
}

void TiltControl::Start()
{
    startEuler = GetTransform()->GetEulerAngles();
    // With the defaults a step covers about 1.7 percent of the gap. The factor is computed once,
    // so later changes to either field have no effect.
    filterFactor = updateInterval / kernelWidth;
    // Seeding with a real reading avoids a slow drift from zero at the start.
    filteredTilt = VornaEngine::Input::GetAcceleration();
}

VornaEngine::Vector3 TiltControl::FilterStep()
{
    filteredTilt = VornaEngine::Vector3::LerpClamped(filteredTilt, VornaEngine::Input::GetAcceleration(), filterFactor);
    return filteredTilt;
}

void TiltControl::Update()
{
    const float y = FilterStep().y;
    const float x = FilterStep().x;
    GetTransform()->SetEulerAngles(VornaEngine::Vector3{startEuler.x + tiltcontrol::kDegreesPerUnit * y, startEuler.y,
                                                        startEuler.z - tiltcontrol::kDegreesPerUnit * x});
}

VORNA_CLASS_BEGIN(TiltControl, "", "TiltControl", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(startEuler);
    VORNA_FIELD(updateInterval).Public();
    VORNA_FIELD(kernelWidth).Public();
    VORNA_FIELD(filterFactor);
    VORNA_FIELD(filteredTilt);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

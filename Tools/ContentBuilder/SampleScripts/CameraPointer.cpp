/*
 * A per-frame check that stays idle until a set frame, then projects the crate's world position
 * through the camera on its own object and prints it once.
 */
#include "Tools/ContentBuilder/SampleScripts/CameraPointer.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

using namespace Managed;

namespace BmxSamples
{
void CameraPointer::Update()
{
    if (m_Reported || VornaEngine::Time::GetFrameCount() < kReportFrame)
        return;
    // Set before the lookups, so a missing camera or crate also ends the work: nothing is printed
    // and no later frame tries again.
    m_Reported = true;
    Ref<VornaEngine::Camera> camera = GetComponent<VornaEngine::Camera>();
    Ref<VornaEngine::GameObject> crate = VornaEngine::GameObject::Find(System::String::New("World/Crate").Get());
    if (!camera || !crate)
        return;
    const VornaEngine::Vector3 point = camera->WorldToScreenPoint(crate->GetTransform()->GetPosition());
    // Rounds to the nearest pixel where a plain cast would truncate: 12.6 prints as 13.
    PrintConsole("CameraPointer: 'Crate' at screen (%d, %d)\n", int(std::lround(point.x)), int(std::lround(point.y)));
}
}

VORNA_CLASS_BEGIN(BmxSamples::CameraPointer, "BmxSamples", "CameraPointer", BmxSamples::GetSampleScriptsAssembly, kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

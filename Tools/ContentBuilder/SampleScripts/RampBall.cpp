/*
 * Keeps the name of the first object the ball touches, then counts physics steps in a row with a
 * speed below 0.01 and prints one report when the count reaches kStillSteps.
 */
#include "Tools/ContentBuilder/SampleScripts/RampBall.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace BmxSamples
{
void RampBall::OnCollisionEnter(VornaEngine::Collision* collision)
{
    if (m_LandedOn == nullptr)
        m_LandedOn = collision->GetCollider()->GetGameObject()->GetName();
}

void RampBall::FixedUpdate()
{
    if (m_Reported)
        return;
    // The null test comes first, so a ball hanging motionless before its first contact does not
    // count, and m_LandedOn is set by the time the report reads it.
    const bool still = m_LandedOn != nullptr && GetComponent<VornaEngine::Rigidbody>()->GetVelocity().GetMagnitude() < 0.01f;
    // One faster step drops the count to zero, so 24 still steps and a jolt start over.
    m_StillSteps = still ? m_StillSteps + 1 : 0;
    if (m_StillSteps < kStillSteps)
        return;
    m_Reported = true;
    const core::string own = System::String::ToUTF8(GetGameObject()->GetName().Get());
    const core::string other = System::String::ToUTF8(m_LandedOn.Get());
    PrintConsole("RampBall '%s': at rest at height %.2f on '%s'\n", own.c_str(), GetTransform()->GetPosition().y, other.c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::RampBall, "BmxSamples", "RampBall", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnCollisionEnter);
    VORNA_METHOD(FixedUpdate);
VORNA_CLASS_END

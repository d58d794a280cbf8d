/*
 * Reports the first collision only, using a flag on the script to silence the later ones.
 */
#include "Tools/ContentBuilder/SampleScripts/CrateLanding.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using namespace Managed;

namespace BmxSamples
{
// Static and free of side effects, so the text can be built without a collision; the caller adds
// the newline. LandedLine("Crate", "Ground") gives "CrateLanding 'Crate': landed on 'Ground'".
core::string CrateLanding::LandedLine(const char* name, const char* other)
{
    return FormatString("CrateLanding '%s': landed on '%s'", name, other);
}

void CrateLanding::OnCollisionEnter(VornaEngine::Collision* collision)
{
    if (m_Landed)
        return;
    m_Landed = true;
    const core::string own = System::String::ToUTF8(GetGameObject()->GetName().Get());
    const core::string other = System::String::ToUTF8(collision->GetCollider()->GetGameObject()->GetName().Get());
    PrintConsole("%s\n", LandedLine(own.c_str(), other.c_str()).c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::CrateLanding, "BmxSamples", "CrateLanding", BmxSamples::GetSampleScriptsAssembly, kClassPublic)
    VORNA_METHOD(OnCollisionEnter);
VORNA_CLASS_END

#include "Tools/ContentBuilder/SampleScripts/CrateLanding.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"

using namespace Managed;

namespace BmxSamples
{
core::string CrateLanding::LandedLine(const char* name)
{
    return FormatString("CrateLanding '%s': landed", name);
}

void CrateLanding::OnCollisionEnter()
{
    if (m_Landed)
        return;
    m_Landed = true;
    PrintConsole("%s\n", LandedLine(System::String::ToUTF8(GetGameObject()->GetName().Get()).c_str()).c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::CrateLanding, "BmxSamples", "CrateLanding", BmxSamples::GetSampleScriptsAssembly, kClassPublic)
    VORNA_METHOD(OnCollisionEnter);
VORNA_CLASS_END

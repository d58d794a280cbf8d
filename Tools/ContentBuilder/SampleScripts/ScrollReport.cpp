#include "Tools/ContentBuilder/SampleScripts/ScrollReport.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
namespace
{
// The view is still moving while reports come frame after frame (a drag, the inertia, the spring
// back); ten quiet frames mean it rests.
constexpr int32_t kQuietFramesAtRest = 10;
}

void ScrollReport::Report(VornaEngine::Vector2 fraction)
{
    ++m_Reports;
    m_Unprinted = true;
    m_QuietFrames = 0;
    m_LastFraction = fraction;
}

void ScrollReport::Update()
{
    if (!m_Unprinted || ++m_QuietFrames < kQuietFramesAtRest)
        return;
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("ScrollReport '%s': rest at %.2f\n", name.c_str(), m_LastFraction.y);
    m_Unprinted = false;
}
}

VORNA_CLASS_BEGIN(BmxSamples::ScrollReport, "BmxSamples", "ScrollReport", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Reports);
    VORNA_FIELD(m_LastFraction);
    VORNA_FIELD(m_Unprinted);
    VORNA_FIELD(m_QuietFrames);
    VORNA_METHOD(Report);
    VORNA_METHOD(Update);
VORNA_CLASS_END

#include "Tools/ContentBuilder/SampleScripts/ScrollReport.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void ScrollReport::Report(VornaEngine::Vector2 fraction)
{
    ++m_Reports;
    m_LastFraction = fraction;
}
}

VORNA_CLASS_BEGIN(BmxSamples::ScrollReport, "BmxSamples", "ScrollReport", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Reports);
    VORNA_FIELD(m_LastFraction);
    VORNA_METHOD(Report);
VORNA_CLASS_END

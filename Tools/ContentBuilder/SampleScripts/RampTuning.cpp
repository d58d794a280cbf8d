/*
 * Gives a ramp's tuning its defaults, turns the whole of it into one line of text, and registers
 * its types with the managed runtime. Start prints what Describe builds, and Describe leans on the
 * local helpers to write out the score list, the name array and the landing, which may be null.
 * The message handlers print the label with what they were told.
 */
#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"

using namespace Managed;

namespace BmxSamples
{
namespace
{
// A null list reads the same as an empty one, "[]"; scores of 100 and 250 give "[100, 250]".
core::string DescribeScores(System::Collections::Generic::List<int32_t>* scores)
{
    core::string text = "[";
    for (int32_t i = 0; scores != nullptr && i < scores->GetCount(); ++i)
        text += FormatString("%s%d", i == 0 ? "" : ", ", (*scores)[i]);
    return text + "]";
}

// The array carries no element type in C++, so each element is cast to String unchecked. That
// holds because the field's registration below names a string array.
core::string DescribeNames(System::Array* names)
{
    core::string text = "[";
    for (int32_t i = 0; names != nullptr && i < names->GetLength(); ++i)
        text += (i == 0 ? "" : ", ") + System::String::ToUTF8(static_cast<System::String*>(names->GetRef(i)));
    return text + "]";
}

core::string DescribeLanding(VornaEngine::Transform* landing)
{
    // Tested before the name is read, since an unset landing has no game object to ask.
    if (!VornaEngine::Object::OperatorBool(landing))
        return "none";
    return FormatString("'%s'", System::String::ToUTF8(landing->GetGameObject()->GetName().Get()).c_str());
}
}

const char* GetRampSurfaceName(RampSurface surface)
{
    switch (surface)
    {
        case RampSurface::kWood: return "Wood";
        case RampSurface::kConcrete: return "Concrete";
        case RampSurface::kSteel: return "Steel";
    }
    // Reached when the stored number matches no enumerator, such as 3, which an enum over int32_t
    // can still hold.
    return "Unknown";
}

void RampTuning::Construct()
{
    // The remaining fields are not set here; Describe copes with a null score list, name array or
    // landing.
    m_Label = System::String::New("Ramp");
    m_Angle = 20.0f;
    m_Segments = 4;
    m_Tint = VornaEngine::Color::GetWhite();
}

void RampTuning::Start()
{
    PrintConsole("%s\n", Describe().c_str());
}

void RampTuning::Announce(System::String* text)
{
    PrintConsole("RampTuning '%s' hears: %s\n", System::String::ToUTF8(m_Label.Get()).c_str(), System::String::ToUTF8(text).c_str());
}

void RampTuning::OnApplicationFocus(bool focused)
{
    PrintConsole("RampTuning '%s': focus %s\n", System::String::ToUTF8(m_Label.Get()).c_str(), focused ? "true" : "false");
}

void RampTuning::OnApplicationPause(bool paused)
{
    PrintConsole("RampTuning '%s': pause %s\n", System::String::ToUTF8(m_Label.Get()).c_str(), paused ? "true" : "false");
}

core::string RampTuning::Describe() const
{
    // The arguments must keep the order of the format's placeholders. The temporary strings behind
    // the c_str() pointers live until the whole call has finished. %g drops trailing zeros, so the
    // default angle prints as 20.
    return FormatString("RampTuning '%s': angle %g, segments %d, grindable %s, lip offset (%g, %g, %g), tint (%g, %g, %g, %g), "
                        "surface %s, trick scores %s, tricks %s, landing %s, zone %g m for %d points",
                        System::String::ToUTF8(m_Label.Get()).c_str(), m_Angle, m_Segments, m_Grindable ? "true" : "false",
                        m_LipOffset.x, m_LipOffset.y, m_LipOffset.z, m_Tint.r, m_Tint.g, m_Tint.b, m_Tint.a,
                        GetRampSurfaceName(m_Surface), DescribeScores(m_TrickScores.Get()).c_str(),
                        DescribeNames(m_TrickNames.Get()).c_str(), DescribeLanding(m_Landing.Get()).c_str(), m_Zone.length,
                        m_Zone.points);
}
}

VORNA_VALUE_TYPE_BEGIN(BmxSamples::RampSurface, "BmxSamples", "RampSurface", BmxSamples::GetSampleScriptsAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(BmxSamples::LandingZone, "BmxSamples", "LandingZone", BmxSamples::GetSampleScriptsAssembly,
                       kClassPublic | kClassSerializable)
    VORNA_FIELD(length).Public();
    VORNA_FIELD(points).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BmxSamples::RampTuning, "BmxSamples", "RampTuning", BmxSamples::GetSampleScriptsAssembly, kClassPublic)
    VORNA_FIELD(m_Label).Public();
    VORNA_FIELD(m_Angle).Public();
    VORNA_FIELD(m_Segments).Public();
    VORNA_FIELD(m_Grindable).Public();
    VORNA_FIELD(m_LipOffset).Public();
    VORNA_FIELD(m_Tint).Public();
    VORNA_FIELD(m_Surface).Public();
    VORNA_FIELD(m_TrickScores).Public();
    // The member is a plain System::Array, so its element type has to be given here by hand.
    VORNA_FIELD(m_TrickNames).Public().Type(System::String::StaticClass().GetArrayClass());
    VORNA_FIELD(m_Landing).Public();
    VORNA_FIELD(m_Zone).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Announce);
    VORNA_METHOD(OnApplicationFocus);
    VORNA_METHOD(OnApplicationPause);
VORNA_CLASS_END

// A sample behaviour script as a game developer writes one: the tuning of a ramp, kept in the
// scene with the component. Start prints every value in one console line:
//   RampTuning 'Lip': angle 32.5, segments 12, grindable true, lip offset (2.5, 1.5, 0), ...
// and the application's focus and pause messages print a line each.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
enum class RampSurface : int32_t
{
    kWood = 0,
    kConcrete = 1,
    kSteel = 2,
};
}
VORNA_DECLARE_VALUE_TYPE(BmxSamples::RampSurface)

namespace BmxSamples
{
// Where a rider lands after the lip, and what a clean landing scores.
struct LandingZone
{
    float length;
    int32_t points;
};
}
VORNA_DECLARE_VALUE_TYPE(BmxSamples::LandingZone)

namespace BmxSamples
{
class RampTuning : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RampTuning, VornaEngine::GameBehaviour)
public:
    // The tuning of a ramp nobody has tuned yet.
    void Construct();
    void Start();
    // The application's focus and pause messages, each printed as one console line:
    //   RampTuning 'Lip': focus false / RampTuning 'Lip': pause true
    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool paused);
    // The console line Start prints.
    core::string Describe() const;
    // A listener the park check's stored calls name: prints "RampTuning 'Lip' hears: <text>".
    void Announce(System::String* text);

    Managed::Ref<System::String> m_Label;
    float m_Angle;
    int32_t m_Segments;
    bool m_Grindable;
    VornaEngine::Vector3 m_LipOffset;
    VornaEngine::Color m_Tint;
    RampSurface m_Surface;
    Managed::Ref<System::Collections::Generic::List<int32_t>> m_TrickScores;
    Managed::Ref<System::Array> m_TrickNames;
    Managed::Ref<VornaEngine::Transform> m_Landing;
    LandingZone m_Zone;
};

const char* GetRampSurfaceName(RampSurface surface);
}

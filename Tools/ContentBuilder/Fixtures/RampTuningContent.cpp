/*
 * Holds one constant set of ramp values and copies it into a RampTuning script on the lip.
 * AddRampTuning adds the script, gets a wrapper for the landing's transform and then fills the
 * instance field by field; strings, the list and the array are made as managed objects.
 * GetLipTuning hands out the same set, so that what is read back can be compared with what was
 * stored.
 */
#include "Tools/ContentBuilder/Fixtures/RampTuningContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace
{
const RampTuningValues kLipTuning = {
    "Lip",
    32.5f,
    12,
    true,
    {2.5f, 1.5f, 0.0f},
    {0.75f, 0.5f, 0.25f, 1.0f},
    BmxSamples::RampSurface::kConcrete,
    {100, 250, 400},
    {"Tabletop", "Barspin"},
    "Spawn Point",
    {6.5f, 3},
};
}

const RampTuningValues& GetLipTuning()
{
    return kLipTuning;
}

bool AddRampTuning(SceneContent& scene, GameObject& lip, GameObject& landing)
{
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), lip, &BmxSamples::RampTuning::StaticClass());
    auto* wrapper = static_cast<VornaEngine::Transform*>(GetOrCreateScriptingWrapper(landing.QueryComponent<Transform>()));
    if (behaviour == nullptr || wrapper == nullptr)
    {
        ErrorString("The ramp tuning could not be added.");
        return false;
    }
    // The landing name in these values is not read here: the reference comes from the landing
    // argument.
    const RampTuningValues& values = kLipTuning;
    BmxSamples::RampTuning& tuning = *static_cast<BmxSamples::RampTuning*>(behaviour->GetInstance());
    tuning.m_Label = System::String::New(values.label);
    tuning.m_Angle = values.angle;
    tuning.m_Segments = values.segments;
    tuning.m_Grindable = values.grindable;
    tuning.m_LipOffset = values.lipOffset;
    tuning.m_Tint = values.tint;
    tuning.m_Surface = values.surface;
    tuning.m_TrickScores = Managed::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t score : values.trickScores)
        tuning.m_TrickScores->Add(score);
    // A managed array has a fixed length, so the count is needed before it is made. It follows the
    // field's declared size, 2 here, and the loop fills each slot.
    const int32_t nameCount = int32_t(sizeof(values.trickNames) / sizeof(values.trickNames[0]));
    tuning.m_TrickNames = System::Array::New(System::String::StaticClass(), nameCount);
    for (int32_t i = 0; i < nameCount; ++i)
        tuning.m_TrickNames->SetRef(i, System::String::New(values.trickNames[i]).Get());
    tuning.m_Landing = wrapper;
    tuning.m_Zone = values.zone;
    return true;
}

// The start scene's sample script: the ramp lip's tuning (a RampTuning behaviour), stored with
// values that all differ from the script's defaults so that reading them back shows each one.
#pragma once

#include <cstdint>

#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"

class GameObject;
class SceneContent;

struct RampTuningValues
{
    const char* label;
    float angle;
    int32_t segments;
    bool grindable;
    VornaEngine::Vector3 lipOffset;
    VornaEngine::Color tint;
    BmxSamples::RampSurface surface;
    int32_t trickScores[3];
    const char* trickNames[2];
    // The name of the landing transform's game object.
    const char* landing;
    BmxSamples::LandingZone zone;
};

// What the builder stores on the ramp lip.
const RampTuningValues& GetLipTuning();

// Adds the tuning behaviour to the lip, landing at the landing object's transform.
bool AddRampTuning(SceneContent& scene, GameObject& lip, GameObject& landing);

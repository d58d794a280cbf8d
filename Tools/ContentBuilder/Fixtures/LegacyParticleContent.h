// The start scene's sparks: a small legacy emitter beside the dust, an ellipsoid spawning warm
// particles that rise, fall back, shrink and fade, drawn with the dust's additive material.
#pragma once

#include <cstdint>

class GameObject;
class Material;
class SceneContent;

struct LegacySparkValues
{
    float minEmission;
    float maxEmission;
    float minEnergy;
    float maxEnergy;
    float minSize;
    float maxSize;
    float riseSpeed;
    float gravity;
};

const LegacySparkValues& GetLegacySparkValues();

// The game object's path in the loaded scene.
inline constexpr const char* kLegacySparksPath = "/Sparks";

// The sparks' emitter, animator and renderer (drawn with the material) on the object; false after
// a logged error.
bool AddLegacySparkEmitter(GameObject& sparks, Material& material);
bool AddLegacySparks(SceneContent& scene, Material& material);

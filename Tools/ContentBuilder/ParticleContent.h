// The start scene's dust: one looping particle system on its own game object beside the crate,
// with a fixed seed so that every run and restart emits the same particles.
#pragma once

#include <cstdint>

class SceneContent;

struct ParticleContentValues
{
    float rate;
    float lifetime;
    float speed;
    float size;
    float coneAngle;
    uint32_t seed;
};

const ParticleContentValues& GetParticleContentValues();

// The game object's path in the loaded scene.
inline constexpr const char* kParticleContentPath = "/Dust";

bool AddDustParticles(SceneContent& scene);

// The start scene's dust: one looping particle system on its own game object beside the crate,
// with a fixed seed so that every run and restart emits the same particles, drawn additively
// with a generated radial dust texture; the legacy sparks beside it share the dust material.
#pragma once

#include <cstdint>

class GameObject;
class Material;
class ParticleSystem;
class SceneContent;

struct ParticleContentValues
{
    float rate;
    float lifetime;
    float speed;
    float size;
    float coneAngle;
    uint32_t seed;
    // Size over lifetime runs from this factor to 1; colour over lifetime fades alpha to 0.
    float sizeAtBirth;
};

const ParticleContentValues& GetParticleContentValues();

constexpr int32_t kDustTextureSize = 32;
constexpr const char* kDustTextureName = "Dust";
constexpr const char* kDustMaterialName = "Dust";
constexpr const char* kDustMaterialShader = "Vorna/Particles Additive";

// The texture's alpha (and grey) at a pixel: 255 at the centre falling to 0 at the edge.
uint8_t DustTexel(int32_t x, int32_t y);

// The game object's path in the loaded scene.
inline constexpr const char* kParticleContentPath = "/Dust";

// The dust texture and its additive material in the scene's shared assets; null after a logged
// error.
Material* AddDustParticleMaterial(SceneContent& scene);
// A looping dust particle system with the values on the object, drawn with the material; null
// after a logged error.
ParticleSystem* AddDustSystem(GameObject& object, const ParticleContentValues& values, Material& material);

bool AddDustParticles(SceneContent& scene);

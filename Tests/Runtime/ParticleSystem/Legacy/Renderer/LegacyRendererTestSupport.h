// The legacy renderer tests' scene: the camera tests' screen and cameras, objects with an
// ellipsoid emitter and a particle renderer whose particles a test puts straight into the
// emitter's array, and a camera at a position looking down +z.
#pragma once

#include <vector>

#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

// One particle as a test puts it into an emitter: full energy, no rotation unless given.
struct LegacyTestParticle
{
    Vector3f position;
    float size;
    uint32_t color = 0xFFFFFFFFu;
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
};

// Replaces the emitter's particles and sets its frame box around their positions.
void SetLegacyTestParticles(ParticleEmitter& emitter, const std::vector<LegacyTestParticle>& particles);

class LegacyRendererTest : public CameraTest
{
protected:
    // An emitter that emits nothing by itself, with a renderer beside it, its object at the position.
    EllipsoidParticleEmitter& MakeEmitter(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    static ParticleRenderer& RendererOf(ParticleEmitter& emitter);
    // A camera at the position looking down +z (perspective unless orthographic), made current.
    Camera& MakeViewCamera(const Vector3f& position, bool orthographic = false);
};

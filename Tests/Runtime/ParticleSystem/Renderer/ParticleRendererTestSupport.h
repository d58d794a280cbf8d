// The particle renderer tests' scene: the camera tests' screen and cameras, a particle system
// with its renderer on a game object of its own, particles put straight into its arrays, and the
// recording device installed for the test (with or without quads of its own).
#pragma once

#include <vector>

#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

// One particle as a test puts it into a system.
struct TestParticle
{
    Vector3f position;
    float size;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    float rotation = 0.0f;
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
    float agePercent = 0.0f;
};

// Replaces the system's particles; every other per-particle value is zero (seeds count from 1).
void SetTestParticles(ParticleSystem& system, const std::vector<TestParticle>& particles);

class ParticleRendererTest : public CameraTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A stopped system with a renderer, its transform at the position.
    ParticleSystem& MakeSystem(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    ParticleSystemRenderer& RendererOf(ParticleSystem& system);
    // A camera at the position looking down +z (perspective unless orthographic).
    Camera& MakeViewCamera(const Vector3f& position, bool orthographic = false);
    // The renderers as the culling hands them to the visible-renderer callbacks.
    static void Prepare(Camera& camera, const std::vector<ParticleSystemRenderer*>& renderers);
    // Installs a fresh recording device (after the null one the camera fixture started).
    RecordingGfxDevice& UseRecordingDevice(bool nativeQuads);

    RecordingGfxDevice* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
};

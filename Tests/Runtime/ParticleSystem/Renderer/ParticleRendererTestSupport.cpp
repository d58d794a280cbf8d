/*
 * Sets up what the particle renderer tests share: the classes they need, particle systems that
 * advance only when a test says so, and particles with known values. A global environment
 * registers the classes, then each test builds systems and cameras through the fixture. A test
 * that inspects drawing first installs a recording device; the fixture remembers the previous one
 * and puts it back in TearDown. Game objects made here are listed in the fixture's m_Objects.
 */
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRendererClassRegistrations.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestClasses.h"
#include "Tests/Runtime/Mesh/RendererClassesEnvironment.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void RegisterParticleRendererTestClasses()
{
    InvokeCameraTestClassRegistrations();
    // The time manager, for the culling tests' frame clock.
    InvokeMiscClassRegistrations();
    InvokeParticleSystemClassRegistrations();
    InvokeParticleSystemRendererClassRegistrations();
    // The module comes last, after the classes of the systems and their renderers are registered.
    RegisterParticleSystemModule();
}

// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest takes ownership of the object, which is why nothing here deletes it.
testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new RendererClassesEnvironment(&RegisterParticleRendererTestClasses));
}

// Replaces the system's particles with the given ones and writes their fields directly, bypassing
// emission.
void SetTestParticles(ParticleSystem& system, const std::vector<TestParticle>& particles)
{
    ParticleArrays& arrays = system.GetParticles();
    // Emptied first, so no particle of an earlier call survives the later resize.
    arrays.Resize(0);
    arrays.Reserve(particles.size());
    arrays.Resize(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const TestParticle& p = particles[i];
        for (int axis = 0; axis < 3; ++axis)
        {
            arrays.position[axis][i] = p.position[axis];
            arrays.velocity[axis][i] = p.velocity[axis];
            arrays.animatedVelocity[axis][i] = 0.0f;
        }
        // Without 3D rotation and size only the z rotation and the x size exist.
        arrays.rotation[2][i] = p.rotation;
        arrays.size[0][i] = p.size;
        arrays.color[i] = p.color;
        // Seeds count from 1, so they are repeatable, distinct and never zero.
        arrays.randomSeed[i] = uint32_t(i + 1);
        arrays.agePercent[i] = p.agePercent;
        // An inverse of 1 means a lifetime of one second, so an age of 50 percent is half a
        // second.
        arrays.invStartLifetime[i] = 1.0f;
    }
}

void ParticleRendererTest::SetUp()
{
    CameraTest::SetUp();
}

void ParticleRendererTest::TearDown()
{
    ParticleSystem::ReleaseGpuFence();
    // The fixture's release destroys the current device: the recording one is this test's.
    if (m_Device != nullptr)
    {
        // The previous device is installed before the recording one is deleted, so the current
        // device never points at freed memory.
        InstallGfxDevice(m_Previous);
        delete m_Device;
        m_Device = nullptr;
    }
    CameraTest::TearDown();
}

// Call it at most once per test: there is room to remember one previous device and one recording
// device.
RecordingGfxDevice& ParticleRendererTest::UseRecordingDevice(bool nativeQuads)
{
    RecordingGfxDeviceOptions options;
    options.nativeQuads = nativeQuads;
    m_Previous = CurrentGfxDeviceUnchecked();
    m_Device = new RecordingGfxDevice(options);
    InstallGfxDevice(m_Device);
    // A fresh frame: chunks of earlier tests are stale.
    DynamicVBO::BeginFrame();
    return *m_Device;
}

ParticleSystem& ParticleRendererTest::MakeSystem(const char* name, const Vector3f& position)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    gameObject->GetTransform<Transform>()->SetPosition(position);
    auto& system = *static_cast<ParticleSystem*>(AddComponentByClassID(*gameObject, ParticleSystem::kClassID));
    // Stopped and taken off the update list, the system changes only through the calls a test
    // makes.
    system.Stop();
    system.RemoveFromUpdateList();
    return system;
}

// Dereferences without a check; it relies on a new system having added its own renderer.
ParticleSystemRenderer& ParticleRendererTest::RendererOf(ParticleSystem& system)
{
    return *system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
}

Camera& ParticleRendererTest::MakeViewCamera(const Vector3f& position, bool orthographic)
{
    Camera& camera = MakeCamera("view");
    camera.GetGameObject().GetTransform<Transform>()->SetPosition(position);
    camera.SetOrthographic(orthographic);
    return camera;
}

void ParticleRendererTest::Prepare(Camera& camera, const std::vector<ParticleSystemRenderer*>& renderers)
{
    // Copied element by element, because the callee wants an array of base pointers and a vector
    // of derived pointers cannot stand in for one.
    std::vector<BaseRenderer*> list(renderers.begin(), renderers.end());
    ParticleSystemRenderer::PrepareVisible(list.data(), int32_t(list.size()), &camera, camera.GetWorldToCameraMatrix());
}

/*
 * Registers the engine classes needed by the legacy particle renderer tests and builds the small
 * scenes those tests draw. The registration function goes to a global test environment while
 * statics are initialised. Within a test, MakeEmitter creates the object, SetLegacyTestParticles
 * fills its emitter by hand, RendererOf finds the renderer beside it and MakeViewCamera supplies
 * the current camera.
 */
#include "Tests/Runtime/ParticleSystem/Legacy/Renderer/LegacyRendererTestSupport.h"

#include <algorithm>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticlesClassRegistrations.h"
#include "Runtime/ParticleSystem/Legacy/Renderer/LegacyParticleRendererClassRegistrations.h"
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
void RegisterLegacyRendererTestClasses()
{
    InvokeCameraTestClassRegistrations();
    InvokeLegacyParticlesClassRegistrations();
    InvokeLegacyParticleRendererClassRegistrations();
}

// GoogleTest takes ownership of the environment, so nothing here may delete it. The initialiser
// runs before main, which puts the registration in place before the tests start.
testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new RendererClassesEnvironment(&RegisterLegacyRendererTestClasses));
}

void SetLegacyTestParticles(ParticleEmitter& emitter, const std::vector<LegacyTestParticle>& particles)
{
    dynamic_array<EmittedParticle>& array = emitter.GetParticles();
    // The resized elements hold no defined values until the loop below assigns each one as a
    // whole.
    array.resize_uninitialized(particles.size());
    ParticleFrameInfo& info = emitter.GetFrameInfo();
    // Seeding from the first particle keeps the origin out of the box: particles at z = 5 and z =
    // 6 give a z range of 5 to 6, not 0 to 6. An empty list leaves a zero box and a zero maximum
    // size.
    info.boundsMin = info.boundsMax = particles.empty() ? Vector3f(0.0f, 0.0f, 0.0f) : particles[0].position;
    info.maxParticleSize = 0.0f;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const LegacyTestParticle& p = particles[i];
        array[i] = EmittedParticle{p.position, p.velocity, p.size, 0.0f, 0.0f, 1.0f, 1.0f, p.color};
        // The box encloses particle centres only; the extent of the particles is kept apart in
        // maxParticleSize.
        info.boundsMin = Vector3f(std::min(info.boundsMin.x, p.position.x), std::min(info.boundsMin.y, p.position.y),
                                  std::min(info.boundsMin.z, p.position.z));
        info.boundsMax = Vector3f(std::max(info.boundsMax.x, p.position.x), std::max(info.boundsMax.y, p.position.y),
                                  std::max(info.boundsMax.z, p.position.z));
        info.maxParticleSize = std::max(info.maxParticleSize, p.size);
    }
    // This is a snapshot of the flag, so a test has to set m_UseWorldSpace before calling this
    // function.
    info.useWorldSpace = emitter.m_UseWorldSpace ? 1 : 0;
}

EllipsoidParticleEmitter& LegacyRendererTest::MakeEmitter(const char* name, const Vector3f& position)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    gameObject->GetTransform<Transform>()->SetPosition(position);
    // The cast is unchecked and relies on the class ID naming the same type.
    auto& emitter = *static_cast<EllipsoidParticleEmitter*>(AddComponentByClassID(*gameObject, EllipsoidParticleEmitter::kClassID));
    emitter.m_Emit = false;
    AddComponentByClassID(*gameObject, ParticleRenderer::kClassID);
    return emitter;
}

// The query result is dereferenced directly, so the emitter's object must carry a
// ParticleRenderer, as those from MakeEmitter do.
ParticleRenderer& LegacyRendererTest::RendererOf(ParticleEmitter& emitter)
{
    return *emitter.GetGameObject().QueryComponent<ParticleRenderer>();
}

Camera& LegacyRendererTest::MakeViewCamera(const Vector3f& position, bool orthographic)
{
    Camera& camera = MakeCamera("view");
    camera.GetGameObject().GetTransform<Transform>()->SetPosition(position);
    camera.SetOrthographic(orthographic);
    GetRenderManager().SetCurrentCamera(&camera);
    return camera;
}

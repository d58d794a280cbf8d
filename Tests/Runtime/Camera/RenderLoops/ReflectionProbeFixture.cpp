/*
 * Puts probe records into the engine's probe manager and takes them out again. Adding pairs a new
 * game object with a probe that the records own and enables it; the destructor unregisters, frees
 * textures and then destroys objects. The GLES fixture creates the records after the built-in
 * textures and drops them before those go.
 */
#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Transform/Transform.h"

namespace probetest
{
ProbeRecordsForTests::~ProbeRecordsForTests()
{
    ReflectionProbes& manager = *GetReflectionProbes();
    // Unregistering comes before the clear, since the manager is handed a live probe. A test may
    // have removed one already, so a repeated removal must be harmless.
    for (const std::unique_ptr<ReflectionProbe>& probe : m_Probes)
        manager.RemoveEnabledProbe(*probe);
    m_Probes.clear();
    manager.ReleaseFreeTexturePairs(true);
    for (GameObject* gameObject : m_Objects)
        DestroyObjectHighLevel(gameObject);
    manager.UpdateCullingData();
}

void ProbeGLESTest::SetUp()
{
    ForwardLightsGLESTest::SetUp();
    CreateBuiltinTextures();
    m_Records = std::make_unique<ProbeRecordsForTests>();
}

void ProbeGLESTest::TearDown()
{
    m_Records.reset();
    DestroyBuiltinTextures();
    ForwardLightsGLESTest::TearDown();
}

ReflectionProbe& ProbeRecordsForTests::Add(const Vector3f& position, const Vector3f& boxSize, int32_t importance)
{
    GameObject* gameObject = CreateGameObject("Probe");
    m_Objects.push_back(gameObject);
    gameObject->QueryComponent<Transform>()->SetPosition(position);
    m_Probes.push_back(std::make_unique<ReflectionProbe>());
    ReflectionProbe& probe = *m_Probes.back();
    probe.m_GameObject = gameObject;
    probe.m_BoxSize = boxSize;
    probe.m_Importance = importance;
    GetReflectionProbes()->AddEnabledProbe(probe);
    return probe;
}
} // namespace probetest

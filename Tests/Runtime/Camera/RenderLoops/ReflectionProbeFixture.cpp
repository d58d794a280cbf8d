#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Transform/Transform.h"

namespace probetest
{
void ReflectionProbeTest::SetUp()
{
    ASSERT_NE(nullptr, GetReflectionProbes());
}

void ReflectionProbeTest::TearDown()
{
    for (const std::unique_ptr<ReflectionProbe>& probe : m_Probes)
        m_Manager.RemoveEnabledProbe(*probe);
    m_Probes.clear();
    m_Manager.ReleaseFreeTexturePairs(true);
    for (GameObject* gameObject : m_Objects)
        DestroyObjectHighLevel(gameObject);
    m_Manager.UpdateCullingData();
}

ReflectionProbe& ReflectionProbeTest::AddProbe(const Vector3f& position, const Vector3f& boxSize, int32_t importance)
{
    GameObject* gameObject = CreateGameObject("Probe");
    m_Objects.push_back(gameObject);
    gameObject->QueryComponent<Transform>()->SetPosition(position);
    m_Probes.push_back(std::make_unique<ReflectionProbe>());
    ReflectionProbe& probe = *m_Probes.back();
    probe.m_GameObject = gameObject;
    probe.m_BoxSize = boxSize;
    probe.m_Importance = importance;
    m_Manager.AddEnabledProbe(probe);
    return probe;
}
} // namespace probetest

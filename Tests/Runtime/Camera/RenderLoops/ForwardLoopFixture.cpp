/*
 * Brings up what the forward loop tests run on, in two layers. A global environment registers and
 * starts the engine classes once for the whole test program, and each test then gets its own GLES
 * context, target and scene on top. The lights fixture adds quality settings that stand in for the
 * context's manager during a test, and its helpers write to those settings or add lights to the
 * scene.
 */
#include "Tests/DrawingClassesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUITexture.h"
#include "Tests/EngineClassesForTests.h"

namespace forwardlooptest
{
namespace
{
class ForwardLoopEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Registration precedes the start call, which works on the classes registered by then.
        RegisterDrawingClassesForTests();
        InvokeSceneManagerClassRegistrations();
        // The animator an optimized skinned mesh takes its pose from.
        InvokeAnimationClassRegistrations();
        // The camera's GUI layer and its image elements.
        GUILayer::StaticRegisterClassID();
        GUITexture::StaticRegisterClassID();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};
// The static initialiser runs before main, so the environment is in place when the tests start.
// GoogleTest takes ownership and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ForwardLoopEnvironment);

} // namespace

void ForwardLoopGLESTest::SetUp()
{
    GLESContextTest::SetUp();
    StartForwardLoop();
}

void ForwardLoopGLESTest::TearDown()
{
    DestroySceneAndStop(m_Objects, m_Assets);
}

void ForwardLightsGLESTest::SetUp()
{
    ForwardLoopGLESTest::SetUp();
    m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Quality->Reset();
    m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
    SetManagerInContext(kQualitySettingsSlot, m_Quality);
}

void ForwardLightsGLESTest::TearDown()
{
    // The earlier manager goes back into the slot before the object is destroyed, so the slot
    // never points at a deleted one.
    SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
    DestroySingleObject(m_Quality);
    ForwardLoopGLESTest::TearDown();
}

Light& ForwardLightsGLESTest::AddLight(int32_t type, const Vector3f& position, const ColorRGBAf& color, float range)
{
    Light& light = m_Scene.NewLight(type, position, range);
    light.RefreshLightData();
    light.SetColor(color);
    light.SetIntensity(1.0f);
    return light;
}

void ForwardLightsGLESTest::SetPixelLightCount(int32_t count)
{
    // Writing to every level makes the count hold whichever level is current.
    for (QualitySetting& level : m_Quality->m_QualitySettings)
        level.pixelLightCount = count;
}

void ForwardLightsGLESTest::SetShadowQuality(int32_t shadows, float distance, int32_t cascades)
{
    for (QualitySetting& level : m_Quality->m_QualitySettings)
    {
        level.shadows = shadows;
        level.shadowDistance = distance;
        level.shadowCascades = cascades;
    }
}
} // namespace forwardlooptest

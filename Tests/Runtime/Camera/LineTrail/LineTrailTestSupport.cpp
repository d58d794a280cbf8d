/*
 * Builds the scene that the line and trail tests run in: class registration once for the program,
 * then for each test a hand-driven clock, a time manager and, on request, a recording device.
 * Tests make lines, trails and cameras here, call the Prepare helpers to build strips for a
 * camera, and then read the vertices or fill a render queue to draw from. Time moves through
 * AdvanceTime alone, so results do not depend on how fast a test runs. A test that needs strips
 * calls UseRecordingDevice before preparing.
 */
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/RendererClassesEnvironment.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
// At file scope because SetPlatformClock takes a plain function, which has no access to the
// fixture.
double s_LineTrailClock = 0.0;

double LineTrailClock()
{
    return s_LineTrailClock;
}

void RegisterLineTrailTestClasses()
{
    RegisterPlayerManagerClassIDsForTests();
    TimeManager::StaticRegisterClassID();
    InvokeTransformClassRegistrations();
    InvokeMeshClassRegistrations();
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
    // The sprite renderer tests share this scene.
    Sprite::StaticRegisterClassID();
    InvokeCameraClassRegistrations();
    InvokeRendererClassRegistrations();
}

// Registering during static initialisation makes the environment's SetUp run before the first
// test. GoogleTest owns the object and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new RendererClassesEnvironment(&RegisterLineTrailTestClasses));
}

void LineTrailTest::SetUp()
{
    CameraTest::SetUp();
    m_Allocator.Init(m_Pages);
    // The clock is reset and installed before the time manager is created, so the manager starts
    // from 100 in every test, whatever the previous one added.
    s_LineTrailClock = 100.0;
    SetPlatformClock(&LineTrailClock);
    m_Time = InstallTimeManagerForTests();
    // The first frames after a reset hold and then take the nominal step; from then on the clock
    // moves by what the platform clock moved.
    AdvanceTime(0.0);
    AdvanceTime(0.0);
}

void LineTrailTest::TearDown()
{
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
    // The slot is emptied by hand, as it would otherwise keep the address of the deleted time
    // manager.
    GetManagerContext().managers[kTimeManagerSlot] = nullptr;
    SetPlatformClock(nullptr);
    m_Pages.Release();
    // Set only when the test asked for a recording device. The previous device is installed before
    // this one is deleted, so the current device is never a freed one.
    if (m_Device != nullptr)
    {
        InstallGfxDevice(m_Previous);
        delete m_Device;
        m_Device = nullptr;
    }
    CameraTest::TearDown();
}

// Call it at most once per test: a second call would store the first recording device as the
// previous one.
RecordingGfxDevice& LineTrailTest::UseRecordingDevice()
{
    m_Previous = CurrentGfxDeviceUnchecked();
    m_Device = new RecordingGfxDevice(RecordingGfxDeviceOptions{});
    InstallGfxDevice(m_Device);
    DynamicVBO::BeginFrame();
    return *m_Device;
}

LineRenderer& LineTrailTest::MakeLine(const char* name, const std::vector<Vector3f>& positions, bool worldSpace)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    auto& line = *static_cast<LineRenderer*>(AddComponentByClassID(*gameObject, LineRenderer::kClassID));
    line.SetPositions(positions.data(), positions.size());
    line.SetUseWorldSpace(worldSpace);
    return line;
}

TrailRenderer& LineTrailTest::MakeTrail(const char* name, const Vector3f& position)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    // The object is moved before the trail is added, so the trail begins at this position and has
    // no jump from the origin behind it.
    gameObject->GetTransform<Transform>()->SetPosition(position);
    return *static_cast<TrailRenderer*>(AddComponentByClassID(*gameObject, TrailRenderer::kClassID));
}

Camera& LineTrailTest::MakeViewCamera(const Vector3f& position)
{
    Camera& camera = MakeCamera("view");
    MoveTo(camera, position);
    return camera;
}

void LineTrailTest::MoveTo(Vorna::Component& component, const Vector3f& position)
{
    component.GetGameObject().GetTransform<Transform>()->SetPosition(position);
}

// Calls the preparation directly, without culling, so the test decides which lines a camera sees.
// The copy turns the line pointers into the base pointers the callback takes.
void LineTrailTest::PrepareLines(Camera& camera, const std::vector<LineRenderer*>& lines)
{
    std::vector<BaseRenderer*> list(lines.begin(), lines.end());
    LineRenderer::PrepareGeometryForCamera(list.data(), int32_t(list.size()), &camera, camera.GetWorldToCameraMatrix());
}

void LineTrailTest::PrepareTrails(Camera& camera, const std::vector<TrailRenderer*>& trails)
{
    std::vector<BaseRenderer*> list(trails.begin(), trails.end());
    TrailRenderer::PrepareGeometryForCamera(list.data(), int32_t(list.size()), &camera, camera.GetWorldToCameraMatrix());
}

// The offset is in bytes and is added before the cast to vertices. A line that no camera has
// prepared gives null.
const LineVertex* LineTrailTest::VerticesOf(const LineTrailGeometryCache& cache)
{
    const auto* base = static_cast<const uint8_t*>(cache.chunk.vertexPointer);
    return base != nullptr ? reinterpret_cast<const LineVertex*>(base + cache.vertexOffset) : nullptr;
}

// Passing 0 still runs an update. The result is the time manager's own time, which need not equal
// the clock's.
float LineTrailTest::AdvanceTime(double seconds)
{
    s_LineTrailClock += seconds;
    m_Time->Update();
    return float(m_Time->GetCurTime());
}

// Does by hand what follows a move of the trail: first the change is reported, then the scene
// membership is brought up to date.
void LineTrailTest::UpdateTrail(TrailRenderer& trail)
{
    trail.OnTrailTransformChanged();
    trail.SyncSceneMembership();
}

void LineTrailTest::FillQueue(RenderNodeQueue& queue, const std::vector<BaseRenderer*>& renderers)
{
    // The arrays are members and reach full size before their addresses go into the lists below.
    // Three renderers give the visible list 0, 1, 2, all in the dynamic part, and the other parts
    // stay empty.
    m_SceneNodes.assign(renderers.size(), RendererSceneNode());
    m_SceneBounds.assign(renderers.size(), AABB::zero);
    m_Visible.clear();
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        m_SceneNodes[i].renderer = renderers[i];
        m_Visible.push_back(int32_t(i));
    }
    ScenePartList groups[kScenePartCount];
    VisibleNodeList lists[kScenePartCount];
    groups[kScenePartDynamic] = ScenePartList{m_SceneBounds.data(), m_SceneNodes.data(), uint32_t(m_SceneNodes.size())};
    lists[kScenePartDynamic] = VisibleNodeList{m_Visible.data(), uint32_t(m_Visible.size())};
    CompleteRenderNodeQueue(PrepareRenderNodeQueue(queue, groups, lists, kRenderNodeQueueForCamera));
}

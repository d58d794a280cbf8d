// Scripts' camera, GL and mouse-event calls against the engine doing the same work directly:
// Camera.WorldToScreenPoint, GL.Vertex3 between Begin and End, and one steady SendMouseEvents
// frame over two cameras (against the engine's own camera checks, rays, picks and hover messages).
#include <cmath>
#include <limits>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputScriptingQueries.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Text/GUIElement.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/SendMouseEvents.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Compares script-facing calls with direct engine calls on one lazily built scene. The fixture
// brings up classes, script host, screen, graphics device, physics and input in that order, then
// adds the cameras and boxes. The point and mouse benchmarks use those cameras through both
// routes; the vertex benchmark needs only the started engine and swaps in its own device for its
// duration. Each benchmark gives a measured and a baseline lambda to the same speedup report. The
// scene is shared and lasts until the program ends, so a benchmark that changes global state has
// to put it back.
class CameraBenchmarkScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
};

ScreenManager* MakeCameraBenchmarkScreen()
{
    return VORNA_NEW(CameraBenchmarkScreen, kMemManager)();
}

// Two cameras at (0, 0, 0) and (100, 0, 0) looking down +z at a box each, the pointer over
// them, physics and input in their slots; made once.
struct CameraBenchmarkScene
{
    // The order matters: classes are registered before the host starts, the screen factory is set
    // before the screen manager is created, and both managers are in their slots before any
    // collider or camera is added.
    CameraBenchmarkScene()
    {
        RegisterScriptedClassesForTests();
        InputManager::StaticRegisterClassID();
        InvokeMeshClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokePhysicsClassRegistrations();
        host.Start("CameraScriptingBenchmarks", {});
        SetScreenManagerFactory(&MakeCameraBenchmarkScreen);
        CreateScreenManager();
        StartGraphicsDevice(0);
        ShaderPropertySheet::CreateShared();
        physics = VORNA_NEW(PhysicsManager, kMemManager)(kMemManager, kCreateObjectDefault);
        SetManagerInContext(kPhysicsManagerSlot, physics);
        input = VORNA_NEW(InputManager, kMemManager)(kMemManager, kCreateObjectDefault);
        SetManagerInContext(kInputManagerSlot, input);
        // The middle of the 800 x 600 screen, so a camera covering the whole screen casts its ray
        // straight ahead into the box 5 units in front of it.
        input->SetMousePosition(Vector2f(400, 300));
        for (const float x : {0.0f, 100.0f})
        {
            GameObject* eye = CreateGameObject("eye");
            eye->GetTransform<Transform>()->SetPosition(Vector3f(x, 0, 0));
            // The exact float comparison is fine here because x is one of the two literals in the
            // list, not a computed value.
            cameras[x == 0.0f ? 0 : 1] = static_cast<Camera*>(AddComponentByClassID(*eye, Camera::kClassID));
            GameObject* box = CreateGameObject("box");
            box->GetTransform<Transform>()->SetPosition(Vector3f(x, 0, 5));
            AddComponentByClassID(*box, BoxCollider::kClassID);
        }
        cameras[1]->SetDepth(1.0f);
        // Has to follow the camera setup, because the mouse baseline walks the manager's camera
        // lists.
        GetRenderManager().ApplyPendingCameraChanges();
        // Wraps cameras[0], the camera the direct baseline calls, so both sides transform points
        // with the same matrices.
        managed = static_cast<VornaEngine::Camera*>(GetOrCreateScriptingWrapper(cameras[0]));
    }

    // Members are destroyed in reverse order, so the managed reference goes before the host it
    // depends on.
    ScriptHostForTests host;
    PhysicsManager* physics = nullptr;
    InputManager* input = nullptr;
    Camera* cameras[2] = {};
    Managed::Ref<VornaEngine::Camera> managed;
};

CameraBenchmarkScene& GetCameraBenchmarkScene()
{
    // Built on the first call, so whichever benchmark runs first pays for the start-up, before its
    // timed loop.
    static CameraBenchmarkScene s_Scene;
    return s_Scene;
}

void BM_CameraWorldToScreenPoint(benchmark::State& state)
{
    CameraBenchmarkScene& scene = GetCameraBenchmarkScene();
    constexpr int kPoints = 1000000;
    float sink = 0.0f;
    auto measured = [&] {
        // The mask cycles x through 0 to 15 (i = 18 gives 2), so the argument varies at almost no
        // cost. Adding to sink keeps the calls from being optimized away.
        for (int i = 0; i < kPoints; ++i)
            sink += scene.managed->WorldToScreenPoint(VornaEngine::Vector3{float(i & 15), 1.0f, 10.0f}).x;
    };
    auto baseline = [&] {
        for (int i = 0; i < kPoints; ++i)
            sink += scene.cameras[0]->WorldToScreenPoint(Vector3f(float(i & 15), 1.0f, 10.0f)).x;
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 3);
    benchmark::DoNotOptimize(sink);
}

void BM_GLVertex3(benchmark::State& state)
{
    // Called for its side effect: the engine must be running, and its device installed, before
    // that device is saved below.
    GetCameraBenchmarkScene();
    RecordingGfxDevice device;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    // GL calls go to the current device, so the local one must be installed before the first
    // Begin. The baseline calls the same object directly.
    InstallGfxDevice(&device);
    constexpr int kVertices = 1000;
    auto measured = [&] {
        VornaEngine::GL::BeginInternal(VornaEngine::GL::kTriangles);
        for (int i = 0; i < kVertices; ++i)
            VornaEngine::GL::Vertex3(float(i), 0.5f, 0.25f);
        VornaEngine::GL::End();
    };
    auto baseline = [&] {
        device.ImmediateStart(GfxPrimitiveType::Triangles, nullptr);
        for (int i = 0; i < kVertices; ++i)
            device.ImmediateAddVertex(float(i), 0.5f, 0.25f);
        device.ImmediateFinish();
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    // The installed device lives on this function's stack. Without this line the global pointer
    // would dangle after return and later benchmarks would draw through it.
    InstallGfxDevice(previous);
}

void BM_SendMouseEventsSteadyFrame(benchmark::State& state)
{
    CameraBenchmarkScene& scene = GetCameraBenchmarkScene();
    int hits = 0;
    auto measured = [&] { VornaEngine::SendMouseEvents::DoSendMouseEvents(1); };
    // The frame's work done by the engine itself: the listed cameras, each checked for a target
    // texture, the pointer inside its pixel rectangle, a GUI layer and its event mask; its ray,
    // pick distance and masks, the physics pick (and the 2D one where that module is present)
    // into the hit slots; then per slot the mouse button's states and the steady hover's
    // OnMouseOver to the object under the pointer. (It once made only the two rays and physics
    // picks; it once left out every camera with a target texture's ID, where the frame leaves out
    // only those whose texture lives.)
    GameObject* lastHits[3] = {};
    core::string inputError;
    auto baseline = [&] {
        const Vector2f mouse = scene.input->GetMousePosition();
        // Slot 0 holds the GUI hit, slot 1 the 3D physics hit and slot 2 the 2D one. They start
        // empty each frame but carry over from camera to camera, so a later camera can replace or
        // clear an earlier hit.
        GameObject* found[3] = {};
        const RenderManager& manager = GetRenderManager();
        for (const RenderManager::CameraList* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
            for (const int32_t cameraID : *list)
            {
                // The lists hold instance IDs, so a camera that no longer exists resolves to null
                // and is skipped.
                const Camera* camera = PPtr<Camera>(cameraID).Get();
                if (camera == nullptr)
                    continue;
                const int32_t texture = camera->GetTargetTextureInstanceID();
                if (texture != 0 && Object::IDToPointer(texture) != nullptr)
                    continue;
                const Rectf rect = camera->GetTargetPixelRect();
                // Left and bottom edges are inside, right and top are not: with x = 0 and width
                // 800, 799 passes and 800 fails. Two rectangles side by side therefore never both
                // claim the pointer.
                if (!(mouse.x >= rect.x && mouse.x < rect.x + rect.width && mouse.y >= rect.y && mouse.y < rect.y + rect.height))
                    continue;
                // Comes before the event mask test, so a camera with an empty mask can still
                // supply a GUI hit. A layer that finds nothing clears the slot; a camera without a
                // layer leaves it alone.
                if (GUILayer* layer = camera->GetGameObject().QueryComponent<GUILayer>())
                {
                    GUIElement* element = layer->HitTest(mouse);
                    found[0] = element != nullptr ? element->GetGameObjectPtr() : nullptr;
                }
                if (camera->GetEventMask() == 0)
                    continue;
                const Ray ray = camera->ScreenPointToRay(Vector3f(mouse.x, mouse.y, 0));
                // Length along the ray that spans the clip range in z: near 0.3, far 1000 and
                // direction z 0.5 give 999.7 / 0.5 = 1999.4. The guard turns a z of practically
                // zero into an infinite distance instead of dividing by it.
                const float distance = std::fabs(ray.direction.z) < 8.0f * std::numeric_limits<float>::denorm_min()
                                           ? std::numeric_limits<float>::infinity()
                                           : std::fabs((camera->GetFarClipPlane() - camera->GetNearClipPlane()) / ray.direction.z);
                // A pick needs a distance, a direction and a finite origin; its direction is unit.
                const float length = Magnitude(ray.direction);
                // One test covers the three origin components, because a NaN or infinity in any of
                // them makes the sum non-finite.
                const bool pickable = distance >= std::numeric_limits<float>::epsilon() && length > 1e-5f &&
                                      std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z);
                // With a zero length this holds non-finite values, which is harmless because both
                // picks check pickable before they use it.
                const Ray pick(ray.origin, ray.direction / length);
                // A layer must be in both masks, and bit 2 is dropped whatever they say: two full
                // masks give 0xFFFFFFFB.
                const int32_t mask = int32_t(camera->GetCullingMask() & camera->GetEventMask() & ~(1u << 2));
                // With flags 1 or 2, a miss empties the slot; with other values the object found
                // through an earlier camera stays. On a hit, the later camera wins either way.
                const bool clears = camera->GetClearFlags() == 1 || camera->GetClearFlags() == 2;
                RaycastHit hit;
                if (pickable && GetRaycastInterface()->Raycast(pick.origin, pick.direction, distance, mask, 0, hit))
                    found[1] = GetRaycastInterface()->GetHitGameObject(hit);
                else if (clears)
                    found[1] = nullptr;
                IPhysics2D* physics2D = GetPhysics2DManager();
                RaycastHit2D hit2D;
                if (physics2D != nullptr && pickable && physics2D->GetRayIntersection(pick, hit2D, uint32_t(mask), distance))
                    found[2] = physics2D->GetHitGameObject(hit2D);
                else if (clears)
                    found[2] = nullptr;
            }
        for (int slot = 0; slot < 3; ++slot)
        {
            bool down = false, held = false;
            QueryMouseButton(scene.input, 0, kInputKeyDown, down, inputError);
            QueryMouseButton(scene.input, 0, kInputKeyHeld, held, inputError);
            if (found[slot] != nullptr)
            {
                // lastHits outlives the lambda call, so only the first frame sends OnMouseEnter;
                // later frames over the same object send just OnMouseOver.
                if (found[slot] != lastHits[slot])
                    SendMessageToScripts(*found[slot], "OnMouseEnter", nullptr);
                SendMessageToScripts(*found[slot], "OnMouseOver", nullptr);
                ++hits;
            }
            lastHits[slot] = found[slot];
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    benchmark::DoNotOptimize(hits);
}

// Each iteration already makes a million calls, so the count is fixed at three instead of being
// left to the library.
BENCHMARK(BM_CameraWorldToScreenPoint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GLVertex3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendMouseEventsSteadyFrame)->Unit(benchmark::kMicrosecond);
}

// VornaEngine.Camera's rendering side: the HDR, sort and depth-texture properties, renders on
// demand with their frame events reaching the three listener slots in combination order,
// CopyFrom, and the camera's pick through real 3D physics with its masks and early answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/ScriptBindings/CameraBindings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace CameraFrameTests
{
// Native cameras are driven through their managed wrappers, and the results are read back from
// both sides. Static listener methods append lines to one shared list, which the tests compare to
// learn who was called and in what order. That list and the three delegate slots outlive a single
// test, so the fixture clears the list before each test and empties the slots after it. Log output
// is caught by a recorder that listens only while it is in scope. The pick tests extend the same
// fixture with a physics manager and one box, then vary layers, masks, rays and distances.
VORNA_DECLARE_ASSEMBLY(CameraFrameTestAssembly)
VORNA_ASSEMBLY(CameraFrameTestAssembly, "CameraFrameTests.dll")

std::vector<std::string>& FrameHeard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

// Listeners as scripts write them: each notes its name and the camera's game object.
class Listeners : public System::Object
{
    VORNA_CLASS(Listeners, System::Object)
public:
    static void First(VornaEngine::Camera* camera) { FrameHeard().push_back("first " + Name(camera)); }
    static void Second(VornaEngine::Camera* camera) { FrameHeard().push_back("second " + Name(camera)); }
    // Notes nothing before raising, so the heard lines show just the listeners that ran ahead of
    // it.
    static void Throws(VornaEngine::Camera*) { Managed::Raise<System::InvalidOperationException>("listener failed"); }

private:
    static std::string Name(VornaEngine::Camera* camera)
    {
        const ::Camera* native = static_cast<const ::Camera*>(GetCachedPtrFromScriptingObject(camera));
        return native != nullptr ? native->GetName() : "<none>";
    }
};
}

// ListenerOf looks these methods up by name and dereferences the result unchecked, so a new
// listener needs its entry here before a test can name it.
VORNA_CLASS_BEGIN(CameraFrameTests::Listeners, "CameraFrameTests", "Listeners", CameraFrameTests::CameraFrameTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(First);
    VORNA_METHOD(Second);
    VORNA_METHOD(Throws);
VORNA_CLASS_END

namespace
{
using ManagedCamera = VornaEngine::Camera;
using Listener = ManagedCamera::CameraEventDelegate;
using CameraFrameTests::FrameHeard;

Managed::Ref<Listener> ListenerOf(const char* method)
{
    // The target is null because the listeners are static methods. Create's result is cast to the
    // camera's own delegate type, which the slots take.
    return Managed::Cast<Listener>(System::MulticastDelegate::Create(
        Listener::StaticClass(), nullptr, *CameraFrameTests::Listeners::StaticClass().FindMethod(method)).Get());
}

Managed::Ref<Listener> Combined(const char* first, const char* second)
{
    // The order of the arguments is the order of the calls: Combined("Second", "First") is heard
    // as second, then first.
    return Managed::Cast<Listener>(System::MulticastDelegate::Combine(ListenerOf(first).Get(), ListenerOf(second).Get()).Get());
}

// Registers itself on construction and unregisters with the same function and pointer on
// destruction, so it holds just the messages logged during its own scope.
class FrameLog
{
public:
    FrameLog() { RegisterLogMessageCallback(&Record, this); }
    ~FrameLog() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<std::string> messages;

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        // The callback hands its context back as a const pointer; casting the const away is valid
        // because the logs are declared as non-const objects.
        static_cast<FrameLog*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

class CameraScriptFrameTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        InstallManagedCameraCallbacks();
        FrameHeard().clear();
    }
    void TearDown() override
    {
        // The slots are static: a delegate left here would also be called by the renders of later
        // tests.
        ManagedCamera::s_PreCullDelegate = nullptr;
        ManagedCamera::s_PreRenderDelegate = nullptr;
        ManagedCamera::s_PostRenderDelegate = nullptr;
        CameraTest::TearDown();
    }
    // Returned in a Ref, so the wrapper stays referenced for as long as the test uses it.
    Managed::Ref<ManagedCamera> Wrap(Camera& camera) { return static_cast<ManagedCamera*>(GetOrCreateScriptingWrapper(&camera)); }
};
}

TEST_F(CameraScriptFrameTest, SortAndDepthTextureModesAreStoredAndMotionVectorsBringDepth)
{
    Camera& native = MakeCamera("modes");
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    native.GetWorldToCameraMatrix();
    native.GetProjectionMatrix();
    camera->SetTransparencySortMode(2);
    EXPECT_EQ(native.GetTransparencySortMode(), 2);
    EXPECT_EQ(camera->GetTransparencySortMode(), 2);

    struct Case
    {
        int32_t asked;
        int32_t stored;
        size_t warnings;
    };
    // Mode 4 needs bit 1 beside it: 4 is stored as 5 and 6 as 7, each with one warning, while 5
    // already has the bit and passes silently. The same camera takes each case in turn, so a value
    // left over from the case before would show.
    for (const Case c : {Case{1, 1, 0}, Case{4, 5, 1}, Case{6, 7, 1}, Case{5, 5, 0}, Case{0, 0, 0}})
    {
        FrameLog log;
        camera->SetDepthTextureMode(c.asked);
        EXPECT_EQ(camera->GetDepthTextureMode(), c.stored) << c.asked;
        // An assertion that ends the test, because the text check below indexes the first message.
        ASSERT_EQ(log.messages.size(), c.warnings) << c.asked;
        if (c.warnings != 0)
        {
            EXPECT_EQ(log.messages[0], "Motion vectors require depth texture. Adding this flag to depthTexureMode");
        }
    }
    // The HDR answer is the camera's own judgement: off without the flag.
    EXPECT_FALSE(camera->GetHdr());
    native.SetHDR(true);
    // Compared with the native calculation rather than with true, since setting the flag alone
    // need not decide the answer.
    EXPECT_EQ(camera->GetHdr(), native.CalculateUsingHDR());
}

TEST_F(CameraScriptFrameTest, ARenderOnDemandFiresEveryStageToItsListenersInCombinationOrder)
{
    Camera& native = MakeCamera("eye");
    // A disabled camera still renders when asked to.
    native.SetEnabled(false);
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    ManagedCamera::s_PreCullDelegate = ListenerOf("First");
    // The two combined slots hold the same listeners in opposite orders, so the expected list
    // tells combination order from any fixed one.
    ManagedCamera::s_PreRenderDelegate = Combined("Second", "First");
    ManagedCamera::s_PostRenderDelegate = Combined("First", "Second");
    camera->Render();
    EXPECT_EQ(FrameHeard(), (std::vector<std::string>{"first eye", "second eye", "first eye", "first eye", "second eye"}));

    // Without a shader (and with a null tag) it renders as Render does.
    FrameHeard().clear();
    camera->RenderWithShader(nullptr, nullptr);
    // One pre-cull line, two pre-render and two post-render make five.
    EXPECT_EQ(FrameHeard().size(), 5u);
}

TEST_F(CameraScriptFrameTest, FireMethodsWithoutListenersAllocateNothingAndAListenersExceptionStopsItsChain)
{
    Camera& native = MakeCamera("quiet");
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    // Counted after the wrapper exists, so its creation is not charged to the loop. With 300
    // calls, even an object kept per call to one stage would show.
    const size_t before = Managed::GetObjectCount();
    for (int i = 0; i < 100; ++i)
    {
        ManagedCamera::FireOnPreCull(camera.Get());
        ManagedCamera::FireOnPreRender(camera.Get());
        ManagedCamera::FireOnPostRender(camera.Get());
    }
    EXPECT_EQ(Managed::GetObjectCount(), before);

    // Combining a pair with a third listener gives one chain of First, Throws, Second. Second is
    // never heard because the exception leaves the chain at Throws.
    ManagedCamera::s_PostRenderDelegate = Managed::Cast<Listener>(
        System::MulticastDelegate::Combine(Combined("First", "Throws").Get(), ListenerOf("Second").Get()).Get());
    EXPECT_THROW(ManagedCamera::FireOnPostRender(camera.Get()), Managed::Thrown<System::InvalidOperationException>);
    EXPECT_EQ(FrameHeard(), std::vector<std::string>{"first quiet"});
    // From the engine's render the exception is logged and the frame goes on.
    FrameHeard().clear();
    // Starts after the direct call above, so what it holds comes from the render alone.
    FrameLog log;
    camera->Render();
    EXPECT_EQ(FrameHeard(), std::vector<std::string>{"first quiet"});
    bool logged = false;
    // The text is searched for inside each message, as the log entry may carry more than the
    // exception's own words.
    for (const std::string& message : log.messages)
        logged = logged || message.find("listener failed") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(CameraScriptFrameTest, CopyFromTakesTheOthersPlaceAndSettingsAndRefusesNull)
{
    Camera& source = MakeCamera("source");
    // Position and layer belong to the game object rather than the camera component, so they show
    // that the copy reaches past the component.
    source.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(1, 2, 3));
    source.GetGameObject().SetLayer(9);
    source.SetFieldOfView(33.0f);
    source.SetDepthTextureMode(1);
    Camera& target = MakeCamera("target");
    Managed::Ref<ManagedCamera> camera = Wrap(target);
    camera->CopyFrom(Wrap(source).Get());
    EXPECT_EQ(target.GetFieldOfView(), 33.0f);
    EXPECT_EQ(target.GetDepthTextureMode(), 1u);
    EXPECT_EQ(target.GetGameObject().GetLayer(), 9);
    EXPECT_EQ(target.GetGameObject().GetTransform<Transform>()->GetPosition(), Vector3f(1, 2, 3));

    // Moved away from the copied 33, so a refused copy that still wrote the source's value would
    // be noticed.
    target.SetFieldOfView(50.0f);
    FrameLog log;
    camera->CopyFrom(nullptr);
    EXPECT_EQ(log.messages, std::vector<std::string>{"Camera to copy from must not be null"});
    EXPECT_EQ(target.GetFieldOfView(), 50.0f);
}

namespace
{
// A camera at the origin looking down +z at a box 5 ahead, with the physics manager in its slot.
class CameraPickTest : public CameraScriptFrameTest
{
protected:
    void SetUp() override
    {
        CameraScriptFrameTest::SetUp();
        // In the slot before the collider is added, so the collider is created with a physics
        // manager present.
        SetManagerInContext(kPhysicsManagerSlot, &m_Physics);
        GameObject* box = CreateGameObject("box");
        m_Objects.push_back(box);
        box->GetTransform<Transform>()->SetPosition(Vector3f(0, 0, 5));
        AddComponentByClassID(*box, BoxCollider::kClassID);
        m_Box = box;
    }
    void TearDown() override
    {
        // The base tears down while the manager is still in its slot. The slot is emptied
        // afterwards, before m_Physics dies with the fixture, so it never points at a destroyed
        // manager.
        CameraScriptFrameTest::TearDown();
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
    }

    PhysicsManager m_Physics{kMemManager, kCreateObjectDefault};
    GameObject* m_Box = nullptr;
};
}

TEST_F(CameraPickTest, ThePickUsesTheCamerasMasksWithoutLayerTwoAndAnswersNullForBadRays)
{
    Camera& native = MakeCamera("picker");
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    // The direction is 3 long, yet distance counts in world units: the box's near face is at 4.5,
    // so the 4.0 case below misses, where 4 times 3 would have reached it.
    const VornaEngine::Ray ahead{{0, 0, 0}, {0, 0, 3}};
    Managed::Ref<VornaEngine::GameObject> hit = camera->RaycastTry(ahead, 100.0f, 0);
    ASSERT_NE(hit.Get(), nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(hit.Get()), m_Box);

    struct MaskCase
    {
        int32_t layer;
        uint32_t culling;
        uint32_t event;
        bool hits;
    };
    // A hit needs the box's layer bit in both masks, and layer 2 is left out even when both are
    // full. For layer 8, clearing bit 8 in either mask is enough to miss.
    for (const MaskCase c : {MaskCase{8, 1u << 8, ~0u, true}, MaskCase{8, ~0u, 1u << 8, true}, MaskCase{8, ~(1u << 8), ~0u, false},
                             MaskCase{8, ~0u, ~(1u << 8), false}, MaskCase{2, ~0u, ~0u, false}, MaskCase{0, ~0u, ~0u, true}})
    {
        m_Box->SetLayer(c.layer);
        native.SetCullingMask(c.culling);
        native.SetEventMask(c.event);
        EXPECT_EQ(camera->RaycastTry(ahead, 100.0f, 0).Get() != nullptr, c.hits) << c.layer << " " << c.culling << " " << c.event;
    }
    // Layer and masks go back to a hitting state, so each miss below is due to its ray or
    // distance.
    m_Box->SetLayer(0);
    native.SetCullingMask(~0u);
    native.SetEventMask(~0u);

    struct RayCase
    {
        VornaEngine::Ray ray;
        float distance;
        bool hits;
    };
    const float nan = std::nanf("");
    // Zero, tiny and NaN distances answer null, as do NaN origins and directions. A direction 1e-6
    // long is refused while one of 2e-5 still hits, so the shortest accepted length lies between
    // them. The last ray is valid but points away from the box.
    for (const RayCase c : {RayCase{ahead, 4.0f, false}, RayCase{ahead, 0.0f, false}, RayCase{ahead, 1e-8f, false},
                            RayCase{ahead, nan, false}, RayCase{{{0, 0, 0}, {0, 0, 1e-6f}}, 100.0f, false},
                            RayCase{{{0, 0, 0}, {0, 0, 2e-5f}}, 100.0f, true}, RayCase{{{0, 0, 0}, {nan, 0, 1}}, 100.0f, false},
                            RayCase{{{nan, 0, 0}, {0, 0, 1}}, 100.0f, false}, RayCase{{{0, 0, 0}, {0, 0, -1}}, 100.0f, false}})
        EXPECT_EQ(camera->RaycastTry(c.ray, c.distance, 0).Get() != nullptr, c.hits) << c.distance << " " << c.ray.direction.z;

    // Without 2D physics the 2D pick answers null.
    EXPECT_EQ(camera->RaycastTry2D(ahead, 100.0f, ~0).Get(), nullptr);
    // The camera was made last, so it is the one destroyed. Its wrapper lives on in the Ref, and a
    // call through it raises instead of reaching the dead object.
    DestroyLast();
    EXPECT_THROW(camera->RaycastTry(ahead, 100.0f, 0), Managed::Thrown<System::NullReferenceException>);
}

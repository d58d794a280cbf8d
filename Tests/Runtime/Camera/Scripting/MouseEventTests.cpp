// VornaEngine.SendMouseEvents over scripted input and real 3D physics: the messages of a press,
// drag, release and click over a box and of the pointer entering and leaving it; a frame the GUI
// used; a press and release within one frame; two cameras, where the later camera's hit wins and
// its miss clears only with clear flags 1 or 2; the picks kept to the camera's culling and event
// masks; a camera rendering into a texture left out; a receiver emptying the records inside a
// message; the hit and its camera held while hovered and let go after; and a steady frame that
// allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SendMouseEvents.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace CameraMouseTests
{
VORNA_DECLARE_ASSEMBLY(CameraMouseTestAssembly)
VORNA_ASSEMBLY(CameraMouseTestAssembly, "CameraMouseTests.dll")

std::vector<std::string>& MouseHeard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

// Set: an enter message empties the dispatch's records, as a receiver may.
bool& ResetOnEnter()
{
    static bool s_Reset = false;
    return s_Reset;
}

// Answers each mouse message with its object's name and the message.
class MouseProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MouseProbe, VornaEngine::GameBehaviour)
public:
    void OnMousePress() { Note("Press"); }
    void OnMouseClick() { Note("Click"); }
    void OnMouseRelease() { Note("Release"); }
    void OnMouseDrag() { Note("Drag"); }
    void OnMouseOver() { Note("Over"); }
    void OnMouseExit() { Note("Exit"); }
    void OnMouseEnter()
    {
        Note("Enter");
        if (ResetOnEnter())
            VornaEngine::SendMouseEvents::InitStatics();
    }

private:
    void Note(const char* message)
    {
        const ::GameObject* native = static_cast<const ::GameObject*>(GetCachedPtrFromScriptingObject(GetGameObject().Get()));
        MouseHeard().push_back(std::string(native->GetName()) + " " + message);
    }
};
}

VORNA_CLASS_BEGIN(CameraMouseTests::MouseProbe, "CameraMouseTests", "MouseProbe", CameraMouseTests::CameraMouseTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnMousePress);
    VORNA_METHOD(OnMouseClick);
    VORNA_METHOD(OnMouseRelease);
    VORNA_METHOD(OnMouseDrag);
    VORNA_METHOD(OnMouseOver);
    VORNA_METHOD(OnMouseExit);
    VORNA_METHOD(OnMouseEnter);
VORNA_CLASS_END

namespace
{
using CameraMouseTests::MouseHeard;
using Lines = std::vector<std::string>;
using VornaEngine::SendMouseEvents;

class MouseEventTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        SetManagerInContext(kPhysicsManagerSlot, &m_Physics);
        m_PreviousInput = TryGetInputManager();
        SetManagerInContext(kInputManagerSlot, &m_Input);
        SendMouseEvents::InitStatics();
        MouseHeard().clear();
        CameraMouseTests::ResetOnEnter() = false;
    }
    void TearDown() override
    {
        SendMouseEvents::InitStatics();
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        CameraTest::TearDown();
        SetManagerInContext(kInputManagerSlot, m_PreviousInput);
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
    }

    // A unit box with the probe script at (x, 0, 5).
    GameObject& Box(const char* name, float x)
    {
        GameObject* box = CreateGameObject(name);
        m_Objects.push_back(box);
        box->GetTransform<Transform>()->SetPosition(Vector3f(x, 0, 5));
        AddComponentByClassID(*box, BoxCollider::kClassID);
        Managed::Ref<VornaEngine::GameObject> managed = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(box));
        managed->AddComponentOfType<CameraMouseTests::MouseProbe>();
        return *box;
    }
    // At (x, 0, 0) looking down +z.
    Camera& Eye(const char* name, float x, float depth)
    {
        Camera& camera = MakeCamera(name, depth);
        camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(x, 0, 0));
        GetRenderManager().ApplyPendingCameraChanges();
        return camera;
    }
    // One frame: the pointer and button as given, the dispatch, the messages it sent.
    Lines Frame(float x, float y, bool held)
    {
        m_Input.SetMousePosition(Vector2f(x, y));
        if (held != m_Input.GetKey(kKeyMouse0))
            m_Input.SetMouseButton(0, held);
        MouseHeard().clear();
        SendMouseEvents::DoSendMouseEvents(1);
        m_Input.NewFrame();
        return MouseHeard();
    }
    Lines Over(bool held) { return Frame(400, 300, held); }
    Lines Away(bool held) { return Frame(5, 5, held); }

    PhysicsManager m_Physics{kMemManager, kCreateObjectDefault};
    InputManager m_Input{kMemManager, kCreateObjectDefault};
    InputManager* m_PreviousInput = nullptr;
    std::vector<RenderTexture*> m_Textures;
};
}

TEST_F(MouseEventTest, PressDragReleaseClickEnterOverAndExitFollowThePointerAndTheButton)
{
    Eye("eye", 0, 0);
    Box("box", 0);
    EXPECT_EQ(Over(false), (Lines{"box Enter", "box Over"}));
    EXPECT_EQ(Over(true), (Lines{"box Press", "box Over"}));
    EXPECT_EQ(Over(true), (Lines{"box Drag", "box Over"}));
    EXPECT_EQ(Over(false), (Lines{"box Click", "box Release", "box Over"}));
    EXPECT_EQ(Away(false), (Lines{"box Exit"}));
    EXPECT_EQ(Away(false), Lines{});
    // Pressed over the box, dragged away and released there: drags, a release, no click.
    Over(false);
    EXPECT_EQ(Over(true), (Lines{"box Press", "box Over"}));
    EXPECT_EQ(Away(true), (Lines{"box Drag", "box Exit"}));
    EXPECT_EQ(Away(true), (Lines{"box Drag"}));
    EXPECT_EQ(Away(false), (Lines{"box Release"}));
}

TEST_F(MouseEventTest, AReceiverEmptyingTheRecordsMidFrameStillHearsItsFrameOut)
{
    Eye("eye", 0, 0);
    Box("box", 0);
    CameraMouseTests::ResetOnEnter() = true;
    // The frame's hit is held through its messages: the over follows, and the hit is the last one.
    EXPECT_EQ(Over(false), (Lines{"box Enter", "box Over"}));
    CameraMouseTests::ResetOnEnter() = false;
    EXPECT_EQ(Over(false), (Lines{"box Over"}));
}

TEST_F(MouseEventTest, AFrameTheGUIUsedCastsNothingAndThePressInOneFrameClicksInTheNext)
{
    Eye("eye", 0, 0);
    Box("box", 0);
    Over(false);
    EXPECT_EQ(Over(true), (Lines{"box Press", "box Over"}));
    SendMouseEvents::SetMouseMoved();
    EXPECT_EQ(Over(true), (Lines{"box Drag", "box Exit"}));
    // The flag lasts one dispatch.
    EXPECT_EQ(Over(true), (Lines{"box Drag", "box Enter", "box Over"}));
    Over(false);

    // Down and up again before the frame's dispatch.
    m_Input.SetMouseButton(0, true);
    m_Input.SetMouseButton(0, false);
    EXPECT_EQ(Over(false), (Lines{"box Press", "box Over"}));
    EXPECT_EQ(Over(false), (Lines{"box Click", "box Release", "box Over"}));
}

TEST_F(MouseEventTest, TheLaterCamerasHitWinsAndItsMissClearsOnlyWhenItClears)
{
    Eye("first", 0, 0);
    Camera& second = Eye("second", 100, 1);
    Box("near", 0);
    GameObject& far = Box("far", 100);
    EXPECT_EQ(Over(false), (Lines{"far Enter", "far Over"}));

    // The later camera sees nothing: depth-only and nothing keep the first camera's hit.
    far.GetTransform<Transform>()->SetPosition(Vector3f(500, 0, 5));
    struct Case
    {
        uint32_t clearFlags;
        Lines heard;
    };
    for (const Case& c : {Case{Camera::kClearDepthOnly, {"far Exit", "near Enter", "near Over"}}, Case{Camera::kClearNothing, {"near Over"}},
                          Case{Camera::kClearSolidColor, {"near Exit"}}, Case{Camera::kClearSkybox, {}}})
    {
        second.SetClearFlags(c.clearFlags);
        EXPECT_EQ(Over(false), c.heard) << c.clearFlags;
    }

    // A camera whose event mask is 0 picks nothing.
    second.SetClearFlags(Camera::kClearDepthOnly);
    Camera& third = Eye("third", 0, 2);
    third.SetEventMask(0);
    EXPECT_EQ(Over(false), (Lines{"near Enter", "near Over"}));
    // Seen by another camera, the same box is another hit.
    third.SetEventMask(~0u);
    EXPECT_EQ(Over(false), (Lines{"near Exit", "near Enter", "near Over"}));
}

// The frame's picks keep to the layers of the camera's culling mask and event mask together
// (never layer 2), whatever the frame itself reads of the camera.
TEST_F(MouseEventTest, ThePickKeepsToTheCamerasCullingAndEventMasks)
{
    Camera& eye = Eye("eye", 0, 0);
    GameObject& box = Box("box", 0);
    struct Case
    {
        int32_t layer;
        uint32_t culling;
        uint32_t event;
        Lines heard;
    };
    for (const Case& c : {Case{8, 1u << 8, 1u << 8, {"box Enter", "box Over"}}, Case{8, ~(1u << 8), ~0u, {"box Exit"}},
                          Case{8, ~0u, 1u << 8, {"box Enter", "box Over"}}, Case{8, ~0u, ~(1u << 8) | 1u, {"box Exit"}},
                          Case{0, 1u, ~0u, {"box Enter", "box Over"}}, Case{2, ~0u, ~0u, {"box Exit"}}})
    {
        box.SetLayer(c.layer);
        eye.SetCullingMask(c.culling);
        eye.SetEventMask(c.event);
        EXPECT_EQ(Over(false), c.heard) << c.layer << " " << c.culling << " " << c.event;
    }
}

TEST_F(MouseEventTest, ACameraRenderingIntoATextureTakesNoPart)
{
    Eye("screen", 0, 0);
    Camera& offscreen = Eye("offscreen", 100, 1);
    offscreen.SetClearFlags(Camera::kClearSolidColor);
    Box("near", 0);
    Box("far", 100);
    auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Textures.push_back(texture);
    AddRenderTexture(texture->GetInstanceID(), kScreenWidth, kScreenHeight);
    offscreen.SetTargetTexture(texture->GetInstanceID());
    GetRenderManager().ApplyPendingCameraChanges();
    EXPECT_EQ(Over(false), (Lines{"near Enter", "near Over"}));
    offscreen.SetTargetTexture(0);
    GetRenderManager().ApplyPendingCameraChanges();
    EXPECT_EQ(Over(false), (Lines{"near Exit", "far Enter", "far Over"}));
}

TEST_F(MouseEventTest, TheHitsAndCamerasAreHeldWhileHoveredAndLetGoAfter)
{
    Camera& first = Eye("first", 0, 0);
    Camera& second = Eye("second", 100, 1);
    Box("near", 0);
    GameObject& far = Box("far", 100);
    System::Object* const held[] = {GetOrCreateScriptingWrapper(&far), GetOrCreateScriptingWrapper(&first),
                                    GetOrCreateScriptingWrapper(&second)};
    auto counts = [&] {
        std::vector<uint32_t> result;
        for (System::Object* object : held)
            result.push_back(object->GetReferenceCount());
        return result;
    };
    Away(false);
    const std::vector<uint32_t> idle = counts();
    Over(false);
    const std::vector<uint32_t> hovered = counts();
    EXPECT_NE(hovered, idle);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ((Over(false), counts()), hovered) << i;
    Away(false);
    EXPECT_EQ(counts(), idle);
}

TEST_F(MouseEventTest, ASteadyFrameWithTwoCamerasMakesNoManagedObjects)
{
    Eye("first", 0, 0);
    Eye("second", 100, 1);
    Box("near", 0);
    Box("far", 100);
    Over(false);
    Over(false);
    const size_t before = Managed::GetObjectCount();
    for (int i = 0; i < 50; ++i)
        Over(false);
    EXPECT_EQ(Managed::GetObjectCount(), before);
}

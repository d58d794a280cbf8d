// The root's active height in each scaling mode and fit rule, the pixel-size adjustment, the
// scale written (and anchors refreshed) only on a change, the list of enabled roots, and an
// orthographic-camera helper below a root switched off at its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIOrthographicCamera.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Vector3;

namespace
{
using UIRootTest = UIToolkitScene;
}

// Covers how a root turns the screen size into an active height, and that height into a scale of 2
// divided by it. A changed scale makes the root refresh the anchors below it, and the event camera
// does the same for the listed roots when the screen size changes. The tests call Start, Update
// and LateUpdate by hand, so each effect can be tied to one call. Anchored widgets serve as
// probes: a frame is resized without notice, and the anchored widget's width tells whether a
// refresh reached it.
TEST_F(UIRootTest, TheActiveHeightFollowsTheScreenWithinLimitsOrTheDesignSize)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("root");
    Managed::Ref<UIRoot> root = object->AddComponentOfType<UIRoot>();
    struct Case
    {
        int32_t width, height;
        int32_t mode;
        bool fitWidth, fitHeight, shrink;
        int32_t active;
        float adjustment;
    };
    // The screen-height rows keep the height between 320 and 1536. In portrait, 1334 × 1334 / 750
    // gives 2373, yet the adjustment stays 1 because 1334 is within the limits. The design is 1280
    // × 720: fitting the width on 1024 × 768 needs 1280 × 768 / 1024 = 960, fitting the height
    // 720. With both fits the larger height wins, with neither the smaller, so 2340 × 1080 gives
    // 1280 × 1080 / 2340 = 591.
    const Case cases[] = {
        {1334, 750, UIRoot::ScreenHeight, false, true, false, 750, 1.0f},
        {480, 270, UIRoot::ScreenHeight, false, true, false, 320, 320.0f / 270.0f},
        {2732, 2048, UIRoot::ScreenHeight, false, true, false, 1536, 0.75f},
        {750, 1334, UIRoot::ScreenHeight, false, true, true, 2373, 1.0f},
        {1024, 768, UIRoot::DesignSize, false, true, false, 720, 720.0f / 768.0f},
        {1024, 768, UIRoot::DesignSize, true, true, false, 960, 960.0f / 768.0f},
        {1024, 768, UIRoot::DesignSizeOnHandhelds, true, false, false, 960, 960.0f / 768.0f},
        {2340, 1080, UIRoot::DesignSize, false, false, false, 591, 591.0f / 1080.0f},
        {1024, 768, UIRoot::DesignSize, false, false, false, 720, 720.0f / 768.0f},
    };
    for (const Case& c : cases)
    {
        UIToolkitUITest::SetScreenSize(c.width, c.height);
        root->scalingMode = c.mode;
        root->fitWidth = c.fitWidth;
        root->fitHeight = c.fitHeight;
        root->shrinkInPortrait = c.shrink;
        EXPECT_EQ(root->GetActiveHeight(), c.active) << c.width << "x" << c.height << " mode " << c.mode;
        EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(), c.adjustment) << c.width << "x" << c.height << " mode " << c.mode;
    }
    root->scalingMode = UIRoot::ScreenHeight;
    // The result is the minimum height 320 divided by 2, so a height of 1 is counted as 2.
    EXPECT_FLOAT_EQ(root->PixelScaleFor(1), 160.0f);
    EXPECT_EQ(root->GetActiveScalingMode(), UIRoot::ScreenHeight);
    // The handheld mode is resolved to one of the two plain modes, here the design size.
    root->scalingMode = UIRoot::DesignSizeOnHandhelds;
    EXPECT_EQ(root->GetActiveScalingMode(), UIRoot::DesignSize);
    // An object with no root above it gets the neutral scale 1, even though a root exists
    // elsewhere in the scene.
    EXPECT_FLOAT_EQ(UIRoot::PixelScaleForHeight(MakeObject("no root").Get()), 1.0f);
}

TEST_F(UIRootTest, TheScaleIsWrittenAndTheAnchorsRefreshedOnlyWhenItChanges)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("root");
    Managed::Ref<UIRoot> root = object->AddComponentOfType<UIRoot>();
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 100, 100, object.Get());
    Managed::Ref<UIWidget> anchored = MakeWidget("anchored", 10, 10, object.Get());
    // Zero offsets on the four sides make the widget take the frame's exact size, so its width
    // goes from 10 to 100.
    anchored->AnchorToWithOffsets(frame->GetGameObject().Get(), 0, 0, 0, 0);
    root->Start();
    EXPECT_FLOAT_EQ(object->GetTransform()->GetLocalScale().x, 2.0f / 600.0f);

    // The frame changes without the anchored widget knowing; only a changed scale refreshes it.
    frame->SetWidth(50);
    // The screen is still 600 high, so the scale comes out the same and the widget keeps its
    // outdated width.
    root->Update();
    EXPECT_EQ(anchored->width, 100);
    // The new height changes the scale from 2/600 to 2/500, and that change brings the refresh.
    UIToolkitUITest::SetScreenSize(800, 500);
    root->Update();
    EXPECT_FLOAT_EQ(object->GetTransform()->GetLocalScale().y, 2.0f / 500.0f);
    EXPECT_EQ(anchored->width, 50);
}

// The helper would size its camera to screen pixels while the root scales to virtual ones: the
// root warns, switches it off and gives its camera size 1, and leaves its own scale alone.
TEST_F(UIRootTest, AtStartAnOrthographicCameraHelperBelowTheRootIsSwitchedOffWithAWarning)
{
    struct Warnings
    {
        // The log passes back the pointer given at registration as const, so the cast recovers the
        // vector. Other log types are ignored, which keeps the count of one meaningful.
        static void Record(const void* self, const char* message, const char*, LogType type, bool)
        {
            if (type == kLogTypeWarning)
                static_cast<std::vector<std::string>*>(const_cast<void*>(self))->push_back(message);
        }
    };
    std::vector<std::string> warnings;
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("root");
    Managed::Ref<UIRoot> root = object->AddComponentOfType<UIRoot>();
    Managed::Ref<VornaEngine::Camera> camera = MakeCamera("ui camera", true);
    // The helper's camera has to be below the root before Start, since that is when the root looks
    // for it.
    camera->GetTransform()->SetParent(object->GetTransform().Get(), false);
    camera->SetOrthographicSize(5.0f);
    Managed::Ref<UIOrthographicCamera> helper = camera->GetGameObject()->AddComponentOfType<UIOrthographicCamera>();
    RegisterLogMessageCallback(&Warnings::Record, &warnings);
    root->Start();
    // Both the function and its pointer identify the registration. It is removed before the
    // ASSERT, which can leave the test early and would otherwise keep a callback to a destroyed
    // vector.
    UnregisterLogMessageCallback(&Warnings::Record, &warnings);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("orthographic-camera helper")) << warnings[0];
    EXPECT_FALSE(helper->GetEnabled());
    EXPECT_FLOAT_EQ(1.0f, camera->GetOrthographicSize());
    EXPECT_FLOAT_EQ(1.0f, object->GetTransform()->GetLocalScale().x);

    // Without a helper the root scales its hierarchy at start.
    XeloTools::Destroy(helper.Get());
    Managed::Ref<UIRoot> plain = MakeObject("plain root")->AddComponentOfType<UIRoot>();
    plain->Start();
    EXPECT_FLOAT_EQ(2.0f / 600.0f, plain->GetTransform()->GetLocalScale().x);
}

TEST_F(UIRootTest, EnabledRootsAreListedInOrderAndBroadcastReachesTheirHierarchies)
{
    Managed::Ref<UIRoot> first = MakeObject("first")->AddComponentOfType<UIRoot>();
    Managed::Ref<UIRoot> second = MakeObject("second")->AddComponentOfType<UIRoot>();
    // This is a reference to the live list, so the removal below shows up in it without fetching
    // it again.
    UIRoot::List& list = UIRoot::GetList();
    ASSERT_EQ(list.size, 2);
    EXPECT_EQ(list[0].Get(), first.Get());
    EXPECT_EQ(list[1].Get(), second.Get());
    // Disabling takes the root out at once, and the next one moves up to index 0.
    first->SetEnabled(false);
    ASSERT_EQ(list.size, 1);
    EXPECT_EQ(list[0].Get(), second.Get());

    Managed::Ref<UIWidget> frame = MakeWidget("frame", 100, 100, second->GetGameObject().Get());
    Managed::Ref<UIWidget> anchored = MakeWidget("anchored", 10, 10, second->GetGameObject().Get());
    anchored->AnchorToWithOffsets(frame->GetGameObject().Get(), 0, 0, 0, 0);
    frame->SetWidth(40);
    // No Update or screen change happens here, so the new width can only come from the broadcast.
    UIRoot::Broadcast(System::String::New("RefreshAnchorsNow").Get());
    EXPECT_EQ(anchored->width, 40);
    // A null argument has to be accepted; nothing is expected of the result beyond the call
    // returning.
    UIRoot::BroadcastWithArgument(System::String::New("RefreshAnchorsNow").Get(), nullptr);
}

TEST_F(UIRootTest, ToolsCallARegisteredMethodOnOneTypeDownAHierarchyAndBroadcastToEveryObject)
{
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> inner = MakeObject("inner", top.Get());
    Managed::Ref<UIRoot> outerRoot = top->AddComponentOfType<UIRoot>();
    Managed::Ref<UIRoot> innerRoot = inner->AddComponentOfType<UIRoot>();
    // One call on the top object has to start the nested root too. Each root writes its own local
    // scale, regardless of the other.
    XeloTools::CallOnAll<UIRoot>(top.Get(), System::String::New("Start").Get());
    EXPECT_FLOAT_EQ(top->GetTransform()->GetLocalScale().x, 2.0f / 600.0f);
    EXPECT_FLOAT_EQ(inner->GetTransform()->GetLocalScale().x, 2.0f / 600.0f);
    // A method with parameters, or one no class registered, is not reached.
    XeloTools::CallOnAll<UIRoot>(top.Get(), System::String::New("ApplyScale").Get());
    XeloTools::CallOnAll<UIRoot>(top.Get(), System::String::New("NoSuchMethod").Get());

    // Neither root is given as parent here, as this broadcast doesn't go through the list of
    // roots.
    Managed::Ref<UIWidget> frame = MakeWidget("frame", 100, 100);
    Managed::Ref<UIWidget> anchored = MakeWidget("anchored", 10, 10);
    anchored->AnchorToWithOffsets(frame->GetGameObject().Get(), 0, 0, 0, 0);
    frame->SetWidth(60);
    XeloTools::Broadcast(System::String::New("RefreshAnchorsNow").Get());
    EXPECT_EQ(anchored->width, 60);
}

TEST_F(UIRootTest, TheActiveEventCameraRefreshesEveryRootsAnchorsWhenTheScreenSizeChanges)
{
    Managed::Ref<VornaEngine::Camera> camera = MakeCamera("ui camera", true);
    // With the camera at the origin, clip planes on both sides of it keep widgets at depth 0 in
    // view.
    camera->GetTransform()->SetPosition(Vector3::GetZero());
    camera->SetNearClipPlane(-10.0f);
    camera->SetFarClipPlane(10.0f);
    Managed::Ref<UICamera> eventCamera = camera->GetGameObject()->AddComponentOfType<UICamera>();
    EXPECT_TRUE(eventCamera->GetIsEventHandler());
    Managed::Ref<VornaEngine::GameObject> rootObject = MakeObject("root");
    rootObject->AddComponentOfType<UIRoot>();
    // Start is never called on this root, so its scale is written by hand: at 2/600 one widget
    // unit equals one pixel of a 600-high screen.
    rootObject->GetTransform()->SetLocalScale(Vector3{2.0f / 600.0f, 2.0f / 600.0f, 2.0f / 600.0f});
    AddPanel(rootObject.Get());
    Managed::Ref<UIWidget> screen = MakeWidget("screen", 10, 10, rootObject.Get());
    // With this timing the widget doesn't follow its target every frame, so a later change of
    // width is owed to the refresh.
    screen->anchorTiming = UIAnchoredRect::FirstUpdate;
    screen->AnchorTo(camera->GetTransform().Get());
    ASSERT_EQ(screen->width, 800);

    // This call runs with the screen still 800 wide, so the next one meets a changed size.
    eventCamera->LateUpdate();
    // The height stays 600, so the scale set by hand still fits and the full screen is 1000 units
    // wide.
    UIToolkitUITest::SetScreenSize(1000, 600);
    EXPECT_EQ(screen->width, 800);
    eventCamera->LateUpdate();
    EXPECT_EQ(screen->width, 1000);
    EXPECT_EQ(UICamera::lastScreenWidth, 1000);
}

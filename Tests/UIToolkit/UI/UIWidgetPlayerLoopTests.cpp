// Anchored widgets in the engine's frame: the player loop runs their Start and Update, they
// follow the camera's view and each other frame by frame, through a screen resize; and a hundred
// anchored widgets in steady frames allocate nothing.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Core/Time.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"

using VornaEngine::Vector3;

namespace
{
class UIWidgetPlayerLoopTest : public UIToolkitPlayerLoopScene
{
protected:
    UIWidgetPlayerLoopTest() : UIToolkitPlayerLoopScene(50.0) {}

    // Not started by hand: the player loop's first frame starts it.
    Managed::Ref<UIWidget> AddWidget(const char* name, VornaEngine::GameObject* parent)
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent);
        return object->AddComponentOfType<UIWidget>();
    }

    // An orthographic UI camera of size 1 under a root scaled by 2 / 600, so it shows the
    // screen in pixels; the full-screen widget anchored to the camera.
    void MakeScreen()
    {
        m_Camera = MakeCamera("ui camera", true);
        m_Camera->GetTransform()->SetPosition(Vector3::GetZero());
        m_Camera->SetNearClipPlane(-10.0f);
        m_Camera->SetFarClipPlane(10.0f);
        m_Root = MakeObject("root");
        m_Root->GetTransform()->SetLocalScale(Vector3{2.0f / 600.0f, 2.0f / 600.0f, 2.0f / 600.0f});
        m_Root->AddComponentOfType<UIPanel>();
        m_Screen = AddWidget("screen", m_Root.Get());
        m_Screen->AnchorTo(m_Camera->GetTransform().Get());
    }

    Managed::Ref<VornaEngine::Camera> m_Camera;
    Managed::Ref<VornaEngine::GameObject> m_Root;
    Managed::Ref<UIWidget> m_Screen;
};
}

TEST_F(UIWidgetPlayerLoopTest, AnchoredWidgetsFollowTheViewAndEachOtherFrameByFrameThroughAResize)
{
    MakeScreen();
    // Updated before the rect it is anchored to: it still sees that rect's placement of the frame.
    Managed::Ref<UIWidget> bar = AddWidget("bar", m_Root.Get());
    bar->pivot = UIWidget::Pivot::TopLeft;
    bar->AnchorToWithBoth(m_Screen->GetGameObject().Get(), 0.0f, 10, 1.0f, -50, 1.0f, -10, 1.0f, -10);
    Managed::Ref<UIWidget> middle = AddWidget("middle", m_Root.Get());
    middle->AnchorToWithFractions(m_Screen->GetGameObject().Get(), 0.25f, 0.25f, 0.75f, 0.75f);

    struct Expected
    {
        int32_t screenWidth;
        int32_t barWidth, barX, barY;
        int32_t middleWidth, middleHeight;
    };
    const Expected at800{800, 780, -390, 290, 400, 300};
    const Expected at1000{1000, 980, -490, 290, 500, 300};
    auto check = [&](const Expected& e, int frame) {
        EXPECT_EQ(m_Screen->width, e.screenWidth) << frame;
        EXPECT_EQ(m_Screen->height, 600) << frame;
        EXPECT_EQ(bar->width, e.barWidth) << frame;
        EXPECT_EQ(bar->height, 40) << frame;
        const Vector3 barPosition = bar->GetCachedTransform()->GetLocalPosition();
        EXPECT_EQ(barPosition.x, float(e.barX)) << frame;
        EXPECT_EQ(barPosition.y, float(e.barY)) << frame;
        EXPECT_EQ(middle->width, e.middleWidth) << frame;
        EXPECT_EQ(middle->height, e.middleHeight) << frame;
        EXPECT_TRUE(Vector3::OperatorEquals(middle->GetCachedTransform()->GetLocalPosition(), Vector3::GetZero())) << frame;
    };
    const int32_t firstFrame = VornaEngine::Time::GetFrameCount();
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame();
        EXPECT_TRUE(m_Screen->hasStarted && bar->hasStarted && middle->hasStarted);
        EXPECT_EQ(bar->anchorFrame, VornaEngine::Time::GetFrameCount()) << frame;
        check(at800, frame);
    }
    EXPECT_EQ(VornaEngine::Time::GetFrameCount(), firstFrame + 4);

    UIToolkitUITest::SetScreenSize(1000, 600);
    for (int frame = 4; frame < 7; ++frame)
    {
        Frame();
        check(at1000, frame);
    }
}

TEST_F(UIWidgetPlayerLoopTest, AHundredAnchoredWidgetsInSteadyFramesAllocateNothing)
{
    MakeScreen();
    std::vector<Managed::Ref<UIWidget>> widgets;
    for (int i = 0; i < 100; ++i)
    {
        Managed::Ref<UIWidget> widget = AddWidget("anchored", m_Root.Get());
        widget->AnchorToWithOffsets(m_Screen->GetGameObject().Get(), i, i, -i, -i);
        widgets.push_back(widget);
    }
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    ASSERT_EQ(widgets[99]->width, 800 - 198);
    // The engine's worker threads still free what earlier tests destroyed: let them settle.
    const LiveHeap before = ReadSettledLiveHeap();
    const size_t managedBefore = Managed::GetObjectCount();
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    const LiveHeap after = ReadLiveHeap();
    EXPECT_EQ(before.totalAllocations, after.totalAllocations);
    EXPECT_EQ(before.allocations, after.allocations);
    EXPECT_EQ(before.bytes, after.bytes);
    EXPECT_EQ(managedBefore, Managed::GetObjectCount());
    EXPECT_EQ(widgets[99]->anchorFrame, VornaEngine::Time::GetFrameCount());
}

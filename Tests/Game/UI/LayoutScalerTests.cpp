// The start-up scripts that fit the screen and the layout to the device: the resolution on the
// two oldest generations, the tablet layout by generation or the device flag, the four
// wide-screen adjusters only above an aspect of 2, and the content envelope with its padding and
// its two refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/EnvelopContent.h"
#include "Game/UI/ResolutionScaler.h"
#include "Game/UI/ScreenLayoutScaler.h"
#include "Game/UI/WideScreenAdjusters.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/ScriptedGameEnvironment.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAnchor.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Vector3;

namespace
{
// File-wide because the log callback is a plain function with no access to the fixture.
std::vector<std::string> s_Errors;
// Keeps the text of errors and drops every other log type, so a test can count errors exactly.
void RecordErrors(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_Errors.push_back(message);
}

// Holds one UI hierarchy, a fresh data manager and an error recorder for each test. Scripts act
// when a frame runs, so a test sets device, screen and fields first and calls RunFrame after.
class LayoutScalerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        // Emptied before the callback is hooked up, so a test sees just the errors of its own run.
        s_Errors.clear();
        RegisterLogMessageCallback(&RecordErrors);
        // Every object of a case lives in one UI hierarchy, which the widgets would otherwise make.
        m_Panel = XeloTools::CreateUIHierarchy(false)->GetGameObject();
        m_Objects.push_back(XeloTools::GetRoot(m_Panel.Get()));
    }
    // The callback is unhooked first, so errors logged while objects are destroyed are not
    // recorded. Device generation and screen size live outside the fixture and have to be put back
    // for the next test.
    void TearDown() override
    {
        UnregisterLogMessageCallback(&RecordErrors);
        DestroyManagedGameObjects(m_Objects);
        SetDeviceGenerationForTests(-1);
        SetTestScreenSize(800, 600);
        GameDataManager::s_Instance = nullptr;
        Managed::CollectGarbage();
    }
    // Without a parent the object hangs directly under the fixture's panel. It takes the panel's
    // layer either way.
    VornaEngine::GameObject& MakeObject(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        VornaEngine::GameObject& object = MakeManagedGameObject(m_Objects, name);
        object.GetTransform()->SetParent((parent != nullptr ? parent : m_Panel.Get())->GetTransform().Get(), false);
        object.SetLayer(m_Panel->GetLayer());
        return object;
    }
    // A widget of the size at the local position.
    UIWidget& MakeWidget(const char* name, VornaEngine::GameObject* parent, int32_t width, int32_t height, const Vector3& place)
    {
        VornaEngine::GameObject& object = MakeObject(name, parent);
        UIWidget& widget = *object.AddComponentOfType<UIWidget>();
        widget.SetDimensions(width, height);
        object.GetTransform()->SetLocalPosition(place);
        return widget;
    }
    static void RunFrame()
    {
        AdvanceGameClock(1.0 / 60.0);
        PlayerLoop(false);
    }

    ManagedGameObjects m_Objects;
    Managed::Ref<VornaEngine::GameObject> m_Panel;
};

TEST_F(LayoutScalerTest, TheTwoOldestGenerationsRenderAtSixtyPercentFullScreen)
{
    struct Row
    {
        int32_t generation;
        int32_t width;
        int32_t height;
        TestScreenRequest expected;
    };
    // Sixty percent is cut down to whole pixels: 960×640 gives 576×384, and 1136 gives 681.6, so
    // 681. Zeros mean that no resolution was asked for; those rows come after rows that did ask,
    // so an earlier request must not linger.
    const Row rows[] = {
        {8, 960, 640, {576, 384, 1}}, {9, 1136, 640, {681, 384, 1}}, {18, 960, 640, {0, 0, 0}}, {10002, 2048, 1536, {0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.generation);
        SetDeviceGenerationForTests(row.generation);
        SetTestScreenSize(row.width, row.height);
        // Each row needs a new scaler, since it does its work at start-up. Those of earlier rows
        // stay until the teardown.
        MakeObject("Scaler").AddComponentOfType<ResolutionScaler>();
        RunFrame();
        const TestScreenRequest asked = LastTestScreenRequest();
        EXPECT_EQ(asked.width, row.expected.width);
        EXPECT_EQ(asked.height, row.expected.height);
        EXPECT_EQ(asked.fullscreen, row.expected.fullscreen);
    }
}

TEST_F(LayoutScalerTest, TabletsTakeTheTallLayoutAndGenerationThirtyFourOnlyThroughTheDeviceFlag)
{
    struct Row
    {
        int32_t generation;
        bool deviceFlag;
        bool tablet;
    };
    // Generation 34 is listed twice, and there the flag alone makes the difference. Generation 18
    // without the flag keeps the normal layout.
    const Row rows[] = {
        {10, false, true},   {12, false, true},  {16, false, true}, {19, false, true}, {27, false, true},
        {30, false, true},   {24, false, true},  {15, false, true}, {20, false, true}, {23, false, true},
        {28, false, true},   {10002, false, true}, {34, false, false}, {34, true, true}, {18, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.generation << (row.deviceFlag ? " flagged" : ""));
        SetDeviceGenerationForTests(row.generation);
        // Written for every row, so a flag set by one row does not reach the next.
        GameDataManager::GetInstance()->ReducedQuality = row.deviceFlag;
        UIWidget& menu = MakeWidget("Menu", nullptr, 800, 1000, Vector3{10.0f, 20.0f, 0.0f});
        UIWidget& linked = MakeWidget("Linked", nullptr, 300, 200, Vector3{5.0f, -40.0f, 2.0f});
        ScreenLayoutScaler& scaler = *menu.GetGameObject()->AddComponentOfType<ScreenLayoutScaler>();
        scaler.linkedWidget = &linked;
        RunFrame();
        EXPECT_EQ(scaler.widget.Get(), &menu);
        // The tall layout changes the menu's height alone, from 1000 to 1400; width and position
        // must come through untouched.
        EXPECT_EQ(menu.GetHeight(), row.tablet ? 1400 : 1000);
        EXPECT_EQ(menu.GetWidth(), 800);
        const Vector3 place = menu.GetTransform()->GetLocalPosition();
        EXPECT_EQ(place.x, 10.0f);
        EXPECT_EQ(place.y, 20.0f);
        EXPECT_EQ(linked.GetHeight(), row.tablet ? 450 : 200);
        const Vector3 linkedPlace = linked.GetTransform()->GetLocalPosition();
        EXPECT_EQ(linkedPlace.x, 5.0f);
        // The linked widget grows by 250 and moves down by half of that, 125, from −40 to −165.
        // Measured from its centre, the top edge stays put: −40 + 100 and −165 + 225 are both 60.
        EXPECT_EQ(linkedPlace.y, row.tablet ? -165.0f : -40.0f);
        EXPECT_EQ(linkedPlace.z, 2.0f);
    }
}

TEST_F(LayoutScalerTest, TheWideScreenAdjustersActOnlyAboveAnAspectOfTwo)
{
    // The limit itself is excluded: 2000 by 1000 is exactly 2 and changes nothing, while 2001 by
    // 1000 is just above it.
    for (const int32_t width : {2000, 2001})
    {
        SCOPED_TRACE(width);
        const bool wide = width > 2000;
        SetTestScreenSize(width, 1000);
        VornaEngine::GameObject& offsetObject = MakeObject("Offset");
        // Anchors that keep placing (a run-once anchor disables itself after placing).
        UIAnchor& offsetAnchor = *offsetObject.AddComponentOfType<UIAnchor>();
        offsetAnchor.positionOnce = false;
        // Switched off by hand, so finding it enabled after the frame proves that the adjuster
        // switched it on.
        offsetAnchor.SetEnabled(false);
        offsetObject.AddComponentOfType<WideScreenAnchorOffset>()->offset = VornaEngine::Vector2{0.25f, -0.5f};
        VornaEngine::GameObject& shiftObject = MakeObject("Shift");
        UIAnchor& shiftAnchor = *shiftObject.AddComponentOfType<UIAnchor>();
        shiftAnchor.positionOnce = false;
        shiftAnchor.SetEnabled(false);
        // The y value is there to survive: the shift moves x from 0 to −0.1 and must leave 0.3
        // alone.
        shiftAnchor.offsetByFraction = VornaEngine::Vector2{0.0f, 0.3f};
        shiftObject.AddComponentOfType<WideScreenAnchorShift>();
        UIWidget& bottom = MakeWidget("Bottom", nullptr, 100, 100, Vector3{});
        bottom.GetGameObject()->AddComponentOfType<WideScreenBottomAnchor>();
        VornaEngine::GameObject& scaled = MakeObject("Scaled");
        scaled.AddComponentOfType<WideScreenScale>()->scale = 0.8f;
        RunFrame();
        EXPECT_EQ(offsetAnchor.GetEnabled(), wide);
        EXPECT_EQ(offsetAnchor.offsetByFraction.x, wide ? 0.25f : 0.0f);
        EXPECT_EQ(offsetAnchor.offsetByFraction.y, wide ? -0.5f : 0.0f);
        EXPECT_EQ(shiftAnchor.GetEnabled(), wide);
        EXPECT_EQ(shiftAnchor.offsetByFraction.x, wide ? -0.1f : 0.0f);
        EXPECT_EQ(shiftAnchor.offsetByFraction.y, 0.3f);
        EXPECT_EQ(bottom.bottomSide->fraction, wide ? 0.5f : 0.0f);
        EXPECT_EQ(bottom.bottomSide->pixelOffset, wide ? -1100 : 0);
        EXPECT_EQ(scaled.GetTransform()->GetLocalScale().x, wide ? 0.8f : 1.0f);
        EXPECT_EQ(scaled.GetTransform()->GetLocalScale().z, wide ? 0.8f : 1.0f);
    }
}

// Adds a frame to be resized and the content it is measured from. The two are siblings, so the
// frame is not part of what it encloses; the refusal test breaks just that arrangement.
class EnvelopContentTest : public LayoutScalerTest
{
protected:
    // The frame under a parent; the content: two widgets under their own root, spanning x −50…150
    // and y −20…80 in the parent's space.
    void SetUp() override
    {
        LayoutScalerTest::SetUp();
        m_Parent = &MakeObject("Parent");
        m_Frame = &MakeWidget("Frame", m_Parent, 10, 10, Vector3{});
        m_Content = &MakeObject("Content", m_Parent);
        // Positions are centres here. A spans x −50…50 and y −20…20, B spans x 50…150 and y 20…80;
        // together they give the 200 by 100 area.
        MakeWidget("A", m_Content, 100, 40, Vector3{0.0f, 0.0f, 0.0f});
        MakeWidget("B", m_Content, 100, 60, Vector3{100.0f, 50.0f, 0.0f});
    }
    // The paddings are offsets added to the edges, so left and bottom take the opposite sign: a
    // pad of 10 moves the left edge from −50 to −60 and the right one from 150 to 160. They are
    // set before the next frame, in which the component starts.
    EnvelopContent& AddEnvelop(VornaEngine::GameObject& object, VornaEngine::Transform* root, int32_t pad)
    {
        m_Envelop = object.AddComponentOfType<EnvelopContent>().Get();
        m_Envelop->targetRoot = root;
        m_Envelop->padLeft = -pad;
        m_Envelop->padBottom = -pad;
        m_Envelop->padRight = pad;
        m_Envelop->padTop = pad;
        return *m_Envelop;
    }

    VornaEngine::GameObject* m_Parent = nullptr;
    UIWidget* m_Frame = nullptr;
    VornaEngine::GameObject* m_Content = nullptr;
    EnvelopContent* m_Envelop = nullptr;
};

TEST_F(EnvelopContentTest, TheFrameEnclosesTheContentWithItsPaddingAndNegativePaddingShrinksIt)
{
    struct Row
    {
        int32_t pad;
        int32_t width;
        int32_t height;
    };
    // Each side moves by the pad, so a size changes by twice its value: −20 turns 200 by 100 into
    // 160 by 60.
    for (const Row row : {Row{10, 220, 120}, Row{0, 200, 100}, Row{-20, 160, 60}})
    {
        SCOPED_TRACE(row.pad);
        EnvelopContent& envelop = AddEnvelop(*m_Frame->GetGameObject(), m_Content->GetTransform().Get(), row.pad);
        RunFrame();
        EXPECT_TRUE(envelop.started);
        EXPECT_EQ(m_Frame->GetWidth(), row.width);
        EXPECT_EQ(m_Frame->GetHeight(), row.height);
        const Vector3 place = m_Frame->GetTransform()->GetLocalPosition();
        // Equal padding on opposite sides leaves the centre where it was: halfway between −50 and
        // 150, and between −20 and 80.
        EXPECT_EQ(place.x, 50.0f);
        EXPECT_EQ(place.y, 30.0f);
        // Removed at once, so that the next row's component is the only one on the frame.
        VornaEngine::Object::DestroyImmediateDefault(&envelop);
    }
    EXPECT_TRUE(s_Errors.empty());
}

TEST_F(EnvelopContentTest, OnItsOwnTargetRootOrUnderItTheEnvelopeLogsOneErrorAndChangesNothing)
{
    struct Row
    {
        const char* error;
        bool underRoot;
    };
    // The first row makes the frame its own target root. The second targets the content, whose
    // child the frame is.
    for (const Row row : {Row{GameNames::Layout::kEnvelopOwnRoot, false}, Row{GameNames::Layout::kEnvelopUnderRoot, true}})
    {
        SCOPED_TRACE(row.error);
        // The row before logged an error of its own, which would spoil the count of one.
        s_Errors.clear();
        UIWidget& frame = MakeWidget("InnerFrame", m_Content, 10, 12, Vector3{3.0f, 4.0f, 0.0f});
        AddEnvelop(*frame.GetGameObject(), row.underRoot ? m_Content->GetTransform().Get() : frame.GetTransform().Get(), 5);
        RunFrame();
        // Stops the test here if nothing was logged, since the next line reads the first entry.
        ASSERT_EQ(s_Errors.size(), 1u);
        EXPECT_EQ(s_Errors[0], row.error);
        EXPECT_EQ(frame.GetWidth(), 10);
        EXPECT_EQ(frame.GetHeight(), 12);
        EXPECT_EQ(frame.GetTransform()->GetLocalPosition().x, 3.0f);
        // Destroyed at once, or the first row's frame would still sit in the content during the
        // second row.
        VornaEngine::Object::DestroyImmediateDefault(frame.GetGameObject().Get());
    }
}
}

// The preview drag over a real main camera and the pivot's box collider: a touch that went down
// elsewhere never turns the preview; one that went down on it turns the target by −0.35° per
// pixel; lifted after less than 5 pixels in all it is a tap (the menu leaves its side panel),
// after exactly 5 it is not; two fingers do nothing.
#include "Game/Controls/RigidbodyTouchDrag.h"
#include "Game/GameNames.h"
#include "Game/UI/MainMenu.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/World/MainMenuScene.h"
#include "Tests/Game/World/TouchTestSupport.h"

namespace
{
using VornaEngine::Vector2;
using VornaEngine::Vector3;
constexpr int32_t kDragBegan = 0;
constexpr int32_t kDragMoved = 1;
constexpr int32_t kDragEnded = 3;

class PreviewDragTest : public MainMenuSceneTest
{
protected:
    void SetUp() override
    {
        MainMenuSceneTest::SetUp();
        InstallTouchScreen();
        VornaEngine::GameObject& viewer = MakeObject("Viewer");
        viewer.GetTransform()->SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        viewer.AddComponentOfType<VornaEngine::Camera>()->SetOrthographic(true);
        TagAsMainCamera(viewer.GetCachedPtr());
        BuildMenu(3, {1, 2, 3});
        m_Menu->view = MainMenu::kPanelView;
        m_Target = &MakeObject("Bike");
        m_Target->GetTransform()->SetPosition(Vector3{1.0f, 0.0f, 0.0f});
        // The menu's drag, now turning the bike from its pose.
        m_Drag = m_Menu->previewDrag.Get();
        m_Drag->target = m_Target;
        m_Drag->SaveRotation();
    }
    void TearDown() override
    {
        MainMenuSceneTest::TearDown();
        RemoveTouchScreen();
    }
    // A tap leaves the side panel for the main view.
    int32_t Taps() { return m_Menu->view == MainMenu::kMainView ? 1 : 0; }
    // The screen centre is on the pivot's box; (50, 50) misses it.
    void Touch(int32_t phase, Vector2 at, float dx) { m_Drag->Step(1, phase, at, Vector2{dx, 0.0f}); }
    float TargetYaw() { return m_Target->GetTransform()->GetEulerAngles().y; }

    VornaEngine::GameObject* m_Target = nullptr;
    RigidbodyTouchDrag* m_Drag = nullptr;
};
}

TEST_F(PreviewDragTest, ATouchBegunElsewhereNeverTurnsThePreview)
{
    Touch(kDragBegan, Vector2{50.0f, 50.0f}, 0.0f);
    EXPECT_FALSE(m_Drag->dragging);
    Touch(kDragMoved, Vector2{400.0f, 300.0f}, 20.0f);
    Touch(kDragEnded, Vector2{400.0f, 300.0f}, 0.0f);
    EXPECT_EQ(TargetYaw(), 0.0f);
    EXPECT_EQ(Taps(), 0);
}

TEST_F(PreviewDragTest, ASwipeTurnsAboutThePivotAndFourPixelsIsATapButFiveIsNot)
{
    Touch(kDragBegan, Vector2{400.0f, 300.0f}, 0.0f);
    ASSERT_TRUE(m_Drag->dragging);
    Touch(kDragMoved, Vector2{410.0f, 300.0f}, 10.0f);
    EXPECT_NEAR(TargetYaw(), 360.0f - 3.5f, 1e-3f);
    EXPECT_NEAR(m_Target->GetTransform()->GetPosition().x, std::cos(3.5f * 3.14159265f / 180.0f), 1e-4f) << "turned about the pivot";
    Touch(kDragEnded, Vector2{410.0f, 300.0f}, 0.0f);
    EXPECT_EQ(Taps(), 0) << "a swipe is no tap";

    struct Case
    {
        float moved;
        int32_t taps;
    };
    for (const Case& c : {Case{4.0f, 1}, Case{5.0f, 0}, Case{-4.0f, 1}, Case{-5.0f, 0}})
    {
        m_Menu->view = MainMenu::kPanelView;
        Touch(kDragBegan, Vector2{400.0f, 300.0f}, 0.0f);
        Touch(kDragMoved, Vector2{400.0f, 300.0f}, c.moved);
        Touch(kDragEnded, Vector2{400.0f, 300.0f}, 0.0f);
        EXPECT_EQ(Taps(), c.taps) << c.moved;
    }
    m_Drag->Step(0, 0, Vector2{}, Vector2{});
    EXPECT_FALSE(m_Drag->dragging);
}

TEST_F(PreviewDragTest, TwoFingersNeitherTurnNorTap)
{
    Touch(kDragBegan, Vector2{400.0f, 300.0f}, 0.0f);
    m_Drag->Step(2, kDragMoved, Vector2{400.0f, 300.0f}, Vector2{30.0f, 0.0f});
    m_Drag->Step(2, kDragEnded, Vector2{400.0f, 300.0f}, Vector2{});
    EXPECT_EQ(TargetYaw(), 0.0f);
    EXPECT_EQ(Taps(), 0);
}

TEST_F(PreviewDragTest, TheUpdateReadsTheTouchTable)
{
    SetScriptedFingers({{1, 400.0f, 300.0f, kDragBegan}});
    m_Drag->Update();
    EXPECT_TRUE(m_Drag->dragging);
    SetScriptedFingers({});
    m_Drag->Update();
    EXPECT_FALSE(m_Drag->dragging);
}

TEST_F(PreviewDragTest, SwitchingTheDragOffTweensThePreviewBackAndSwitchesTheColliderOff)
{
    // Its own collider away from the pivot's, out of the touch's way.
    m_Drag->GetTransform()->SetPosition(Vector3{0.0f, 50.0f, 0.0f});
    VornaEngine::Collider& collider = *m_Drag->GetGameObject()->AddComponentOfType<VornaEngine::BoxCollider>();
    m_Drag->EnableDrag();
    EXPECT_TRUE(collider.GetEnabled());
    Touch(kDragBegan, Vector2{400.0f, 300.0f}, 0.0f);
    Touch(kDragMoved, Vector2{400.0f, 300.0f}, 60.0f);
    ASSERT_GT(std::fabs(m_Target->GetTransform()->GetPosition().z), 0.1f);
    m_Drag->DisableDragAndRestore();
    EXPECT_FALSE(collider.GetEnabled());
    TweenKit::Tick(0.0f);
    TweenKit::Tick(0.2f);
    const Vector3 at = m_Target->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fmod(TargetYaw() + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    TweenKit::KillAll();
}

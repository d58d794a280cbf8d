// The preview tool and the small scene scripts beside it: item stepping with wrap, the contact
// pulses by layer, the screen-position yaw, the sway and its return, the camera-mode trigger and
// the fixed tint.
#include <cmath>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Scene/CameraModeTrigger.h"
#include "Game/Scene/ContactPulse.h"
#include "Game/Scene/MaterialColorInit.h"
#include "Game/Scene/ScreenYawBillboard.h"
#include "Game/Scene/SwayOnMove.h"
#include "Game/Scene/TexturePreviewTool.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/Scene/SceneTest.h"
#include "Tests/Game/World/TestCurveImage.h"

using VornaEngine::Vector3;

namespace
{
// Fixture for the preview tool: one object carries the image, the animator and the tool, with
// three 4 x 4 textures as the tool's items. The raw pointers are components of that object and
// stay valid only while it lives; the textures are held by the fixture itself.
class PreviewToolTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        StartGUI();
        VornaEngine::GameObject& object = MakeObject("Preview");
        m_Image = object.AddComponentOfType<curvetest::TestCurveImage>().Get();
        m_Image->SetDrawMaterial(MakeMaterial().Get());
        m_Animator = object.AddComponentOfType<CurveAnimator>().Get();
        // Set before the first frame, so a texture change seen by the tests is the tool's doing
        // and not the animator starting to play by itself.
        m_Animator->playOnStart = false;
        m_Tool = object.AddComponentOfType<TexturePreviewTool>().Get();
        m_Tool->items = System::Array::New(VornaEngine::Texture::StaticClass(), 3);
        for (int32_t i = 0; i < 3; ++i)
        {
            m_Textures[i] = Managed::New<VornaEngine::Texture2D>();
            m_Textures[i]->ConstructSized(4, 4);
            m_Tool->items->SetRef(i, m_Textures[i].Get());
        }
        // The items must be in place before this frame: the first test expects item 0 to be shown
        // without any key having been pressed.
        RunFrames(1);
    }
    void TearDown() override
    {
        // The textures are made here and belong to no scene object, so they are destroyed by hand.
        // A test may already have destroyed one of them; the loop passes over that one as well.
        for (Managed::Ref<VornaEngine::Texture2D>& texture : m_Textures)
            VornaEngine::Object::DestroyImmediateDefault(texture.Get());
        SceneTest::TearDown();
        // Stopped after the scene is down, the reverse of the order in SetUp.
        StopGUI();
    }
    // Holds the key for one frame and leaves it up for one more, so two calls with the same key
    // are two separate presses. Each call costs two frames.
    void Press(int32_t key)
    {
        SetKey(key, true);
        RunFrames(1);
        SetKey(key, false);
        RunFrames(1);
    }

    curvetest::TestCurveImage* m_Image = nullptr;
    CurveAnimator* m_Animator = nullptr;
    TexturePreviewTool* m_Tool = nullptr;
    Managed::Ref<VornaEngine::Texture2D> m_Textures[3];
};
}

TEST_F(PreviewToolTest, TheArrowKeysStepThroughTheItemsWrappingAtBothEnds)
{
    EXPECT_EQ(m_Textures[0].Get(), m_Animator->get_SourceTexture().Get());
    // Index 0 steps back to 2, the last of the three items, and the next key then steps from 2
    // forward to 0.
    Press(TexturePreviewTool::kKeyPrevious);
    EXPECT_EQ(2, m_Tool->currentIndex);
    EXPECT_EQ(m_Textures[2].Get(), m_Animator->get_SourceTexture().Get());
    Press(TexturePreviewTool::kKeyNext);
    EXPECT_EQ(0, m_Tool->currentIndex);
    Press(TexturePreviewTool::kKeyNext);
    EXPECT_EQ(1, m_Tool->currentIndex);
    EXPECT_EQ(m_Textures[1].Get(), m_Animator->get_SourceTexture().Get());
    // With the current item destroyed the keys do nothing.
    VornaEngine::Object::DestroyImmediateDefault(m_Textures[1].Get());
    // The current item is number 1 here, so a working key would have moved the index to 2.
    Press(TexturePreviewTool::kKeyNext);
    EXPECT_EQ(1, m_Tool->currentIndex);
}

TEST_F(PreviewToolTest, ThePanelStepsTheItemsAndSetsTheColourAndTestTextures)
{
    // One array serves as both lists, so the second test texture is also item 1.
    m_Tool->colourTests = m_Tool->items;
    GUIRepaint();
    // The button at x = 165 steps forward and the one at x = 125 steps back: 0 to 1, then 1 to 0
    // and, wrapping, to 2.
    GUIClick(165.0f, 20.0f);
    EXPECT_EQ(1, m_Tool->currentIndex);
    GUIClick(125.0f, 20.0f);
    GUIClick(125.0f, 20.0f);
    EXPECT_EQ(2, m_Tool->currentIndex);
    EXPECT_EQ(m_Textures[2].Get(), m_Animator->get_SourceTexture().Get());
    // Red, then a random opaque colour, then the second test texture with white.
    GUIClick(330.0f, 50.0f);
    EXPECT_EQ(1.0f, m_Image->GetTintColor().r);
    EXPECT_EQ(0.0f, m_Image->GetTintColor().g);
    GUIClick(600.0f, 50.0f);
    // The colour is random, so only its full alpha can be checked exactly; the blue channel gets
    // an upper bound.
    EXPECT_EQ(1.0f, m_Image->GetTintColor().a);
    EXPECT_LE(m_Image->GetTintColor().b, 1.0f);
    // White has all three channels at 1, which replaces whatever the random colour left in the
    // tint.
    GUIClick(240.0f, 80.0f);
    EXPECT_EQ(1.0f, m_Image->GetTintColor().r);
    EXPECT_EQ(1.0f, m_Image->GetTintColor().g);
    EXPECT_EQ(1.0f, m_Image->GetTintColor().b);
    // With the current item gone the panel is not drawn: its buttons do nothing.
    VornaEngine::Object::DestroyImmediateDefault(m_Textures[2].Get());
    // A drawn forward button would have wrapped the index from 2 to 0.
    GUIClick(165.0f, 20.0f);
    EXPECT_EQ(2, m_Tool->currentIndex);
}

namespace
{
using SceneScriptTest = SceneTest;
}

// The handler is called directly, without physics. It leaves the pulse to the next update, and the
// update after that clears it when no new contact has come.
TEST_F(SceneScriptTest, ContactsRaiseOneUpdatePulsesByTheirLayer)
{
    ContactPulse& pulse = *MakeObject("Pulse").AddComponentOfType<ContactPulse>();
    // A new pulse counts as a contact of layer 0 once: its entered pulse lasts the first update.
    RunFrames(1);
    EXPECT_TRUE(pulse.entered);
    RunFrames(1);
    EXPECT_FALSE(pulse.entered);
    struct Frame
    {
        bool entered, layer9, layer18;
    };
    struct Row
    {
        int32_t layer;
        Frame first, second;
    };
    // Layer 18 raises its own pulse together with the entered one, layer 9 raises its own alone,
    // and layer 5 stands for a layer without a pulse of its own. A touch by layer 0 raises
    // nothing, unlike the first update of a new pulse.
    const Row rows[] = {
        {18, {true, false, true}, {false, false, false}},
        {9, {false, true, false}, {false, false, false}},
        {5, {true, false, false}, {false, false, false}},
        {0, {false, false, false}, {false, false, false}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.layer);
        pulse.OnTriggerEnter(&MakeCollider("Toucher", row.layer));
        // The rows share one pulse object, so the quiet second frame also proves that nothing
        // carries over into the next row.
        for (const Frame& expected : {row.first, row.second})
        {
            RunFrames(1);
            EXPECT_EQ(expected.entered, pulse.entered);
            EXPECT_EQ(expected.layer9, pulse.layer9Pulse);
            EXPECT_EQ(expected.layer18, pulse.layer18Pulse);
        }
    }
}

TEST_F(SceneScriptTest, TheYawFollowsTheScreenPositionFromMinusToPlusTwentyDegrees)
{
    VornaEngine::GameObject& cameraObject = MakeObject("View");
    Managed::Ref<VornaEngine::Camera> camera = cameraObject.AddComponentOfType<VornaEngine::Camera>();
    VornaEngine::GameObject& object = MakeObject("Sign");
    ScreenYawBillboard& billboard = *object.AddComponentOfType<ScreenYawBillboard>();
    billboard.viewCamera = camera;
    RunFrames(1);
    // The screen's half width at 10 units: 10 × tan(30°) × 4 / 3.
    const float edge = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 4.0f / 3.0f;
    struct Row
    {
        float x;
        float yaw;
    };
    // The yaw is proportional to the distance from the screen's centre: the edge lies at about x =
    // 7.70 and gives 20 degrees, and half of that, about 3.85, gives 10.
    for (const Row& row : {Row{0.0f, 0.0f}, Row{-edge, -20.0f}, Row{edge, 20.0f}, Row{edge / 2.0f, 10.0f}})
    {
        SCOPED_TRACE(row.x);
        // The depth has to stay at 10, the distance for which the edge was worked out.
        object.GetTransform()->SetPosition(Vector3{row.x, 0.0f, 10.0f});
        RunFrames(1);
        float yaw = object.GetTransform()->GetLocalEulerAngles().y;
        // Euler angles are read back from 0 to 360, so a yaw of -20 arrives as 340 and is folded
        // back before comparing.
        if (yaw > 180.0f)
            yaw -= 360.0f;
        EXPECT_NEAR(row.yaw, yaw, 1e-3f);
    }
    // The last row left a yaw of 10 degrees, so a zero here can only come from the reset.
    billboard.Reset();
    EXPECT_EQ(0.0f, object.GetTransform()->GetLocalRotation().y);
}

TEST_F(SceneScriptTest, TheSwayLeansAgainstTheMoveAndReturnsUpright)
{
    VornaEngine::GameObject& object = MakeObject("Swing");
    SwayOnMove& sway = *object.AddComponentOfType<SwayOnMove>();
    RunFrames(1);
    object.GetTransform()->SetPosition(Vector3{0.5f, 0.0f, 0.0f});
    RunFrames(1);
    // The lean after one frame is checked by its bounds, above 0 and below 15, and not by an exact
    // value.
    EXPECT_GT(sway.swayAngle, 0.0f);
    EXPECT_LT(sway.swayAngle, 15.0f);
    float z = object.GetTransform()->GetLocalEulerAngles().z;
    // The object rolls by the negative of the sway angle. A sway of 5 reads back as z = 355, and
    // 355 - 360 = -5.
    EXPECT_NEAR(-sway.swayAngle, z - 360.0f, 1e-3f);
    // The object stands still for these frames, which lets the sway die away.
    RunFrames(100);
    EXPECT_NEAR(0.0f, sway.swayAngle, 1e-3f);
}

TEST_F(SceneScriptTest, TheCameraTriggerSetsTheModeInsideAndClearsItOutside)
{
    // The test installs this instance itself and clears the static again at its end, so that the
    // next test does not find it.
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    // The trigger is never handed the camera, yet holds it after the first frame. The camera
    // therefore has to exist, under this object name, before that frame runs.
    ChaseCamera& chase = *MakeObject(GameNames::Bike::kChaseCameraObject).AddComponentOfType<ChaseCamera>();
    // Keeps the camera's own updates out of the test; the trigger finds it and sets its offset
    // even while it is disabled.
    chase.SetEnabled(false);
    CameraModeTrigger& trigger = *MakeObject("CameraZone").AddComponentOfType<CameraModeTrigger>();
    RunFrames(1);
    EXPECT_EQ(&chase, trigger.chaseCamera.Get());
    // Both handlers are called with a null collider: the mode changes whoever enters or leaves.
    trigger.OnTriggerEnter(nullptr);
    EXPECT_EQ(5.0f, chase.speedOffset);
    trigger.OnTriggerExit(nullptr);
    EXPECT_EQ(0.0f, chase.speedOffset);
    GameDataManager::s_Instance = nullptr;
}

TEST_F(SceneScriptTest, TheTintIsSetThroughItsEightBitForm)
{
    VornaEngine::GameObject& object = MakeObject("Tinted");
    Managed::Ref<VornaEngine::MeshRenderer> renderer = object.AddComponentOfType<VornaEngine::MeshRenderer>();
    renderer->SetSharedMaterial(MakeMaterial().Get());
    object.AddComponentOfType<MaterialColorInit>();
    RunFrames(1);
    const VornaEngine::Color c = renderer->GetMaterial()->GetColorByName(System::String::New(GameNames::SceneScripts::kTintProperty).Get());
    // The tint consists of whole 255ths, for example 52 / 255, about 0.204, because it passes
    // through eight-bit channels.
    EXPECT_FLOAT_EQ(52.0f / 255.0f, c.r);
    EXPECT_FLOAT_EQ(61.0f / 255.0f, c.g);
    EXPECT_FLOAT_EQ(76.0f / 255.0f, c.b);
    EXPECT_FLOAT_EQ(1.0f, c.a);
}

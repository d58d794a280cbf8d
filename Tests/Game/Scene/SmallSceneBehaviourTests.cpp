// The scenes' small behaviours: the frame-rate display's colours and its refusal without a text,
// the fog setter, the material test tool's range, the hidden markers and the turn zone.
#include <cmath>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scene/FogSettings.h"
#include "Game/Scene/FpsCounter.h"
#include "Game/Scene/GLFlusher.h"
#include "Game/Scene/MarkerGroup.h"
#include "Game/Scene/ShaderParamTester.h"
#include "Game/Scene/TurnZone.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "Tests/Game/Scene/SceneTest.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Vector3;

namespace
{
// Cases here change the time scale, which belongs to the shared time manager. Putting it back in
// the teardown also covers a case that an ASSERT leaves early.
class SmallSceneBehaviourTest : public SceneTest
{
protected:
    void TearDown() override
    {
        GetTimeManager().SetTimeScale(1.0f);
        SceneTest::TearDown();
    }
};
}

TEST_F(SmallSceneBehaviourTest, TheFrameRateShowsRedBelowTenYellowBelowThirtyAndGreenElse)
{
    // The text goes on the same object before the counter does, because the counter switches
    // itself off when it finds none.
    VornaEngine::GameObject& object = MakeObject("Fps");
    Managed::Ref<VornaEngine::GUIText> text = object.AddComponentOfType<VornaEngine::GUIText>();
    // A font of its own and a material: the text's material copy takes the colour.
    auto* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    auto& native = *static_cast<TextRenderingPrivate::GUIText*>(text->GetCachedPtr());
    native.SetFont(font->GetInstanceID());
    native.SetMaterial(static_cast<Object*>(MakeMaterial()->GetCachedPtr())->GetInstanceID());
    FpsCounter& counter = *object.AddComponentOfType<FpsCounter>();
    RunFrames(1);
    ASSERT_TRUE(counter.GetEnabled());
    // Half a second of 0.02 s frames: 50 a second.
    RunFrames(25);
    // The display changes only when an interval ends: 25 frames of 0.02 s fill the 0.5 s, and each
    // frame counts as 1 / 0.02 = 50.
    EXPECT_EQ("50.00 FPS", System::String::ToUTF8(text->GetText().Get()));
    // Fetches the material anew at each call, so each check sees the colour as it stands after the
    // latest frame.
    auto shown = [&] { return Managed::Cast<VornaEngine::Material>(text->GetMaterial().Get())->GetMainColor(); };
    EXPECT_EQ(1.0f, shown().g);
    EXPECT_EQ(0.0f, shown().r);
    struct Row
    {
        float rate;
        float r, g, b;
    };
    // The rates fall on both sides of the limit at ten, and 30 sits exactly on the upper limit,
    // which belongs to green. The yellow is not the pure one: its green is 235/255 and its blue
    // 4/255.
    const Row rows[] = {{9.0f, 1.0f, 0.0f, 0.0f}, {15.0f, 1.0f, 0.92156863f, 0.015686275f}, {30.0f, 0.0f, 1.0f, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.rate);
        // Four frames in the interval so far; the next one (at 50) ends it with the row's mean.
        counter.frames = 4;
        // The next frame adds 50 and makes the count five, so the mean is (5 * rate - 50 + 50) / 5
        // = rate. For 9 the sum starts at -5, becomes 45 and gives 45 / 5 = 9.
        counter.accum = 5.0f * row.rate - 50.0f;
        // Less than one 0.02 s frame, so the very next frame closes the interval.
        counter.timeLeft = 0.001f;
        RunFrames(1);
        const VornaEngine::Color colour = shown();
        EXPECT_FLOAT_EQ(row.r, colour.r);
        EXPECT_FLOAT_EQ(row.g, colour.g);
        EXPECT_FLOAT_EQ(row.b, colour.b);
        // Closing an interval starts a new one, with no frames counted and the full half second
        // left.
        EXPECT_EQ(0, counter.frames);
        EXPECT_EQ(0.5f, counter.timeLeft);
    }
    // Paused frames have no rate: they are not counted, and the text never reads NaN.
    GetTimeManager().SetTimeScale(0.0f);
    // At scale 0 the frame time is 0 as well, so a rate computed from the two would be 0 / 0. The
    // last row left the count at 0, so a single paused frame that was counted would show.
    RunFrames(30);
    EXPECT_EQ(0, counter.frames);
    EXPECT_TRUE(std::isfinite(counter.accum));
    GetTimeManager().SetTimeScale(1.0f);
    // The pause used up none of the interval, so 25 running frames again fill it and give a clean
    // 50.
    RunFrames(25);
    EXPECT_EQ("50.00 FPS", System::String::ToUTF8(text->GetText().Get()));
    // The case produced the font itself and the text refers to it only by instance id, so the font
    // is destroyed by hand.
    DestroySingleObject(font);
}

TEST_F(SmallSceneBehaviourTest, AFrameRateDisplayWithoutATextLogsOnceAndSwitchesOff)
{
    // No text is added to this object, which is the condition under test.
    FpsCounter& counter = *MakeObject("Fps").AddComponentOfType<FpsCounter>();
    RunFrames(3);
    EXPECT_FALSE(counter.GetEnabled());
    // Compares the whole list: one message after three frames, and no other line beside it.
    EXPECT_EQ(std::vector<std::string>{GameNames::SceneScripts::kFpsNoText}, s_Logged);
    EXPECT_EQ(0, counter.frames);
}

TEST_F(SmallSceneBehaviourTest, FogIsSwitchedOnAtStartAndThenFollowsTheFields)
{
    using VornaEngine::RenderSettings;
    // The case puts its own render settings in the manager slot and keeps the previous ones to
    // restore. The checks are all EXPECTs, which do not return early, so the restoring lines at
    // the end are reached even when a check fails.
    Object* previous = GetManagerFromContext(kRenderSettingsSlot);
    auto* settings = static_cast<::RenderSettings*>(Object::Produce(::RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    SetManagerInContext(kRenderSettingsSlot, settings);
    // Starts from off, so that fog being on afterwards can only come from Start.
    RenderSettings::SetFog(false);
    FogSettings& fog = *MakeObject("Fog").AddComponentOfType<FogSettings>();
    fog.ambientColor = VornaEngine::Color{0.1f, 0.2f, 0.3f, 1.0f};
    fog.fogColor = VornaEngine::Color{0.5f, 0.5f, 0.6f, 1.0f};
    fog.fogEnabled = false;
    fog.fogDensity = 0.03f;
    // Called directly, before any frame has run. Start turns the fog on although the enabled field
    // is false, and it already applies the density and both colours.
    fog.Start();
    EXPECT_TRUE(RenderSettings::GetFog());
    EXPECT_EQ(0.03f, RenderSettings::GetFogDensity());
    EXPECT_EQ(0.6f, RenderSettings::GetFogColor().b);
    EXPECT_EQ(0.2f, RenderSettings::GetAmbientLight().g);
    // After a frame switched off and a frame switched on, the false field has won over what Start
    // set.
    fog.SetEnabled(false);
    RunFrames(1);
    fog.SetEnabled(true);
    RunFrames(1);
    EXPECT_FALSE(RenderSettings::GetFog());
    // Changed while the behaviour runs: one frame is enough to carry the new values over, with no
    // restart.
    fog.fogDensity = 0.07f;
    fog.ambientColor.g = 0.9f;
    RunFrames(1);
    EXPECT_EQ(0.07f, RenderSettings::GetFogDensity());
    EXPECT_EQ(0.9f, RenderSettings::GetAmbientLight().g);
    // The slot gets its previous manager back before the case's own is destroyed, so it never
    // points at a destroyed object.
    SetManagerInContext(kRenderSettingsSlot, previous);
    DestroySingleObject(settings);
}

TEST_F(SmallSceneBehaviourTest, TheTestValueRisesToTwentyAndFallsByTheFrameTime)
{
    VornaEngine::GameObject& object = MakeObject("Tester");
    Managed::Ref<VornaEngine::MeshRenderer> renderer = object.AddComponentOfType<VornaEngine::MeshRenderer>();
    // The tester writes through the renderer, so the renderer needs a material before the first
    // frame.
    renderer->SetSharedMaterial(MakeMaterial().Get());
    ShaderParamTester& tester = *object.AddComponentOfType<ShaderParamTester>();
    RunFrames(1);
    Managed::Ref<System::String> property = System::String::New(GameNames::SceneScripts::kTesterProperty);
    // The first frame has already written the starting value, 0, to the material.
    EXPECT_EQ(0.0f, renderer->GetMaterial()->GetFloatByName(property.Get()));
    // 30 s of frames of 0.1 s each.
    GetTimeManager().SetTimeScale(5.0f);
    // Key 'a' is the Fire1 button of the fixture. At one unit a second, 30 s would reach 30, so
    // the value must be held at the limit.
    SetKey('a', true);
    RunFrames(300);
    SetKey('a', false);
    // An exact comparison works because the value is clamped to 20 and not merely summed up close
    // to it.
    EXPECT_EQ(20.0f, tester.value);
    EXPECT_EQ(20.0f, renderer->GetMaterial()->GetFloatByName(property.Get()));
    // Frames of 0.016 s.
    GetTimeManager().SetTimeScale(0.8f);
    // A frame with neither button held must leave the value alone.
    tester.value = 0.5f;
    RunFrames(1);
    EXPECT_EQ(0.5f, tester.value);
    // Key 'z' is Fire2, held for a single frame: 0.5 - 0.016 = 0.484.
    SetKey('z', true);
    RunFrames(1);
    SetKey('z', false);
    EXPECT_NEAR(0.484f, tester.value, 1e-6f);
    EXPECT_EQ(tester.value, renderer->GetMaterial()->GetFloatByName(property.Get()));
    // With the key released the value stays where it was.
    RunFrames(1);
    EXPECT_NEAR(0.484f, tester.value, 1e-6f);
}

TEST_F(SmallSceneBehaviourTest, HidingTheMarkersSwitchesOffEachTaggedWidget)
{
    // A tag manager that knows the marker tag.
    Object* previous = GetManagerFromContext(kTagManagerSlot);
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    tags->Reset();
    // The tag has to be registered and its manager installed before the objects are tagged by name
    // below.
    tags->RegisterTag(TagManager::kFirstUserTag, GameNames::SceneScripts::kMarkerTag);
    SetManagerInContext(kTagManagerSlot, tags);
    VornaEngine::GameObject& first = MakeObject("MarkerA");
    VornaEngine::GameObject& second = MakeObject("MarkerB");
    VornaEngine::GameObject& other = MakeObject("Other");
    for (VornaEngine::GameObject* object : {&first, &second})
        object->SetTag(System::String::New(GameNames::SceneScripts::kMarkerTag).Get());
    Managed::Ref<UISprite> a = first.AddComponentOfType<UISprite>();
    Managed::Ref<UISprite> b = second.AddComponentOfType<UISprite>();
    // The untagged control: it has the same kind of widget, so only the tag tells it from the
    // other two.
    Managed::Ref<UISprite> c = other.AddComponentOfType<UISprite>();
    // Made after the tagged objects, so they are there to be collected when its first frame runs.
    MarkerGroup& group = *MakeObject("Markers").AddComponentOfType<MarkerGroup>();
    RunFrames(1);
    // Two, not three: the untagged object was not collected.
    ASSERT_EQ(2, group.markers->GetLength());
    group.HideAll();
    EXPECT_FALSE(a->GetEnabled());
    EXPECT_FALSE(b->GetEnabled());
    EXPECT_TRUE(c->GetEnabled());
    // The previous manager returns to the slot before the case's own is destroyed.
    SetManagerInContext(kTagManagerSlot, previous);
    DestroySingleObject(tags);
}

namespace
{
// A file-level counter, because the internal call is registered as a plain function pointer that
// can carry no state of its own.
int s_Flushes = 0;

void CountFlush()
{
    ++s_Flushes;
}
}

TEST_F(SmallSceneBehaviourTest, TheFlusherFlushesTheGraphicsAfterItsCamerasRender)
{
    Managed::RegisterInternalCall("VornaEngine.GL::Flush()", reinterpret_cast<const void*>(&CountFlush));
    // Zeroed in the case, so that running it repeatedly in one process still counts from 0.
    s_Flushes = 0;
    GLFlusher& flusher = *MakeObject("Flusher").AddComponentOfType<GLFlusher>();
    // Called directly, with no camera rendering; each call must flush exactly once.
    flusher.OnPostRender();
    flusher.OnPostRender();
    EXPECT_EQ(2, s_Flushes);
    // The direct calls do not go through a lookup by name, so the method's presence in the managed
    // class is checked separately.
    EXPECT_NE(nullptr, GLFlusher::StaticClass().FindMethod("OnPostRender"));
}

namespace
{
// Builds a rider with a gravity-free body, the object to be turned, a target and the zone. The
// zone is handed its target but never the turned object, which carries the name the scripts know.
// Both exist before the first frame starts the zone.
class TurnZoneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Rider = &MakeStateOnlyRider();
        m_Rider->IsRiding = true;
        m_Body = m_Rider->GetGameObject()->AddComponentOfType<VornaEngine::Rigidbody>().Get();
        m_Body->SetUseGravity(false);
        m_Pivot = MakeObject(GameNames::SceneScripts::kTurnedObject).GetTransform().Get();
        m_Target = MakeObject("TurnTarget").GetTransform().Get();
        m_Zone = MakeObject("TurnZone").AddComponentOfType<TurnZone>().Get();
        m_Zone->target = m_Target;
        RunFrames(1);
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // A static that outlives the case; cleared after the base teardown, so the next case does
        // not inherit this one's instance.
        GameDataManager::s_Instance = nullptr;
    }
    float PivotYaw() { return m_Pivot->GetLocalEulerAngles().y; }

    RiderController* m_Rider = nullptr;
    VornaEngine::Rigidbody* m_Body = nullptr;
    VornaEngine::Transform* m_Pivot = nullptr;
    VornaEngine::Transform* m_Target = nullptr;
    TurnZone* m_Zone = nullptr;
};
}

TEST_F(TurnZoneTest, ATargetBehindTheZoneOnlyRedirectsTheHorizontalSpeed)
{
    // The zone stands at the origin, so its signed distance along x is -5, and a negative distance
    // starts no turn.
    m_Target->SetPosition(Vector3{-5.0f, 0.0f, 0.0f});
    m_Target->SetEulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    // The horizontal speed is the length of (3, 4), which is 5. A yaw of 90 points the target's
    // right axis along -z, so the velocity becomes (0, 1, -5), with the vertical part kept.
    m_Body->SetVelocity(Vector3{3.0f, 1.0f, 4.0f});
    m_Zone->OnTriggerEnter(nullptr);
    EXPECT_FALSE(m_Zone->running);
    EXPECT_EQ(-5.0f, m_Zone->distance);
    const Vector3 v = m_Body->GetVelocity();
    EXPECT_NEAR(0.0f, v.x, 1e-5f);
    EXPECT_NEAR(1.0f, v.y, 1e-5f);
    EXPECT_NEAR(-5.0f, v.z, 1e-5f);
    EXPECT_EQ(0.0f, PivotYaw());
}

TEST_F(TurnZoneTest, TheYawEasesTwoPercentAFrameAndASecondEntryStartsNoSecondTurn)
{
    m_Target->SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    m_Target->SetEulerAngles(Vector3{0.0f, 50.0f, 0.0f});
    m_Zone->OnTriggerEnter(nullptr);
    EXPECT_TRUE(m_Zone->running);
    // The first step is taken inside the entry call itself, before any frame: 2% of the 50 degrees
    // is 1.
    EXPECT_NEAR(1.0f, PivotYaw(), 1e-4f);
    // A turn is already running, so this entry must neither start another nor take an extra step.
    m_Zone->OnTriggerEnter(nullptr);
    EXPECT_NEAR(1.0f, PivotYaw(), 1e-4f);
    RunFrames(1);
    // The step is 2% of what remains: 1 + (50 - 1) * 0.02 = 1.98.
    EXPECT_NEAR(1.98f, PivotYaw(), 1e-4f);
    // A target yaw above 180 counts as negative: the turn goes the short way.
    m_Target->SetEulerAngles(Vector3{0.0f, 350.0f, 0.0f});
    RunFrames(1);
    // 350 is taken as -10, so the yaw falls from 1.98 to about 1.74; used as 350 it would have
    // risen to about 8.94.
    EXPECT_NEAR(1.98f + (-10.0f - 1.98f) * 0.02f, PivotYaw(), 1e-3f);
    // Stopping riding ends the turn with the redirect.
    m_Rider->IsRiding = false;
    m_Body->SetVelocity(Vector3{2.0f, 0.0f, 0.0f});
    RunFrames(1);
    EXPECT_FALSE(m_Zone->running);
    const Vector3 right = m_Target->GetRightAxis();
    // The speed of 2 now runs along the target's right axis. At a yaw of -10 that axis has a z of
    // about 0.17, so the velocity's z is about 0.35.
    EXPECT_NEAR(2.0f * right.z, m_Body->GetVelocity().z, 1e-4f);
}

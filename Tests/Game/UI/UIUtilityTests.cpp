// The real-time wait under a stopped clock, the link opener's scheme check and empty labels, the
// pointer tilt settling at the centre and saturating under a range below its floor, and the level
// title's parts in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/UI/LevelTitleLabel.h"
#include "Game/UI/LinkOpener.h"
#include "Game/UI/PointerTilt.h"
#include "Game/UI/RealtimeWait.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/ScriptedGameEnvironment.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UI/UILabel.h"

namespace
{
// The wait and link cases need no fixture: they step the enumerator or call the component
// directly, and this list collects what the opener hands to the shell. SmallUIScriptTest serves
// the tilt and title cases and owns the objects they make. The tilt cases place the pointer
// through UICamera and run the player loop on a clock moved by hand, while the title case fills
// the game data and terms and calls Start itself. The pointer position, the game-data instance and
// the terms are global, so TearDown resets them.
std::vector<std::string> s_Opened;

TEST(RealtimeWaitTest, EndsAfterOneRealSecondWhileTheTimeScaleIsZero)
{
    VornaEngine::Time::SetTimeScale(0.0f);
    Managed::Enumerator wait = RealtimeWait::Seconds(1.0f);
    int steps = 0;
    // The cap of 100 steps turns a wait that never ends into a failed count instead of a hang.
    while (wait.Get()->MoveNext() && steps < 100)
    {
        ++steps;
        AdvanceGameClock(0.3);
    }
    // Restored before the expectations, as the scale is global and would otherwise stay at zero
    // for later cases.
    VornaEngine::Time::SetTimeScale(1.0f);
    // Steps at 0, 0.3, 0.6 and 0.9 s yield; the one at 1.2 s ends the wait (no step lands on the
    // second itself, where the clock's rounding after earlier cases could go either way).
    EXPECT_EQ(steps, 4);

    Managed::Enumerator none = RealtimeWait::Seconds(0.0f);
    // A wait of zero seconds is over at the first MoveNext, so it does not yield even once.
    EXPECT_FALSE(none.Get()->MoveNext());
}

TEST(LinkOpenerTest, OnlyWebAndMailLinksAreOpenable)
{
    struct Case
    {
        const char* link;
        bool openable;
    };
    for (const Case& c : {Case{"https://example.org/a", true}, Case{"HTTP://example.org", true}, Case{"mailto:team@example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"httpx://a", false},
                          Case{"https://", false}, Case{"", false}})
        EXPECT_EQ(LinkOpener::IsOpenable(System::String::New(c.link).Get()), c.openable) << c.link;
}

TEST(LinkOpenerTest, ALabelWithoutALinkOpensNothing)
{
    ScriptShellServices services{};
    // The lambda captures nothing, which is why the list it fills lives outside the test.
    services.openURL = [](const char* url) { s_Opened.push_back(url); };
    SetScriptShellServices(&services);
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("CreditsText").Get());
    LinkOpener& opener = *object->AddComponentOfType<LinkOpener>();
    opener.OnClick();  // no label at all
    object->AddComponentOfType<UILabel>()->SetText(System::String::New("Plain words").Get());
    opener.OnClick();
    EXPECT_TRUE(s_Opened.empty());
    // The services structure is a local of this test, so it is unregistered before it goes out of
    // scope.
    SetScriptShellServices(nullptr);
    VornaEngine::Object::DestroyImmediateDefault(object.Get());
}

using VornaEngine::Quaternion;
using VornaEngine::Vector2;

class SmallUIScriptTest : public testing::Test
{
protected:
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Objects);
        UICamera::SetLastEventPosition(Vector2{0.0f, 0.0f});
        // The instance is cleared before the collection, so that the game data of this case can be
        // freed by it.
        GameDataManager::s_Instance = nullptr;
        Localization::Clear();
        Managed::CollectGarbage();
    }
    VornaEngine::GameObject& MakeObject(const char* name)
    {
        return MakeManagedGameObject(m_Objects, name);
    }
    // The clock moves a sixtieth of a second before each loop, so 30 frames are half a second and
    // 400 are about 6.7 seconds.
    static void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            AdvanceGameClock(1.0 / 60.0);
            PlayerLoop(false);
        }
    }
    static float AngleBetween(const Quaternion& a, const Quaternion& b)
    {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can push the dot product just above 1, where acos gives NaN, hence the fmin. The angle
        // is twice the arc cosine, turned into degrees by 57.29578.
        const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2.0f * std::acos(std::fmin(dot, 1.0f)) * 57.29578f;
    }

    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
};

TEST_F(SmallUIScriptTest, PointerTiltSettlesBackToItsStartRotationWithThePointerAtTheCentre)
{
    VornaEngine::GameObject& object = MakeObject("TiltedLogo");
    const Quaternion start = Quaternion::EulerFromAngles(10.0f, 20.0f, 0.0f);
    // A start other than the identity shows that the tilt is added to the object's own rotation
    // and does not replace it.
    object.GetTransform()->SetLocalRotation(start);
    PointerTilt& tilt = *object.AddComponentOfType<PointerTilt>();
    // 800 × 600: a quarter screen right of and above the centre.
    UICamera::SetLastEventPosition(Vector2{600.0f, 450.0f});
    RunFrames(30);
    EXPECT_GT(tilt.currentOffset.x, 0.3f);
    EXPECT_GT(tilt.currentOffset.y, 0.3f);
    EXPECT_GT(AngleBetween(object.GetTransform()->GetLocalRotation(), start), 1.0f);

    UICamera::SetLastEventPosition(Vector2{400.0f, 300.0f});
    RunFrames(400);
    EXPECT_NEAR(tilt.currentOffset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(tilt.currentOffset.y, 0.0f, 1e-4f);
    EXPECT_LT(AngleBetween(object.GetTransform()->GetLocalRotation(), start), 0.01f);
}

TEST_F(SmallUIScriptTest, PointerTiltRaisesARangeOfZeroAndSaturatesBeyondATenthOfTheHalfScreen)
{
    VornaEngine::GameObject& object = MakeObject("TiltedLogo");
    PointerTilt& tilt = *object.AddComponentOfType<PointerTilt>();
    EXPECT_EQ(tilt.maximumAngles.x, 5.0f);
    EXPECT_EQ(tilt.maximumAngles.y, 3.0f);
    tilt.range = 0.0f;
    // Two tenths of the half width right, two tenths of the half height below the centre.
    UICamera::SetLastEventPosition(Vector2{480.0f, 240.0f});
    // The pointer is 80 of 400 pixels right and 60 of 300 below the centre, so both shares are
    // 0.2, twice the tenth at which the offset saturates. Screen y grows upwards, so the vertical
    // offset ends at -1.
    RunFrames(400);
    EXPECT_EQ(tilt.range, PointerTilt::kMinimumRange);
    EXPECT_NEAR(tilt.currentOffset.x, 1.0f, 1e-4f);
    EXPECT_NEAR(tilt.currentOffset.y, -1.0f, 1e-4f);
    // Full tilt: 3 degrees about x (the pointer below), 5 about y (the pointer right).
    EXPECT_LT(AngleBetween(object.GetTransform()->GetLocalRotation(), Quaternion::EulerFromAngles(3.0f, 5.0f, 0.0f)), 0.01f);
}

TEST_F(SmallUIScriptTest, TheLevelTitleReadsTheRiderVariantThenTheLevelNameThenTheAreaName)
{
    namespace Titles = GameNames::LevelTitles;
    const Managed::Ref<System::String> english = System::String::New("English");
    Localization::Set(english.Get(), System::String::New(std::string(Titles::kAreaTermPrefix) + "2").Get(), System::String::New("Docks").Get());
    // The level's term carries the area number first and the level number second, matching the 2
    // and 5 given to the record below.
    Localization::Set(english.Get(),
                      System::String::New(std::string(Titles::kLevelTermPrefix) + "2" + Titles::kLevelTermMiddle + "5" + Titles::kLevelTermSuffix).Get(),
                      System::String::New("Crane Gap").Get());
    TermLocalizer::SetCurrentLanguage(english.Get());
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    Managed::Ref<LevelRecord> level = Managed::New<LevelRecord>();
    level->areaNumber = 2;
    level->levelNumber = 5;
    GameDataManager::s_Instance->CurrentLevelData = level;
    // The rider variant is read from StateObject01 and becomes the first line of the title.
    GameDataManager::s_Instance->StateObject01 = System::String::New("Street");

    VornaEngine::GameObject& object = MakeObject("LevelTitle");
    UILabel& label = *object.AddComponentOfType<UILabel>();
    object.AddComponentOfType<LevelTitleLabel>()->Start();
    EXPECT_EQ(System::String::ToUTF8(label.GetText().Get()), "Street\nCrane Gap - Docks");

    // Without a rider variant the title starts with its first fixed text.
    GameDataManager::s_Instance->StateObject01 = nullptr;
    // A second Start rebuilds the whole text and does not append to it. The line break belongs to
    // the fixed text, so it stays even with nothing before it.
    object.GetComponent<LevelTitleLabel>()->Start();
    EXPECT_EQ(System::String::ToUTF8(label.GetText().Get()), "\nCrane Gap - Docks");
}
}

// The real-time wait under a stopped clock, and the link opener's scheme check and empty labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/LinkOpener.h"
#include "Game/UI/RealtimeWait.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "Tests/Game/ScriptedGameEnvironment.h"
#include "UIToolkit/UI/UILabel.h"

namespace
{
std::vector<std::string> s_Opened;

TEST(RealtimeWaitTest, EndsAfterOneRealSecondWhileTheTimeScaleIsZero)
{
    VornaEngine::Time::SetTimeScale(0.0f);
    Managed::Enumerator wait = RealtimeWait::Seconds(1.0f);
    int steps = 0;
    while (wait.Get()->MoveNext() && steps < 100)
    {
        ++steps;
        AdvanceGameClock(0.25);
    }
    VornaEngine::Time::SetTimeScale(1.0f);
    // Steps at 0, 0.25, 0.5 and 0.75 s yield; the one at 1 s ends the wait.
    EXPECT_EQ(steps, 4);

    Managed::Enumerator none = RealtimeWait::Seconds(0.0f);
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
    services.openURL = [](const char* url) { s_Opened.push_back(url); };
    SetScriptShellServices(&services);
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("CreditsText").Get());
    LinkOpener& opener = *object->AddComponentOfType<LinkOpener>();
    opener.OnClick();  // no label at all
    object->AddComponentOfType<UILabel>()->SetText(System::String::New("Plain words").Get());
    opener.OnClick();
    EXPECT_TRUE(s_Opened.empty());
    SetScriptShellServices(nullptr);
    VornaEngine::Object::DestroyImmediateDefault(object.Get());
}
}

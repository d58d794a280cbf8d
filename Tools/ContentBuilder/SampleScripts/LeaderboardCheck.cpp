/*
 * Walks through a leaderboard exchange as a chain of callbacks, each one starting the next
 * request: sign-in, first read, report, second read. One platform object serves all the requests,
 * and m_Reported carries the score from the step that picks it to the step that prints it. A
 * refused sign-in ends the chain.
 */
#include "Tools/ContentBuilder/SampleScripts/LeaderboardCheck.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/SocialObjects.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

using namespace VornaEngine::SocialPlatforms;
using namespace VornaEngine::SocialPlatforms::GameCenter;

namespace BmxSamples
{
namespace
{
const char* const kBoard = "park";

// Created on first use and held in a static reference, so each step of the chain talks to the same
// platform object.
GameCenterPlatform& Platform()
{
    static Managed::StaticRef<GameCenterPlatform> s_Platform;
    if (!s_Platform)
        s_Platform = Managed::New<GameCenterPlatform>();
    return *s_Platform;
}

// Wraps a method of the script, found by name, as a delegate of the callback type asked for. The
// lookup's result is dereferenced at once, so the name must be among the methods registered at the
// end of the file, and its parameters must fit the callback.
template<class Callback>
Managed::Ref<Callback> Answer(LeaderboardCheck* script, const char* method)
{
    return Managed::Cast<Callback>(
        System::MulticastDelegate::Create(Callback::StaticClass(), script, *script->GetClass().FindMethod(method)).Get());
}

// The top score of an answer; null for none.
SocialScore* TopOf(System::Array* scores)
{
    // A null array and an empty one both count as no score; otherwise the first entry is taken as
    // the top, which relies on the answer being sorted best first.
    if (scores == nullptr || scores->GetLength() == 0)
        return nullptr;
    return Managed::Cast<SocialScore>(scores->GetRef(0));
}
}

void LeaderboardCheck::Start()
{
    // As scripts do through the social API: the local user first, then its sign-in.
    GameCenterPlatform::GetLocalUser();
    Platform().AuthenticateLocalUser(Answer<GameCenterBoolCallback>(this, "OnSignedIn").Get());
}

void LeaderboardCheck::OnSignedIn(bool signedIn)
{
    PrintConsole("LeaderboardCheck: signed in %s\n", signedIn ? "true" : "false");
    if (signedIn)
        Platform().RequestScores(System::String::New(kBoard).Get(), Answer<GameCenterArrayCallback>(this, "OnTopBefore").Get());
}

void LeaderboardCheck::OnTopBefore(System::Array* scores)
{
    SocialScore* top = TopOf(scores);
    if (top != nullptr)
        PrintConsole("LeaderboardCheck: top before %lld\n", static_cast<long long>(top->GetValue()));
    else
        PrintConsole("LeaderboardCheck: top before none\n");
    // A top of 700 gives 600, which stays below it and so should leave the top unchanged; an empty
    // board gets 700.
    m_Reported = top != nullptr ? top->GetValue() - 100 : 700;
    Platform().RequestReportScore(m_Reported, System::String::New(kBoard).Get(), Answer<GameCenterBoolCallback>(this, "OnReported").Get());
}

void LeaderboardCheck::OnReported(bool reported)
{
    PrintConsole("LeaderboardCheck: reported %lld %s\n", static_cast<long long>(m_Reported), reported ? "true" : "false");
    // Runs whether or not the report succeeded, so the final line appears either way.
    Platform().RequestScores(System::String::New(kBoard).Get(), Answer<GameCenterArrayCallback>(this, "OnTopAfter").Get());
}

void LeaderboardCheck::OnTopAfter(System::Array* scores)
{
    SocialScore* top = TopOf(scores);
    if (top != nullptr)
        PrintConsole("LeaderboardCheck: top %lld rank %d\n", static_cast<long long>(top->GetValue()), top->GetRank());
    else
        PrintConsole("LeaderboardCheck: top none\n");
}
}

// The four callbacks must stay registered under these exact names, because Answer finds them by
// string.
VORNA_CLASS_BEGIN(BmxSamples::LeaderboardCheck, "BmxSamples", "LeaderboardCheck", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(OnSignedIn);
    VORNA_METHOD(OnTopBefore);
    VORNA_METHOD(OnReported);
    VORNA_METHOD(OnTopAfter);
VORNA_CLASS_END

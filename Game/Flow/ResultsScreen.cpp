#include "Game/Flow/ResultsScreen.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

void ResultsScreen::ShowResults(System::String* levelKey, bool withChallenges)
{
    shownResults.emplace_back(System::String::ToUTF8(levelKey), withChallenges);
}

VORNA_CLASS_BEGIN(ResultsScreen, "", "ResultsScreen", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(ShowResults);
VORNA_CLASS_END

// ResultsScreen: the level's results panels, as far as the UI manager's start-up reaches them.
// The run-end issue builds the panels on this member; until then the levels shown are kept in
// order.
#pragma once

#include <utility>
#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class ResultsScreen : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ResultsScreen, VornaEngine::GameBehaviour)
public:
    void ShowResults(System::String* levelKey, bool withChallenges);

    // (level key, with challenges) of every call, in order.
    std::vector<std::pair<core::string, bool>> shownResults;
};

// UIStateTable: shows the objects of the UI manager's current state text. The menu issue builds
// the table of slots and tags on this member; until then the texts shown are kept in order.
#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class UIStateTable : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIStateTable, VornaEngine::GameBehaviour)
public:
    void Show(System::String* stateText);

    // The state texts shown, in order (a null text as the empty one).
    std::vector<core::string> shownStates;
};

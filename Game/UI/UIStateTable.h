// UIStateTable: the run menu's objects by UI state. Each of its 71 slots belongs to one fixed
// tag; showing a state text hides every slot, then shows each slot whose tag equals the text
// (ordinal comparison), so a text of no tag shows nothing and one of several tags shows them all.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}

class UIStateTable : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIStateTable, VornaEngine::GameBehaviour)
public:
    // The 71 slots, empty.
    void Construct();
    void HideAll();
    // A null text shows nothing.
    void Show(System::String* stateText);

    // The slots' game objects, slot n at index n - 1.
    Managed::Ref<System::Array> slots;
};

// VornaEngine.Behaviour: a component that can be enabled and disabled.
#pragma once

#include "ScriptingAPI/Core/Component.h"

namespace VornaEngine
{
class Behaviour : public Component
{
    VORNA_CLASS(Behaviour, Component)
public:
    bool GetEnabled();
    void SetEnabled(bool enabled);
    // GetEnabled's engine function, for a pass that asks many behaviours in a row: taken once, it
    // answers each without the member's own look at its resolved call.
    using EnabledCall = bool (*)(Behaviour*);
    static EnabledCall GetEnabledCall();
    // Enabled and on a game object that is active in the hierarchy.
    bool GetIsActiveAndEnabled();
};
}

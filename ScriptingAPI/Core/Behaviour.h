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
    // Enabled and on a game object that is active in the hierarchy.
    bool GetIsActiveAndEnabled();
};
}

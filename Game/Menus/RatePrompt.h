// RatePrompt: the settings screen's rating button. It asks the device for its review prompt with
// the bundle's title and message (empty off the phone), after ten launches and at most every three
// hours.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RatePrompt : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RatePrompt, VornaEngine::GameBehaviour)
public:
    void Ask();
};

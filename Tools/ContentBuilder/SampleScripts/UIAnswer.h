// A sample behaviour script that the start canvas's UI elements call through their stored event
// calls: each call prints one console line, "UIAnswer '<name>': <text>".
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

namespace BmxSamples
{
class UIAnswer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIAnswer, VornaEngine::GameBehaviour)
public:
    void Answer(System::String* text);
};
}

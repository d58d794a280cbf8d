// A sample behaviour script that the start canvas's UI elements call through their stored event
// calls: each call prints one console line, "UIAnswer '<name>': <text>" (or the index).
#pragma once

#include <cstdint>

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
    // The same line with the number as its text.
    void AnswerIndex(int32_t index);
};
}

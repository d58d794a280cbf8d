// A sample behaviour script on the start scene's sign: in Start it takes its TextMesh's font (the
// built-in one), asks it for the characters of "Vorna" at the font's own size and prints each
// character's advance from its glyph record on one console line:
//   SignText: 'Vorna' in Arial.ttf: V 10.., o .., ...
#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class SignText : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SignText, VornaEngine::GameBehaviour)
public:
    void Start();
    // The console line, or the reason it could not read the glyphs.
    core::string Describe();
};
}

// A sample behaviour script on the start scene's crate: the first collision it hears prints one
// console line, "CrateLanding '<name>': landed", and later ones print nothing.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class CrateLanding : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CrateLanding, VornaEngine::GameBehaviour)
public:
    void OnCollisionEnter();
    // The line the first collision prints, for the crate named so.
    static core::string LandedLine(const char* name);

    bool m_Landed;
};
}

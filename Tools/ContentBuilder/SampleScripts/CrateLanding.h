// A sample behaviour script on the start scene's crate: the first collision it hears prints one
// console line, "CrateLanding '<name>': landed on '<other>'" with the name of the game object of
// the collider it met, and later ones print nothing.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class CrateLanding : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CrateLanding, VornaEngine::GameBehaviour)
public:
    void OnCollisionEnter(VornaEngine::Collision* collision);
    // The line the first collision prints, for the crate and the other object named so.
    static core::string LandedLine(const char* name, const char* other);

    bool m_Landed;
};
}

/*
 * Sets one colour property on its own object's material, once, at start.
 */
#include "Game/Scene/MaterialColorInit.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

using gamerequire::Require;

void MaterialColorInit::Start()
{
    const VornaEngine::Color tint{0.207f, 0.24f, 0.3f, 1.0f};
    // The round trip leaves each channel a multiple of 1/255: red 0.207 × 255 = 52.8 becomes 53
    // and comes back as about 0.2078, not the float written above.
    Require(Require(GetComponent<VornaEngine::Renderer>()).GetMaterial())
        .SetColorByName(System::String::New(GameNames::SceneScripts::kTintProperty).Get(),
                        VornaEngine::Color32::ToColor(VornaEngine::Color32::FromColor(tint)));
}

VORNA_CLASS_BEGIN(MaterialColorInit, "", "MaterialColorInit", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END

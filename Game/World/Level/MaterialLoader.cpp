/*
 * Loads one material from a table of resource paths and puts it on the object's own renderer.
 */
#include "Game/World/Level/MaterialLoader.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

void MaterialLoader::Start()
{
    const auto& paths = GameNames::World::kLoadedMaterialPaths;
    // The upper bound comes from the table's size, so an added path widens the range by itself.
    // Index 1 reads entry 0; index 0 returns before anything is loaded.
    if (MaterialIndex < 1 || MaterialIndex > int32_t(std::size(paths)))
        return;
    Managed::Ref<VornaEngine::Material> material =
        VornaEngine::Resources::LoadOf<VornaEngine::Material>(System::String::New(paths[MaterialIndex - 1]).Get());
    GetComponent<VornaEngine::Renderer>()->SetMaterial(material.Get());
}

VORNA_CLASS_BEGIN(MaterialLoader, "", "MaterialLoader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(MaterialIndex).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
VORNA_CLASS_END

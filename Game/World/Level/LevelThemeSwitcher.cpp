/*
 * Dresses the level by turning one theme number into an index that is used across five parallel
 * tables of member pointers. Start settles the number and creates the material array, and
 * ApplyTheme then does the cloning, the skybox and the renderers. The number stays in the theme
 * field, so a later ApplyTheme call uses the same choice again.
 */
#include "Game/World/Level/LevelThemeSwitcher.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/World/Level/ThemeFlags.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

using gamerequire::Require;

void LevelThemeSwitcher::Start()
{
    // Only 0 asks for a choice; a number set beforehand is kept, even one that ApplyTheme will
    // turn down.
    if (theme == 0)
        theme = themeflags::ChooseTheme();
    // Has to come before ApplyTheme, which fills the two slots but does not create the array.
    themeMaterials = System::Array::New(VornaEngine::Material::StaticClass(), 2);
    ApplyTheme();
}

void LevelThemeSwitcher::ApplyTheme()
{
    // Keeps the index inside the six-entry tables: 0 would give -1 and 7 would give 6, one past
    // the end.
    if (theme < 1 || theme > kThemes)
        return;
    // Theme 3 gives index 2, which picks lightObject3, skybox3, prefabPath3, jumpMaterialA3 and
    // jumpMaterialB3.
    const int32_t i = theme - 1;
    // The clones are not stored in a field, so each further call adds another light object and
    // another prefab copy.
    VornaEngine::Object::CloneChecked((this->*themeswitcher::kLightObjects[i]).Get());
    VornaEngine::RenderSettings::SetSkybox((this->*themeswitcher::kSkyboxes[i]).Get());
    VornaEngine::Object::CloneChecked(VornaEngine::Resources::LoadAnyType((this->*themeswitcher::kPrefabPaths[i]).Get()).Get());
    System::Array& materials = Require(themeMaterials);
    materials.SetRef(0, (this->*themeswitcher::kJumpMaterialsA[i]).Get());
    materials.SetRef(1, (this->*themeswitcher::kJumpMaterialsB[i]).Get());
    // Both renderers take the same pair, with the A material in slot 0 and the B material in slot
    // 1.
    Require(rendererA).SetMaterials(&materials);
    Require(rendererB).SetMaterials(&materials);
}

VORNA_CLASS_BEGIN(LevelThemeSwitcher, "", "LevelThemeSwitcher", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(theme).Public();
    VORNA_FIELD(rendererA).Public();
    VORNA_FIELD(rendererB).Public();
    VORNA_FIELD(themeMaterials);
    VORNA_FIELD(prefabPath1).Public().Attribute<VornaEngine::HeaderAttribute>("Prefabs");
    VORNA_FIELD(prefabPath2).Public();
    VORNA_FIELD(prefabPath3).Public();
    VORNA_FIELD(prefabPath4).Public();
    VORNA_FIELD(prefabPath5).Public();
    VORNA_FIELD(prefabPath6).Public();
    VORNA_FIELD(lightObject1).Public().Attribute<VornaEngine::HeaderAttribute>("Lights");
    VORNA_FIELD(lightObject2).Public();
    VORNA_FIELD(lightObject3).Public();
    VORNA_FIELD(lightObject4).Public();
    VORNA_FIELD(lightObject5).Public();
    VORNA_FIELD(lightObject6).Public();
    VORNA_FIELD(skybox1).Public().Attribute<VornaEngine::HeaderAttribute>("Skyboxes");
    VORNA_FIELD(skybox2).Public();
    VORNA_FIELD(skybox3).Public();
    VORNA_FIELD(skybox4).Public();
    VORNA_FIELD(skybox5).Public();
    VORNA_FIELD(skybox6).Public();
    VORNA_FIELD(jumpMaterialA1).Public().Attribute<VornaEngine::HeaderAttribute>("Jump Textures");
    VORNA_FIELD(jumpMaterialA2).Public();
    VORNA_FIELD(jumpMaterialA3).Public();
    VORNA_FIELD(jumpMaterialA4).Public();
    VORNA_FIELD(jumpMaterialA5).Public();
    VORNA_FIELD(jumpMaterialA6).Public();
    VORNA_FIELD(jumpMaterialB1).Public();
    VORNA_FIELD(jumpMaterialB2).Public();
    VORNA_FIELD(jumpMaterialB3).Public();
    VORNA_FIELD(jumpMaterialB4).Public();
    VORNA_FIELD(jumpMaterialB5).Public();
    VORNA_FIELD(jumpMaterialB6).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(ApplyTheme);
VORNA_CLASS_END

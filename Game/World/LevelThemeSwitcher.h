// LevelThemeSwitcher: dresses the level in one of six themes (an extra object from the resources,
// a light object, a skybox and a pair of materials for two renderers). Theme 0 chooses from the
// cloud flags at start; a theme outside 1…6 changes nothing.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Material;
class Renderer;
}

class LevelThemeSwitcher : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelThemeSwitcher, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kThemes = 6;

    void Start();
    void ApplyTheme();

    int32_t theme;
    Managed::Ref<VornaEngine::Renderer> rendererA;
    Managed::Ref<VornaEngine::Renderer> rendererB;
    Managed::Ref<System::Array> themeMaterials;
    Managed::Ref<System::String> prefabPath1, prefabPath2, prefabPath3, prefabPath4, prefabPath5, prefabPath6;
    Managed::Ref<VornaEngine::Object> lightObject1, lightObject2, lightObject3, lightObject4, lightObject5, lightObject6;
    Managed::Ref<VornaEngine::Material> skybox1, skybox2, skybox3, skybox4, skybox5, skybox6;
    Managed::Ref<VornaEngine::Material> jumpMaterialA1, jumpMaterialA2, jumpMaterialA3, jumpMaterialA4, jumpMaterialA5, jumpMaterialA6;
    Managed::Ref<VornaEngine::Material> jumpMaterialB1, jumpMaterialB2, jumpMaterialB3, jumpMaterialB4, jumpMaterialB5, jumpMaterialB6;
};

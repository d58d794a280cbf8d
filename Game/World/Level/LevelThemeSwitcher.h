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

// The six fields of each group, theme 1 first: what ApplyTheme reads and the content builder fills.
namespace themeswitcher
{
using Self = LevelThemeSwitcher;
template<class T>
using Group = Managed::Ref<T> Self::*;
inline constexpr Group<System::String> kPrefabPaths[] = {&Self::prefabPath1, &Self::prefabPath2, &Self::prefabPath3,
                                                  &Self::prefabPath4, &Self::prefabPath5, &Self::prefabPath6};
inline constexpr Group<VornaEngine::Object> kLightObjects[] = {&Self::lightObject1, &Self::lightObject2, &Self::lightObject3,
                                                        &Self::lightObject4, &Self::lightObject5, &Self::lightObject6};
inline constexpr Group<VornaEngine::Material> kSkyboxes[] = {&Self::skybox1, &Self::skybox2, &Self::skybox3,
                                                      &Self::skybox4, &Self::skybox5, &Self::skybox6};
inline constexpr Group<VornaEngine::Material> kJumpMaterialsA[] = {&Self::jumpMaterialA1, &Self::jumpMaterialA2, &Self::jumpMaterialA3,
                                                            &Self::jumpMaterialA4, &Self::jumpMaterialA5, &Self::jumpMaterialA6};
inline constexpr Group<VornaEngine::Material> kJumpMaterialsB[] = {&Self::jumpMaterialB1, &Self::jumpMaterialB2, &Self::jumpMaterialB3,
                                                            &Self::jumpMaterialB4, &Self::jumpMaterialB5, &Self::jumpMaterialB6};
}

// LevelVariantSwitcher: on a level chosen from the menus it tints a renderer's material; on every
// start it fades the material's fade value to 0 over 0.8 s (exponential ease-in) and then hides
// the covering object. A material without the fade value runs no fade and keeps the cover.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Renderer;
}

class LevelVariantSwitcher : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelVariantSwitcher, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kFadeEase = 17;

    void Start();
    void HideFadeObject();
    // The float tween's getter and setter: the fade value of tintRenderer's material.
    float GetFade();
    void SetFade(float value);

    Managed::Ref<VornaEngine::Renderer> tintRenderer;
    Managed::Ref<VornaEngine::GameObject> fadeObject;
    VornaEngine::Color tint;
};

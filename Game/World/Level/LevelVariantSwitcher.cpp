/*
 * Tints a material and runs its opening fade through a tween that knows the switcher only by
 * delegates. Start applies the tint, finds the cover and builds the tween; the tween then works
 * through GetFade and SetFade and finishes with HideFadeObject. These three are looked up by their
 * names as strings, so renaming one means changing its string and its registration too.
 */
#include "Game/World/Level/LevelVariantSwitcher.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

using gamerequire::Require;

namespace variantswitcher
{
Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// Binds a method of the switcher, found by name in its class, into a managed delegate of the type
// the tween expects.
template<class Handler>
Managed::Ref<Handler> HandlerFor(LevelVariantSwitcher* target, const char* method)
{
    return Managed::Cast<Handler>(
        System::MulticastDelegate::Create(Handler::StaticClass(), target, *LevelVariantSwitcher::StaticClass().FindMethod(method)).Get());
}
}

void LevelVariantSwitcher::Start()
{
    VornaEngine::Material& material = Require(Require(tintRenderer).GetMaterial());
    // A null level text is not the empty text, as in managed code.
    System::String* level = Require(GameDataManager::GetInstance()).SelectedLevel.Get();
    // The tint is applied before the fade property is checked, so a material that cannot fade is
    // still tinted.
    if (level == nullptr || !level->Equals(""))
        material.SetColorByName(variantswitcher::Text(GameNames::Themes::kVariantTintProperty).Get(), tint);
    // Found before the tween is built, because HideFadeObject uses it when the tween completes.
    fadeObject = VornaEngine::GameObject::Find(variantswitcher::Text(GameNames::Themes::kVariantFadeObject).Get());
    if (!material.HasPropertyByName(variantswitcher::Text(GameNames::Themes::kVariantFadeProperty).Get()))
        return;
    // No starting value is passed: the tween gets it from GetFade, so the fade begins at whatever
    // the material holds.
    TweenKit::ToFloat(variantswitcher::HandlerFor<TweenFloatGetter>(this, "GetFade").Get(),
                      variantswitcher::HandlerFor<TweenFloatSetter>(this, "SetFade").Get(), 0.0f, 0.8f)
        ->SetEase(kFadeEase)
        // The switcher is the target: the tween reads and writes through its renderer, which goes with
        // the scene, while the material instance outlives it.
        ->SetTarget(this)
        ->OnComplete(variantswitcher::HandlerFor<TweenCallback>(this, "HideFadeObject").Get());
}

// Fetches the material through the renderer at each call and keeps no reference to it, so it
// follows the renderer's current material.
float LevelVariantSwitcher::GetFade()
{
    return Require(Require(tintRenderer).GetMaterial()).GetFloatByName(variantswitcher::Text(GameNames::Themes::kVariantFadeProperty).Get());
}

void LevelVariantSwitcher::SetFade(float value)
{
    Require(Require(tintRenderer).GetMaterial())
        .SetFloatByName(variantswitcher::Text(GameNames::Themes::kVariantFadeProperty).Get(), value);
}

void LevelVariantSwitcher::HideFadeObject()
{
    Require(fadeObject).SetActive(false);
}

VORNA_CLASS_BEGIN(LevelVariantSwitcher, "", "LevelVariantSwitcher", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(tintRenderer).Public();
    VORNA_FIELD(fadeObject);
    VORNA_FIELD(tint).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(HideFadeObject);
    VORNA_METHOD(GetFade);
    VORNA_METHOD(SetFade);
VORNA_CLASS_END

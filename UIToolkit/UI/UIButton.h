// UIButton: a button colour whose enabled state follows the object's collider, that shows one
// sprite per state on its target's sprite widget and fires its click callbacks on OnClick
// (a click raised from inside a click callback is ignored).
#pragma once

#include "ScriptingAPI/Graphics/Sprite.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UIButtonColor.h"

class UI2DSprite;
class UISprite;

class UIButton : public UIButtonColor
{
    VORNA_CLASS(UIButton, UIButtonColor)
public:
    void Construct();

    Managed::Ref<System::String> GetNormalSprite();
    void SetNormalSprite(System::String* name);
    Managed::Ref<VornaEngine::Sprite> GetNormalSpriteAsset();
    void SetNormalSpriteAsset(VornaEngine::Sprite* sprite);
    void ShowSprite(System::String* name);
    void ShowSpriteAsset(VornaEngine::Sprite* sprite);
    void OnClick();

    // False while disabled; else the 3D collider's enabled flag, else the 2D collider's (false
    // without a collider).
    bool GetIsEnabled() override;
    // Switches the collider and moves every button on the object to Normal or Disabled.
    void SetIsEnabled(bool value) override;
    void InitTarget() override;
    void OnEnable() override;
    void OnDragOver() override;
    void OnDragOut() override;
    void SetState(int32_t newState, bool instant) override;

    static UIButton* GetCurrent() { return s_Current.Get(); }

    bool highlightAnyDrag = false;
    Managed::Ref<System::String> hoverSpriteName;
    Managed::Ref<System::String> pressedSpriteName;
    Managed::Ref<System::String> disabledSpriteName;
    Managed::Ref<VornaEngine::Sprite> hoverSpriteAsset;
    Managed::Ref<VornaEngine::Sprite> pressedSpriteAsset;
    Managed::Ref<VornaEngine::Sprite> disabledSpriteAsset;
    bool resizeToSprite = false;
    Managed::Ref<EventDelegate::List> clickCallbacks;
    Managed::Ref<UISprite> spriteWidget;
    Managed::Ref<UI2DSprite> spriteAssetWidget;
    Managed::Ref<System::String> normalSprite;
    Managed::Ref<VornaEngine::Sprite> normalSpriteAsset;

private:
    bool DragHighlights();
    static Managed::Ref<UIButton> s_Current;
};

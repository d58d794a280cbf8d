// UIImageButton: shows a button's state by swapping the sprite of a sprite widget (normal,
// hover, pressed, disabled). The object's 3D collider is the enabled switch; a sprite name the
// atlas lacks leaves the shown image as it is.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UISprite;

class UIImageButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIImageButton, VornaEngine::GameBehaviour)
public:
    // A 3D collider that is enabled; a 2D collider does not count.
    bool GetIsEnabled();
    void SetIsEnabled(bool value);
    // The hover or normal sprite while enabled, the disabled sprite otherwise.
    void UpdateImage();

    void OnEnable();
    void OnValidate();
    void OnHover(bool isOver);
    void OnPress(bool pressed);

    Managed::Ref<UISprite> target;
    Managed::Ref<System::String> normalSprite;
    Managed::Ref<System::String> hoverSprite;
    Managed::Ref<System::String> pressedSprite;
    Managed::Ref<System::String> disabledSprite;
    bool pixelSnap = true;

private:
    void SetSprite(System::String* spriteName);
};

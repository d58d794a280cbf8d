/*
 * Swaps the sprite's name between two assigned names and keeps no state of its own; the sprite has
 * to be assigned before SetState is called.
 */
#include "Game/UI/ToggleIcon.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/UI/UISprite.h"

void ToggleIcon::SetState(bool on)
{
    sprite->SetSpriteName(on ? onSpriteName.Get() : offSpriteName.Get());
}

VORNA_CLASS_BEGIN(ToggleIcon, "", "ToggleIcon", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(sprite).Public();
    VORNA_FIELD(offSpriteName).Public();
    VORNA_FIELD(onSpriteName).Public();
    VORNA_METHOD(SetState);
VORNA_CLASS_END

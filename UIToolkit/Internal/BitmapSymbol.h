// BitmapSymbol: an emoticon of a bitmap font: a character sequence printed as an atlas sprite.
// Validation resolves the sprite and its metrics once and keeps them until MarkAsChanged; a
// sprite the atlas lacks leaves the symbol unvalidated, so the next validation tries again.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Rect.h"

namespace System
{
class String;
}
class UIAtlas;
class UISpriteInfo;

class BitmapSymbol : public System::Object
{
    VORNA_CLASS(BitmapSymbol, System::Object)
public:
    int32_t GetLength();
    void MarkAsChanged() { validated = false; }
    bool Validate(UIAtlas* atlas);

    int32_t GetOffsetX() const { return offsetX; }
    int32_t GetOffsetY() const { return offsetY; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetAdvance() const { return advance; }
    VornaEngine::Rect GetUVRect() const { return uvRect; }

    Managed::Ref<System::String> sequence;
    Managed::Ref<System::String> spriteName;
    Managed::Ref<UISpriteInfo> sprite;
    bool validated = false;
    int32_t length = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    VornaEngine::Rect uvRect{};
};

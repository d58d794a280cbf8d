// UIFont: the toolkit's font asset: bitmap glyphs cut from an atlas sprite (or drawn from a
// material of its own), a wrapper of an engine dynamic font, or a stand-in for another font (its
// replacement), which then answers every chained property. A font also holds emoticon symbols.
// The replacement setter never builds a loop, and a loop in stored data ends each walk at its
// first repeated font.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/BitmapSymbol.h"

namespace VornaEngine
{
class Font;
class Material;
class Texture;
class Texture2D;
}
class UIAtlas;
class UISpriteInfo;

class UIFont : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIFont, VornaEngine::GameBehaviour)
public:
    using SymbolList = System::Collections::Generic::List<Managed::Ref<BitmapSymbol>>;

    void Construct();

    // The last font of the replacement chain (this font without a replacement).
    UIFont& Final();

    Managed::Ref<BitmapFont> GetBitmapFontData() { return Final().fontData; }
    void SetBitmapFontData(BitmapFont* value) { Final().fontData = value; }
    int32_t GetTextureWidth();
    void SetTextureWidth(int32_t value);
    int32_t GetTextureHeight();
    void SetTextureHeight(int32_t value);
    bool GetHasSymbols();
    Managed::Ref<SymbolList> GetSymbols() { return Final().symbols; }
    Managed::Ref<UIAtlas> GetAtlas() { return Final().atlas; }
    void SetAtlas(UIAtlas* value);
    Managed::Ref<VornaEngine::Material> GetMaterial();
    void SetMaterial(VornaEngine::Material* value);
    bool GetPremultipliedAlphaShader();
    bool GetUsesPackedShader();
    Managed::Ref<VornaEngine::Texture2D> GetTexture();
    VornaEngine::Rect GetUVRect();
    void SetUVRect(VornaEngine::Rect value);
    Managed::Ref<System::String> GetSpriteName();
    void SetSpriteName(System::String* value);
    // This font's own data, not the chain's.
    bool GetIsValid() const;
    int32_t GetDefaultSize();
    void SetDefaultSize(int32_t value) { Final().dynamicFontSize = value; }
    Managed::Ref<UISpriteInfo> GetSprite();
    Managed::Ref<UIFont> GetReplacement() const { return replacement; }
    // Itself counts as none; a font pointing back here is detached first; one whose chain leads
    // back here otherwise is refused with an error.
    void SetReplacement(UIFont* value);
    bool GetIsDynamic();
    Managed::Ref<VornaEngine::Font> GetDynamicFont() { return Final().dynamicFont; }
    void SetDynamicFont(VornaEngine::Font* value);
    int32_t GetDynamicFontStyle() { return Final().dynamicFontStyle; }
    void SetDynamicFontStyle(int32_t value);
    Managed::Ref<VornaEngine::Texture> GetDynamicTexture();

    void MarkAsChanged();
    void RefreshUVRect();
    void Trim();
    bool RefersTo(UIFont* font);
    static bool SharesSource(UIFont* a, UIFont* b);
    Managed::Ref<BitmapSymbol> GetSymbol(System::String* sequence, bool createIfMissing);
    // The first symbol in list order whose sequence starts at offset and which validates.
    BitmapSymbol* MatchSymbol(const char16_t* text, int32_t offset, int32_t textLength);
    Managed::Ref<BitmapSymbol> MatchSymbolInString(System::String* text, int32_t offset, int32_t textLength);
    void AddSymbol(System::String* sequence, System::String* spriteName);
    void RemoveSymbol(System::String* sequence);
    void RenameSymbol(System::String* before, System::String* after);
    bool UsesSprite(System::String* name);

    Managed::Ref<VornaEngine::Material> material;
    VornaEngine::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Managed::Ref<BitmapFont> fontData;
    Managed::Ref<UIAtlas> atlas;
    Managed::Ref<UIFont> replacement;
    Managed::Ref<SymbolList> symbols;
    Managed::Ref<VornaEngine::Font> dynamicFont;
    int32_t dynamicFontSize = 16;
    int32_t dynamicFontStyle = 0;
    Managed::Ref<UISpriteInfo> sprite;
    int32_t premultipliedCache = -1;
    int32_t packedCache = -1;

private:
    // The font after `current` on the replacement walk from `start`; null at the end of the chain
    // or when the next one was already passed.
    static UIFont* NextInWalk(UIFont* start, UIFont* current);
    bool ChainContains(UIFont* other);
    bool ShaderNameHas(const char* marker);
    void MarkAsChangedWalk(UIFont* start);
    void MarkSymbolsChanged();
};

/*
 * Serves glyph data, atlas, material and symbols for a font that is either a bitmap font or a
 * wrapper around an engine font. A font may name a replacement, and most properties are read from
 * and written to the last font of that chain, found by Final. NextInWalk bounds each walk along
 * the chain, so a loop cannot trap it. Changes end in MarkAsChanged, which drops cached sprites
 * along the chain and makes labels that use a related font take it again. The sprite and the
 * shader traits are worked out on demand and cached.
 */
#include "UIToolkit/UI/UIFont.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISpriteInfo.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Rect;

void UIFont::Construct()
{
    // SetReplacement can set this back to null, which is why the accessors below test it.
    fontData = Managed::New<BitmapFont>();
    symbols = Managed::New<SymbolList>();
}

// --- The replacement chain ---

UIFont* UIFont::NextInWalk(UIFont* start, UIFont* current)
{
    // Gives the font after current on a walk that began at start, or null at the end of the chain
    // or where it would return to a font already passed. The current font must be reachable from
    // start.
    UIFont* next = current->replacement.Get();
    if (!Object::OperatorBool(next))
        return nullptr;
    // Goes over the passed fonts again from start. With A to B to C and back to B, standing on C
    // finds B already passed and stops, so each font is visited once. Testing next before current
    // also catches a font that points to itself.
    for (UIFont* passed = start;; passed = passed->replacement.Get())
    {
        if (passed == next)
            return nullptr;
        if (passed == current)
            return next;
    }
}

UIFont& UIFont::Final()
{
    UIFont* font = this;
    // Ends on the last font of the chain, or on the last one before a loop would repeat.
    while (UIFont* next = NextInWalk(this, font))
        font = next;
    return *font;
}

bool UIFont::ChainContains(UIFont* other)
{
    // The walk includes this font itself, so a font also refers to itself.
    for (UIFont* font = this; font != nullptr; font = NextInWalk(this, font))
        if (font == other)
            return true;
    return false;
}

bool UIFont::RefersTo(UIFont* font)
{
    return Object::OperatorBool(font) && ChainContains(font);
}

void UIFont::SetReplacement(UIFont* value)
{
    // Naming itself as replacement means having none.
    UIFont* rep = value == this ? nullptr : value;
    if (rep == replacement.Get())
        return;
    if (Object::OperatorBool(rep))
    {
        // A direct pair is resolved by clearing the other font's link, so the newest assignment
        // wins; longer loops are refused below.
        if (rep->replacement.Get() == this)
            rep->SetReplacement(nullptr);
        else if (rep->ChainContains(this))
        {
            // A longer loop would make every chained property walk forever.
            VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(XeloToolkitTexts::kReplacementLoop).Get(), this);
            return;
        }
    }
    // Refreshes the labels related through the old chain while that link still exists; the call at
    // the end does the same for the new chain.
    if (Object::OperatorBool(replacement.Get()))
        MarkAsChanged();
    replacement = rep;
    if (rep != nullptr)
    {
        // With a replacement in place Final leads past this font, so its own material, glyph data
        // and engine font are released.
        premultipliedCache = -1;
        material = nullptr;
        fontData = nullptr;
        dynamicFont = nullptr;
    }
    MarkAsChanged();
}

bool UIFont::SharesSource(UIFont* a, UIFont* b)
{
    if (!Object::OperatorBool(a) || !Object::OperatorBool(b))
        return false;
    if (a->GetIsDynamic() && b->GetIsDynamic())
    {
        // Two engine fonts that list no names are compared by the chains below.
        Managed::Ref<System::Array> namesA = a->GetDynamicFont()->GetFontNames();
        Managed::Ref<System::Array> namesB = b->GetDynamicFont()->GetFontNames();
        // Two dynamic fonts whose first listed names agree count as the same source, even when no
        // chain links them.
        if (namesA && namesB && namesA->GetLength() > 0 && namesB->GetLength() > 0 &&
            XeloStrings::SameText(static_cast<System::String*>(namesA->GetRef(0)), static_cast<System::String*>(namesB->GetRef(0))))
            return true;
    }
    // Otherwise they are related if they are the same font or if either one's chain leads to the
    // other.
    return a == b || a->RefersTo(b) || b->RefersTo(a);
}

// --- Glyph data, sizes and symbols ---

int32_t UIFont::GetTextureWidth()
{
    BitmapFont* data = Final().fontData.Get();
    // Without glyph data the size is 1 rather than 0, so it can still serve as a divisor.
    return data != nullptr ? data->textureWidth : 1;
}

void UIFont::SetTextureWidth(int32_t value)
{
    // Without glyph data the value is dropped.
    if (BitmapFont* data = Final().fontData.Get())
        data->textureWidth = value;
}

int32_t UIFont::GetTextureHeight()
{
    BitmapFont* data = Final().fontData.Get();
    return data != nullptr ? data->textureHeight : 1;
}

void UIFont::SetTextureHeight(int32_t value)
{
    if (BitmapFont* data = Final().fontData.Get())
        data->textureHeight = value;
}

bool UIFont::GetHasSymbols()
{
    // Reads the list of the last font in the chain, so a replaced font reports its replacement's
    // symbols.
    SymbolList* list = Final().symbols.Get();
    return list != nullptr && list->GetCount() > 0;
}

bool UIFont::GetIsValid() const
{
    // Looks only at this font's own data, without following the replacement.
    return Object::OperatorBool(dynamicFont.Get()) || (fontData && fontData->IsValid());
}

int32_t UIFont::GetDefaultSize()
{
    UIFont& final = Final();
    // The dynamic size also stands in when a bitmap font has no glyph data to take a size from.
    if (final.GetIsDynamic() || !final.fontData)
        return final.dynamicFontSize;
    return final.fontData->glyphSize;
}

bool UIFont::GetIsDynamic()
{
    return Object::OperatorBool(Final().dynamicFont.Get());
}

Managed::Ref<System::String> UIFont::GetSpriteName()
{
    BitmapFont* data = Final().fontData.Get();
    return data != nullptr ? data->spriteName : nullptr;
}

void UIFont::SetSpriteName(System::String* value)
{
    UIFont& final = Final();
    // An equal name stops here and spares the search through all labels that MarkAsChanged makes.
    if (!final.fontData || XeloStrings::SameText(final.fontData->spriteName.Get(), value))
        return;
    final.fontData->spriteName = value;
    // Also drops the cached sprite, so the next GetSprite looks up the new name.
    final.MarkAsChanged();
}

Managed::Ref<BitmapSymbol> UIFont::GetSymbol(System::String* sequence, bool createIfMissing)
{
    // Works on this font's own list, created here if it is missing.
    if (!symbols)
        symbols = Managed::New<SymbolList>();
    for (int32_t i = 0; i < symbols->GetCount(); ++i)
    {
        BitmapSymbol* symbol = (*symbols)[i].Get();
        if (symbol != nullptr && XeloStrings::SameText(symbol->sequence.Get(), sequence))
            return symbol;
    }
    if (!createIfMissing)
        return nullptr;
    Managed::Ref<BitmapSymbol> symbol = Managed::New<BitmapSymbol>();
    // A new symbol has only its text so far; AddSymbol gives it a sprite and refreshes the users.
    symbol->sequence = sequence;
    symbols->Add(symbol);
    return symbol;
}

BitmapSymbol* UIFont::MatchSymbol(const char16_t* text, int32_t offset, int32_t textLength)
{
    // Finds the symbol whose text starts at offset. The first fitting entry in list order wins,
    // not the longest, so ":)" listed before ":))" is the one returned for both.
    if (!symbols || symbols->GetCount() == 0)
        return nullptr;
    // With a text length of 10 and offset 8 two characters are left, so a symbol of three is
    // skipped before any character is compared.
    const int32_t available = textLength - offset;
    UIAtlas* chainAtlas = nullptr;
    for (int32_t i = 0; i < symbols->GetCount(); ++i)
    {
        BitmapSymbol* symbol = (*symbols)[i].Get();
        if (symbol == nullptr)
            continue;
        const int32_t length = symbol->GetLength();
        // An empty symbol would match at every position, so it is passed over.
        if (length == 0 || length > available)
            continue;
        const char16_t* chars = symbol->sequence->GetChars();
        bool same = true;
        for (int32_t k = 0; k < length && same; ++k)
            same = chars[k] == text[offset + k];
        if (!same)
            continue;
        // Fetched only once some text has matched, which spares the lookup for the usual position
        // without a symbol.
        if (chainAtlas == nullptr)
            chainAtlas = GetAtlas().Get();
        // A symbol that cannot be validated against the atlas is skipped, and the search goes on
        // with later entries.
        if (symbol->Validate(chainAtlas))
            return symbol;
    }
    return nullptr;
}

Managed::Ref<BitmapSymbol> UIFont::MatchSymbolInString(System::String* text, int32_t offset, int32_t textLength)
{
    // The text length is an end position, not a count from offset. An offset beyond it leaves a
    // negative remainder, which no symbol fits, so only these limits need checking here.
    if (text == nullptr || offset < 0 || textLength > text->GetLength())
        return nullptr;
    return MatchSymbol(text->GetChars(), offset, textLength);
}

void UIFont::AddSymbol(System::String* sequence, System::String* spriteName)
{
    // Asking for creation means there is always a symbol to write to; an existing one gets the new
    // sprite name instead of a duplicate.
    GetSymbol(sequence, true)->spriteName = spriteName;
    MarkAsChanged();
}

void UIFont::RemoveSymbol(System::String* sequence)
{
    // The lookup does not create, so an unknown text removes nothing; the users are refreshed
    // either way.
    if (Managed::Ref<BitmapSymbol> symbol = GetSymbol(sequence, false))
        symbols->Remove(symbol);
    MarkAsChanged();
}

void UIFont::RenameSymbol(System::String* before, System::String* after)
{
    if (Managed::Ref<BitmapSymbol> symbol = GetSymbol(before, false))
    {
        symbol->sequence = after;
        // Drops the length stored for the old text, by which MatchSymbol would otherwise compare.
        symbol->length = 0;
    }
    MarkAsChanged();
}

bool UIFont::UsesSprite(System::String* name)
{
    if (XeloStrings::IsEmpty(name))
        return false;
    // An empty sprite name would be a prefix of every name, so it matches none.
    Managed::Ref<System::String> own = GetSpriteName();
    // The given name only has to begin with the font's sprite name: a font on "Arial" also claims
    // "Arial-2".
    if (!XeloStrings::IsEmpty(own.Get()) && XeloStrings::StartsWith(name, own.Get()))
        return true;
    Managed::Ref<SymbolList> list = GetSymbols();
    // The same prefix rule applies to the sprite of each symbol.
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
    {
        BitmapSymbol* symbol = (*list)[i].Get();
        if (symbol != nullptr && !XeloStrings::IsEmpty(symbol->spriteName.Get()) && XeloStrings::StartsWith(name, symbol->spriteName.Get()))
            return true;
    }
    return false;
}

// --- Atlas, sprite and texture coordinates ---

void UIFont::SetAtlas(UIAtlas* value)
{
    UIFont& final = Final();
    if (value == final.atlas.Get())
        return;
    // The cached shader trait and sprite were worked out for the old atlas.
    final.premultipliedCache = -1;
    final.atlas = value;
    final.sprite = nullptr;
    // Clearing the atlas leaves the last material and texture rectangle in place.
    if (Object::OperatorBool(value))
    {
        final.material = value->GetDrawMaterial();
        // Asking for the sprite makes GetSprite search the new atlas, which also brings uvRect up
        // to date.
        if (final.GetSprite())
            final.uvRect = final.GetUVRect();
    }
    final.MarkAsChanged();
}

Managed::Ref<UISpriteInfo> UIFont::GetSprite()
{
    UIFont& final = Final();
    // Once found, the sprite is served from the cache until a change clears it.
    if (final.sprite)
        return final.sprite;
    if (!Object::OperatorBool(final.atlas.Get()) || !final.fontData || XeloStrings::IsEmpty(final.fontData->spriteName.Get()))
        return nullptr;
    // Looks for the name in the glyph data first, then for a sprite named like the font object.
    Managed::Ref<UISpriteInfo> found = final.atlas->FindSprite(final.fontData->spriteName.Get());
    if (!found)
        found = final.atlas->FindSprite(final.GetName().Get());
    // On success the sprite must be stored before RefreshUVRect, which reads it. On failure the
    // sprite name is cleared, so later calls stop at the check above instead of searching the
    // atlas each time.
    if (found)
    {
        final.sprite = found;
        final.RefreshUVRect();
    }
    else
        final.fontData->spriteName = nullptr;
    // Symbols are marked to be worked out again whichever way the search ended.
    final.MarkSymbolsChanged();
    return final.sprite;
}

Rect UIFont::GetUVRect()
{
    UIFont& final = Final();
    // The sprite is requested first because finding it can update uvRect. Without an atlas or a
    // sprite the whole texture is used.
    if (Object::OperatorBool(final.atlas.Get()) && final.GetSprite())
        return final.uvRect;
    return Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void UIFont::SetUVRect(Rect value)
{
    UIFont& final = Final();
    // A sprite determines the rectangle itself, so a value set by hand counts only without one.
    if (final.GetSprite())
        return;
    if (value.x == final.uvRect.x && value.y == final.uvRect.y && value.width == final.uvRect.width && value.height == final.uvRect.height)
        return;
    final.uvRect = value;
    final.MarkAsChanged();
}

void UIFont::RefreshUVRect()
{
    // Reads the sprite field directly, not through GetSprite, which itself calls this method.
    if (!Object::OperatorBool(atlas.Get()) || !sprite)
        return;
    Managed::Ref<VornaEngine::Texture> texture = atlas->GetAtlasTexture();
    if (!Object::OperatorBool(texture.Get()))
        return;
    const UISpriteInfo& s = *sprite;
    // Adds the trimmed border back, since glyph positions refer to the untrimmed picture. For x
    // 10, width 20, left trim 2 and right trim 3 the padded rectangle starts at 8 and is 25 wide.
    const Rect padded{float(s.x - s.trimLeft), float(s.y - s.trimTop), float(s.width + s.trimLeft + s.trimRight),
                      float(s.height + s.trimTop + s.trimBottom)};
    uvRect = XeloMath::PixelRectToUV(padded, texture->GetWidth(), texture->GetHeight());
    // Has to follow the assignment above, because Trim works back from uvRect.
    if (s.GetHasTrim())
        Trim();
}

void UIFont::Trim()
{
    if (!Object::OperatorBool(atlas.Get()) || !sprite || !fontData)
        return;
    Managed::Ref<VornaEngine::Texture> texture = atlas->GetAtlasTexture();
    if (!Object::OperatorBool(texture.Get()))
        return;
    // Turns the padded rectangle back into pixels, so the sprite's edges can be expressed relative
    // to it.
    const Rect r = XeloMath::UVToPixelRect(uvRect, texture->GetWidth(), texture->GetHeight(), true);
    const UISpriteInfo& s = *sprite;
    // In the example above, with a padded left edge of 8, the visible part runs from 10 − 8 = 2 to
    // 30 − 8 = 22. Rounding removes the small errors of the conversion to texture coordinates and
    // back.
    fontData->Trim(Mathf::RoundToInteger(float(s.x) - r.x), Mathf::RoundToInteger(float(s.y) - r.y),
                   Mathf::RoundToInteger(float(s.x + s.width) - r.x), Mathf::RoundToInteger(float(s.y + s.height) - r.y));
}

// --- Material and shader traits ---

Managed::Ref<VornaEngine::Material> UIFont::GetMaterial()
{
    UIFont& final = Final();
    // The atlas's material comes first, then the font's own, then that of the engine font.
    if (Object::OperatorBool(final.atlas.Get()))
        return final.atlas->GetDrawMaterial();
    Managed::Ref<VornaEngine::Material> fontMaterial;
    if (Object::OperatorBool(final.dynamicFont.Get()))
        fontMaterial = Managed::As<VornaEngine::Material>(final.dynamicFont->GetMaterial().Get());
    if (Object::OperatorBool(final.material.Get()))
    {
        // The own material shows the dynamic font's texture.
        if (fontMaterial && fontMaterial.Get() != final.material.Get())
        {
            // Reading the material therefore also writes to it: its texture is replaced by the
            // engine font's on each such call.
            final.material->SetMainTexture(fontMaterial->GetMainTexture().Get());
            UIWidget::ForgetMaterialReads();
        }
        return final.material;
    }
    // Null when there is no engine font either.
    return fontMaterial;
}

void UIFont::SetMaterial(VornaEngine::Material* value)
{
    UIFont& final = Final();
    if (value == final.material.Get())
        return;
    // The cached answer came from the old material's shader.
    final.premultipliedCache = -1;
    final.material = value;
    final.MarkAsChanged();
}

bool UIFont::ShaderNameHas(const char* marker)
{
    Managed::Ref<VornaEngine::Material> drawn = GetMaterial();
    if (!Object::OperatorBool(drawn.Get()))
        return false;
    Managed::Ref<VornaEngine::Shader> shader = drawn->GetShader();
    // A case-sensitive search for the marker anywhere in the shader's name; without a material or
    // shader the answer is false.
    return Object::OperatorBool(shader.Get()) && System::String::ToUTF8(shader->GetName().Get()).find(marker) != core::string::npos;
}

bool UIFont::GetPremultipliedAlphaShader()
{
    UIFont& final = Final();
    // With an atlas the question goes to the atlas, and the cache here is left alone.
    if (Object::OperatorBool(final.atlas.Get()))
        return final.atlas->GetUsesPremultipliedAlpha();
    // −1 means not yet known; 0 and 1 keep the answer, so the shader name is searched once until
    // the cache is reset.
    if (final.premultipliedCache == -1)
        final.premultipliedCache = final.ShaderNameHas(XeloToolkitTexts::kPremultipliedMarker) ? 1 : 0;
    return final.premultipliedCache == 1;
}

bool UIFont::GetUsesPackedShader()
{
    UIFont& final = Final();
    // A font drawn from an atlas is never taken as packed.
    if (Object::OperatorBool(final.atlas.Get()))
        return false;
    if (final.packedCache == -1)
        final.packedCache = final.ShaderNameHas(XeloToolkitTexts::kPackedMarker) ? 1 : 0;
    return final.packedCache == 1;
}

Managed::Ref<VornaEngine::Texture2D> UIFont::GetTexture()
{
    Managed::Ref<VornaEngine::Material> drawn = GetMaterial();
    if (!Object::OperatorBool(drawn.Get()))
        return nullptr;
    // A main texture of another type than Texture2D gives null.
    return Managed::As<VornaEngine::Texture2D>(drawn->GetMainTexture().Get());
}

// --- Dynamic fonts ---

void UIFont::SetDynamicFont(VornaEngine::Font* value)
{
    UIFont& final = Final();
    if (value == final.dynamicFont.Get())
        return;
    // When one engine font follows another, the own material is dropped, so GetMaterial falls back
    // to the new font's. SetMaterial also resets the cached premultiplied answer.
    if (Object::OperatorBool(final.dynamicFont.Get()))
        final.SetMaterial(nullptr);
    final.dynamicFont = value;
    final.MarkAsChanged();
}

void UIFont::SetDynamicFontStyle(int32_t value)
{
    UIFont& final = Final();
    if (value == final.dynamicFontStyle)
        return;
    final.dynamicFontStyle = value;
    final.MarkAsChanged();
}

Managed::Ref<VornaEngine::Texture> UIFont::GetDynamicTexture()
{
    UIFont& final = Final();
    if (!Object::OperatorBool(final.dynamicFont.Get()))
        return nullptr;
    // Reads the engine font's own material, so unlike GetTexture it ignores an atlas or a material
    // set on this font.
    VornaEngine::Material* fontMaterial = Managed::As<VornaEngine::Material>(final.dynamicFont->GetMaterial().Get());
    return Object::OperatorBool(fontMaterial) ? fontMaterial->GetMainTexture() : nullptr;
}

// --- Refreshing users ---

void UIFont::MarkAsChanged()
{
    MarkAsChangedWalk(this);
}

void UIFont::MarkAsChangedWalk(UIFont* start)
{
    // Goes down the chain first, so the last font is refreshed before those that depend on it.
    // Passing the same start along lets NextInWalk end the recursion in a loop.
    if (UIFont* next = NextInWalk(start, this))
        next->MarkAsChangedWalk(start);
    // The next GetSprite searches the atlas again.
    sprite = nullptr;
    // Labels printing with a related font take it again, which drops them from their panels.
    Managed::Ref<System::Array> labels = VornaEngine::Object::FindObjectsOfType<UILabel>();
    for (int32_t i = 0; labels && i < labels->GetLength(); ++i)
    {
        auto* label = static_cast<UILabel*>(labels->GetRef(i));
        // This reference keeps the font held while the label briefly has none.
        Managed::Ref<UIFont> font = label->GetBitmapFont();
        // Disabled labels and those on inactive objects are left as they are.
        if (label->GetEnabled() && XeloTools::GetActive(label->GetGameObject().Get()) && SharesSource(font.Get(), this))
        {
            label->SetBitmapFont(nullptr);
            label->SetBitmapFont(font.Get());
        }
    }
    MarkSymbolsChanged();
}

void UIFont::MarkSymbolsChanged()
{
    // A missing list ends the loop at once, and empty entries are skipped.
    for (int32_t i = 0; symbols && i < symbols->GetCount(); ++i)
        if (BitmapSymbol* symbol = (*symbols)[i].Get())
            symbol->MarkAsChanged();
}

VORNA_CLASS_BEGIN(UIFont, "", "UIFont", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Font");
    VORNA_FIELD(material);
    VORNA_FIELD(uvRect);
    VORNA_FIELD(fontData);
    VORNA_FIELD(atlas);
    VORNA_FIELD(replacement);
    VORNA_FIELD(symbols);
    VORNA_FIELD(dynamicFont);
    VORNA_FIELD(dynamicFontSize);
    VORNA_FIELD(dynamicFontStyle);
    // The cached sprite and shader answers are left out of the saved data, as they can be worked
    // out again from the fields above.
    VORNA_FIELD(sprite).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(premultipliedCache).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(packedCache).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_bitmapFontData", GetBitmapFontData);
    VORNA_NAMED_METHOD("set_bitmapFontData", SetBitmapFontData);
    VORNA_NAMED_METHOD("get_textureWidth", GetTextureWidth);
    VORNA_NAMED_METHOD("set_textureWidth", SetTextureWidth);
    VORNA_NAMED_METHOD("get_textureHeight", GetTextureHeight);
    VORNA_NAMED_METHOD("set_textureHeight", SetTextureHeight);
    VORNA_NAMED_METHOD("get_hasSymbols", GetHasSymbols);
    VORNA_NAMED_METHOD("get_symbols", GetSymbols);
    VORNA_NAMED_METHOD("get_atlas", GetAtlas);
    VORNA_NAMED_METHOD("set_atlas", SetAtlas);
    VORNA_NAMED_METHOD("get_material", GetMaterial);
    VORNA_NAMED_METHOD("set_material", SetMaterial);
    // The old property name still works and leads to the same method as its successor below, but
    // is marked obsolete.
    VORNA_NAMED_METHOD("get_premultipliedAlpha", GetPremultipliedAlphaShader)
        .Attribute<System::ObsoleteAttribute>("Use UIFont.premultipliedAlphaShader instead");
    VORNA_NAMED_METHOD("get_premultipliedAlphaShader", GetPremultipliedAlphaShader);
    VORNA_NAMED_METHOD("get_usesPackedShader", GetUsesPackedShader);
    VORNA_NAMED_METHOD("get_texture", GetTexture);
    VORNA_NAMED_METHOD("get_uvRect", GetUVRect);
    VORNA_NAMED_METHOD("set_uvRect", SetUVRect);
    VORNA_NAMED_METHOD("get_spriteName", GetSpriteName);
    VORNA_NAMED_METHOD("set_spriteName", SetSpriteName);
    VORNA_NAMED_METHOD("get_isValid", GetIsValid);
    VORNA_NAMED_METHOD("get_size", GetDefaultSize).Attribute<System::ObsoleteAttribute>("Use UIFont.defaultSize instead");
    VORNA_NAMED_METHOD("set_size", SetDefaultSize).Attribute<System::ObsoleteAttribute>("Use UIFont.defaultSize instead");
    VORNA_NAMED_METHOD("get_defaultSize", GetDefaultSize);
    VORNA_NAMED_METHOD("set_defaultSize", SetDefaultSize);
    VORNA_NAMED_METHOD("get_sprite", GetSprite);
    VORNA_NAMED_METHOD("get_replacement", GetReplacement);
    VORNA_NAMED_METHOD("set_replacement", SetReplacement);
    VORNA_NAMED_METHOD("get_isDynamic", GetIsDynamic);
    VORNA_NAMED_METHOD("get_dynamicFont", GetDynamicFont);
    VORNA_NAMED_METHOD("set_dynamicFont", SetDynamicFont);
    VORNA_NAMED_METHOD("get_dynamicFontStyle", GetDynamicFontStyle);
    VORNA_NAMED_METHOD("set_dynamicFontStyle", SetDynamicFontStyle);
    VORNA_NAMED_METHOD("get_dynamicTexture", GetDynamicTexture);
    VORNA_METHOD(MarkAsChanged);
    VORNA_METHOD(RefreshUVRect);
    VORNA_METHOD(Trim);
    VORNA_METHOD(RefersTo);
    VORNA_METHOD(SharesSource);
    VORNA_METHOD(GetSymbol);
    // Managed callers get the version that checks its limits; the one on raw characters is not
    // registered.
    VORNA_NAMED_METHOD("MatchSymbol", MatchSymbolInString);
    VORNA_METHOD(AddSymbol);
    VORNA_METHOD(RemoveSymbol);
    VORNA_METHOD(RenameSymbol);
    VORNA_METHOD(UsesSprite);
VORNA_CLASS_END

// VornaEngine.UI.FontRebuildTracker: which text elements use each font, so that a rebuild of a
// font's glyph texture (which invalidates every mesh built from the old one) reaches each of them.
// Its handler is hooked on the font class exactly while some font has a text; a font's entry
// goes with its last text. A text whose font was destroyed stays listed under it.
#pragma once

#include <unordered_map>

#include "Platform/ManagedRuntime/GenericList.h"

namespace VornaEngine
{
class Font;
}

namespace VornaEngine::UI
{
class Text;

class FontRebuildTracker : public System::Object
{
    VORNA_CLASS(FontRebuildTracker, System::Object)
public:
    using TextList = System::Collections::Generic::List<Managed::Ref<Text>>;

    // Under the text's current font; a text without a live font is not listed. A null text
    // raises NullReferenceException.
    static void Register(Text* text);
    static void Unregister(Text* text);
    // Each text listed under the font refreshes, in registration order.
    static void HandleFontTextureRebuilt(Font* font);
    // The texts listed under the font (null for none).
    static TextList* TextsOf(Font* font);
    static int32_t GetFontCount();

private:
    struct Entry
    {
        Managed::Ref<Font> font;
        Managed::Ref<TextList> texts;
    };
    // The entries live in the one tracker object, kept for the run.
    static std::unordered_map<const Font*, Entry>& TextsByFont();
    static void Hook(bool on);
    // The font the text's registrations are kept under, null when it has none (a null text throws).
    static Font* TrackedFontOf(Text* text);

    std::unordered_map<const Font*, Entry> m_TextsByFont;
};
}

// XeloText: the toolkit's text engine. One set of shared settings that a caller fills in before
// each operation (then RefreshMetrics), and static operations over them: markup symbols and the
// colour codec, glyph lookup in a bitmap or dynamic font, measuring, fitting a tail, wrapping,
// printing quads with line alignment, character positions, hit tests and caret geometry. One
// glyph record, one probe record and reused scratch lists serve every call, so no two text
// operations may run at the same time or nest, and a returned glyph is used before the next
// lookup.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Text/CharacterInfo.h"
#include "UIToolkit/Internal/GrowList.h"

namespace System
{
class String;
}
namespace VornaEngine
{
class Font;
}
class BitmapGlyph;
class BitmapSymbol;
class UIFont;

class XeloText : public System::Object
{
    VORNA_CLASS(XeloText, System::Object)
public:
    enum Alignment : int32_t
    {
        Automatic = 0,
        Left = 1,
        Center = 2,
        Right = 3,
        Justified = 4,
    };
    enum SymbolStyle : int32_t
    {
        None = 0,
        Normal = 1,
        Colored = 2,
    };

    // The quad of one glyph relative to the pen; bitmap texture coordinates stay in pixels.
    class GlyphQuad : public System::Object
    {
        VORNA_CLASS(GlyphQuad, System::Object)
    public:
        VornaEngine::Vector2 corner0{};
        VornaEngine::Vector2 corner1{};
        VornaEngine::Vector2 uv0{};
        VornaEngine::Vector2 uv1{};
        VornaEngine::Vector2 uv2{};
        VornaEngine::Vector2 uv3{};
        float advance = 0.0f;
        int32_t channel = 0;
    };

    // What a caller sets, then what RefreshMetrics derives from it.
    struct Settings
    {
        Managed::Ref<UIFont> bitmapFont;
        Managed::Ref<VornaEngine::Font> dynamicFont;
        int32_t fontSize = 16;
        float fontScale = 1.0f;
        float densityFactor = 1.0f;
        int32_t fontStyle = 0;
        int32_t alignment = Left;
        VornaEngine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
        int32_t boxWidth = 1000000;
        int32_t boxHeight = 1000000;
        int32_t wrapWidth = 1000000;
        int32_t wrapHeight = 1000000;
        int32_t maxLines = 0;
        bool gradient = false;
        VornaEngine::Color gradientBottom{1.0f, 1.0f, 1.0f, 1.0f};
        VornaEngine::Color gradientTop{1.0f, 1.0f, 1.0f, 1.0f};
        bool encoding = false;
        float spacingX = 0.0f;
        float spacingY = 0.0f;
        bool premultiply = false;
        int32_t symbolStyle = None;
        // Derived.
        int32_t renderSize = 0;
        float renderSpacingX = 0.0f;
        float renderLineHeight = 0.0f;
        float baseline = 0.0f;
        bool symbolsActive = false;
    };
    static Settings settings;
    // Set by the two-digit alpha symbol.
    static float alpha;
    // (dx, dy) pairs of the four copies a bold glyph is drawn as.
    static const float kBoldOffsets[8];

    // The pushed colours; the top is the current one.
    static GrowList<VornaEngine::Color>& ColorStack();
    // Every setting back to its default, the colour stack emptied.
    static void ResetSettings();

    // --- Settings, glyphs and measuring ---
    static void RefreshMetrics(bool request);
    static void RefreshMetricsRequesting() { RefreshMetrics(true); }
    static void RequestGlyphs(System::String* text);
    static BitmapSymbol* MatchSymbolAt(const char16_t* text, int32_t index, int32_t textLength);
    static float GlyphAdvance(int32_t ch, int32_t prev);
    // Null when the font lacks the glyph or there is no font.
    static GlyphQuad* LookupGlyph(int32_t ch, int32_t prev);
    static VornaEngine::Vector2 MeasureText(System::String* text);
    static int32_t FitFromEnd(System::String* text);
    static Managed::Ref<System::String> TailThatFits(System::String* text);

    // --- Markup and colour codes ---
    static bool ParseSymbol(const char16_t* text, int32_t length, int32_t& index, GrowList<VornaEngine::Color>* colors, bool premultiply,
                            int32_t& sub, bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor);
    static bool SkipSymbol(const char16_t* text, int32_t length, int32_t& index);
    static bool ParseSymbolInString(System::String* text, int32_t& index, GrowList<VornaEngine::Color>* colors, bool premultiply,
                                    int32_t& sub, bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor);
    static bool SkipSymbolInString(System::String* text, int32_t& index);
    static Managed::Ref<System::String> StripSymbols(System::String* text);
    static bool IsHexDigit(char16_t c);
    static float ParseAlphaHex(System::String* text, int32_t index);
    static VornaEngine::Color ParseColor(System::String* text, int32_t offset) { return ParseColorRgb(text, offset); }
    static VornaEngine::Color ParseColorRgb(System::String* text, int32_t offset);
    static VornaEngine::Color ParseColorRgba(System::String* text, int32_t offset);
    static Managed::Ref<System::String> EncodeColor(const VornaEngine::Color& color) { return EncodeColorRgb(color); }
    static Managed::Ref<System::String> EncodeColorRgb(const VornaEngine::Color& color);
    static Managed::Ref<System::String> EncodeColorRgba(const VornaEngine::Color& color);
    static Managed::Ref<System::String> EncodeAlphaHex(float a);
    static Managed::Ref<System::String> EncodeColoredText(System::String* text, const VornaEngine::Color& color);

    // --- Wrapping ---
    static bool WrapToWidth(System::String* text, Managed::Ref<System::String>& wrapped, bool preserveLength, bool carryColors,
                            bool addEllipsis);
    static bool WrapToWidthShort(System::String* text, Managed::Ref<System::String>& wrapped, bool carryColors)
    {
        return WrapToWidth(text, wrapped, false, carryColors, false);
    }
    static void BreakLine(std::u16string& builder);
    static void TurnTrailingSpaceIntoBreak(std::u16string& builder);
    static bool IsWrapSpace(char16_t c) { return c == u' ' || c == u'\u2009' || c == u'\u200A' || c == u'\u200B'; }

    // --- Printing ---
    static void PrintGlyphs(System::String* text, GrowList<VornaEngine::Vector3>* positions, GrowList<VornaEngine::Vector2>* uvs,
                            GrowList<VornaEngine::Color32>* colors);
    static void AlignLine(GrowList<VornaEngine::Vector3>* positions, int32_t lineStart, float printedWidth, int32_t perCharacter);

    // --- Character positions, hit tests and the caret ---
    static void PrintCharacterPositions(System::String* text, GrowList<VornaEngine::Vector3>* positions, GrowList<int32_t>* indices);
    static void PrintCharacterBoxes(System::String* text, GrowList<VornaEngine::Vector3>* positions, GrowList<int32_t>* indices);
    static int32_t CharacterIndexInBoxes(GrowList<VornaEngine::Vector3>* positions, GrowList<int32_t>* indices, float x, float y);
    static int32_t NearestCharacterIndex(GrowList<VornaEngine::Vector3>* positions, GrowList<int32_t>* indices, float x, float y);
    static void BuildCaretGeometry(System::String* text, int32_t start, int32_t end, GrowList<VornaEngine::Vector3>* caret,
                                   GrowList<VornaEngine::Vector3>* highlight);

private:
    static GlyphQuad& Glyph();
    static GrowList<float>& Advances();
    // The bitmap font's glyph for the character (a thin space is half a space), with its advance;
    // null without one.
    static BitmapGlyph* FindBitmapGlyph(int32_t ch, int32_t& advance);
    static bool ReadCharacter(int32_t ch);
    static void RequestProbe(char16_t ch);
    static void EncodeHex(uint32_t value, int32_t digits, char16_t* out);

    static Managed::Ref<GlyphQuad> s_Glyph;
    static Managed::Ref<GrowList<VornaEngine::Color>> s_ColorStack;
    static Managed::Ref<GrowList<float>> s_Advances;
    static VornaEngine::CharacterInfo s_Probe;
    static Managed::Ref<System::String> s_ProbeClose;
    static Managed::Ref<System::String> s_ProbeLetter;
    static std::u16string s_Builder;
};

// The font asset. A static font carries a texture with its glyphs packed and their records; a
// dynamic font (m_ConvertCase -2) carries a font file's bytes or only family names, opens
// FreeType faces for them and packs the glyphs texts ask for into its Alpha8 texture, which
// grows and is rebuilt when full.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Text/CharacterInfo.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
class Texture;
class Texture2D;
struct FormatChange;
class FontFaceCache;

namespace TextRenderingPrivate
{
// VornaEngine.FontStyle bits.
enum : int32_t
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
};

// The rasteriser's answer for one character; every field 0 when no face or glyph draws it.
struct GlyphBitmap
{
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    // Coverage, rows of pitch bytes; null when width x rows is 0. Valid until the next call.
    const uint8_t* bytes = nullptr;
    Rectf vert;
    float advance = 0.0f;
};

class Font : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, NamedObject, 128)
public:
    static constexpr int32_t kSerializedVersion = 5;
    static constexpr int32_t kDynamicConvertCase = -2;
    static constexpr int32_t kMaxFontSize = 500;
    static constexpr int32_t kMaxDynamicTextureSize = 4096;
    // Grid fonts of old files hold at most this many cells (their column and row are 16-bit).
    static constexpr int64_t kMaxGridCells = 65536;

    using KerningValues = std::map<std::pair<uint16_t, uint16_t>, float>;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    // --- Glyph lookups (size 0 is the font size, sizes cap at 500) ---
    uint32_t ConvertCharacter(int32_t code) const;
    // The cached glyph of the code, or null: its render info and advance from one search.
    const CharacterInfo* FindCharacterInfo(int32_t code, int32_t size, int32_t style, float scale) const
    {
        return FindCharacter(MakeLookupKey(code, size, style, scale));
    }
    float GetTracking() const { return m_Tracking; }
    bool GetCharacterRenderInfo(int32_t code, int32_t size, int32_t style, float scale, Rectf& vert, Rectf& uv,
                                bool& flipped) const;
    float GetCharacterAdvance(int32_t code, int32_t size, int32_t style, float scale) const;
    // A hit marks the glyph used in this frame.
    bool HasCharacterInTexture(int32_t code, int32_t size, int32_t style, float scale);
    bool HasCharacter(int32_t code, int32_t size, int32_t style);
    int32_t GetCharacterCountThatFits(const uint16_t* text, int32_t length, int32_t size, int32_t style, float width);

    // --- The dynamic texture ---
    // Makes every character of the text available; false only when it cannot fit a texture of
    // the maximum size or the texture is missing or cannot be made.
    bool CacheFontForText(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                          const std::vector<FormatChange>* formats, float scale);
    bool ResetCachedTexture();
    // Whether every glyph of a tagged text is cached, each found one marked used.
    bool AllFormattedCharactersCached(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                      const std::vector<FormatChange>& formats, float scale);
    bool AddCharacterToTexture(int32_t code, int32_t size, int32_t style, float scale);
    void GrowTexture(int32_t largestGlyphSize);
    void InvokeTextureRebuilt();
    // Rebuilds the glyph cache of a static font from its stored records.
    void CacheCharacterRects();

    // --- Faces ---
    void SetupDynamicFont();
    // The character rasterised with the style (the caller adds nothing; the default style is
    // added here); false when nothing draws it.
    bool GetCharacterBitmap(int32_t code, int32_t size, float scale, int32_t style, GlyphBitmap& bitmap);
    FontFaceCache& GetFaceCache() { return *m_FaceCache; }

    // The font texture, else the default material's "_MainTex"; 0 for none.
    int32_t GetTexture() const;

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }
    uint32_t GetTextureWidth() const { return m_TexWidth; }
    uint32_t GetTextureHeight() const { return m_TexHeight; }
    uint32_t GetPackingCellSize() const { return m_CellSize; }
    uint32_t GetPackedTextureWidth() const { return m_PackedTexWidth; }
    uint32_t GetPackedTextureHeight() const { return m_PackedTexHeight; }
    const dynamic_array<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    const dynamic_array<CharacterInfo>& GetCharacterCache() const { return m_CharacterCache; }

    // --- Stored fields ---
    int32_t m_AsciiStartOffset = 0;
    float m_Tracking = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 0;
    int32_t m_CharacterPadding = 1;
    int32_t m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    dynamic_array<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues;
    float m_PixelScale = 0.1f;
    dynamic_array<char> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    float m_Descent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    std::vector<core::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

private:
    struct PackPosition
    {
        int32_t x;
        int32_t y;
    };
    struct PackRect
    {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };

    template<class TransferFunction>
    void TransferOldGridFont(TransferFunction& transfer);
    // The lookup key after the size, style and static-font rules.
    CharacterInfo MakeLookupKey(int32_t code, int32_t size, int32_t style, float scale) const;
    const CharacterInfo* FindCharacter(const CharacterInfo& key) const;
    void AddCharacterInfo(const CharacterInfo& info);
    void ResetPackingCell();
    bool IsRectFree(const PackRect& box) const;
    // Sets the free position at m_FreeCursor; false when no position of the cell fits.
    bool FindFreePosition(int32_t width, int32_t height, PackPosition& found);
    void InsertFreePosition(const PackPosition& position);
    // The bytes into the texture at (x, y), by the device path or into the CPU image.
    void WriteToTexture(Texture2D& texture, const uint8_t* bytes, int32_t x, int32_t y, int32_t width, int32_t height);

    FontFaceCache* m_FaceCache = nullptr;
    dynamic_array<CharacterInfo> m_CharacterCache;

    // Packing state; the recorded size leads the texture's real one until the next reset.
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    uint32_t m_CellSize = 1;
    uint32_t m_CellIndex = 0;
    // The texture's size and cell as of the last successful reset: glyphs are packed against
    // them, so a failed growth never places a glyph outside the real texture.
    uint32_t m_PackedTexWidth = 256;
    uint32_t m_PackedTexHeight = 256;
    uint32_t m_PackedCellSize = 1;
    dynamic_array<PackPosition> m_FreePositions;
    size_t m_FreeCursor = 0;
    dynamic_array<PackRect> m_PlacedRects;
};
}

using TextRenderingPrivate::Font;

// TextMeshGeneratorCache::Flush, then every TextMesh re-applied.
void RebuildAllTextMeshes();
// Every loaded font's texture started afresh, then RebuildAllTextMeshes.
void RebuildAllDynamicFonts();
// The time manager's frame count; 0 without one.
int32_t GetFontFrameCount();
// The built-in default font ("Arial.ttf", class Font), looked up once and kept.
Font* GetBuiltinDefaultFont();
// Bumped whenever a font's instance ID leaves the object map: a font found by its ID is found by it
// until the count changes. Fonts may be destroyed off the main thread. Inline: every measure and
// draw of a GUI style reads it for its kept font.
namespace fontsdestroyed
{
extern std::atomic<uint32_t> s_Count;
}
inline uint32_t GetFontsDestroyedCount()
{
    return fontsdestroyed::s_Count.load(std::memory_order_relaxed);
}

// Tests replace the rasteriser below GetCharacterBitmap with hand-made bitmaps; null restores
// FreeType.
using GlyphRasterizerHook = bool (*)(Font& font, int32_t code, int32_t size, float scale, int32_t style,
                                     TextRenderingPrivate::GlyphBitmap& bitmap);
void SetGlyphRasterizerHook(GlyphRasterizerHook hook);

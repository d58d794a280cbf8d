// Font faces: a font's own face cache (embedded bytes first, then what lookups opened), the
// process-wide catalogue of installed font files over the shell's font lookup, and the walks
// that resolve (names, style, character) to a face.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

namespace TextRenderingPrivate
{
class Font;
}

// Ordered by name (bytewise, a prefix first), then style ascending.
struct FontFaceKey
{
    core::string family;
    int32_t style = 0;

    bool operator<(const FontFaceKey& other) const
    {
        const int order = family.compare(other.family);
        return order != 0 ? order < 0 : style < other.style;
    }
};

// One font's faces; an entry may hold no face when opening failed. Closes its faces.
class FontFaceCache
{
public:
    FontFaceCache() = default;
    ~FontFaceCache();
    FontFaceCache(const FontFaceCache&) = delete;
    FontFaceCache& operator=(const FontFaceCache&) = delete;

    bool empty() const { return m_Faces.empty(); }
    // Null in found when the key is missing.
    bool Find(const FontFaceKey& key, FT_Face& face) const;
    // Takes the face (which may be null); a face already under the key is closed.
    void Store(const FontFaceKey& key, FT_Face face);

private:
    std::map<FontFaceKey, FT_Face> m_Faces;
};

// FreeType's style flags as VornaEngine.FontStyle bits (italic bit 0 -> bit 1, bold bit 1 -> bit 0).
int32_t FontStyleFromFreeType(FT_Long styleFlags);

// The font's cache, then the fallback fonts' existing entries, then the installed fonts.
FT_Face FindFontFace(TextRenderingPrivate::Font& font, const FontFaceKey& key);
// An installed face for the key, stored in the font's cache; null when none is known.
FT_Face LoadOSFontFace(TextRenderingPrivate::Font& font, const FontFaceKey& key);
// Over the font's names (with " Bold"/" Italic" parsed), then the fallback family names.
FT_Face FindFontFaceForNames(TextRenderingPrivate::Font& font, const std::vector<core::string>& names, int32_t style,
                             uint16_t character);
// The ascent and line spacing of the first name with a normal face, at the size.
bool ComputeFontFaceMetrics(TextRenderingPrivate::Font& font, const std::vector<core::string>& names, int32_t size);

// The built-in families, then the shell's fallback list, then "LastResort"; built on first use.
const std::vector<core::string>& GetFallbackFontNames();
// What the catalogue has asked of the shell and scanned so far (tests check the once-only rules).
int32_t GetOSFontLookupCount();
int32_t GetFontFileScanCount();
// Font::CleanupClass: the catalogue and the fallback list go.
void DestroyOSFontCatalog();

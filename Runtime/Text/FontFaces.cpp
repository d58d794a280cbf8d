/*
 * Turns a family and style, or a list of family names plus a character, into an open FreeType
 * face. A request passes through the font's own cache, then the faces its fallback fonts already
 * hold, then a process-wide catalogue that asks the shell for a file and registers the faces found
 * in it. Failed lookups are recorded too, so a repeated request for an unknown key ends at a map
 * lookup. Faces opened from the catalogue are stored in the requesting font's cache, which closes
 * them. The catalogue and the fallback name list are built on first use and can be built again
 * after DestroyOSFontCatalog.
 */
#include "Runtime/Text/FontFaces.h"

#include <set>
#include <utility>

#include "Platform/Shell/DeviceServices.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace fontfaces
{
struct OSFontFile
{
    core::string path;
    int32_t faceIndex = 0;
};

// Installed fonts by key (an empty path: known missing, never asked again) and the files
// already scanned. Lives until the font class is cleaned up.
struct OSFontCatalog
{
    // Map nodes stay in place on insertion, so pointers returned by LookUpOSFontFile remain valid
    // while further files are scanned, until the catalogue is destroyed.
    std::map<FontFaceKey, OSFontFile> entries;
    std::set<core::string> scannedFiles;
};

OSFontCatalog* s_Catalog = nullptr;
std::vector<core::string>* s_FallbackNames = nullptr;
int32_t s_LookupCount = 0;
int32_t s_ScanCount = 0;

OSFontCatalog& Catalog()
{
    if (s_Catalog == nullptr)
        s_Catalog = VORNA_NEW(OSFontCatalog, kMemFont)();
    return *s_Catalog;
}

void AddMissing(const FontFaceKey& key)
{
    // Assignment replaces whatever the key held, unlike the emplace in ScanFontFile.
    Catalog().entries[key] = OSFontFile();
}

// Every scalable face of the file under its (family, style), the first registration winning.
void ScanFontFile(const core::string& path)
{
    ++s_ScanCount;
    FT_Library library = GetFontFreeTypeLibrary();
    if (library == nullptr)
        return;
    // The real count is known only once a face is open, so the loop starts with one. A collection
    // of three raises it to 3 after index 0; if index 0 fails to open, the loop ends there.
    FT_Long faceCount = 1;
    for (FT_Long i = 0; i < faceCount; ++i)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), i, &face) != 0 || face == nullptr)
            continue;
        faceCount = face->num_faces;
        // The name is copied because FT_Done_Face below frees the string it points to.
        const core::string family = face->family_name != nullptr ? face->family_name : "";
        const FT_Long styleFlags = face->style_flags;
        const FT_Long faceFlags = face->face_flags;
        FT_Done_Face(face);
        if (family.empty() || (faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
            continue;
        // An existing entry is left alone, including one marked missing.
        Catalog().entries.emplace(FontFaceKey{family, FontStyleFromFreeType(styleFlags)}, OSFontFile{path, int32_t(i)});
    }
}

// The returned family differs from the requested one: take its entry for both keys, else
// mark both missing.
const OSFontFile* AliasOSFontFace(const FontFaceKey& key, const OSFontRecord& record)
{
    const FontFaceKey alias{record.familyName.c_str(), (record.bold ? 1 : 0) + (record.italic ? 2 : 0)};
    auto found = Catalog().entries.find(alias);
    // The entry found may itself be marked missing. The key then copies the empty path and the
    // caller gets a non-null pointer, which is why LoadOSFontFace tests the path as well.
    if (found != Catalog().entries.end())
        return &(Catalog().entries[key] = found->second);
    AddMissing(alias);
    AddMissing(key);
    return nullptr;
}

// Returns null or a catalogue entry whose path may be empty. After this call the key has an entry
// on every route, so the shell is asked once per key.
const OSFontFile* LookUpOSFontFile(const FontFaceKey& key)
{
    OSFontCatalog& catalog = Catalog();
    auto known = catalog.entries.find(key);
    if (known != catalog.entries.end())
        return &known->second;

    ++s_LookupCount;
    const OSFontRecord record = FindOSFontFile(key.family.c_str(), (key.style & 1) != 0, (key.style & 2) != 0);
    if (record.filePath.empty())
    {
        AddMissing(key);
        return nullptr;
    }
    const bool sameFamily = record.familyName == key.family;
    // The path is recorded before the scan, so a file FreeType cannot open is not scanned a second
    // time.
    if (catalog.scannedFiles.insert(record.filePath).second)
    {
        ScanFontFile(record.filePath);
        if (!sameFamily)
            return AliasOSFontFace(key, record);
        // The file can hold the family without the requested style: a request for style 1 finds
        // nothing if the scan registered style 0 alone.
        auto scanned = catalog.entries.find(key);
        if (scanned != catalog.entries.end())
            return &scanned->second;
        AddMissing(key);
        return nullptr;
    }
    // The file was scanned earlier and the key was still not found above, so another scan would
    // add nothing.
    if (sameFamily)
    {
        AddMissing(key);
        return nullptr;
    }
    return AliasOSFontFace(key, record);
}

FT_Face FindFaceWithCharacter(Font& font, const FontFaceKey& key, uint16_t character)
{
    FT_Face face = FindFontFace(font, key);
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    // A styled request falls back to the normal face of the family, and GetCharacterBitmap then
    // imitates the missing bold or italic. A normal request has nothing further to try.
    if (key.style == TextRenderingPrivate::kFontStyleNormal)
        return nullptr;
    face = FindFontFace(font, FontFaceKey{key.family, TextRenderingPrivate::kFontStyleNormal});
    return face != nullptr && FT_Get_Char_Index(face, character) != 0 ? face : nullptr;
}

// Removes the first occurrence of the word; true when there was one.
bool RemoveStyleWord(core::string& name, const char* word)
{
    const size_t at = name.find(word);
    if (at == core::string::npos)
        return false;
    name.erase(at, core::string(word).size());
    return true;
}
}

FontFaceCache::~FontFaceCache()
{
    // Closing the library closed every face it still had.
    if (GetFontFreeTypeLibrary() == nullptr)
        return;
    for (auto& entry : m_Faces)
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
}

// True with a null face means that opening was tried and failed, which FindFontFace takes as a
// final answer.
bool FontFaceCache::Find(const FontFaceKey& key, FT_Face& face) const
{
    auto found = m_Faces.find(key);
    face = found != m_Faces.end() ? found->second : nullptr;
    return found != m_Faces.end();
}

void FontFaceCache::Store(const FontFaceKey& key, FT_Face face)
{
    FT_Face& slot = m_Faces[key];
    // Storing the same face again must not close it, since the slot would then keep a dead handle.
    if (slot != nullptr && slot != face)
        FT_Done_Face(slot);
    slot = face;
}

int32_t FontStyleFromFreeType(FT_Long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0 ? TextRenderingPrivate::kFontStyleItalic : 0) |
           ((styleFlags & FT_STYLE_FLAG_BOLD) != 0 ? TextRenderingPrivate::kFontStyleBold : 0);
}

FT_Face FindFontFace(Font& font, const FontFaceKey& key)
{
    FT_Face face = nullptr;
    if (font.GetFaceCache().Find(key, face))
        return face;
    for (const PPtr<Font>& fallback : font.m_FallbackFonts)
    {
        Font* other = fallback.GetInstanceID() != 0 ? fallback.Get() : nullptr;
        // Only the fallback's cache is consulted; nothing is loaded on its behalf. A face returned
        // here still belongs to the fallback font, so the caller must not close it.
        if (other != nullptr && other->GetFaceCache().Find(key, face))
            return face;
    }
    return LoadOSFontFace(font, key);
}

FT_Face LoadOSFontFace(Font& font, const FontFaceKey& key)
{
    const fontfaces::OSFontFile* file = fontfaces::LookUpOSFontFile(key);
    FT_Library library = GetFontFreeTypeLibrary();
    // Nothing is stored in the font's cache on this path. The catalogue already remembers missing
    // keys, and a missing library can be retried later.
    if (file == nullptr || file->path.empty() || library == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file->path.c_str(), file->faceIndex, &face) != 0)
        face = nullptr;
    // A failed open is stored as null so that the file is not opened again for this font.
    font.GetFaceCache().Store(key, face);
    return face;
}

FT_Face FindFontFaceForNames(Font& font, const std::vector<core::string>& names, int32_t style, uint16_t character)
{
    for (const core::string& name : names)
    {
        if (FT_Face face = fontfaces::FindFaceWithCharacter(font, FontFaceKey{name, style}, character))
            return face;
        // The name is tried as written before its style words are taken as style bits: "Arial
        // Bold" with style 0 becomes "Arial" with the bold bit set.
        core::string parsed = name;
        int32_t parsedStyle = style;
        if (fontfaces::RemoveStyleWord(parsed, " Bold"))
            parsedStyle |= TextRenderingPrivate::kFontStyleBold;
        if (fontfaces::RemoveStyleWord(parsed, " Italic"))
            parsedStyle |= TextRenderingPrivate::kFontStyleItalic;
        // Without a style word the key would equal the one just tried.
        if (parsed != name)
        {
            if (FT_Face face = fontfaces::FindFaceWithCharacter(font, FontFaceKey{parsed, parsedStyle}, character))
                return face;
        }
    }
    for (const core::string& family : GetFallbackFontNames())
        if (FT_Face face = fontfaces::FindFaceWithCharacter(font, FontFaceKey{family, style}, character))
            return face;
    return nullptr;
}

bool ComputeFontFaceMetrics(Font& font, const std::vector<core::string>& names, int32_t size)
{
    for (const core::string& name : names)
    {
        FT_Face face = FindFontFace(font, FontFaceKey{name, TextRenderingPrivate::kFontStyleNormal});
        if (face == nullptr)
            continue;
        // This changes the size held by the shared face, so GetCharacterBitmap sets its own size
        // before each glyph.
        FT_Set_Pixel_Sizes(face, FT_UInt(size), 0);
        const float pixelsPerEm = float(face->size->metrics.y_ppem);
        // Faces without scalable outlines can report zero units, which would divide by zero below.
        const float unitsPerEm = face->units_per_EM != 0 ? float(face->units_per_EM) : 1.0f;
        // Converts design units to pixels: an ascender of 1854 in a 2048-unit face at 16 pixels
        // gives about 14.5.
        font.m_Ascent = float(face->ascender) * pixelsPerEm / unitsPerEm;
        font.m_LineSpacing = float(face->height) * pixelsPerEm / unitsPerEm;
        return true;
    }
    // The font keeps its earlier metrics when no name resolves.
    return false;
}

const std::vector<core::string>& GetFallbackFontNames()
{
    using namespace fontfaces;
    if (s_FallbackNames == nullptr)
    {
        s_FallbackNames = VORNA_NEW(std::vector<core::string>, kMemFont)();
        for (const char* name : {"Arial", "Arial Unicode MS", "Helvetica Neue", "Microsoft Sans Serif", "Microsoft YaHei",
                                 "Gulim", "Malgun Gothic", "MS Gothic", "Nirmala UI"})
            s_FallbackNames->push_back(name);
        // The shell's list ends with a null pointer, and a null list adds nothing.
        for (const char* const* os = GetOSFallbackFontNames(); os != nullptr && *os != nullptr; ++os)
            s_FallbackNames->push_back(*os);
        s_FallbackNames->push_back("LastResort");
    }
    return *s_FallbackNames;
}

int32_t GetOSFontLookupCount()
{
    return fontfaces::s_LookupCount;
}

int32_t GetFontFileScanCount()
{
    return fontfaces::s_ScanCount;
}

void DestroyOSFontCatalog()
{
    using namespace fontfaces;
    if (s_Catalog != nullptr)
        VORNA_DELETE(s_Catalog, kMemFont);
    // Cleared so that the next Catalog call builds a new one. Entry pointers obtained earlier are
    // dangling from here on, while faces already in font caches stay open.
    s_Catalog = nullptr;
    if (s_FallbackNames != nullptr)
        VORNA_DELETE(s_FallbackNames, kMemFont);
    s_FallbackNames = nullptr;
}

/*
 * Covers a font's life cycle and its glyph lookups. On load, old pixel scales are converted, the
 * stored records are copied into a sorted glyph cache, and a dynamic font opens its faces and
 * starts its texture afresh before text meshes are rebuilt. The lookups build a key with
 * MakeLookupKey and binary-search that cache, so it must stay sorted by CharacterInfoKeyLess and
 * free of equal keys. The functions at the end act across fonts or fetch the default one.
 */
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextScriptingClasses.h"
#include "Runtime/Utilities/Logging.h"

std::atomic<uint32_t> fontsdestroyed::s_Count{0};

int32_t GetFontFrameCount()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? time->GetFrameCount() : 0;
}

namespace TextRenderingPrivate
{
Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_CharacterRects(kMemFont), m_FontData(kMemFont), m_CharacterCache(kMemFont),
      m_FreePositions(kMemFont), m_PlacedRects(kMemFont)
{
    m_FaceCache = VORNA_NEW(FontFaceCache, kMemFont)();
}

Font::~Font()
{
    // The destructor body runs before m_FontData is destroyed; faces opened from memory need those
    // bytes for as long as they are open.
    VORNA_DELETE(m_FaceCache, kMemFont);
}

// The ID has left the map (a batched delete frees the memory later).
void Font::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    // Relaxed order is enough for the count itself, but it publishes no other memory to the
    // reading thread.
    fontsdestroyed::s_Count.fetch_add(1, std::memory_order_relaxed);
}

void Font::Reset()
{
    Super::Reset();
    m_Tracking = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

void Font::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A negative scale still has to be divided by the texture width: -16 with a width of 256 gives
    // 16 / 256 = 0.0625, and without a texture the result is 1. The new value is positive, so a
    // second awake does not convert again.
    if (m_PixelScale < 0.0f)
    {
        const Texture* texture = PPtr<Texture>(GetTexture()).Get();
        const int32_t width = texture != nullptr ? std::max(texture->GetGPUWidth(), texture->GetDataWidth()) : 0;
        m_PixelScale = width > 0 ? -m_PixelScale / float(width) : 1.0f;
        for (CharacterInfo& info : m_CharacterRects)
        {
            // At a scale of 0.0625 each box becomes 16 wide and -16 high, and an advance of 0.5
            // becomes 8.
            info.vert = Rectf(0.0f, 0.0f, 1.0f / m_PixelScale, -1.0f / m_PixelScale);
            info.advance /= m_PixelScale;
        }
        m_LineSpacing /= m_PixelScale;
    }
    // Has to follow the conversion above, since the cache holds copies of the records.
    CacheCharacterRects();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorStringObject("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        SetupDynamicFont();
        ResetCachedTexture();
        // Mode 0 raises the callback and rebuilds the text meshes below; with bit 0 set only the
        // callback runs, and with other bits alone only the rebuild.
        if (mode == 0 || (mode & 1) != 0)
            InvokeTextureRebuilt();
    }
    if ((mode & 1) == 0)
        RebuildAllTextMeshes();
}

void Font::SetupDynamicFont()
{
    FT_Library library = GetFontFreeTypeLibrary();
    // Faces are opened only into an empty cache, so a repeated awake does not open them again.
    if (!m_FontData.empty() && m_FaceCache->empty())
    {
        FT_Face face = nullptr;
        // FreeType reads these bytes in place rather than copying them, so m_FontData must not be
        // resized or freed while the faces are open.
        const FT_Byte* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
        if (library == nullptr || FT_New_Memory_Face(library, bytes, FT_Long(m_FontData.size()), 0, &face) != 0)
        {
            ErrorStringObject("Failed to load font from memory", GetInstanceID());
        }
        else
        {
            const core::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const int32_t style = FontStyleFromFreeType(face->style_flags);
            m_FaceCache->Store(FontFaceKey{family, style}, face);
            // A styled file also serves the plain style.
            FT_Face plain = nullptr;
            if (style != kFontStyleNormal && FT_New_Memory_Face(library, bytes, FT_Long(m_FontData.size()), 0, &plain) == 0)
                m_FaceCache->Store(FontFaceKey{family, kFontStyleNormal}, plain);
        }
    }
    // An ascent of 0 means the metrics are not known yet, so stored ones are kept. The fallback
    // names are tried only when the font's own names yield nothing.
    if (m_Ascent == 0.0f && !ComputeFontFaceMetrics(*this, m_FontNames, m_FontSize))
        ComputeFontFaceMetrics(*this, GetFallbackFontNames(), m_FontSize);
}

int32_t Font::GetTexture() const
{
    if (m_Texture.Get() != nullptr)
        return m_Texture.GetInstanceID();
    const Material* material = m_DefaultMaterial.Get();
    if (material == nullptr)
        return 0;
    const int32_t textureID = material->GetTexture(ShaderPropertyName::Find("_MainTex"));
    // The material's texture ID is returned only if it resolves to a texture, so a nonzero result
    // could be resolved at the time of the call.
    return PPtr<Texture>(textureID).Get() != nullptr ? textureID : 0;
}

uint32_t Font::ConvertCharacter(int32_t code) const
{
    if (m_ConvertCase == 1 || m_ConvertCase == 2)
    {
        // Case conversion keeps the low byte and sign-extends it, so 233 becomes -23 and lies
        // outside both letter ranges. In mode 1 'a' (97) becomes 65, and a start offset of 32 then
        // gives index 33.
        code = int32_t(int8_t(uint8_t(code & 0xFF)));
        if (m_ConvertCase == 2 && code >= 'A' && code <= 'Z')
            code += 'a' - 'A';
        else if (m_ConvertCase == 1 && code >= 'a' && code <= 'z')
            code -= 'a' - 'A';
    }
    // A code below the offset wraps: 10 with an offset of 32 gives 0xFFFFFFEA.
    return uint32_t(code - m_AsciiStartOffset);
}

CharacterInfo Font::MakeLookupKey(int32_t code, int32_t size, int32_t style, float scale) const
{
    if (size == 0)
        size = m_FontSize;
    size = std::min(size, kMaxFontSize);
    if (!IsDynamic() && (style != kFontStyleNormal || size != m_FontSize))
    {
        WarningStringObject("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = kFontStyleNormal;
    }
    CharacterInfo key;
    key.index = ConvertCharacter(code);
    key.size = size;
    key.style = style;
    key.scale = scale;
    return key;
}

const CharacterInfo* Font::FindCharacter(const CharacterInfo& key) const
{
    const CharacterInfo* end = m_CharacterCache.data() + m_CharacterCache.size();
    const CharacterInfo* found = std::lower_bound(m_CharacterCache.data(), end, key, CharacterInfoKeyLessInline());
    // The lower bound is the first record not below the key, which may be a different glyph, hence
    // the equality test. The pointer leads into m_CharacterCache and may dangle once the cache
    // changes.
    return found != end && CharacterInfoKeyEqual(*found, key) ? found : nullptr;
}

bool Font::GetCharacterRenderInfo(int32_t code, int32_t size, int32_t style, float scale, Rectf& vert, Rectf& uv,
                                  bool& flipped) const
{
    const CharacterInfo* info = FindCharacter(MakeLookupKey(code, size, style, scale));
    vert = info != nullptr ? info->vert : Rectf();
    uv = info != nullptr ? info->uv : Rectf();
    flipped = info != nullptr && info->flipped;
    return info != nullptr;
}

float Font::GetCharacterAdvance(int32_t code, int32_t size, int32_t style, float scale) const
{
    const CharacterInfo* info = FindCharacter(MakeLookupKey(code, size, style, scale));
    // Tracking is applied here, while the record that FindCharacterInfo returns holds the advance
    // without it.
    return info != nullptr ? info->advance * m_Tracking : 0.0f;
}

bool Font::HasCharacterInTexture(int32_t code, int32_t size, int32_t style, float scale)
{
    // The record belongs to this non-const font, so the cast is only for writing the frame number,
    // which is no part of the key and leaves the order intact.
    CharacterInfo* info = const_cast<CharacterInfo*>(FindCharacter(MakeLookupKey(code, size, style, scale)));
    if (info == nullptr)
        return false;
    info->lastUsedInFrame = GetFontFrameCount();
    return true;
}

bool Font::HasCharacter(int32_t code, int32_t size, int32_t style)
{
    // A dynamic font accepts any code above the control characters without trying to rasterise it.
    if (IsDynamic())
        return code > 31;
    return HasCharacterInTexture(code, size, style, 1.0f);
}

int32_t Font::GetCharacterCountThatFits(const uint16_t* text, int32_t length, int32_t size, int32_t style, float width)
{
    CacheFontForText(text, length, 0, kFontStyleNormal, nullptr, 1.0f);
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i)
    {
        const float advance = GetCharacterAdvance(text[i], size, style, 1.0f);
        // An advance of 0 counts as a missing glyph and ends the measurement.
        if (advance == 0.0f)
            return -1;
        sum += advance;
        // With advances of 10 and a width of 25, the sum reaches 30 at index 2, so 2 characters
        // fit. A sum equal to the width still fits.
        if (sum > width)
            return i;
    }
    return length;
}

void Font::CacheCharacterRects()
{
    m_CharacterCache.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // Works on a copy, so the stored records keep their unset index and zero size.
        CharacterInfo info = m_CharacterRects[i];
        // A record without an index takes its position in the list as its index.
        if (info.index == 0xFFFFFFFFu)
            info.index = uint32_t(i);
        if (info.size == 0)
            info.size = m_FontSize;
        CharacterInfo* end = m_CharacterCache.data() + m_CharacterCache.size();
        CharacterInfo* at = std::lower_bound(m_CharacterCache.data(), end, info, &CharacterInfoKeyLess);
        // Of records with equal keys the first stored one wins.
        if (at != end && CharacterInfoKeyEqual(*at, info))
            continue;
        m_CharacterCache.insert(at, info);
    }
}

void Font::InvokeTextureRebuilt()
{
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(this);
    ScriptingMethodPtr method = wrapper != nullptr ? TextScriptingClasses::Get().fontInvokeTextureRebuilt : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.SetObjectInstanceID(GetInstanceID());
    invocation.Arguments().AddObject(wrapper);
    invocation.Invoke();
}
}

void RebuildAllTextMeshes()
{
    FlushTextGeneratorCache();
    // The hook may be null, in which case only the cache is flushed.
    if (GetTextGeneratorSeam().applyAllTextMeshes != nullptr)
        GetTextGeneratorSeam().applyAllTextMeshes();
}

void RebuildAllDynamicFonts()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindObjectsOfType(Font::kClassID, fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetCachedTexture();
    // One rebuild after the loop serves all the fonts reset above.
    RebuildAllTextMeshes();
}

Font* GetBuiltinDefaultFont()
{
    // Keeping the ID rather than a pointer lets a destroyed font resolve to null and be looked up
    // again. A failed lookup stores 0, so the next call retries.
    static int32_t s_DefaultFontID = 0;
    if (Font* font = PPtr<Font>(s_DefaultFontID).Get())
        return font;
    Font* font = static_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
    s_DefaultFontID = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

// A dynamic font's glyph cache: the glyphs texts ask for are rasterised and packed into square
// cells of the Alpha8 texture; a full texture grows (height first) and is rebuilt with the
// glyphs in use, and the text users are told once per outermost request.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Utilities/Logging.h"

namespace fontglyphcache
{
// Depth of mesh rebuilds in progress, shared by all fonts. A request made from inside
// RebuildAllTextMeshes that rebuilds a texture itself sees a non-zero depth and leaves the
// notification to the outer one.
int32_t s_RebuildNesting = 0;

// Gives 1 for 0 and 1, and 128 for 100. The value must not exceed 2^31, the largest power of two a
// uint32_t can hold.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

// When true, glyph pixels go into the texture's CPU image and reach the GPU through
// UploadImageData; otherwise each write updates a region on the device directly.
bool UsesCPUTextureUpdates()
{
    return GetDeviceCapabilities().usesCPUTextureUpdates;
}

// Free positions go by x + y, then x.
bool PackPositionLess(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    // Positions near the origin corner come first: (1, 1) precedes (0, 4), which precedes (4, 0)
    // because their sums tie and its x is smaller.
    return ax + ay != bx + by ? ax + ay < bx + by : ax < bx;
}
}

namespace TextRenderingPrivate
{
// First checks whether every glyph is cached, then collects the distinct keys and adds the missing
// ones. When no room is left it resets the texture, larger if needed, and starts over with the
// collected keys. False means the texture could not be provided or would exceed the size limit.
bool Font::CacheFontForText(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                            const std::vector<FormatChange>* formats, float scale)
{
    if (!IsDynamic())
        return true;
    if (PPtr<Texture2D>(m_Texture.GetInstanceID()).Get() == nullptr && !ResetCachedTexture())
        return false;

    // A text whose glyphs are all cached needs no set: each is marked used, as the pass below
    // would mark it (a rich text's tags skipped and its sizes and styles applied as there).
    if (formats == nullptr || formats->empty())
    {
        // Size 0 stands for the font's own size. The same substitution and clamp are applied
        // wherever a key is built here, since a different size would miss the cached glyph.
        const int32_t keySize = std::min(size != 0 ? size : m_FontSize, kMaxFontSize);
        bool allCached = true;
        for (int32_t e = 0; e < length && allCached; ++e)
        {
            const uint32_t index = ConvertCharacter(text[e]);
            // Codes up to 31, such as a newline, have no glyph and count as cached.
            allCached = uint16_t(index + uint32_t(m_AsciiStartOffset)) <= 31 || HasCharacterInTexture(text[e], keySize, style, scale);
        }
        if (allCached)
            return true;
    }
    else if (AllFormattedCharactersCached(text, length, size, style, *formats, scale))
        return true;

    // The needed glyphs in the cache's order, with the area they ask for and the largest size.
    dynamic_array<CharacterInfo> needed(kMemTempAlloc);
    // A negative length would become a huge size_t.
    needed.reserve(size_t(std::max(length, 0)));
    TextFormatStack formatStack(style, -1, size);
    size_t nextFormat = 0;
    for (int32_t e = 0; e < length; ++e)
    {
        // A loop is needed because tags can be adjacent: with tags at 0 and 3, each three long,
        // skipping the first puts e on the second, and the text resumes at 6. The changes must be
        // ordered by start.
        while (formats != nullptr && nextFormat < formats->size() && (*formats)[nextFormat].start <= e)
        {
            formatStack.Apply((*formats)[nextFormat]);
            e += (*formats)[nextFormat].length;
            ++nextFormat;
        }
        // A tag at the end of the text moves e to the length, where there is no character to read.
        if (e >= length)
            break;
        CharacterInfo key;
        key.index = ConvertCharacter(text[e]);
        key.size = std::min(formatStack.Top().size != 0 ? formatStack.Top().size : m_FontSize, kMaxFontSize);
        key.style = formatStack.Top().style;
        key.scale = scale;
        needed.push_back(key);
    }
    // unique drops only neighbouring duplicates, so the sort has to come first. "hello" yields
    // four keys.
    std::sort(needed.begin(), needed.end(), CharacterInfoKeyLessInline());
    needed.erase(std::unique(needed.begin(), needed.end(), &CharacterInfoKeyEqual), needed.end());
    int64_t neededArea = 0;
    int32_t largestSize = 0;
    for (const CharacterInfo& key : needed)
    {
        // The squared size stands in for the glyph's real box, which is unknown before
        // rasterising: size 20 counts as 400.
        neededArea += int64_t(key.size) * key.size;
        largestSize = std::max(largestSize, key.size);
    }

    const int32_t frame = GetFontFrameCount();
    bool rebuilt = false;
    bool firstFullPass = true;
    // Each round either places all needed glyphs and returns, or resets the texture and tries
    // again. Since later rounds double one side each time, the loop ends at the latest when
    // ResetCachedTexture refuses the size.
    for (;;)
    {
        bool added = false;
        bool full = false;
        for (const CharacterInfo& key : needed)
        {
            const int32_t code = int32_t(uint16_t(key.index + uint32_t(m_AsciiStartOffset)));
            if (code <= 31)
                continue;
            // After a reset the cache is empty, so this check fails for the whole list and the
            // glyphs are rasterised again.
            if (HasCharacterInTexture(code, key.size, key.style, key.scale))
                continue;
            if (!AddCharacterToTexture(code, key.size, key.style, key.scale))
            {
                full = true;
                break;
            }
            added = true;
        }
        if (!full)
        {
            Texture2D* texture = PPtr<Texture2D>(m_Texture.GetInstanceID()).Get();
            // One upload covers all glyphs added in this pass. On the other path
            // AddCharacterToTexture has already sent each glyph to the device.
            if (added && texture != nullptr && fontglyphcache::UsesCPUTextureUpdates())
                texture->UploadImageData();
            // Without a rebuild the existing glyphs kept their places, so text meshes remain
            // correct.
            if (!rebuilt)
                return true;
            ++fontglyphcache::s_RebuildNesting;
            RebuildAllTextMeshes();
            --fontglyphcache::s_RebuildNesting;
            if (fontglyphcache::s_RebuildNesting == 0)
                InvokeTextureRebuilt();
            return true;
        }

        const int32_t growBy = int32_t(std::floor(float(largestSize) * scale + 0.5f));
        if (firstFullPass)
        {
            firstFullPass = false;
            // Size the rebuild from the area the cache held and what this frame still uses.
            int64_t total = 0;
            const size_t neededBefore = needed.size();
            for (const CharacterInfo& info : m_CharacterCache)
            {
                total += int64_t(info.size) * info.size;
                // Glyphs used this frame by other texts must survive the reset, because those
                // texts are still showing them. Glyphs last used in earlier frames are dropped.
                if (info.lastUsedInFrame == frame)
                    needed.push_back(info);
            }
            std::sort(needed.begin(), needed.end(), CharacterInfoKeyLessInline());
            needed.erase(std::unique(needed.begin(), needed.end(), &CharacterInfoKeyEqual), needed.end());
            // An unchanged count means that the cache contributed no new key, so the area and
            // largest size still hold.
            if (needed.size() != neededBefore)
            {
                neededArea = 0;
                for (const CharacterInfo& key : needed)
                {
                    neededArea += int64_t(key.size) * key.size;
                    largestSize = std::max(largestSize, key.size);
                }
            }
            // The share of the texture that glyph area filled before it ran out. With an empty
            // cache there is nothing to measure, and 2.0 keeps the first estimate small.
            const double density = total != 0 ? double(total) / (double(m_TexWidth) * double(m_TexHeight)) : 2.0;
            // Adds a tenth as reserve. In a 256 x 256 texture half filled, a needed area of 40000
            // asks for 88000 pixels, so the height doubles to 512. An area of 20000 asks for
            // 44000, so the texture keeps its size and the reset merely evicts unused glyphs.
            const int64_t wanted = int64_t(double(neededArea) / density * 1.1 + 0.5);
            // Computed again because the glyphs added from the cache may be larger than those of
            // this text.
            const int32_t growSize = int32_t(std::floor(float(largestSize) * scale + 0.5f));
            // Stops once past any side the device could hold; the reset then reports it.
            while (int64_t(m_TexWidth) * int64_t(m_TexHeight) < wanted && m_TexHeight <= uint32_t(kMaxDynamicTextureSize) * 2)
                GrowTexture(growSize);
        }
        else
        {
            // The estimate was too small, so each further round doubles one side.
            GrowTexture(growBy);
        }
        if (!ResetCachedTexture())
            return false;
        rebuilt = true;
    }
}

// Must skip tags and build keys exactly as the collecting loop in CacheFontForText does; otherwise
// a text could be reported as cached while one of its glyphs is absent. It stops at the first
// miss, and the full pass then handles the whole text.
bool Font::AllFormattedCharactersCached(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                       const std::vector<FormatChange>& formats, float scale)
{
    TextFormatStack formatStack(style, -1, size);
    size_t nextFormat = 0;
    for (int32_t e = 0; e < length; ++e)
    {
        while (nextFormat < formats.size() && formats[nextFormat].start <= e)
        {
            formatStack.Apply(formats[nextFormat]);
            e += formats[nextFormat].length;
            ++nextFormat;
        }
        if (e >= length)
            break;
        const int32_t code = int32_t(uint16_t(ConvertCharacter(text[e]) + uint32_t(m_AsciiStartOffset)));
        if (code <= 31)
            continue;
        const int32_t keySize = std::min(formatStack.Top().size != 0 ? formatStack.Top().size : m_FontSize, kMaxFontSize);
        if (!HasCharacterInTexture(code, keySize, formatStack.Top().style, scale))
            return false;
    }
    return true;
}

// Rasterises one glyph, turns or compacts its pixels, reserves a box, writes the pixels and
// records the result. False means that no box was free, in which case no glyph is recorded.
bool Font::AddCharacterToTexture(int32_t code, int32_t size, int32_t style, float scale)
{
    GlyphBitmap bitmap;
    // The result is not checked: a character without a bitmap is still recorded with its blank
    // box, so it is not looked up in the fonts again. The default style affects the pixels only;
    // the record below keeps the requested style so that later lookups match.
    GetCharacterBitmap(code, size, scale, style | int32_t(m_DefaultStyle), bitmap);
    int32_t width = bitmap.width;
    int32_t rows = bitmap.rows;
    int32_t pitch = bitmap.pitch;
    const uint8_t* bytes = bitmap.bytes;
    bool flipped = false;

    dynamic_array<uint8_t> dense(kMemTempAlloc);
    if (bytes != nullptr && width > rows)
    {
        // Reflected about the anti-diagonal: rows x width, pixel (r, c) from (R - 1 - c, W - 1 - r).
        dense.resize_uninitialized(size_t(width) * size_t(rows));
        // For a glyph 3 wide and 2 high the result is 2 wide and 3 high, and its pixel (0, 0)
        // comes from source row 1, column 2.
        for (int32_t r = 0; r < width; ++r)
            for (int32_t c = 0; c < rows; ++c)
                dense[size_t(r) * size_t(rows) + size_t(c)] = bytes[size_t(rows - 1 - c) * size_t(pitch) + size_t(width - 1 - r)];
        std::swap(width, rows);
        pitch = width;
        bytes = dense.data();
        flipped = true;
    }
    else if (bytes != nullptr && pitch > width)
    {
        // WriteToTexture expects rows without gaps, so the bytes between width and pitch are
        // dropped.
        dense.resize_uninitialized(size_t(width) * size_t(rows));
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(dense.data() + size_t(r) * size_t(width), bytes + size_t(r) * size_t(pitch), size_t(width));
        pitch = width;
        bytes = dense.data();
    }
    else if (bitmap.width > bitmap.rows)
    {
        // A blank glyph keeps its box orientation rule.
        std::swap(width, rows);
        flipped = true;
    }

    const int32_t padding = m_CharacterPadding;
    // The height is negative because y points up and the box hangs from its top edge. With padding
    // 1, (2, 10, 6, -8) becomes (1, 11, 8, -10), one unit larger on each side.
    const Rectf vert(bitmap.vert.x - float(padding), bitmap.vert.y + float(padding), bitmap.vert.width + float(2 * padding),
                     bitmap.vert.height - float(2 * padding));
    // Spacing enlarges only the reserved box, not the quad or the texture coordinates, so it
    // separates neighbours without being drawn.
    const int32_t boxWidth = width + m_CharacterSpacing + 2 * padding;
    const int32_t boxHeight = rows + m_CharacterSpacing + 2 * padding;

    PackPosition position;
    if (!FindFreePosition(boxWidth, boxHeight, position))
        return false;

    // Read after FindFreePosition, which may have moved on to another cell. Cells are numbered row
    // by row: with cell size 256 in a texture 512 wide, index 3 starts at (256, 256).
    const uint32_t cell = m_PackedCellSize;
    const int32_t u = position.x + int32_t((cell * m_CellIndex) % m_PackedTexWidth);
    const int32_t v = position.y + int32_t(cell * ((cell * m_CellIndex) / m_PackedTexWidth));
    if (bytes != nullptr)
    {
        // The pixels start inside the padding, whose border keeps the zeros written by the reset.
        // The pitch equals the width by now, so it serves as the row length.
        if (Texture2D* texture = PPtr<Texture2D>(m_Texture.GetInstanceID()).Get())
            WriteToTexture(*texture, bytes, u + padding, v + padding, pitch, rows);
    }

    CharacterInfo info;
    const float texWidth = float(m_PackedTexWidth);
    const float texHeight = float(m_PackedTexHeight);
    // Starts at the far v edge with a negative height, matching the negative height of the quad.
    // In a texture 256 high, a padded glyph of 16 rows at v 64 gets y 0.3125 and height -0.0625.
    info.uv = Rectf(float(u) / texWidth, float(v + rows + 2 * padding) / texHeight, float(width + 2 * padding) / texWidth,
                    -float(rows + 2 * padding) / texHeight);
    info.vert = vert;
    info.advance = bitmap.advance;
    // Reverses the offset added when CacheFontForText turned the key's index into a code.
    info.index = uint32_t(code - m_AsciiStartOffset);
    info.size = size != 0 ? size : m_FontSize;
    info.style = style;
    info.scale = scale;
    // Marks the glyph as in use, so a texture that fills up later in the same frame carries it
    // over.
    info.lastUsedInFrame = GetFontFrameCount();
    info.flipped = flipped;
    AddCharacterInfo(info);
    return true;
}

void Font::AddCharacterInfo(const CharacterInfo& info)
{
    // The glyph is kept twice: here in order of arrival, and below in key order.
    m_CharacterRects.push_back(info);
    CharacterInfo* end = m_CharacterCache.data() + m_CharacterCache.size();
    // Inserting at the lower bound keeps the cache sorted, which this search itself relies on.
    m_CharacterCache.insert(std::lower_bound(m_CharacterCache.data(), end, info, &CharacterInfoKeyLess), info);
}

bool Font::IsRectFree(const PackRect& box) const
{
    const int32_t cell = int32_t(m_PackedCellSize);
    if (box.x < 0 || box.y < 0 || box.x + box.width > cell || box.y + box.height > cell)
        return false;
    for (const PackRect& placed : m_PlacedRects)
    {
        // Edges may touch: a box covering x 0 to 10 and one starting at x 10 do not overlap.
        const bool overlaps = box.x < placed.x + placed.width && placed.x < box.x + box.width &&
                              box.y < placed.y + placed.height && placed.y < box.y + box.height;
        if (overlaps)
            return false;
    }
    return true;
}

void Font::InsertFreePosition(const PackPosition& position)
{
    const PackPosition* begin = m_FreePositions.data();
    const PackPosition* at = std::lower_bound(begin, begin + m_FreePositions.size(), position,
                                              [](const PackPosition& a, const PackPosition& b) {
                                                  return fontglyphcache::PackPositionLess(a.x, a.y, b.x, b.y);
                                              });
    const size_t index = size_t(at - begin);
    // Different boxes can produce the same corner: a 5 x 10 box at (10, 0) and a 10 x 5 box at (0,
    // 10) both offer (10, 10).
    if (index < m_FreePositions.size() && m_FreePositions[index].x == position.x && m_FreePositions[index].y == position.y)
        return;
    m_FreePositions.insert(m_FreePositions.begin() + index, position);
    // An insertion before the cursor shifts the list, so the cursor moves along to stay on the
    // same position.
    if (index < m_FreeCursor)
        ++m_FreeCursor;
}

// Tries the free positions of the current cell and takes the first where the box fits, then moves
// to the next cell if none does. The position found is relative to its cell.
bool Font::FindFreePosition(int32_t width, int32_t height, PackPosition& found)
{
    const uint32_t cell = m_PackedCellSize;
    for (;;)
    {
        const size_t start = m_FreeCursor;
        for (int32_t round = 0; round < 2; ++round)
        {
            // The first round runs from the cursor to the end, the second from the beginning. A
            // cursor at 0 has already covered the whole list, so the second round is skipped.
            for (size_t i = round == 0 ? start : 0; i < m_FreePositions.size(); ++i)
            {
                const PackPosition position = m_FreePositions[i];
                const PackRect box = {position.x, position.y, width, height};
                if (!IsRectFree(box))
                    continue;
                m_PlacedRects.push_back(box);
                m_FreePositions.erase(m_FreePositions.begin() + i);
                // The next search resumes here instead of retrying the earlier positions, which
                // were too tight for this box.
                m_FreeCursor = i;
                // The right and lower corners of the placed box become new candidates. A corner on
                // the cell's edge is left out, since it leaves no room.
                if (uint32_t(position.x + width) < cell)
                    InsertFreePosition({position.x + width, position.y});
                if (uint32_t(position.y + height) < cell)
                    InsertFreePosition({position.x, position.y + height});
                found = position;
                return true;
            }
            if (start == 0)
                break;
        }
        const uint32_t cellCount = (m_PackedTexHeight / cell) * (m_PackedTexWidth / cell);
        // The last cell is used up, which makes CacheFontForText rebuild. A box larger than a cell
        // also ends here, after passing through the remaining cells.
        if (m_CellIndex + 1 >= cellCount)
            return false;
        // Free positions of the cell left behind are given up until the next reset.
        ++m_CellIndex;
        ResetPackingCell();
    }
}

void Font::ResetPackingCell()
{
    m_FreePositions.clear();
    m_PlacedRects.clear();
    m_FreePositions.push_back({0, 0});
    m_FreeCursor = 0;
}

// Changes only the wanted sizes; packing keeps using the m_Packed values until ResetCachedTexture
// applies the new ones. From 256 x 256 the steps are 256 x 512, then 512 x 512.
void Font::GrowTexture(int32_t largestGlyphSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    // Keeps a cell at least four times the largest glyph, as far as the width allows: a 30-pixel
    // glyph gives 120, rounded up to 128.
    if (largestGlyphSize > 0)
        m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, fontglyphcache::NextPowerOfTwo(uint32_t(4 * largestGlyphSize))));
}

// Empties the cache and prepares a blank texture of the wanted size. The size check comes first,
// so on that failure the cached glyphs and their pixels stay as they were.
bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    const int32_t deviceMaximum = GetDeviceCapabilities().maxTextureSize;
    const uint32_t maximum = uint32_t(std::max(1, std::min(deviceMaximum, kMaxDynamicTextureSize)));
    if (m_TexWidth > maximum || m_TexHeight > maximum)
    {
        ErrorStringObject(FormatString("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a "
                                       "single texture (max size %i). Try using less text or a smaller font size.",
                                       GetName(), int32_t(maximum))
                              .c_str(),
                          GetInstanceID());
        // Falls back to the largest allowed size, so that a later, smaller request can succeed.
        m_TexWidth = maximum;
        m_TexHeight = maximum;
        m_CellSize = std::min(m_CellSize, maximum);
        return false;
    }

    m_CharacterRects.clear();
    m_CharacterCache.clear();
    Texture2D* texture = PPtr<Texture2D>(m_Texture.GetInstanceID()).Get();
    if (texture == nullptr)
        return false;
    const bool cpuUpdates = fontglyphcache::UsesCPUTextureUpdates();
    // WriteToTexture needs a writable CPU image on this path.
    if (cpuUpdates)
        texture->SetIsReadable(true);
    else
        texture->SetIsUnreloadable(true);

    const int32_t renderer = HasGfxDevice() ? int32_t(CurrentGfxDevice()->GetRenderer()) : 0;
    // The listed renderers get a new allocation on every reset, even when the size is unchanged.
    const bool reallocate = uint32_t(texture->GetGPUWidth()) != m_TexWidth || uint32_t(texture->GetGPUHeight()) != m_TexHeight ||
                            !texture->IsUploaded() || renderer == 8 || renderer == 11 || renderer == 16 || renderer == 17;
    if (reallocate)
    {
        if (!texture->Allocate(int32_t(m_TexWidth), int32_t(m_TexHeight), kTexFormatAlpha8, 0, 1, -1, nullptr))
            return false;
        texture->UploadImageData();
    }
    // Taken over once the texture has this size, because packing and texture coordinates are
    // computed from these values.
    m_PackedTexWidth = m_TexWidth;
    m_PackedTexHeight = m_TexHeight;

    dynamic_array<uint8_t> zeros(kMemTempAlloc);
    // A texture that is reused still holds old glyphs, and glyph writes do not touch their padding
    // or spacing, so leftovers would show around new glyphs.
    zeros.resize(size_t(m_TexWidth) * size_t(m_TexHeight), 0);
    WriteToTexture(*texture, zeros.data(), 0, 0, int32_t(m_TexWidth), int32_t(m_TexHeight));
    if (cpuUpdates)
        texture->UploadImageData();

    m_CellIndex = 0;
    ResetPackingCell();
    // The cell is at least eight times the font size where the width allows: size 16 gives 128.
    m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, fontglyphcache::NextPowerOfTwo(uint32_t(std::max(0, 8 * m_FontSize)))));
    m_PackedCellSize = m_CellSize;
    return true;
}

// The rows in bytes must follow each other without gaps, as the width is also used as the row
// stride.
void Font::WriteToTexture(Texture2D& texture, const uint8_t* bytes, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Never outside the texture, whatever the packing state says.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture.GetDataWidth() || y + height > texture.GetDataHeight())
        return;
    // Changes the CPU image alone; the caller uploads once its writes are done.
    if (fontglyphcache::UsesCPUTextureUpdates())
    {
        ImageView image;
        if (!texture.GetWritableImageView(0, 0, image))
            return;
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(image.GetRowPtr(y + row) + x, bytes + size_t(row) * size_t(width), size_t(width));
        return;
    }
    if (HasGfxDevice())
        CurrentGfxDevice()->UpdateTextureRegion2D(texture.GetTextureID(), 0, x, y, width, height, bytes,
                                                  uint32_t(width) * uint32_t(height),
                                                  GfxTextureFormat(kTexFormatAlpha8));
}
}

// The font's stored form in every transfer kind, with the conversions of older layouts.
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Utilities/Logging.h"

namespace TextRenderingPrivate
{
namespace fonttransfer
{
IMPLEMENT_OBJECT_SERIALIZE(Font, s_FontTransfer);

void InitializeClass()
{
    RegisterObjectTransferFunctions(Font::kClassID, &s_FontTransfer);
    InitializeFontClass();
}

void CleanupClass()
{
    // Undoes InitializeClass in reverse order: the FreeType side goes first, then the transfer
    // table.
    CleanupFontClass();
    RegisterObjectTransferFunctions(Font::kClassID, nullptr);
}

// The old per-character kerning of grid fonts: (character code, advance).
using GridKerning = std::vector<std::pair<int32_t, float>>;
}

// One body serves both reading and writing, so the two directions share field names and order. The
// conversions at the end work on members just transferred and must stay below them.
template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Tracking, "m_Tracking");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font's glyphs are made at run time: stored empty, dropped on reading.
    if (IsDynamic() && (transfer.IsWriting() || transfer.IsReading()))
    {
        dynamic_array<CharacterInfo> none(kMemTempAlloc);
        transfer.Transfer(none, "m_CharacterRects");
    }
    else
    {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    transfer.Transfer(m_Texture, "m_Texture", 1);
    transfer.Transfer(m_KerningValues, "m_KerningValues", 1);
    transfer.Transfer(m_PixelScale, "m_PixelScale", 1);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", 1);
    transfer.Align();
    // The size is an integer in memory but a float in storage. It travels through a local, and
    // reading cuts the fraction: a stored 12.7 becomes 12.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", 1);
    if (transfer.IsReading())
        m_FontSize = int32_t(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", 1);
    transfer.Transfer(m_Descent, "m_Descent", 1);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", 1);
    transfer.Transfer(m_FontNames, "m_FontNames", 1);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", 1);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");

    // Must come before the descent is derived below: with ascent 10 and a stored line spacing of
    // 12, a version 1 font gets spacing 13 and descent -3.
    if (transfer.IsOldVersion(1))
        m_LineSpacing += 1.0f;
    // Needs the scale, start offset and character records already transferred: it replaces the
    // first, uses the second and appends to the third.
    if (transfer.IsVersionSmallerOrEqual(3))
        TransferOldGridFont(transfer);
    if (transfer.IsVersionSmallerOrEqual(4))
        m_Descent = m_Ascent - m_LineSpacing;
}

// Grid fonts of version 3 and older become one record per cell; awake finishes them with the
// texture's width (a negative pixel scale marks them).
template<class TransferFunction>
void Font::TransferOldGridFont(TransferFunction& transfer)
{
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t countX = 0;
    int32_t countY = 0;
    fonttransfer::GridKerning kerning;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    transfer.Transfer(kerning, "m_PerCharacterKerning");

    // A cell's column and row are 16-bit: a grid beyond that is damaged data.
    const int64_t cells = int64_t(countX) * int64_t(countY);
    // The product is taken in 64 bits, so large counts cannot overflow before the test. Each count
    // is also checked alone, since -4 x -4 would otherwise pass as 16 cells.
    if (countX <= 0 || countY <= 0 || countX > 32767 || countY > 32767 || cells > kMaxGridCells)
    {
        ErrorStringObject(FormatString("The grid font '%s' has %d x %d cells, more than a grid font can hold; it is read "
                                       "without its grid characters.",
                                       GetName(), countX, countY)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // Set after the size check, so a rejected grid leaves scale and records as they were read. The
    // marker also carries the column count: 16 columns give -16.
    m_PixelScale = -float(countX);
    m_CharacterRects.reserve(m_CharacterRects.size() + size_t(cells));
    for (int32_t i = 0; i < int32_t(cells); ++i)
    {
        CharacterInfo info;
        info.index = uint32_t(i);
        const int16_t column = int16_t(i % countX);
        const int16_t row = int16_t(i / countX);
        // Row 0 is the top of the texture, where v is 1. In a 16 x 8 grid, cell 37 is column 5,
        // row 2: x is 0.3125, top is 0.75 and y is 0.625.
        info.uv.x = float(column) / float(countX);
        const float top = 1.0f - float(row) / float(countY);
        info.uv.y = top - 1.0f / float(countY);
        // Height and width are differences of rounded edges, so they can differ from 1/countY and
        // 1/countX in the last bits.
        info.uv.height = top - info.uv.y;
        info.uv.width = (1.0f / float(countX) + info.uv.x) - info.uv.x;
        info.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        info.advance = 1.0f;
        // Kerning is keyed by character code, records by cell: with a start offset of 32, code 65
        // sets cell 33. The loop runs to the end, so the last of duplicate codes wins.
        for (const auto& pair : kerning)
            if (pair.first - m_AsciiStartOffset == i)
                info.advance = pair.second;
        m_CharacterRects.push_back(info);
    }
}
}

IMPLEMENT_OBJECT_CLASS(TextRenderingPrivate::Font, &TextRenderingPrivate::fonttransfer::InitializeClass, nullptr,
                       &TextRenderingPrivate::fonttransfer::CleanupClass)

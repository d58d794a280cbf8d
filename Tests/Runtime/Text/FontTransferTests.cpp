// The font's stored form: defaults, round trips through every reader, its byte layout and type
// tree, and the converting reads of older layouts, grid fonts included.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "TextTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
class FontTransfer : public FontTest
{
};

// A CharacterInfo as version 1 stored it: the advance named "width".
struct StoredCharacterInfoVersion1
{
    uint32_t index = 0;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
    }
};

// The fields the conversions read, stored under the given version.
struct StoredOldFont
{
    int32_t version = 5;
    int32_t asciiStartOffset = 0;
    float lineSpacing = 0.0f;
    float fontSize = 0.0f;
    float ascent = 0.0f;
    bool gridFont = false;
    int32_t countX = 0;
    int32_t countY = 0;
    std::vector<std::pair<int32_t, float>> kerning;
    std::vector<StoredCharacterInfoVersion1> rects;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(asciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(lineSpacing, "m_LineSpacing");
        transfer.Transfer(rects, "m_CharacterRects");
        transfer.Transfer(fontSize, "m_FontSize");
        transfer.Transfer(ascent, "m_Ascent");
        transfer.Transfer(gridFont, "m_GridFont");
        transfer.Align();
        transfer.Transfer(countX, "m_FontCountX");
        transfer.Transfer(countY, "m_FontCountY");
        transfer.Transfer(kerning, "m_PerCharacterKerning");
    }
};

TEST_F(FontTransfer, ConstructorAndResetDefaults)
{
    Font* font = NewObject<Font>();
    EXPECT_EQ(0, font->m_AsciiStartOffset);
    EXPECT_EQ(1.0f, font->m_Tracking);
    EXPECT_EQ(0.1f, font->m_LineSpacing);
    EXPECT_EQ(1, font->m_CharacterPadding);
    EXPECT_EQ(0.1f, font->m_PixelScale);
    EXPECT_EQ(0, font->m_ConvertCase);
    EXPECT_EQ(256u, font->GetTextureWidth());
    EXPECT_EQ(256u, font->GetTextureHeight());
    EXPECT_EQ(1u, font->GetPackingCellSize());
    const CharacterInfo fresh;
    EXPECT_EQ(0xFFFFFFFFu, fresh.index);
    EXPECT_EQ(1.0f, fresh.scale);
}

TEST_F(FontTransfer, OlderLayoutsConvert)
{
    struct Case
    {
        const char* what;
        StoredOldFont stored;
        void (*expect)(Font& font);
    };
    std::vector<Case> cases;
    {
        StoredOldFont s;
        s.fontSize = 13.7f;
        cases.push_back({"a fractional size truncates", s, [](Font& f) { EXPECT_EQ(13, f.m_FontSize); }});
    }
    {
        StoredOldFont s;
        s.version = 4;
        s.ascent = 12.0f;
        s.lineSpacing = 16.0f;
        cases.push_back({"version 4 derives the descent", s, [](Font& f) { EXPECT_EQ(-4.0f, f.m_Descent); }});
    }
    {
        StoredOldFont s;
        s.version = 1;
        s.lineSpacing = 15.0f;
        cases.push_back({"version 1 adds a pixel of spacing", s, [](Font& f) { EXPECT_EQ(16.0f, f.m_LineSpacing); }});
    }
    {
        StoredOldFont s;
        s.version = 2;
        s.lineSpacing = 15.0f;
        cases.push_back({"version 2 keeps its spacing", s, [](Font& f) { EXPECT_EQ(15.0f, f.m_LineSpacing); }});
    }
    {
        StoredOldFont s;
        StoredCharacterInfoVersion1 info;
        info.index = 65;
        info.vert = Rectf(0.0f, 0.0f, 7.0f, -8.0f);
        info.width = 9.0f;
        s.rects.push_back(info);
        cases.push_back({"an old record's advance is its box width", s, [](Font& f) {
                             ASSERT_EQ(1u, f.m_CharacterRects.size());
                             EXPECT_EQ(65u, f.m_CharacterRects[0].index);
                             EXPECT_EQ(7.0f, f.m_CharacterRects[0].advance);
                         }});
    }
    {
        StoredOldFont s;
        s.version = 3;
        s.gridFont = true;
        s.countX = 16;
        s.countY = 8;
        s.asciiStartOffset = 32;
        s.kerning = {{32 + 5, 0.5f}, {32 + 5, 0.75f}};
        cases.push_back({"a grid font gets one record per cell", s, [](Font& f) {
                             ASSERT_EQ(128u, f.m_CharacterRects.size());
                             EXPECT_EQ(-16.0f, f.m_PixelScale);
                             const CharacterInfo& cell = f.m_CharacterRects[17];
                             EXPECT_EQ(17u, cell.index);
                             EXPECT_FLOAT_EQ(1.0f / 16.0f, cell.uv.x);
                             EXPECT_FLOAT_EQ(1.0f - 2.0f / 8.0f, cell.uv.y);
                             EXPECT_FLOAT_EQ(1.0f / 8.0f, cell.uv.height);
                             // The last kerning pair of a cell wins.
                             EXPECT_EQ(0.75f, f.m_CharacterRects[5].advance);
                         }});
    }
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Font* font = NewObject<Font>();
        StoreAndSafeRead(c.stored, "Font", *font);
        c.expect(*font);
    }
}

TEST_F(FontTransfer, AGridFontFinishesAtAwakeWithItsTexturesWidth)
{
    Texture2D* texture = NewObject<Texture2D>();
    ASSERT_TRUE(texture->Allocate(256, 128, kTexFormatAlpha8, 0, 1, -1, nullptr));
    StoredOldFont stored;
    stored.version = 3;
    stored.gridFont = true;
    stored.countX = 16;
    stored.countY = 8;
    stored.lineSpacing = 1.0f;
    Font* font = NewObject<Font>();
    StoreAndSafeRead(stored, "Font", *font);
    font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
    font->AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_EQ(128u, font->m_CharacterRects.size());
    EXPECT_EQ(0.0625f, font->m_PixelScale);
    EXPECT_EQ(Rectf(0.0f, 0.0f, 16.0f, -16.0f), font->m_CharacterRects[100].vert);
    EXPECT_EQ(16.0f, font->m_CharacterRects[100].advance);
    EXPECT_EQ(16.0f, font->m_LineSpacing);

    // Without a texture the scale is 1.
    Font* lone = NewObject<Font>();
    StoreAndSafeRead(stored, "Font", *lone);
    lone->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(1.0f, lone->m_PixelScale);
}

TEST_F(FontTransfer, AGridBeyondSixteenBitCellsIsReadWithoutItsCellsAndAnError)
{
    const struct
    {
        int32_t x;
        int32_t y;
    } grids[] = {{300, 300}, {65536, 65536}, {-4, 8}, {0, 8}, {40000, 1}};
    for (const auto& grid : grids)
    {
        SCOPED_TRACE(testing::Message() << grid.x << " x " << grid.y);
        StoredOldFont stored;
        stored.version = 3;
        stored.gridFont = true;
        stored.countX = grid.x;
        stored.countY = grid.y;
        Font* font = NewObject<Font>();
        font->SetName("Old Grid");
        LogCapture log;
        StoreAndSafeRead(stored, "Font", *font);
        EXPECT_TRUE(font->m_CharacterRects.empty());
        EXPECT_EQ(0.1f, font->m_PixelScale);
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_NE(std::string::npos, log.Messages()[0].find("'Old Grid'"));
    }
}

TEST_F(FontTransfer, RoundTripsThroughEveryReaderWithTheStoredLayout)
{
    Material* material = NewObject<Material>();
    Font* fallback = NewObject<Font>();
    Font* font = NewObject<Font>();
    font->SetName("Label");
    font->m_AsciiStartOffset = 32;
    font->m_Tracking = 1.5f;
    font->m_LineSpacing = 18.0f;
    font->m_CharacterSpacing = 2;
    font->m_ConvertCase = 1;
    font->m_DefaultMaterial = PPtr<Material>(material->GetInstanceID());
    CharacterInfo info;
    info.index = 33;
    info.uv = Rectf(0.25f, 0.5f, 0.125f, -0.125f);
    info.vert = Rectf(1.0f, 12.0f, 8.0f, -12.0f);
    info.advance = 9.0f;
    info.flipped = true;
    font->m_CharacterRects.push_back(info);
    font->m_KerningValues[{65, 86}] = -1.5f;
    font->m_FontData.assign(5, 'x');
    font->m_FontSize = 13;
    font->m_Ascent = 11.0f;
    font->m_Descent = -3.0f;
    font->m_DefaultStyle = 2;
    font->m_FontNames = {"DejaVu Sans", "Other"};
    font->m_FallbackFonts.push_back(PPtr<Font>(fallback->GetInstanceID()));
    font->m_FontRenderingMode = 2;

    const std::vector<uint8_t> bytes = WriteObject(*font);
    // Name (4 + 5 + 3), six 4-byte fields, a reference, one 44-byte record, a reference, one
    // 8-byte kerning entry, pixel scale, font data (4 + 5 + 3), four floats, the names, one
    // fallback reference and the rendering mode.
    const size_t expected = 12 + 24 + 12 + (4 + 44) + 12 + (4 + 8) + 4 + 12 + 16 + (4 + 4 + 12 + 4 + 8) + (4 + 12) + 4;
    EXPECT_EQ(expected, bytes.size());

    const TypeTree tree = BuildTypeTree(*font);
    Font* read = NewObject<Font>();
    ReadObject(*read, bytes);
    EXPECT_EQ(bytes, WriteObject(*read));
    EXPECT_EQ(13, read->m_FontSize);
    EXPECT_EQ(9.0f, read->m_CharacterRects[0].advance);

    std::vector<uint8_t> swapped;
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    Font* swappedRead = NewObject<Font>();
    ReadObjectSwapped(*swappedRead, swapped);
    EXPECT_EQ(bytes, WriteObject(*swappedRead));

    Font* converted = NewObject<Font>();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(*converted, tree, buffer);
    EXPECT_EQ(bytes, WriteObject(*converted));
}

TEST_F(FontTransfer, ADynamicFontStoresNoGlyphRecords)
{
    Font* font = NewDynamicFont(16);
    CharacterInfo info;
    info.index = 40;
    font->m_CharacterRects.push_back(info);
    Font* plain = NewObject<Font>();
    plain->m_ConvertCase = Font::kDynamicConvertCase;
    plain->m_FontSize = 16;
    plain->m_Texture = font->m_Texture;
    EXPECT_EQ(WriteObject(*plain), WriteObject(*font));

    // Records in the file of a dynamic font are dropped on reading.
    Font* staticFont = NewObject<Font>();
    staticFont->m_CharacterRects.push_back(info);
    std::vector<uint8_t> bytes = WriteObject(*staticFont);
    const int32_t dynamicCase = Font::kDynamicConvertCase;
    // m_ConvertCase lies after the empty name and five 4-byte fields.
    std::memcpy(bytes.data() + 4 + 20, &dynamicCase, 4);
    Font* read = NewObject<Font>();
    ReadObject(*read, bytes);
    EXPECT_TRUE(read->IsDynamic());
    EXPECT_TRUE(read->m_CharacterRects.empty());
}

TEST_F(FontTransfer, TheTypeTreeNamesTypesAndMetaFlags)
{
    Font* font = NewObject<Font>();
    const TypeTree tree = BuildTypeTree(*font);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("Font", root.GetTypeName());
    EXPECT_EQ(5, root.GetNode().m_Version);
    const struct
    {
        const char* name;
        const char* type;
        uint32_t meta;
    } fields[] = {
        {"m_Name", "string", 0},           {"m_AsciiStartOffset", "int", 0},     {"m_Tracking", "float", 0},
        {"m_LineSpacing", "float", 0},     {"m_CharacterSpacing", "int", 0},     {"m_CharacterPadding", "int", 0},
        {"m_ConvertCase", "int", 0},       {"m_DefaultMaterial", "PPtr<Material>", 0}, {"m_CharacterRects", "vector", 0},
        {"m_Texture", "PPtr<Texture>", 1}, {"m_KerningValues", "map", 1},        {"m_PixelScale", "float", 1},
        {"m_FontData", "vector", 1},       {"m_FontSize", "float", 1},           {"m_Ascent", "float", 1},
        {"m_Descent", "float", 1},         {"m_DefaultStyle", "unsigned int", 1}, {"m_FontNames", "vector", 1},
        {"m_FallbackFonts", "vector", 1},  {"m_FontRenderingMode", "int", 0},
    };
    size_t index = 0;
    for (TypeTreeIterator field = root.FirstChild(); !field.IsNull(); field = field.NextSibling(), ++index)
    {
        ASSERT_LT(index, std::size(fields));
        EXPECT_STREQ(fields[index].name, field.GetName());
        EXPECT_STREQ(fields[index].type, field.GetTypeName()) << fields[index].name;
        EXPECT_EQ(fields[index].meta, field.GetNode().m_MetaFlag & ~uint32_t(kMetaFlagAlignBytes | kMetaFlagAnyChildAligns))
            << fields[index].name;
    }
    EXPECT_EQ(std::size(fields), index);
    for (const char* aligned : {"m_PixelScale", "m_FontData", "m_FallbackFonts"})
        EXPECT_NE(0u, root.FindChildByName(aligned).GetNode().m_MetaFlag & kMetaFlagAlignBytes) << aligned;
    const TypeTreeIterator record = root.FindChildByName("m_CharacterRects").FirstChild().FirstChild().NextSibling();
    EXPECT_STREQ("CharacterInfo", record.GetTypeName());
    EXPECT_EQ(2, record.GetNode().m_Version);
    EXPECT_NE(0u, record.FindChildByName("flipped").GetNode().m_MetaFlag & kMetaFlagAlignBytes);
    const TypeTreeIterator kerning = root.FindChildByName("m_KerningValues").FirstChild().FirstChild().NextSibling();
    EXPECT_STREQ("pair", kerning.GetTypeName());
    EXPECT_STREQ("UInt16", kerning.FirstChild().FirstChild().GetTypeName());
    EXPECT_STREQ("float", kerning.FindChildByName("second").GetTypeName());
}
}

/*
 * Checks the parsing of archive headers, blocks info and directories, along with the arithmetic
 * that places these regions in a file. The plain tests fill header structures by hand and compare
 * computed sizes and offsets. The fixture writes bytes to a file and parses them in two steps, the
 * header first and then the blocks info, both filling one ArchiveLayout. The inputs cover the
 * current container as well as three older signatures, plus truncated and unsupported ones.
 */
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include <cstring>

#include "Runtime/Archive/ArchiveByteIO.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileAccessor.h"

TEST(ArchiveFormatTest, SizesOfHeaderBlocksInfoAndDirectory)
{
    ArchiveStorageHeader header;
    header.engineVersion = "1.2.3f4";
    // The 7 and 7 match the lengths of "VornaFS" and "1.2.3f4". With the legacy web flag the first
    // term becomes 8, the length of "VornaWeb", and nothing else moves.
    EXPECT_EQ(GetHeaderSize(header), 7u + 5 + 7 + 27);
    header.flags = kArchiveLegacyWebSignature;
    EXPECT_EQ(GetHeaderSize(header), 8u + 5 + 7 + 27);

    dynamic_array<ArchiveStorageBlock> blocks(3, kMemTempAlloc);
    dynamic_array<ArchiveNode> nodes(2, kMemTempAlloc);
    nodes[0].path = "abcde";
    nodes[1].path = "abcdefg";
    // Each block entry takes 10 bytes, two 32-bit sizes and 16-bit flags, so three take 30. Each
    // node takes 20 bytes plus its terminated path, here 26 and 28. That makes 84 and leaves 24
    // fixed bytes for the two structures.
    EXPECT_EQ(GetBlocksInfoSize(blocks) + GetDirectorySize(nodes), 108u);
}

TEST(ArchiveFormatTest, RegionPlacement)
{
    ArchiveStorageHeader header;
    header.compressedBlocksInfoSize = 100;
    EXPECT_EQ(GetBlocksInfoOffset(header), GetHeaderSize(header));
    EXPECT_EQ(GetDataOffset(header), GetHeaderSize(header) + 100);
    EXPECT_EQ(GetRequiredHeaderBytes(header), GetHeaderSize(header) + 100);

    header.flags = kArchiveBlocksInfoAtEnd;
    // With the blocks info at the end, its offset depends on the total size, which is still zero
    // here. UINT64_MAX marks the offset as unknown, and the required byte count is 0.
    EXPECT_EQ(GetBlocksInfoOffset(header), UINT64_MAX);
    EXPECT_EQ(GetRequiredHeaderBytes(header), 0u);
    header.size = 5000;
    // 5000 - 100 = 4900. The data now starts right behind the header, and the whole file is needed
    // before the blocks info can be read.
    EXPECT_EQ(GetBlocksInfoOffset(header), 4900u);
    EXPECT_EQ(GetDataOffset(header), GetHeaderSize(header));
    EXPECT_EQ(GetRequiredHeaderBytes(header), 5000u);
}

TEST(ArchiveFormatTest, LegacyNodeFlagsFollowTheExtension)
{
    struct Case { const char* name; uint32_t flags; };
    // "CAB-123" has no dot at all and is still flagged. In "dir.assets/file" the dot belongs to
    // the folder, and the name is flagged as well.
    const Case cases[] = { { "CAB-123", kArchiveNodeSerializedFile }, { "level.assets", kArchiveNodeSerializedFile },
                           { "x.sharedAssets", kArchiveNodeSerializedFile }, { "data.resS", 0 },
                           { "dir.assets/file", kArchiveNodeSerializedFile }, { "dir/file.txt", 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyNodeFlags(c.name), c.flags) << c.name;
}

class ArchiveHeaderFileTest : public ArchiveTest
{
protected:
    int Parse(const std::vector<uint8_t>& bytes, ArchiveLayout& layout)
    {
        WriteBytes(Path("a"), bytes);
        FileAccessor file;
        EXPECT_TRUE(file.OpenPath(Path("a").c_str(), 0));
        // The blocks info step works on the layout the header step filled, so it runs after a
        // header result of 0. Otherwise the header's own code is returned: -1 for input that is
        // refused, 1 for input that is too short or unreadable.
        int result = ReadArchiveHeader(file, 0, layout);
        if (result == 0)
            result = ReadArchiveBlocksInfo(file, 0, layout);
        return result;
    }
};

TEST_F(ArchiveHeaderFileTest, AllSignaturesParseAndOthersAreInvalid)
{
    ArchiveLayout current;
    ASSERT_EQ(Parse(BuildArchive({ { 2, PatternData(1000, 1) } }, { { 0, 1000, 4, "a" } }), current), 0);
    EXPECT_EQ(current.blocks.size(), 1u);
    ASSERT_EQ(current.nodes.size(), 1u);
    EXPECT_EQ(current.nodes[0].path, "a");
    EXPECT_TRUE(current.directoryLoaded);

    ArchiveLayout raw;
    // The raw stream is not compressed, so its directory can be read during parsing, and the node
    // flags come from the names: "main" has no extension, "x.resS" does.
    ASSERT_EQ(Parse(LegacyWeb("VornaRaw", 3, LegacyDirectory({ { "main", 10 }, { "x.resS", 4 } })), raw), 0);
    ASSERT_EQ(raw.nodes.size(), 2u);
    EXPECT_EQ(raw.nodes[0].flags, uint32_t(kArchiveNodeSerializedFile));
    EXPECT_EQ(raw.nodes[1].flags, 0u);
    EXPECT_EQ(raw.blocks[0].flags, kArchiveBlockStreamed);

    ArchiveLayout web;
    // The web stream is compressed and parsing does not unpack it. That is why 30 meaningless
    // bytes are accepted and the directory stays unloaded.
    ASSERT_EQ(Parse(LegacyWeb("VornaWeb", 4, std::vector<uint8_t>(30, 1)), web), 0);
    EXPECT_EQ(web.blocks[0].flags, uint16_t(kArchiveBlockStreamed | 1));
    EXPECT_FALSE(web.directoryLoaded);

    ArchiveByteSink old;
    old.CString("VornaArchive");
    old.U64(21);
    old.U32(5);
    old.CString("a");
    old.CString("b");
    uint8_t skip[24] = {};
    old.Bytes(skip, 24);
    // Sums what lies from the U32(5) up to the end of this field: 4, two terminated one-letter
    // strings of 2 each, the 24 skipped bytes and the field's own 4, which is 36.
    old.U32(uint32_t(4 + 2 + 2 + 24 + 4)); // D: just after this field
    old.U32(200);                       // data offset
    old.U32(1);
    old.U64(0);
    old.U64(10);
    old.U32(4);
    old.CString("n");
    // Two blocks are described by three boundaries. The uncompressed ones are 0, 6 and 10, the
    // stored ones 0, 6 and 9, so the second block unpacks from 9 - 6 = 3 bytes to 10 - 6 = 4.
    old.U32(2);
    old.U64(0);
    old.U64(6);
    old.U64(10);
    for (uint64_t position : { 0, 6, 9 })
    {
        old.U64(position);
        old.U32(0);
        old.U32(0);
    }
    ArchiveLayout legacy;
    ASSERT_EQ(Parse(std::vector<uint8_t>(old.Data().begin(), old.Data().end()), legacy), 0);
    ASSERT_EQ(legacy.blocks.size(), 2u);
    EXPECT_EQ(legacy.blocks[0].uncompressedSize, 6u);
    EXPECT_EQ(legacy.blocks[1].compressedSize, 3u);
    EXPECT_EQ(GetDataOffset(legacy.header), 200u);
    EXPECT_EQ(legacy.nodes[0].path, "n");

    ArchiveLayout other;
    std::vector<uint8_t> junk = { 'V', 'o', 'r', 'n', 'a', 'X', 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(Parse(junk, other), -1);
}

TEST_F(ArchiveHeaderFileTest, VersionAndSizeRules)
{
    ArchiveLayout layout;
    // Version 7 is refused with -1, while 5 on the next line parses.
    EXPECT_EQ(Parse(BuildArchive({ { 0, PatternData(10, 1) } }, {}, 0, 7), layout), -1);
    EXPECT_EQ(Parse(BuildArchive({ { 0, PatternData(10, 1) } }, {}, 0, 5), layout), 0);
    std::vector<uint8_t> bytes = BuildArchive({ { 0, PatternData(10, 1) } }, {});
    EXPECT_EQ(Parse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30), layout), 1);
    // Early pairs above the pair count make the legacy header unreadable.
    EXPECT_EQ(Parse(LegacyWeb("VornaRaw", 3, LegacyDirectory({ { "a", 1 } }), 2), layout), 1);
}

TEST_F(ArchiveHeaderFileTest, SignatureTest)
{
    for (const char* text : { "VornaFS", "VornaWeb", "VornaRaw", "VornaArchive", "VornaFs", "" })
    {
        // The terminating zero is written too, since it is part of the signature on disk.
        std::vector<uint8_t> bytes(text, text + strlen(text) + 1);
        WriteBytes(Path("s"), bytes);
        FileAccessor file;
        ASSERT_TRUE(file.OpenPath(Path("s").c_str(), 0));
        // The comparison is case-sensitive, so "VornaFs" must fail although it differs from
        // "VornaFS" in one letter.
        bool expected = strcmp(text, "VornaFs") != 0 && text[0] != 0;
        EXPECT_EQ(IsArchiveSignature(file), expected) << text;
    }
}

// The kit's data container and RGBX files: objects read back as written, blocks outside the mask
// skipped, and damaged files refused with the kit's messages (a block longer than the file is
// refused before anything is allocated for it).
#include "Tests/Platform/GIKit/GIKitTestSupport.h"

#include <string>

#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace gikittest
{
namespace
{
const Geo::GeoGuid kGuid{0x1122334455667788ull, 0x99AABBCCDDEEFF00ull};

// Writes a small workspace to bytes and releases the object at once. The tests work on the bytes
// alone, and the fixture's check for live allocations at the end of a case would count a workspace
// left behind.
std::vector<uint8_t> WorkspaceFile()
{
    Enlighten::InputWorkspace* workspace = Enlighten::CreateInputWorkspace(kGuid);
    FillCounted(workspace->blocks[0], std::vector<Enlighten::InputPoint>{{{1, 2, 3}, {0, 1, 0}, 7}});
    // Optional blocks 1 (mask 2) and 3 (mask 0x10) with a payload each.
    Enlighten::AllocateBlock(workspace->blocks[1], 5, 8);
    // The payload bytes are not filled in, because the tests only look at whether the block is
    // present after reading.
    Enlighten::AllocateBlock(workspace->blocks[3], 6, 3);
    std::vector<uint8_t> bytes = Written([&](Geo::IGeoStream& s) { Enlighten::WriteInputWorkspace(s, *workspace); });
    Enlighten::ReleaseInputWorkspace(workspace);
    return bytes;
}

using GIKitDataTest = GIKitTest;

TEST_F(GIKitDataTest, AnObjectReadsBackWithTheBlocksOfItsMask)
{
    std::vector<uint8_t> bytes = WorkspaceFile();
    struct Case
    {
        uint32_t mask;
        bool block1, block3;
    };
    // The mask selects optional blocks by bit: 2 keeps block 1 and drops block 3, and 0 drops
    // both. Block 0 is outside its control, so the point is expected back in all three cases.
    for (const Case& c : {Case{Enlighten::kAllInputWorkspaceBlocks, true, true}, Case{2, true, false}, Case{0, false, false}})
    {
        Geo::GeoMemoryStream stream(bytes.data(), bytes.size());
        Enlighten::InputWorkspace* read = Enlighten::ReadInputWorkspace(stream, c.mask);
        ASSERT_NE(nullptr, read) << c.mask;
        EXPECT_EQ(kGuid, Enlighten::GetGuid(read));
        EXPECT_EQ(1, Enlighten::GetNumberOfPointsInInputWorkspace(read));
        Enlighten::InputPoint point{};
        ASSERT_TRUE(Enlighten::GetInputWorkspaceDebugPoint(read, 0, point));
        EXPECT_EQ(7u, point.cluster);
        EXPECT_EQ(c.block1, read->blocks[1].data != nullptr) << c.mask;
        EXPECT_EQ(c.block3, read->blocks[3].data != nullptr) << c.mask;
        // A block left out by the mask must still be stepped over. The stream has to end at the
        // file's full size, so that whatever follows in the same stream can be read.
        EXPECT_EQ(int64_t(bytes.size()), stream.GetPosition()) << c.mask;
        Enlighten::ReleaseInputWorkspace(read);
    }
}

TEST_F(GIKitDataTest, DamagedFilesAreRefusedWithTheKitsMessages)
{
    const std::vector<uint8_t> good = WorkspaceFile();
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[0] ^= 0xFF;
    std::vector<uint8_t> otherVersion = good;
    // Changes the low byte of the version, which follows the four magic bytes.
    otherVersion[4] = 15;
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 2);
    // Block 0's length (after magic, version, the 16-byte header and its two u16 fields) made huge.
    std::vector<uint8_t> hugeBlock = good;
    // Still positive as a signed 32-bit number, so a check for negative lengths alone would let it
    // through; it has to be compared with what the stream has left.
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(hugeBlock.data() + 8 + 16 + 4, &huge, 4);
    std::vector<uint8_t> negativeBlock = good;
    // The opposite case: -5 is smaller than any remaining size, so comparing it as a signed number
    // with the bytes left would accept it.
    const int32_t negative = -5;
    std::memcpy(negativeBlock.data() + 8 + 16 + 4, &negative, 4);
    // A null message means that the reader refuses the file silently. Another version is such a
    // case: it returns null like the damaged files but must log nothing.
    const Case cases[] = {
        {"magic", badMagic, "ReadInputWorkspace failed : invalid data format"},
        {"version", otherVersion, nullptr},
        {"short", shortFile, "ReadInputWorkspace failed : corrupt data"},
        {"huge block", hugeBlock, "ReadInputWorkspace failed : corrupt data"},
        {"negative block", negativeBlock, "ReadInputWorkspace failed : corrupt data"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case keeps the messages of earlier cases out of the count.
        LogCapture log;
        std::vector<uint8_t> bytes = c.bytes;
        Geo::GeoMemoryStream stream(bytes.data(), bytes.size());
        EXPECT_EQ(nullptr, Enlighten::ReadInputWorkspace(stream, Enlighten::kAllInputWorkspaceBlocks)) << c.name;
        if (c.message == nullptr)
            EXPECT_TRUE(log.messages.empty()) << c.name;
        else
        {
            // Stops the test when the count is wrong, because the next line indexes the first
            // message.
            ASSERT_EQ(1u, log.messages.size()) << c.name;
            EXPECT_EQ(c.message, log.messages[0]) << c.name;
        }
    }
    // The cluster albedo reader has no message for a short file.
    Enlighten::ClusterAlbedoWorkspaceMaterialData* material = Enlighten::CreateClusterAlbedoWorkspaceMaterialData(kGuid);
    FillCounted(material->blocks[0], std::vector<Geo::GeoGuid>{kGuid});
    std::vector<uint8_t> bytes = Written([&](Geo::IGeoStream& s) { Enlighten::WriteClusterAlbedoWorkspaceMaterialData(s, *material); });
    Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(material);
    // Cuts into the end of the written data, so the reader runs out of bytes before it is done.
    bytes.resize(bytes.size() - 4);
    LogCapture log;
    Geo::GeoMemoryStream stream(bytes.data(), bytes.size());
    EXPECT_EQ(nullptr, Enlighten::ReadClusterAlbedoWorkspaceMaterialData(stream));
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(GIKitDataTest, TheRGBXTextureReadsItsChunkedFile)
{
    Geo::GeoRGBXTexture texture;
    ASSERT_TRUE(texture.Create(3, 2));
    texture.GetTexels()[5] = 200;
    texture.m_Value0 = 9;
    std::vector<uint8_t> bytes = Written([&](Geo::IGeoStream& s) { texture.Write(s); });
    // The file opens like an IFF container: the "FORM" tag, four bytes, then the form type "RTEX"
    // at byte 8.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "FORM", 4));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 8, "RTEX", 4));
    Geo::GeoRGBXTexture read;
    {
        Geo::GeoMemoryStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(read.Read(stream, -1));
    }
    EXPECT_EQ(3, read.GetWidth());
    EXPECT_EQ(2, read.GetHeight());
    EXPECT_EQ(200, read.GetTexels()[5]);
    EXPECT_EQ(9u, read.m_Value0);
    {
        Geo::GeoMemoryStream stream(bytes.data(), bytes.size());
        // The same bytes that read well with -1 are refused with 2. The object still holds the
        // texture from the first read, and the failed read must drop it instead of leaving old
        // texels behind.
        EXPECT_FALSE(read.Read(stream, 2));
        EXPECT_EQ(nullptr, read.GetTexels());
    }
    // A body announcing more texels than it holds.
    std::vector<uint8_t> lying = bytes;
    const int32_t width = 300;
    // Overwrites the width stored at byte 32 and leaves the height at 2, so the body announces 300
    // x 2 = 600 texels while it holds the 3 x 2 = 6 that were written.
    std::memcpy(lying.data() + 32, &width, 4);
    Geo::GeoMemoryStream stream(lying.data(), lying.size());
    EXPECT_FALSE(read.Read(stream, -1));
}

TEST_F(GIKitDataTest, SizesAndViewsOfTheCore)
{
    TestSystem system(kGuid, 64, 32);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(Enlighten::GetTextureSize(system.core, 1, width, height));
    // Index 1 halves both sides of the 64 x 32 output.
    EXPECT_EQ(32, width);
    EXPECT_EQ(16, height);
    uint32_t texels = 0;
    EXPECT_NE(nullptr, Enlighten::GetOutputPointIndices(system.core, texels));
    // There is one index per output texel, 2048 in all, which is what TestSystem stored: 2048 * 4
    // = 8192 bytes in block 0.
    EXPECT_EQ(64u * 32u, texels);
    EXPECT_FALSE(Enlighten::GetTextureSize(nullptr, 0, width, height));
    // A block that does not hold what the header announces gives no view.
    system.core->blocks[0].length -= 4;
    // The block now claims 8188 bytes, one index short of the 8192 the core's size calls for, so
    // no pointer may be handed out.
    EXPECT_EQ(nullptr, Enlighten::GetOutputPointIndices(system.core, texels));
    // Puts the length back so that the core is released with the size it was allocated with.
    system.core->blocks[0].length += 4;
}
} // namespace
} // namespace gikittest

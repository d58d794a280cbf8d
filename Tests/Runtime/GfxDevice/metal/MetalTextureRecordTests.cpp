// The Metal device's texture records: cells of the record pool's pages, kept by texture id in the
// process's native texture map, holding their textures alive exactly as long as the id has them.
#include <gtest/gtest.h>

#include <set>

#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/metal/MetalTextureRecords.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

// Cells are 16 bytes apart, 255 to a page; a freed cell is the next one handed out from its page,
// and the page last allocated from is used while it has room.
TEST(MetalTextureRecordPool, HandsOutDistinctCellsPageByPageAndReusesFreedOnes)
{
    MetalTextureRecordPool pool;
    std::vector<MetalTextureRecord*> cells;
    for (uint32_t i = 0; i < MetalTextureRecordPool::kCellsPerPage; ++i)
        cells.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetPageCount(), 1u);
    for (uint32_t i = 1; i < cells.size(); ++i)
        EXPECT_EQ(reinterpret_cast<uint8_t*>(cells[i]) - reinterpret_cast<uint8_t*>(cells[i - 1]), 16);
    MetalTextureRecord* second = pool.Allocate();
    EXPECT_EQ(pool.GetPageCount(), 2u);
    EXPECT_EQ(std::set<MetalTextureRecord*>(cells.begin(), cells.end()).count(second), 0u);

    // Freed in the first page while the second still has room: the second page serves.
    pool.Free(cells[7]);
    MetalTextureRecord* fromSecond = pool.Allocate();
    EXPECT_EQ(reinterpret_cast<uint8_t*>(fromSecond) - reinterpret_cast<uint8_t*>(second), 16);
    // The first page again once it is the one with room: the freed cell comes back.
    for (uint32_t i = 2; i < MetalTextureRecordPool::kCellsPerPage; ++i)
        pool.Allocate();
    EXPECT_EQ(pool.Allocate(), cells[7]);
    EXPECT_EQ(pool.GetPageCount(), 2u);

    int foreign = 0;
    EXPECT_TRUE(pool.Owns(cells[0]));
    EXPECT_FALSE(pool.Owns(reinterpret_cast<MetalTextureRecord*>(&foreign)));
    pool.Free(reinterpret_cast<MetalTextureRecord*>(&foreign));
    EXPECT_EQ(foreign, 0);
    pool.Clear();
    EXPECT_EQ(pool.GetPageCount(), 0u);
}

// An id's record keeps its texture alive after every other reference is gone, until the id is
// destroyed; a texture replaced under the id goes at once; the device's end releases the rest.
TEST(MetalTextureRecords, AnIdHoldsItsTextureUntilItIsDestroyedOrTheDeviceEnds)
{
    InstallDeviceTextureCodec();
    std::unique_ptr<MetalHeadlessDisplay> display = MetalHeadlessDisplay::Create(4, 4);
    ASSERT_TRUE(display);
    GfxDeviceMetal* device = GfxDeviceMetal::Create(std::move(display));
    ASSERT_TRUE(device);
    const uint8_t texel[4] = {1, 2, 3, 4};
    const uint8_t wide[8] = {};
    device->CreateTexture2DWithData(41, texel, 4, 1, 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
    device->CreateTexture2DWithData(42, texel, 4, 1, 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
    std::weak_ptr<MetalTexture> first = device->FindTexture(41);
    std::weak_ptr<MetalTexture> kept = device->FindTexture(42);
    ASSERT_FALSE(first.expired());
    EXPECT_TRUE(GetMetalTextureRecordPool().Owns(static_cast<MetalTextureRecord*>(FindNativeTexture(41))));

    device->CreateTexture2DWithData(41, wide, 8, 2, 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
    EXPECT_TRUE(first.expired());
    std::weak_ptr<MetalTexture> second = device->FindTexture(41);
    device->DestroyTexture(41);
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(FindNativeTexture(41), nullptr);
    EXPECT_FALSE(kept.expired());

    VORNA_DELETE(device, kMemGfxDevice);
    UninstallDeviceTextureCodec();
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(FindNativeTexture(42), nullptr);
}

// An id still holding another back end's record (a device that ran before) is not read as a
// Metal record: nothing is bound or found, and an upload takes the id over.
TEST_F(MetalDeviceTest, AnotherBackEndsRecordUnderAnIdIsNotAMetalRecord)
{
    uint64_t foreign[2] = {0x1111111111111111ull, 0x2222222222222222ull};
    AttachNativeTextureToMap(43, foreign);
    EXPECT_EQ(m_Device->FindTexture(43), nullptr);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(43), nullptr);
    m_Device->SetSamplerState(43, TextureFilterMode::Trilinear, TextureWrapMode::Clamp, 4, 0.0f);
    EXPECT_EQ(foreign[1], 0x2222222222222222ull);
    const uint8_t texel[4] = {1, 2, 3, 4};
    m_Device->CreateTexture2DWithData(43, texel, 4, 1, 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
    EXPECT_NE(m_Device->FindTexture(43), nullptr);
    EXPECT_EQ(foreign[0], 0x1111111111111111ull);
    m_Device->DestroyTexture(43);
}

// A plug-in's texture attached to an id is what the id samples, keeping the id's sampling
// parameters when it replaces another; detaching answers whether there was one.
TEST_F(MetalDeviceTest, APluginTextureAttachedToAnIdIsItsTextureUntilDetached)
{
    MetalTextureDescriptor descriptor;
    descriptor.width = descriptor.height = 2;
    std::shared_ptr<MetalTexture> first = MetalTexture::Create(m_Device->GetDisplay().GetDevice(), descriptor);
    std::shared_ptr<MetalTexture> second = MetalTexture::Create(m_Device->GetDisplay().GetDevice(), descriptor);
    ASSERT_TRUE(first && second);
    m_Device->AttachNativeTexture(44, first.get());
    EXPECT_EQ(m_Device->FindTexture(44), first);
    m_Device->SetSamplerState(44, TextureFilterMode::Trilinear, TextureWrapMode::Clamp, 4, 0.0f);
    const std::shared_ptr<MetalSamplerState> sampler = m_Device->GetTextureSampler(44);
    m_Device->AttachNativeTexture(44, second.get());
    EXPECT_EQ(m_Device->FindTexture(44), second);
    EXPECT_EQ(m_Device->GetTextureSampler(44), sampler);
    EXPECT_EQ(first.use_count(), 1);

    EXPECT_TRUE(m_Device->DetachNativeTexture(44));
    EXPECT_EQ(m_Device->FindTexture(44), nullptr);
    EXPECT_EQ(second.use_count(), 1);
    EXPECT_FALSE(m_Device->DetachNativeTexture(44));
}

// What the kit's tests share: the kit's allocator installed for a case, memory streams over byte
// vectors, and small systems (one input point per output texel) built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoStream.h"

namespace gikittest
{
class GIKitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = Geo::GetAllocator();
        Geo::SetAllocator(&m_Allocator);
    }
    void TearDown() override
    {
        Geo::SetAllocator(m_Previous);
        EXPECT_EQ(0, m_Allocator.GetLiveCount());
    }

    Geo::AnsiAllocator m_Allocator;
    Geo::IGeoAllocator* m_Previous = nullptr;
};

// Writes through the writer into bytes.
template<class Write>
std::vector<uint8_t> Written(const Write& write, size_t capacity = 1 << 16)
{
    std::vector<uint8_t> bytes(capacity);
    Geo::GeoMemoryStream stream(bytes.data(), bytes.size());
    write(stream);
    bytes.resize(size_t(stream.GetPosition()));
    return bytes;
}

template<class T>
void FillCounted(Enlighten::DataBlock& block, const std::vector<T>& records)
{
    const uint32_t count = uint32_t(records.size());
    ASSERT_TRUE(Enlighten::AllocateBlock(block, 0, int32_t(4 + sizeof(T) * count)));
    std::memcpy(block.data, &count, 4);
    if (count != 0)
        std::memcpy(static_cast<uint8_t*>(block.data) + 4, records.data(), sizeof(T) * count);
}

// A system of the given points, point i shown by output texel i of a row and sampling albedo
// texel (i, 0); or a width x height grid of points at (x, 0, y) facing up, albedo texel (x/2, y/2).
struct TestSystem
{
    Enlighten::InputWorkspace* workspace = nullptr;
    Enlighten::RadSystemCore* core = nullptr;
    Enlighten::ClusterAlbedoWorkspaceMaterialData* material = nullptr;

    TestSystem(const Geo::GeoGuid& guid, const std::vector<Enlighten::InputPoint>& points)
    {
        std::vector<Enlighten::MaterialPoint> materials(points.size());
        for (uint32_t i = 0; i < points.size(); ++i)
            materials[i] = Enlighten::MaterialPoint{0, i};
        Build(guid, points, materials, int32_t(points.size()), 1);
    }
    TestSystem(const Geo::GeoGuid& guid, int32_t width, int32_t height)
    {
        const uint32_t n = uint32_t(width * height);
        std::vector<Enlighten::InputPoint> points(n);
        std::vector<Enlighten::MaterialPoint> materials(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            points[i] = Enlighten::InputPoint{{float(i % uint32_t(width)), 0.0f, float(i / uint32_t(width))}, {0.0f, 1.0f, 0.0f}, i};
            materials[i] = Enlighten::MaterialPoint{0, (i % uint32_t(width)) / 2 | ((i / uint32_t(width)) / 2) << 16};
        }
        Build(guid, points, materials, width, height);
    }
    void Build(const Geo::GeoGuid& guid, const std::vector<Enlighten::InputPoint>& points,
               const std::vector<Enlighten::MaterialPoint>& materials, int32_t width, int32_t height)
    {
        const uint32_t n = uint32_t(points.size());
        std::vector<uint32_t> indices(n);
        for (uint32_t i = 0; i < n; ++i)
            indices[i] = i;
        workspace = Enlighten::CreateInputWorkspace(guid);
        core = Enlighten::CreateRadSystemCore(guid, width, height, n);
        material = Enlighten::CreateClusterAlbedoWorkspaceMaterialData(guid);
        FillCounted(workspace->blocks[0], points);
        Enlighten::AllocateBlock(core->blocks[0], 0, int32_t(n * 4));
        std::memcpy(core->blocks[0].data, indices.data(), n * 4);
        FillCounted(material->blocks[0], std::vector<Geo::GeoGuid>{guid});
        FillCounted(material->blocks[1], materials);
    }
    ~TestSystem()
    {
        Enlighten::ReleaseInputWorkspace(workspace);
        Enlighten::ReleaseRadSystemCore(core);
        Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(material);
    }
    TestSystem(const TestSystem&) = delete;
    TestSystem& operator=(const TestSystem&) = delete;
};
} // namespace gikittest

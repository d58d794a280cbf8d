// What the particle draw tests on llvmpipe add to their renderer fixture: the 64 x 64
// vertex-colour target started around each test, the device, and one render node written
// through a paged allocator.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Tests/Runtime/GfxDevice/opengles/VertexColorTargetGLES.h"

template<class RendererTest>
class ParticleDrawGLESFixture : public RendererTest
{
protected:
    // pagesName names the node pages' allocator.
    explicit ParticleDrawGLESFixture(const char* pagesName) : m_Pages(kMemTempJobAlloc, pagesName) {}

    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(m_Draw.Start());
        m_Gles = &m_Draw.Device();
        m_Allocator.Init(m_Pages);
    }
    // After the derived fixture's own clean-up.
    void TearDown() override
    {
        m_Draw.Stop();
        RendererTest::TearDown();
    }
    VertexInputBindings UseProgram() { return m_Draw.UseProgram(); }
    glestest::Texel Read(int32_t x, int32_t y) { return m_Draw.Read(x, y); }

    // Expects every pixel a pixel inside region q in colours[q] (r, g, b within 1) and every pixel
    // a pixel clear of all regions the black background; the count of inner pixels. insideBy(q,
    // x, y) is how far (x, y) lies inside region q, negative outside.
    int32_t ExpectRegionsDrawn(const std::function<float(size_t, float, float)>& insideBy, const std::vector<std::array<int32_t, 3>>& colours)
    {
        int32_t inner = 0;
        for (int32_t y = 0; y < glestest::VertexColorTarget::kSize; ++y)
        {
            for (int32_t x = 0; x < glestest::VertexColorTarget::kSize; ++x)
            {
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                const glestest::Texel texel = Read(x, y);
                bool near = false;
                for (size_t q = 0; q < colours.size(); ++q)
                {
                    const float inside = insideBy(q, cx, cy);
                    if (inside > 1.0f)
                    {
                        for (size_t channel = 0; channel < 3; ++channel)
                            EXPECT_NEAR(colours[q][channel], texel[channel], 1) << x << "," << y;
                        ++inner;
                    }
                    near = near || inside > -1.0f;
                }
                if (!near)
                {
                    EXPECT_EQ((glestest::Texel{0, 0, 0, 255}), texel) << x << "," << y;
                }
            }
        }
        return inner;
    }
    int32_t ExpectSquaresDrawn(const std::vector<glestest::PixelRect>& squares, const std::vector<std::array<int32_t, 3>>& colours)
    {
        return ExpectRegionsDrawn(
            [&](size_t q, float x, float y) {
                const glestest::PixelRect& r = squares[q];
                return std::min(std::min(x - r.x0, r.x1 - x), std::min(y - r.y0, r.y1 - y));
            },
            colours);
    }

    glestest::VertexColorTarget m_Draw;
    GfxDeviceGLES* m_Gles = nullptr;
    PageAllocator m_Pages;
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[1];
};

// What the particle draw tests on llvmpipe add to their renderer fixture: the 64 x 64
// vertex-colour target started around each test, the device, and one render node written
// through a paged allocator.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/RenderNode.h"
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

    glestest::VertexColorTarget m_Draw;
    GfxDeviceGLES* m_Gles = nullptr;
    PageAllocator m_Pages;
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[1];
};

// A GLES device over the test context installed as the current device, with the native texture
// map when none is there yet; at the end the previous device is put back and the GL error state
// must be clean.
#pragma once

#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

class InstalledGLESDeviceTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        m_OwnsMap = GetNativeTextureMap() == nullptr;
        if (m_OwnsMap)
            CreateNativeTextureMap();
        m_Previous = CurrentGfxDeviceUnchecked();
        m_Device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, 3);
        ASSERT_NE(nullptr, m_Device);
        InstallGfxDevice(m_Device);
    }
    void TearDown() override
    {
        InstallGfxDevice(m_Previous);
        GfxDevice* device = m_Device;
        glestest::DestroyDevice(device);
        if (m_OwnsMap)
            DestroyNativeTextureMap();
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }

    GfxDeviceGLES* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    bool m_OwnsMap = false;
};

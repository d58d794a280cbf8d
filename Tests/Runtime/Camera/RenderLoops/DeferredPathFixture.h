// Cameras drawing through the deferred paths on the GLES device: the graphics settings that name
// the paths' shaders, a script mapper with the copy the camera's intermediate target is blitted
// back with, and a perspective camera (orthographic ones always draw forward).
#pragma once

#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace forwardlooptest
{
// Within one step per channel.
inline bool NearRGB(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}

class DeferredPathGLESTest : public ForwardLightsGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLightsGLESTest::SetUp();
        CreateBuiltinTextures();
        m_Device->GetMutableCapabilities().InitializeDerived();
        m_PreviousGraphics = GetManagerFromContext(kGraphicsSettingsSlot);
        m_Graphics = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Graphics->Reset();
        SetManagerInContext(kGraphicsSettingsSlot, m_Graphics);
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(m_Mapper);
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
        PassDescription copy{kUnlitSource, Lumisyn::kLightModeAlways, false};
        copy.fullScreen = true;
        m_Mapper->AddShader(&NewShader({copy}), "Hidden/BlitCopy");
    }
    void TearDown() override
    {
        SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
        ForwardLightsGLESTest::TearDown();
        SetManagerInContext(kGraphicsSettingsSlot, m_PreviousGraphics);
        DestroySingleObject(m_Graphics);
        DestroyBuiltinTextures();
    }

    Camera& NewDeferredCamera(int32_t path)
    {
        Camera& camera = NewCamera();
        camera.SetOrthographic(false);
        camera.SetRenderingPath(path);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
        return camera;
    }

    GraphicsSettings* m_Graphics = nullptr;
    Object* m_PreviousGraphics = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
};
} // namespace forwardlooptest

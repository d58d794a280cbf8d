// The forward loop on the GLES device into a render texture (64 x 64 unless asked), for any fixture whose case
// holds an EGL context: the device, texture map and codec, shader globals, the render texture
// wiring, the forward loop and the render manager, started and stopped around the scene's life.
#pragma once

#include <cstdint>
#include <vector>

#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

class Camera;
class GameObject;
class Object;
class GfxDevice;
class GfxDeviceGLES;
class RenderTexture;

namespace forwardlooptest
{
class ForwardLoopTarget
{
protected:
    // After the context is current; the previous device comes back on Stop.
    void StartForwardLoop(int32_t width = 64, int32_t height = 64);
    // After every camera drawing into the target is gone.
    void StopForwardLoop();
    // A case's scene destroyed (its cameras let go of their targets first, its assets in reverse
    // order, the pooled temporaries of this device released), then the loop stopped.
    void DestroySceneAndStop(std::vector<GameObject*>& objects, std::vector<Object*>& assets);

    void RenderCamera(Camera& camera);
    // The target's pixels, or those of another texture of the target's size.
    std::vector<Pixel> ReadBack(RenderTexture* texture = nullptr);
    // The read-back, also written as the frame PNG `name`.
    std::vector<Pixel> ReadBackFrame(const char* name, RenderTexture* texture = nullptr);
    Pixel At(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const { return pixels[size_t(y * m_Width + x)]; }

    // The shell's API code the device is made for (4: context level 3, with compute).
    int32_t m_ShellAPI = 3;
    GfxDeviceGLES* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    bool m_OwnsMap = false;
    MainJobSystemForTests m_Jobs;
    RenderTexture* m_Target = nullptr;
    int32_t m_Width = 64;
    int32_t m_Height = 64;
};
} // namespace forwardlooptest

// What the render-loop benchmarks on llvmpipe share: the registered classes, job system, GLES
// device, texture wiring, forward loop and render manager; a square render texture; and one
// stage of a "#ifdef VERTEX / FRAGMENT" GLSL source compiled for raw GL baselines.
#pragma once

#include <GLES3/gl3.h>

#include <initializer_list>
#include <string>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/UnlitColorSource.h"

namespace renderloopbenchmarks
{
inline bool QuietConsole(int, const char*, va_list)
{
    return false;
}

// The job system, GLES device, texture wiring, forward loop and render manager over classes
// already started (by the caller's own engine start-up).
inline GfxDeviceGLES* StartGLESDeviceAndForwardLoop()
{
    CreateMainJobSystem();
    // The device's start-up lines would bury the results.
    SetPrintConsoleHook(&QuietConsole);
    SetRenderingAPIFromShell(3);
    auto* device = static_cast<GfxDeviceGLES*>(CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x));
    SetPrintConsoleHook(nullptr);
    CreateNativeTextureMap();
    InstallDeviceTextureCodec();
    InstallGfxDevice(device);
    ShaderPropertySheet::CreateShared();
    InstallForwardRenderLoop();
    CreateRenderManager();
    return device;
}

// The device's frame boundary, as the game's loop has after every frame: the buffers a frame's
// draws gave back are taken again once its fence has passed. A benchmark of many frames that
// never end would pile them up instead (gigabytes over a run) and time their creation.
inline void EndAndBeginDeviceFrame()
{
    GfxDevice& device = *CurrentGfxDevice();
    device.EndFrame();
    device.BeginFrame();
}

// Once per program: later calls answer the device of the first.
inline GfxDeviceGLES* StartGLESForwardLoop()
{
    static GfxDeviceGLES* s_Device = nullptr;
    if (s_Device != nullptr)
        return s_Device;
    RegisterDrawingClassesForTests();
    StartRegisteredClassesForTests();
    s_Device = StartGLESDeviceAndForwardLoop();
    return s_Device;
}

inline RenderTexture* NewSquareRenderTexture(int32_t size)
{
    auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetWidth(size);
    texture->SetHeight(size);
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return texture;
}

// The source's first line is its "#version"; the stage's define goes right after it.
inline GLuint CompileStage(const char* source, GLenum type, const char* define)
{
    const std::string body(source);
    const std::string text = body.substr(0, body.find('\n') + 1) + "#define " + define + " 1\n" + body.substr(body.find('\n') + 1);
    const GLuint shader = glCreateShader(type);
    const char* pointer = text.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    return shader;
}

// Both stages linked, attribute i bound to the i-th name.
inline GLuint LinkProgram(const char* source, std::initializer_list<const char*> attributes)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, CompileStage(source, GL_VERTEX_SHADER, "VERTEX"));
    glAttachShader(program, CompileStage(source, GL_FRAGMENT_SHADER, "FRAGMENT"));
    GLuint location = 0;
    for (const char* name : attributes)
        glBindAttribLocation(program, location++, name);
    glLinkProgram(program);
    return program;
}
} // namespace renderloopbenchmarks

// The GLES device's entry in the device factory. Nothing references this file: the module's link
// option asks for its symbol, so every program that links the module keeps it and registers.
#include "Runtime/GfxDevice/GfxDeviceFactory.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace gfxdeviceglesregistration
{
bool SupportsRenderer(GfxDeviceRenderer renderer)
{
    return renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES3x || renderer == GfxDeviceRenderer::OpenGLCore;
}
}

extern "C" const bool vornaGfxDeviceBackendGLES =
    RegisterGfxDeviceBackend({"OpenGL ES", &gfxdeviceglesregistration::SupportsRenderer, &CreateGfxDeviceGLES});

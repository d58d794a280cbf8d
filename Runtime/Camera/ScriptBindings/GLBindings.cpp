// Engine side of VornaEngine.GL's internal calls: immediate-mode primitives on the current
// device with the channels of the pass a script set last, the matrix stacks, the projection
// loads and clears. Without a device every call does nothing.
#include "Runtime/Camera/ScriptBindings/ImmediateDrawingBindings.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/MatrixStack.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"

namespace GLBindings
{
// Script primitive codes: 1 lines, 4 triangles, 5 triangle strip, 7 quads; -1 for the rest.
int32_t DevicePrimitive(int32_t mode)
{
    switch (mode)
    {
        case 1: return kPrimitiveLines;
        case 4: return kPrimitiveTriangles;
        case 5: return kPrimitiveTriangleStrip;
        case 7: return kPrimitiveQuads;
        default: return -1;
    }
}

void Vertex3(float x, float y, float z)
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->ImmediateAddVertex(x, y, z);
}

void TexCoord2(float x, float y)
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->ImmediateSetTexCoordAll(x, y, 0.0f);
}

// The device ignores units outside 0..3, negative ones included.
void MultiTexCoord2(int32_t unit, float x, float y)
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->ImmediateSetTexCoord(unit, x, y, 0.0f);
}

void BeginInternal(int32_t mode)
{
    const int32_t primitive = DevicePrimitive(mode);
    if (primitive < 0)
        RaiseVornaException("Invalid mode for GL.Begin");
    if (GfxDevice* device = CurrentGfxDevice())
        device->ImmediateStart(GfxPrimitiveType(primitive), GetShaderLastSetPass().channels);
}

void End()
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->ImmediateFinish();
}

// The unit square, near -1 and far 100, half-texel shifted where the device asks; identity view.
void LoadOrtho()
{
    if (GfxDevice* device = CurrentGfxDevice())
        LoadFullScreenOrthoMatrix(false, *device, -1.0f, 100.0f);
}

void INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = CurrentGfxDevice())
    {
        device->SetProjectionMatrix(*matrix);
        device->UpdateViewProjectionMatrix();
    }
}

// Setting the view resets the world matrix too.
void LoadIdentity()
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->SetViewMatrix(Matrix4x4f::identity);
}

void PushMatrix()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    GetGLMatrixStack(kGLMatrixStackView).Push(device->GetViewMatrix());
    GetGLMatrixStack(kGLMatrixStackWorld).Push(device->GetWorldMatrix());
    GetGLMatrixStack(kGLMatrixStackProjection).Push(device->GetProjectionMatrix());
}

// Pops all three, then applies the tops: projection, view, and the world last since setting the
// view resets it. An unmatched pop still applies them.
void PopMatrix()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    MatrixStack& world = GetGLMatrixStack(kGLMatrixStackWorld);
    MatrixStack& view = GetGLMatrixStack(kGLMatrixStackView);
    MatrixStack& projection = GetGLMatrixStack(kGLMatrixStackProjection);
    world.Pop();
    view.Pop();
    projection.Pop();
    device->SetProjectionMatrix(projection.Top());
    device->SetViewMatrix(view.Top());
    device->SetWorldMatrix(world.Top());
}

// The matrix as the back-end device wants it: unchanged in GL clip space, else Y flipped into a
// texture and depth mapped to 0..1.
void INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f* matrix, bool renderIntoTexture, Matrix4x4f* out)
{
    Matrix4x4f converted = *matrix;
    const GfxDevice* device = BackendGfxDevice() != nullptr ? BackendGfxDevice() : CurrentGfxDevice();
    if (device != nullptr)
        device->ConvertToDeviceProjection(converted, device->GetCapabilities().usesOpenGLClipSpace, renderIntoTexture);
    *out = converted;
}

// Clearing depth clears stencil too (to 0).
void INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf* color, float depth)
{
    if (!HasGfxDevice())
        return;
    const GfxClearFlags flags = (clearColor ? GfxClearFlags::Color : GfxClearFlags::None) |
                                (clearDepth ? GfxClearFlags::Depth | GfxClearFlags::Stencil : GfxClearFlags::None);
    const float rgba[4] = {color->r, color->g, color->b, color->a};
    GraphicsHelper::Clear(flags, rgba, depth, 0, GetGlobalShaderPassContextForScripts());
}

void ClearWithSkybox(bool clearDepth, ScriptingObjectPtr camera)
{
    if (HasGfxDevice())
        Camera::ClearWithSkybox(GetGlobalShaderPassContextForScripts(), clearDepth,
                                static_cast<Camera*>(GetCachedPtrFromScriptingObject(camera)));
}

void Flush()
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->FlushCommands();
}
}

void RegisterGLBindings()
{
    using namespace GLBindings;
#define GL_BINDING(name) RegisterInternalCall("VornaEngine.GL::" #name, reinterpret_cast<const void*>(&name))
    GL_BINDING(Vertex3);
    GL_BINDING(TexCoord2);
    GL_BINDING(MultiTexCoord2);
    GL_BINDING(BeginInternal);
    GL_BINDING(End);
    GL_BINDING(LoadOrtho);
    GL_BINDING(INTERNAL_CALL_LoadProjectionMatrix);
    GL_BINDING(LoadIdentity);
    GL_BINDING(PushMatrix);
    GL_BINDING(PopMatrix);
    GL_BINDING(INTERNAL_CALL_GetGPUProjectionMatrix);
    GL_BINDING(INTERNAL_CALL_Internal_Clear);
    GL_BINDING(ClearWithSkybox);
    GL_BINDING(Flush);
#undef GL_BINDING
}

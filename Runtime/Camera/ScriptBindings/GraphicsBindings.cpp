// Engine side of VornaEngine.Graphics's internal calls: meshes queued for the frame's cameras as
// intermediate renderers or drawn now with the pass a script set, screen-space textures,
// procedural draws from a compute buffer, blits, render targets chosen by scripts and
// random-write targets.
#include "Runtime/Camera/ScriptBindings/ImmediateDrawingBindings.h"

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/RenderLoops/DrawGUITexture.h"
#include "Runtime/Camera/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScriptRenderTargets.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Logging.h"

namespace GraphicsBindings
{
// VornaEngine.Internal_DrawMeshMatrixArguments as the managed side lays it out.
struct DrawMeshMatrixArguments
{
    // The caller's struct is read in place through a pointer, so field order and widths here are a
    // contract: adding, reordering or resizing a field on one side only shifts everything after
    // it. Note the mixed flag widths, 32 bits for the two shadow fields and one byte for
    // useLightProbes.
    int32_t layer;
    int32_t subMeshIndex;
    Matrix4x4f matrix;
    int32_t castShadows;
    int32_t receiveShadows;
    // 0 means no anchor; the renderer then keeps the reflection probe flags it was created with.
    int32_t reflectionProbeAnchorInstanceID;
    uint8_t useLightProbes;
};

// VornaEngine.InternalDrawTextureArguments as the managed side lays it out.
struct DrawTextureArguments
{
    Rectf screenRect;
    // This and material are managed references, not engine pointers, and have to go through
    // OptionalNative before use.
    ScriptingObjectPtr texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    ScriptingObjectPtr material;
};

// The engine object behind an optional argument: null for a null or destroyed one.
template<class T>
T* OptionalNative(ScriptingObjectPtr reference)
{
    // The cached pointer is untyped, so it is first taken as Object and then downcast. The
    // downcast is unchecked: T must be the type the managed parameter guarantees.
    return static_cast<T*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(reference)));
}

// The renderer is queued first, then adjusted through the returned reference, so the optional
// settings below apply to this one draw and not to the mesh or material.
void Internal_DrawMeshMatrix(const DrawMeshMatrixArguments* arguments, ScriptingObjectPtr properties, ScriptingObjectPtr material,
                             ScriptingObjectPtr mesh, ScriptingObjectPtr camera)
{
    // A missing material is allowed here and travels as instance ID 0, unlike in the material
    // blits, which raise.
    const Material* nativeMaterial = OptionalNative<Material>(material);
    MeshIntermediateRenderer& renderer =
        DrawMeshIntermediate(arguments->matrix, OptionalNative<Mesh>(mesh), nativeMaterial != nullptr ? nativeMaterial->GetInstanceID() : 0,
                             arguments->layer, uint32_t(arguments->castShadows), arguments->receiveShadows != 0,
                             arguments->subMeshIndex, OptionalNative<Camera>(camera));
    if (arguments->reflectionProbeAnchorInstanceID != 0)
    {
        // The shift binds tighter than the bitwise or: the old usage field is masked out, then 3
        // is put in its place, and flags outside the mask are kept.
        renderer.m_RenderData.SetFlags((renderer.m_RenderData.GetFlags() & ~uint32_t(kRendererReflectionProbeUsageMask)) |
                                       3u << kRendererReflectionProbeUsageShift);
        renderer.SetProbeAnchor(arguments->reflectionProbeAnchorInstanceID);
    }
    if (arguments->useLightProbes != 0)
        renderer.m_RenderData.SetLightProbeUsage(1);
    // The property block is cast straight from the cached pointer, without OptionalNative's step
    // through Object. Without a block the renderer keeps no overrides from this call.
    if (auto* sheet = static_cast<ShaderPropertySheet*>(GetCachedPtrFromScriptingObject(properties)))
    {
        // The hash is brought up to date before the sheet is handed over, so the renderer does not
        // receive one that lags behind the script's latest edits.
        sheet->UpdateHash();
        renderer.SetPropertyBlock(*sheet);
    }
}

void DrawTexture(const DrawTextureArguments* arguments)
{
    DrawGUITexture(arguments->screenRect, OptionalNative<Texture>(arguments->texture), arguments->sourceRect, arguments->leftBorder,
                   arguments->rightBorder, arguments->topBorder, arguments->bottomBorder, arguments->color, 1.0f,
                   OptionalNative<Material>(arguments->material));
}

// A released compute buffer's wrapper has no record.
const ComputeBuffer* NativeBuffer(ScriptingObjectPtr buffer)
{
    // Callers must handle null themselves: the indirect draw logs and returns, while the
    // random-write binding raises.
    return static_cast<const ComputeBuffer*>(GetCachedPtrFromScriptingObject(buffer));
}

// Only after a scripted pass whose shader still exists; the view is the rendering camera's for
// the draw and the device's own again after it.
void INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObjectPtr mesh, const Matrix4x4f* matrix, int32_t subMesh)
{
    // A null or destroyed mesh raises here, ahead of the pass check, so that error wins when both
    // are wrong.
    Mesh& native = *GetNativeObjectOrThrow<Mesh>(mesh);
    const ShaderLastSetPass& pass = GetShaderLastSetPass();
    // The pass remembers its shader by instance ID, and looking it up again detects a shader
    // destroyed since the pass was set. Both tests must succeed before channels is dereferenced
    // for the draw.
    if (PPtr<Shader>(pass.shaderInstanceID).Get() == nullptr || pass.channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    const Matrix4x4f savedView = device->GetViewMatrix();
    // With no render manager or no current camera, the view is left alone and the mesh is drawn
    // with whatever view the device already has, for example one set through GL.LoadIdentity.
    const RenderManager* manager = TryGetRenderManager();
    if (const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
        device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    // The view has to be in place by now: setting it resets the world matrix, so doing that after
    // the mesh's matrix was applied would lose it.
    DrawMeshNow(*pass.channels, native, *matrix, subMesh);
    device->SetViewMatrix(savedView);
}

void DrawProceduralIndirect(int32_t topology, ScriptingObjectPtr buffer, int32_t argumentsOffset)
{
    const ComputeBuffer* native = NativeBuffer(buffer);
    if (native == nullptr)
    {
        // Logged rather than raised, so the calling script carries on after the skipped draw.
        ErrorString("Graphics.DrawProceduralIndirect with null buffer");
        return;
    }
    Graphics::DrawProceduralIndirect(topology, native->GetBufferId(), uint32_t(argumentsOffset));
}

// Blits need the global pass context, which exists from graphics start.
void Blit(ScriptingObjectPtr source, ScriptingObjectPtr destination)
{
    // The leading :: names the engine's blit, not this binding of the same name. Either argument
    // may reach it as null.
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
        ::Blit(*context, OptionalNative<Texture>(source), OptionalNative<RenderTexture>(destination));
}

Material& MaterialOrThrow(ScriptingObjectPtr material)
{
    Material* native = OptionalNative<Material>(material);
    // The dereference below relies on the raise not returning.
    if (native == nullptr)
        RaiseArgumentException("material is null");
    return *native;
}

void Internal_BlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr destination, ScriptingObjectPtr material, int32_t pass,
                           bool setRenderTarget)
{
    // Checked before the context, so a null material raises even when there is no context and
    // nothing would be drawn.
    Material& native = MaterialOrThrow(material);
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
        BlitWithMaterial(*context, OptionalNative<Texture>(source), OptionalNative<RenderTexture>(destination), native, pass,
                         setRenderTarget, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void Internal_BlitMultiTap(ScriptingObjectPtr source, ScriptingObjectPtr destination, ScriptingObjectPtr material,
                           ScriptingArrayPtr offsets)
{
    Material& native = MaterialOrThrow(material);
    if (offsets == nullptr)
        RaiseArgumentException("offsets is null");
    const int32_t count = ScriptingArrayLength(offsets);
    // An empty array gives count 0 and a null pointer, so element 0 is never addressed. Otherwise
    // the blit reads consecutive pairs from the first: three offsets give count 3 and a stride of
    // sizeof(Vector2f).
    const auto* first = count > 0 ? static_cast<const Vector2f*>(ScriptingArrayElementPtr(offsets, 0, sizeof(Vector2f))) : nullptr;
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
        BlitMultiTap(*context, OptionalNative<Texture>(source), OptionalNative<RenderTexture>(destination), native, count, first, -1);
}

void Internal_SetNullRT()
{
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
}

// Checked before anything changes; a bad pair raises the argument exception with its text.
void Internal_SetRTSimple(const ScriptRenderBuffer* color, const ScriptRenderBuffer* depth, int32_t mipLevel, int32_t cubeFace,
                          int32_t depthSlice)
{
    // The checker returns null for a usable pair, otherwise the message. Passing it through "%s"
    // keeps a percent sign in the text from being read as a format directive.
    if (const char* problem = ScriptRenderTargets::FindRenderBufferProblem(1, color, *depth))
        RaiseArgumentException("%s", problem);
    ScriptRenderTargets::SetRenderTargetsFromBuffers(1, color, *depth, mipLevel, cubeFace, depthSlice);
}

void ClearRandomWriteTargets()
{
    GfxDevice* device = CurrentGfxDevice();
    // A missing device and a device without compute support both end up as null here, and the call
    // does nothing.
    if (GfxDeviceCompute* compute = device != nullptr ? device->GetCompute() : nullptr)
        compute->ClearRandomWriteTargets();
}

void Internal_SetRandomWriteTargetBuffer(int32_t index, ScriptingObjectPtr buffer, bool preserveCounterValue)
{
    const ComputeBuffer* native = NativeBuffer(buffer);
    if (native == nullptr)
        RaiseNullException("GetRef");
    SetRandomWriteTargetBuffer(index, native, preserveCounterValue);
}
}

void RegisterGraphicsBindings()
{
    using namespace GraphicsBindings;
// One token supplies both the function and its managed name, so DrawTexture registers as
// "VornaEngine.Graphics::DrawTexture" and renaming a function changes the name registered. The
// cast drops the signature, so the compiler cannot notice parameters that disagree with the
// managed declaration.
#define GRAPHICS_BINDING(name) RegisterInternalCall("VornaEngine.Graphics::" #name, reinterpret_cast<const void*>(&name))
    GRAPHICS_BINDING(Internal_DrawMeshMatrix);
    GRAPHICS_BINDING(INTERNAL_CALL_Internal_DrawMeshNow2);
    GRAPHICS_BINDING(DrawTexture);
    GRAPHICS_BINDING(DrawProceduralIndirect);
    // The name is also the engine's blit: the binding's own overload is meant.
    RegisterInternalCall("VornaEngine.Graphics::Blit", reinterpret_cast<const void*>(static_cast<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(&Blit)));
    GRAPHICS_BINDING(Internal_BlitMaterial);
    GRAPHICS_BINDING(Internal_BlitMultiTap);
    GRAPHICS_BINDING(Internal_SetNullRT);
    GRAPHICS_BINDING(Internal_SetRTSimple);
    GRAPHICS_BINDING(ClearRandomWriteTargets);
    GRAPHICS_BINDING(Internal_SetRandomWriteTargetBuffer);
#undef GRAPHICS_BINDING
}

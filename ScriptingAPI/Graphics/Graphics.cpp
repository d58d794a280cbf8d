/*
 * Turns script drawing requests into engine internal calls, filling in defaults on the way. The
 * shorter overloads funnel into one full form per family: the mesh draws into DrawMesh, the
 * material blits into Internal_BlitMaterial, the render-target setters into SetRenderTargetTexture
 * and the random-write setters into SetRandomWriteTargetPreserve. Most checks are left to the
 * engine; this side tests whether a probe anchor or target texture is alive and whether a
 * random-write buffer is usable. No drawing state is kept here.
 */
#include "ScriptingAPI/Graphics/Graphics.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
void Graphics::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int32_t layer, Camera* camera, int32_t subMeshIndex,
                        MaterialPropertyBlock* properties, int32_t castShadows, bool receiveShadows, Transform* probeAnchor,
                        bool useLightProbes)
{
    // Value-initialized, so a field not assigned below reaches the engine as zero.
    Internal_DrawMeshMatrixArguments arguments = {};
    arguments.layer = layer;
    arguments.subMeshIndex = subMeshIndex;
    arguments.matrix = matrix;
    arguments.castShadows = castShadows;
    // The record holds this flag as a number, so the bool is written out as 1 or 0.
    arguments.receiveShadows = receiveShadows ? 1 : 0;
    // The anchor travels as an instance ID, not a reference. OperatorBool comes first because a
    // null or destroyed anchor must not be read; such an anchor gives 0, meaning none.
    arguments.reflectionProbeAnchorInstanceID = VornaEngine::Object::OperatorBool(probeAnchor) ? probeAnchor->ReadInstanceId() : 0;
    arguments.useLightProbes = useLightProbes;
    // The order differs from DrawMesh's own parameters: the block comes before the material and
    // the mesh after it, as the managed signature lists them.
    Internal_DrawMeshMatrix(arguments, properties, material, mesh, camera);
}

void Graphics::DrawMeshOnLayer(Mesh* mesh, const Matrix4x4& matrix, Material* material, int32_t layer)
{
    // In order after layer: no camera, sub-mesh 0, no block, shadow mode 1, receiving shadows, no
    // anchor, light probes on.
    DrawMesh(mesh, matrix, material, layer, nullptr, 0, nullptr, 1, true, nullptr, true);
}

void Graphics::DrawMeshWithShadowFlags(Mesh* mesh, const Matrix4x4& matrix, Material* material, int32_t layer, Camera* camera,
                                       int32_t subMeshIndex, MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows,
                                       bool useLightProbes)
{
    // The bool becomes a shadow mode here, so only modes 0 and 1 can be asked for through this
    // overload; others need DrawMesh.
    DrawMesh(mesh, matrix, material, layer, camera, subMeshIndex, properties, castShadows ? 1 : 0, receiveShadows, nullptr,
             useLightProbes);
}

void Graphics::Internal_DrawMeshMatrix(Internal_DrawMeshMatrixArguments& arguments, MaterialPropertyBlock* properties,
                                       Material* material, Mesh* mesh, Camera* camera)
{
    static Managed::InternalCall<void(Internal_DrawMeshMatrixArguments*, MaterialPropertyBlock*, Material*, Mesh*, Camera*)> s_Call(
        "VornaEngine.Graphics::Internal_DrawMeshMatrix(VornaEngine.Internal_DrawMeshMatrixArguments&,VornaEngine.MaterialPropertyBlock,"
        "VornaEngine.Material,VornaEngine.Mesh,VornaEngine.Camera)");
    // The record is passed by address without a copy, so anything the engine writes to it shows in
    // the caller's arguments.
    s_Call(&arguments, properties, material, mesh, camera);
}

void Graphics::DrawTexture(InternalDrawTextureArguments& arguments)
{
    static Managed::InternalCall<void(InternalDrawTextureArguments*)> s_Call(
        "VornaEngine.Graphics::DrawTexture(VornaEngine.InternalDrawTextureArguments&)");
    s_Call(&arguments);
}

void Graphics::Internal_DrawMeshNow2(Mesh* mesh, const Matrix4x4& matrix)
{
    // -1 stands for all sub-meshes, while 0 would draw just the first.
    DrawMeshNow(mesh, matrix, -1);
}

void Graphics::DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int32_t subMesh)
{
    // The engine routine bears the name Internal_DrawMeshNow2, though this member holds the call
    // and Internal_DrawMeshNow2 merely forwards here.
    static Managed::InternalCall<void(Mesh*, Matrix4x4*, int32_t)> s_Call(
        "VornaEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(VornaEngine.Mesh,VornaEngine.Matrix4x4&,System.Int32)");
    Matrix4x4 copy = matrix;
    s_Call(mesh, &copy, subMesh);
}

void Graphics::DrawProceduralIndirect(int32_t topology, ComputeBuffer* buffer, int32_t argumentsOffset)
{
    // The managed signature names the enum MeshTopology where C++ passes int32_t; the string must
    // keep the enum's name to match.
    static Managed::InternalCall<void(int32_t, ComputeBuffer*, int32_t)> s_Call(
        "VornaEngine.Graphics::DrawProceduralIndirect(VornaEngine.MeshTopology,VornaEngine.ComputeBuffer,System.Int32)");
    s_Call(topology, buffer, argumentsOffset);
}

void Graphics::Blit(Texture* source, RenderTexture* destination)
{
    static Managed::InternalCall<void(Texture*, RenderTexture*)> s_Call("VornaEngine.Graphics::Blit(VornaEngine.Texture,VornaEngine.RenderTexture)");
    s_Call(source, destination);
}

void Graphics::BlitWithMaterial(Texture* source, RenderTexture* destination, Material* material)
{
    // Pass -1 means no single pass is chosen; the final true asks the engine to set the
    // destination as render target.
    Internal_BlitMaterial(source, destination, material, -1, true);
}

void Graphics::BlitWithMaterialPass(Texture* source, RenderTexture* destination, Material* material, int32_t pass)
{
    Internal_BlitMaterial(source, destination, material, pass, true);
}

void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* destination, Material* material, int32_t pass, bool setRenderTarget)
{
    static Managed::InternalCall<void(Texture*, RenderTexture*, Material*, int32_t, bool)> s_Call(
        "VornaEngine.Graphics::Internal_BlitMaterial(VornaEngine.Texture,VornaEngine.RenderTexture,VornaEngine.Material,System.Int32,"
        "System.Boolean)");
    s_Call(source, destination, material, pass, setRenderTarget);
}

void Graphics::BlitMultiTapForward(Texture* source, RenderTexture* destination, Material* material, System::Array* offsets)
{
    // Bound to Internal_BlitMultiTap, not to this member's name. The offsets are an untyped
    // System::Array in C++ but must be a Vector2[] by the managed signature.
    static Managed::InternalCall<void(Texture*, RenderTexture*, Material*, System::Array*)> s_Call(
        "VornaEngine.Graphics::Internal_BlitMultiTap(VornaEngine.Texture,VornaEngine.RenderTexture,VornaEngine.Material,"
        "VornaEngine.Vector2[])");
    s_Call(source, destination, material, offsets);
}

void Graphics::SetRenderTarget(RenderTexture* texture)
{
    // Mip level 0, cube face -1 for no particular face, depth slice 0.
    SetRenderTargetTexture(texture, 0, -1, 0);
}

void Graphics::SetRenderTargetTexture(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice)
{
    // Tested before the buffers are fetched, since a null or destroyed texture has none to give.
    // Mip level, face and slice are ignored on this path.
    if (!VornaEngine::Object::OperatorBool(texture))
    {
        static Managed::InternalCall<void()> s_SetNull("VornaEngine.Graphics::Internal_SetNullRT()");
        s_SetNull();
        return;
    }
    // SetRenderTarget(texture) with a live texture arrives here as 0, -1, 0 and binds its colour
    // and depth buffers together.
    SetRenderTargetBuffers(texture->GetColorBufferValue(), texture->GetDepthBufferValue(), mipLevel, cubeFace, depthSlice);
}

void Graphics::SetRenderTargetBuffers(const RenderBuffer& color, const RenderBuffer& depth, int32_t mipLevel, int32_t cubeFace,
                                      int32_t depthSlice)
{
    static Managed::InternalCall<void(RenderBuffer*, RenderBuffer*, int32_t, int32_t, int32_t)> s_Call(
        "VornaEngine.Graphics::Internal_SetRTSimple(VornaEngine.RenderBuffer&,VornaEngine.RenderBuffer&,System.Int32,"
        "VornaEngine.CubemapFace,System.Int32)");
    // The call takes both buffers by non-const reference; copies keep the caller's records
    // unchanged.
    RenderBuffer colorCopy = color;
    RenderBuffer depthCopy = depth;
    s_Call(&colorCopy, &depthCopy, mipLevel, cubeFace, depthSlice);
}

void Graphics::ClearRandomWriteTargets()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.Graphics::ClearRandomWriteTargets()");
    s_Call();
}

void Graphics::SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer)
{
    // By default the buffer's counter value is not preserved.
    SetRandomWriteTargetPreserve(index, buffer, false);
}

void Graphics::SetRandomWriteTargetPreserve(int32_t index, ComputeBuffer* buffer, bool preserveCounterValue)
{
    // Null has to be ruled out first, because the next test reads through the pointer.
    if (buffer == nullptr)
        Managed::Raise<System::ArgumentNullException>("uav");
    // A managed buffer can outlive its native one: the object is still there but its native
    // pointer is null. Both errors name the parameter "uav", not the C++ name buffer.
    if (buffer->GetNativeBuffer() == nullptr)
        Managed::Raise<System::ObjectDisposedException>("uav");
    static Managed::InternalCall<void(int32_t, ComputeBuffer*, bool)> s_Call(
        "VornaEngine.Graphics::Internal_SetRandomWriteTargetBuffer(System.Int32,VornaEngine.ComputeBuffer,System.Boolean)");
    s_Call(index, buffer, preserveCounterValue);
}
}

// Overloads are registered under their distinct C++ names, such as DrawMeshOnLayer beside
// DrawMesh.
VORNA_CLASS_BEGIN(VornaEngine::Graphics, "VornaEngine", "Graphics", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(DrawMesh);
    VORNA_METHOD(DrawMeshOnLayer);
    VORNA_METHOD(DrawMeshWithShadowFlags);
    VORNA_METHOD(Internal_DrawMeshMatrix);
    VORNA_METHOD(DrawTexture);
    VORNA_METHOD(Internal_DrawMeshNow2);
    VORNA_METHOD(DrawMeshNow);
    VORNA_METHOD(DrawProceduralIndirect);
    VORNA_METHOD(Blit);
    VORNA_METHOD(BlitWithMaterial);
    VORNA_METHOD(BlitWithMaterialPass);
    VORNA_METHOD(Internal_BlitMaterial);
    VORNA_METHOD(BlitMultiTapForward);
    VORNA_METHOD(SetRenderTarget);
    VORNA_METHOD(SetRenderTargetTexture);
    VORNA_METHOD(SetRenderTargetBuffers);
    VORNA_METHOD(ClearRandomWriteTargets);
    VORNA_METHOD(SetRandomWriteTarget);
    VORNA_METHOD(SetRandomWriteTargetPreserve);
VORNA_CLASS_END

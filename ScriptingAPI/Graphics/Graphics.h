// VornaEngine.Graphics: drawing outside the renderers for scripts: meshes drawn now with the
// pass a script set, procedural draws, the render target and random-write targets, and the
// blits (whose engine routines are not built yet: those members raise MissingMethodException).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/RenderBuffer.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class ComputeBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;

class Graphics : public System::Object
{
    VORNA_CLASS(Graphics, System::Object)
public:
    // Every sub-mesh; DrawMeshNow draws the one asked (-1 for all). Without a pass set by a
    // script (or with its shader gone) an error is logged and nothing drawn.
    static void Internal_DrawMeshNow2(Mesh* mesh, const Matrix4x4& matrix);
    static void DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int32_t subMesh);
    static void DrawProceduralIndirect(int32_t topology, ComputeBuffer* buffer, int32_t argumentsOffset);

    static void Blit(Texture* source, RenderTexture* destination);
    static void BlitWithMaterial(Texture* source, RenderTexture* destination, Material* material);
    static void BlitWithMaterialPass(Texture* source, RenderTexture* destination, Material* material, int32_t pass);
    static void Internal_BlitMaterial(Texture* source, RenderTexture* destination, Material* material, int32_t pass,
                                      bool setRenderTarget);
    static void BlitMultiTapForward(Texture* source, RenderTexture* destination, Material* material, System::Array* offsets);

    // A null or destroyed texture binds the back buffer.
    static void SetRenderTarget(RenderTexture* texture);
    static void SetRenderTargetTexture(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice);
    // A bad pair raises ArgumentException before anything changes.
    static void SetRenderTargetBuffers(const RenderBuffer& color, const RenderBuffer& depth, int32_t mipLevel, int32_t cubeFace,
                                       int32_t depthSlice);

    static void ClearRandomWriteTargets();
    static void SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer);
    // ArgumentNullException for null, ObjectDisposedException for a released buffer.
    static void SetRandomWriteTargetPreserve(int32_t index, ComputeBuffer* buffer, bool preserveCounterValue);
};
}

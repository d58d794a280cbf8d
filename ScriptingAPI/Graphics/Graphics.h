// VornaEngine.Graphics: drawing outside the renderers for scripts: meshes queued for the frame's
// cameras or drawn now with the pass a script set, screen-space textures, procedural draws, the
// render target and random-write targets, and the blits (whose engine routines are not built
// yet: those members raise MissingMethodException).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/InternalDrawTextureArguments.h"
#include "ScriptingAPI/Graphics/Internal_DrawMeshMatrixArguments.h"
#include "ScriptingAPI/Graphics/RenderBuffer.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class Camera;
class ComputeBuffer;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;
class Transform;

class Graphics : public System::Object
{
    VORNA_CLASS(Graphics, System::Object)
public:
    // Queues the sub-mesh for this frame: drawn by the camera only when one is given, else by
    // every camera rendered this frame; the block's values are copied. The probe anchor counts
    // when it is a live object.
    static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int32_t layer, Camera* camera, int32_t subMeshIndex,
                         MaterialPropertyBlock* properties, int32_t castShadows, bool receiveShadows, Transform* probeAnchor,
                         bool useLightProbes);
    // Every camera, sub-mesh 0, no block, casting (mode 1) and receiving shadows, light probes.
    static void DrawMeshOnLayer(Mesh* mesh, const Matrix4x4& matrix, Material* material, int32_t layer);
    // Shadow-casting mode 1 when castShadows, else 0; no probe anchor.
    static void DrawMeshWithShadowFlags(Mesh* mesh, const Matrix4x4& matrix, Material* material, int32_t layer, Camera* camera,
                                        int32_t subMeshIndex, MaterialPropertyBlock* properties, bool castShadows,
                                        bool receiveShadows, bool useLightProbes);
    static void Internal_DrawMeshMatrix(Internal_DrawMeshMatrixArguments& arguments, MaterialPropertyBlock* properties,
                                        Material* material, Mesh* mesh, Camera* camera);
    // Draws at once in the current matrices (the GUI's screen space).
    static void DrawTexture(InternalDrawTextureArguments& arguments);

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

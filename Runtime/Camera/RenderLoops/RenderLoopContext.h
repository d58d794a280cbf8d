// The spine of a camera's drawing: one per camera render, shared by all of its passes. Run turns
// the visible render nodes into opaque and transparent sort records, draws the opaque records
// through the camera's render path (the forward loop, or a deferred path and the forward loop for
// what it leaves over), then the skybox, the motion vectors, the opaque image effects and the
// transparent records through the forward loop.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class CameraRenderLoopState;
class RenderNodeQueue;
class RenderTexture;
class Shader;
class ShadowMapCache;
struct ShaderPassContext;
class SharedRendererScene;
struct CameraCullingResult;
struct DeferredPathOutputs;

// Render-path codes of the culling result.
enum RenderLoopPath : int32_t
{
    kRenderLoopPathVertexLit = 0,
    kRenderLoopPathForward = 1,
    kRenderLoopPathLegacyDeferred = 2,
    kRenderLoopPathDeferredShading = 3,
};

class RenderLoopContext : public ThreadSharedObject
{
public:
    // A context with one reference, stored in the state (label TempJobAlloc); it holds one
    // reference on the shared scene.
    static RenderLoopContext* Create(Camera& camera, SharedRendererScene& scene, CameraRenderLoopState& state);
    ~RenderLoopContext() override;

    // The light passes look their shadow maps up in the cache and store what they render.
    void Run(CameraRenderLoopState& state, int32_t renderPath, const CameraCullingResult& result, ShadowMapCache& shadowMaps,
             bool skipQueueCallbacks);
    void SetupCameraData(CameraRenderLoopState& state, bool skipQueueCallbacks, bool hasReplacement);
    // Appends a record per drawn (node, material slot) in node then slot order.
    void BuildSortRecords(const Shader* replacement, int32_t replacementTag);
    // Draws forward-drawn records into the depth and depth-normals textures a deferred path made;
    // nothing without a depth texture (the forward path) or records. The depth texture uses its
    // own depth buffer or the camera target's; the camera is set up again after each part.
    // The records a deferred path left over drawn by the forward loop, then into the camera
    // textures the path made; nothing without leftovers.
    void FinishDeferredPath(int32_t path, const CameraCullingResult& result, const DeferredPathOutputs& outputs,
                            const dynamic_array<RenderSortRecord>& leftovers, ShaderPassContext& passContext);
    void AddObjectsToCameraTextures(RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                    const dynamic_array<RenderSortRecord>& records, bool depthUsesOwnBuffer,
                                    bool skipDepthTexture, bool keepProjection, ShaderPassContext& passContext);

    Camera* camera = nullptr;
    Matrix4x4f projection;
    Matrix4x4f worldToCamera;
    Rectf targetPixelRect;
    Vector3f cameraPosition;
    bool sortByViewDepth = false;
    bool skipQueueCallbacks = false;
    bool hasReplacementShader = false;
    // The camera's actual render path for this render.
    int32_t renderPath = kRenderLoopPathForward;
    SharedRendererScene* sharedScene = nullptr;
    const RenderNodeQueue* renderNodes = nullptr;
    const RenderNodeQueue* commandBufferNodes = nullptr;
    // The camera's shadow maps of this render (set by Run).
    ShadowMapCache* shadowMaps = nullptr;
    dynamic_array<RenderSortRecord> opaqueRecords{kMemTempJobAlloc};
    dynamic_array<RenderSortRecord> transparentRecords{kMemTempJobAlloc};
    CameraRenderLoopState* owner = nullptr;

private:
    RenderLoopContext() = default;
};

// The camera's standard render: creates the context in the camera's state and runs it.
void RenderCameraWithLoopContext(Camera& camera, const CameraCullingResult& result);
// The camera's depth-texture pass: the depth pass over the result's shared scene.
void RenderCameraDepthPass(Camera& camera, CameraCullingResult& result, ShaderPassContext& context);
// The camera's depth-normals pass: the replacement pass over the scene keyed on "RenderType".
void RenderCameraDepthNormalsPass(Camera& camera, CameraCullingResult& result, ShaderPassContext& context, const Shader& shader);
// Makes RenderCameraWithLoopContext the camera's render loop (the player and the render tests
// install it); the uninstall puts the stand-in back.
void InstallForwardRenderLoop();
void UninstallForwardRenderLoop();

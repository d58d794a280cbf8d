// The eye of the scene: the view settings scenes store, the matrices culling and rendering need
// (rebuilt on demand unless a custom one was set), the pixel rectangle on its target and the
// conversions between world, screen and viewport space, its culling and its render. While enabled
// and active the camera is listed by the render manager in depth order.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const RectInt& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
};

struct CameraCullingResult;
class CameraEventCommandBuffers;
class RenderNodeQueue;
class CameraRenderLoopState;
class RenderTexture;
class Texture;
struct ImageFilter;
class IntermediateRendererList;
struct Plane;
struct SceneCullingParameters;
class Material;
class Shader;
struct ShaderPassContext;
struct ShaderPropertyName;
class ShadowMapCache;

class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour, 20)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr int32_t kMaxTargetBuffers = 8;
    static constexpr int32_t kLayerCount = 32;

    enum ClearFlags : uint32_t
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };
    enum DepthTextureModeBits : uint32_t
    {
        kDepthTextureDepth = 1,
        kDepthTextureDepthNormals = 2,
        kDepthTextureMotionVectors = 4,
    };
    enum RenderingPath : int32_t
    {
        kRenderingPathUsePlayerSettings = -1,
        kRenderingPathVertexLit = 0,
        kRenderingPathForward = 1,
        kRenderingPathDeferredLighting = 2,
        kRenderingPathDeferredShading = 3,
    };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    void Reset() override;
    // Rendering path clamped to -1..3; a perspective near plane at least 0.01; far at least
    // near + 0.01.
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // --- Settings. Setters of projection inputs mark projection, world-to-clip and skybox dirty;
    // nothing is clamped here (CheckConsistency does that). ---
    void SetFieldOfView(float degrees);
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetNearClipPlane(float nearPlane);
    float GetNearClipPlane() const { return m_NearClip; }
    void SetFarClipPlane(float farPlane);
    float GetFarClipPlane() const { return m_FarClip; }
    void SetOrthographicSize(float size);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographic(bool orthographic);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetAspect(float aspect);
    // Pixel-rect width / height (1 when the height is 0); the aspect follows the rect again.
    void ResetAspect();
    float GetAspect() const { return m_Aspect; }
    bool IsAspectImplicit() const { return m_ImplicitAspect; }
    // Re-lists the camera when it is listed, so the order follows the depth.
    void SetDepth(float depth);
    float GetDepth() const { return m_Depth; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    int32_t GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetHDR() const { return m_HDR; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetTargetDisplay(int32_t display) { m_TargetDisplay = display; }
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    // Motion vectors without depth add the depth bit, with a warning.
    void SetDepthTextureMode(uint32_t mode);
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    // Stored only; the rectangle outside 0..1 is clipped by the pixel rectangle, not here.
    void SetNormalizedViewportRect(const Rectf& rect);
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }

    // --- Targets ---
    // The render texture's surfaces, or with 0 the device's back buffer.
    void SetTargetTexture(int32_t renderTextureInstanceID);
    int32_t GetTargetTextureInstanceID() const { return m_TargetTexture.GetInstanceID(); }
    // True when the target texture names a render texture the services can describe.
    bool HasTargetTexture() const;
    // At most 8 buffers are kept; a larger count is clamped.
    void SetTargetBuffers(int32_t renderTextureInstanceID, int32_t count, RenderSurfaceBase* const* colorSurfaces,
                          RenderSurfaceBase* depthSurface, const int32_t* colorSurfaceTextures);
    int32_t GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceBase* GetTargetColorBuffer(int32_t index) const { return m_TargetColorBuffers[index]; }
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int32_t GetTargetBufferTexture(int32_t index) const { return m_TargetBufferTextures[index]; }
    // The render texture bound for the current render (0 none).
    void SetCurrentTargetTexture(int32_t renderTextureInstanceID) { m_CurrentTargetTexture = renderTextureInstanceID; }

    // --- Rectangles ---
    // Width and height of what the camera renders into.
    void GetTargetSize(int32_t& width, int32_t& height) const;
    Rectf GetTargetPixelRect() const;
    RectInt GetTargetPixelRectInt() const;
    void SetPixelRect(const Rectf& rect);
    Rectf GetCurrentTargetPixelRect() const;

    // --- Matrices ---
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // A copy of world-to-clip, refreshed on every call.
    const Matrix4x4f& GetCullingMatrix() const;
    // The skybox projection with its near plane moved to nearPlane (far kept).
    void GetSkyboxProjectionMatrix(float nearPlane, Matrix4x4f& out) const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    // A non-oblique custom projection also becomes the skybox projection; an oblique one keeps
    // the previous skybox projection.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    // The implicit projection for the given planes, field of view and aspect (orthographic: the
    // current size and aspect).
    void BuildProjectionMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane, Matrix4x4f& out) const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    const Matrix4x4f& GetPreviousViewProjectionMatrix() const { return m_PreviousViewProjectionMatrix; }
    void StorePreviousViewProjection();
    // This frame's view-projection in the device's convention (projections carry no jitter).
    Matrix4x4f GetNonJitteredViewProjection() const;

    struct MatrixState
    {
        Matrix4x4f worldToCamera;
        Matrix4x4f projection;
        Matrix4x4f skyboxProjection;
        bool implicitWorldToCamera;
        bool implicitProjection;
        bool implicitSkyboxProjection;
    };
    void SaveMatrixState(MatrixState& state) const;
    // Puts the matrices back and marks all four dirty.
    void RestoreMatrixState(const MatrixState& state);

    // --- Queries ---
    Vector3f GetPosition() const;
    float GetShadowDistance() const;
    void UpdateVelocity();
    const Vector3f& GetVelocity() const { return m_Velocity; }
    bool IsValidToRender() const;
    // -1 replaced by the player's path; a deferred path only where the device and projection allow it.
    int32_t GetRenderingPath() const;
    bool CalculateUsingHDR() const;
    int32_t GetMSAALevel() const;
    bool GetUsingHDR() const { return m_UsingHDR; }
    bool IsRendering() const { return m_IsRendering; }
    // What the render loops keep for this camera between passes of one render.
    CameraRenderLoopState& GetRenderLoopState();
    // The command buffers of the camera's 23 events (made on first use).
    CameraEventCommandBuffers& GetCommandBuffers();
    // Prepares and executes the event's buffers over the render's command-buffer node queue;
    // nothing outside a render or without buffers.
    void RunCommandBuffers(int32_t event, ShaderPassContext& context);
    // Type 2 is the current target texture (null for the screen); the others are the render
    // loop state's slots, where 1 answers the active render texture.
    RenderTexture* GetBuiltinTexture(int32_t type);
    // The shadow maps of the current render, by light; emptied after each render.
    ShadowMapCache& GetShadowMapCache() { return *m_ShadowMapCache; }
    bool IsCulling() const { return m_IsCulling; }
    // The immediate draws meant for this camera alone (made on first use): culled with the scene,
    // emptied after the camera's turn.
    IntermediateRendererList& GetIntermediateRenderers();
    void ClearIntermediateRenderers();
    // Transform, layer and every camera setting and matrix of the other camera; not the render state.
    void CopyFrom(const Camera& other);

    // --- Conversions. A failure gives the zero point (and a false flag). ---
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector3f& point) const;
    float GetFarPlaneWorldWidth() const;

    // --- Culling. ---
    enum CullFlags : uint8_t
    {
        kCullEvenIfDisabled = 1,
        kCullWithOcclusion = 2,
        kCullShadowCasters = 4,
    };
    // Flags 4 (6 with occlusion culling), no replacement.
    void Cull(CameraCullingResult& result);
    // Flags 5 (7 with occlusion culling); an empty or absent tag is -1.
    void CustomCull(Shader* replacementShader, int32_t replacementTag, CameraCullingResult& result);
    // The culling pass; the result's culling-done flag tells whether it ran.
    void CullWithParameters(uint8_t flags, Shader* replacementShader, int32_t replacementTag, CameraCullingResult& result);
    // Planes of the culling matrix; near and far from the transform unless the view is custom
    // and not ignored. farPlaneBase: the far plane's distance term less farDistance.
    void CalculateFrustumPlanes(const Matrix4x4f& cullingMatrix, Plane planes[6], float& farPlaneBase, bool ignoreCustomView,
                                float farDistance) const;
    void CalculateCullingParameters(SceneCullingParameters& parameters) const;
    // Waits for the scene-culling jobs and tells the scene what this camera sees.
    void FinishCulling(CameraCullingResult& result);
    // This camera's selection in every LOD group manager, into the result's LOD records.
    void PrepareLODCulling(CameraCullingResult& result);
    // The render manager's pass into the camera's own result; true when it culled.
    bool Cull();
    const CameraCullingResult* GetLastCullingResult() const { return m_CullingResult; }

    // --- Rendering ---
    // Render switches: standalone (renders even when disabled, with everything an enabled camera
    // gets), bind the target and set the viewport, prepare the image-filter chain (added by Render
    // itself), replacement-shader render (no pre/post-render messages, no GUI layer).
    enum RenderSwitches : uint32_t
    {
        kRenderStandalone = 1,
        kRenderSetupTarget = 4,
        kRenderPrepareImageFilters = 8,
        kRenderWithReplacement = 64,
    };
    struct RenderMatrices
    {
        Matrix4x4f worldToCamera;
        Matrix4x4f projection;
        Vector3f position;
    };
    // The render loop a caller can run in place of the standard one.
    using RenderLoopCallback = void (*)(Camera& camera, CameraCullingResult& result, void* data);
    // The render manager's render of the camera's own culling result (switch 4); true when the
    // camera rendered.
    bool Render();
    // False when the camera is not valid to render, the result was not culled, or the camera is
    // already rendering (warned).
    bool Render(CameraCullingResult& result, ShaderPassContext& context, uint32_t switches);
    // The render loop over the result (the callback; else the installed render loop; else the
    // stand-in that clears and draws the skybox), then the post-render step. Nothing for a camera
    // that is not valid to render.
    void DoRender(CameraCullingResult& result, ShaderPassContext& context, uint32_t switches,
                  RenderLoopCallback callback, void* data);
    // After the scene: the halos through the installed halo service (lights register no flares,
    // so there are none to draw), then the render manager's render-object step.
    void RenderHalosAndFlares(const CameraCullingResult& result, ShaderPassContext& context);
    void GetMatrices(RenderMatrices& matrices) const;
    void SetupRender(ShaderPassContext& context, uint32_t switches);
    // Keywords, the target (with switch 4), the device matrices and the camera's shader globals.
    void SetupRenderWithMatrices(ShaderPassContext& context, const RenderMatrices& matrices, uint32_t switches);
    void SetCameraShaderProps(ShaderPassContext& context, const RenderMatrices& matrices);
    // The camera renders into an intermediate texture of its own that outlives the opaque stage.
    bool NeedsOpaqueStageTarget() const;
    // True when the camera keeps its own target for the image filters.
    bool SkipsImageFilterTargets(bool needsOpaque) const;
    // The image filters of the camera's components, forwarded to its render-loop state.
    void AddImageEffect(const ImageFilter& filter);
    void RemoveImageEffect(const ImageFilter& filter);
    // One stage of the image filters into the target texture; after the opaque stage the camera
    // keeps rendering into the final stage's source.
    void RenderImageFilterStage(ShaderPassContext& context, bool opaqueStage);
    // Device surface flag 4 on the texture's surfaces (the back buffer's for null) when multisampled.
    static void FlagTargetSurfacesForMSAA(RenderTexture* texture);
    // Binds the current target texture or the camera's buffers; true when the first colour
    // surface bound is the back buffer.
    bool SetActiveRenderTarget();
    // That, and the device viewport on the camera's pixel rectangle within it: a pass that drew
    // into a texture of its own hands the target back with it.
    void SetActiveRenderTargetAndViewport();
    // Clears the current target by the clear flags (colour only with the switch), scissored to
    // the current pixel rectangle.
    void Clear(ShaderPassContext& context, bool colorOnly);
    // With clear flags 1 and a skybox material: the skybox between camera events 14 and 15.
    void RenderSkybox();
    // A camera with a skybox material draws it over its device view (clearing depth first with
    // the switch); nothing for null.
    static void ClearWithSkybox(ShaderPassContext& context, bool clearDepth, Camera* camera);
    // The render settings' skybox (no per-camera skybox component exists yet); null without one.
    Material* GetSkyboxMaterial() const;
    // A render outside the camera loop (scripts' Camera.Render and Camera.RenderWithShader): culls
    // and renders with switches + 1 (+ 64 with a replacement shader), the device state saved
    // and restored around it.
    void StandaloneRender(uint32_t switches, Shader* replacementShader, int32_t replacementTag);
    // The faces of the mask rendered from the camera's position into a readable ARGB32/RGB24
    // cubemap or a cube render texture; every camera and device setting comes back. False (logged)
    // for another target or without a temporary.
    bool RenderToCubemap(Texture* target, uint32_t faceMask);
    int32_t GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    // Release checks, run for every camera when a render texture's resources go.
    void OnTargetTextureReleased(int32_t renderTextureInstanceID);
    void OnRenderTextureReleased(const RenderSurfaceBase* surface, int32_t renderTextureInstanceID);

private:
    void SetProjectionInputsDirty();
    void MarkAllMatricesDirty();
    void OnTransformChanged();
    void ReaddToManager();
    void ReleaseFrameData();
    static void InitializeClass();
    static void CleanupClass();
    friend void CameraTransformChangedThunk(Object& receiver, int32_t, struct MessageData&);
    void OnPostRenderStep(uint32_t switches);
    // The depth-texture decision and the soft-particle keyword.
    void RenderDepthTextures(ShaderPassContext& context, CameraCullingResult& result);
    // "Camera DepthTexture": the result's opaque nodes through their caster passes, published as
    // "_CameraDepthTexture" until the end of the render.
    void RenderDepthTexture(ShaderPassContext& context, CameraCullingResult& result);
    // "Camera DepthNormalsTexture": the result's nodes through the built-in depth-normals shader,
    // published as "_CameraDepthNormalsTexture" until the end of the render.
    void RenderDepthNormalsTexture(ShaderPassContext& context, CameraCullingResult& result);
    // Cascaded screen-space shadows read the depth texture: shadows on and no oblique projection.
    bool ShadowsUseScreenSpaceDepth() const;
    // Acquires the texture (the previous one goes back to the pool), makes it active, clears it
    // and sets the camera up; null when no texture could be had.
    RenderTexture* BeginCameraTexture(RenderTexture*& texture, const char* name, int32_t depthFormat, int32_t colorFormat,
                                      const ColorRGBAf& clearColor, ShaderPassContext& context);
    void PublishCameraTexture(RenderTexture& texture, const ShaderPropertyName& current, const ShaderPropertyName& last,
                              ShaderPassContext& context);
    void ReleaseDepthTextures();
    void InvokeManagedCallback(int32_t callback);

    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_SkyboxProjectionMatrix;
    float m_FieldOfView = 60.0f;
    mutable Matrix4x4f m_CullingMatrix;
    PPtr<RenderTextureReference> m_TargetTexture;
    RenderSurfaceBase* m_TargetColorBuffers[kMaxTargetBuffers] = {};
    int32_t m_TargetColorBufferCount = 0;
    RenderSurfaceBase* m_TargetDepthBuffer = nullptr;
    // Instance IDs of the render textures that own the colour surfaces (0 none).
    int32_t m_TargetBufferTextures[kMaxTargetBuffers] = {};
    int32_t m_TargetDisplay = 0;
    int32_t m_TargetEye = 3;
    uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f};
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    BitField m_CullingMask{0xFFFFFFFFu};
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize = 5.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int32_t m_RenderingPath = kRenderingPathUsePlayerSettings;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0f;
    int32_t m_TransparencySortMode = 0;
    uint32_t m_DepthTextureMode = 0;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    mutable bool m_DirtySkyboxProjection = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitSkyboxProjection = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsingHDR = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
    bool m_StereoMirrorMode = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    // Made on the first pass (label Culling), freed with the camera.
    CameraCullingResult* m_CullingResult = nullptr;
    // Made on the first render (label Renderer), freed with the camera.
    CameraRenderLoopState* m_RenderLoopState = nullptr;
    // Made on the first draw for this camera (label Renderer), freed with the camera.
    IntermediateRendererList* m_IntermediateRenderers = nullptr;
    // Made and freed with the camera (label Shadow).
    ShadowMapCache* m_ShadowMapCache = nullptr;
    // This render's depth texture (a temporary).
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    int32_t m_CurrentTargetTexture = 0;
    Matrix4x4f m_PreviousViewProjectionMatrix;
    // Made on first use (label Renderer); its buffers are released with the camera.
    CameraEventCommandBuffers* m_CommandBuffers = nullptr;
    // The shared scene's second queue while the camera renders.
    RenderNodeQueue* m_CommandBufferNodes = nullptr;
};

// The index the class initialisation got for the "VORNA_COLORSPACE_GAMMA" keyword.
int32_t GetGammaColorSpaceKeyword();
// "VORNA_HDR_ON" and "SOFTPARTICLES_ON"; -1 when the keyword map did not exist at class start.
int32_t GetHDRKeyword();
int32_t GetSoftParticlesKeyword();

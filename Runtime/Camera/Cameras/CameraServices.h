// What the camera asks of modules that are built beside or above it: the render texture it
// targets, the displays' sizes, the player's rendering path, the render loop, the skybox drawing,
// the managed camera callbacks and the scripts' image effects. Each module installs its entry; an
// unset entry answers "none" (no render texture, no display, the forward path, the stand-in loop,
// no skybox, no managed code).
#pragma once

#include <cstdint>

class Camera;
class Shader;
class Material;
class Matrix4x4f;
class Mesh;
struct PagedLinearAllocator;
struct RenderNode;
struct CameraCullingResult;
struct ShaderPassContext;
struct RenderSurfaceBase;

// The stored reference's class: render textures (ClassID 84).
struct RenderTextureReference
{
    static constexpr int32_t kClassID = 84;
    static constexpr const char* kClassName = "RenderTexture";
};

struct CameraTargetTextureInfo
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t antiAliasing = 1;
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
};

struct CameraServices
{
    // False when the instance ID names no render texture.
    bool (*describeRenderTexture)(int32_t instanceID, CameraTargetTextureInfo& info);
    // Releases the render texture's GPU resources.
    void (*releaseRenderTexture)(int32_t instanceID);
    // The rendering size of display 1..7; false when that display does not exist.
    bool (*getDisplayRenderingSize)(int32_t display, int32_t& width, int32_t& height);
    // The player settings' rendering path.
    int32_t (*getPlayerRenderingPath)();
    // The player settings' switch for a 16-bit depth buffer (the depth-normals texture's). Unset: 24 bits.
    bool (*getPlayerUses16BitDepthBuffer)();
    // The render loop for one culled camera, with the renderer scene locked; it draws the nodes
    // of the result's shared renderer scene. Unset: the stand-in loop clears and draws the skybox.
    void (*renderCulledCamera)(Camera& camera, const CameraCullingResult& result);
    // Draws the skybox material for the camera over its device view and projection. Unset: a
    // skybox cannot be drawn, so a camera clears colour instead.
    void (*drawSkybox)(Camera& camera, Material& skybox);
    // Draws the result's opaque nodes through their shadow-caster passes into the active target,
    // for the camera's depth texture. Unset: a camera gets no depth texture.
    void (*renderDepthPass)(Camera& camera, CameraCullingResult& result, ShaderPassContext& context);
    // Draws the result's nodes through the depth-normals shader's sub-shaders for their
    // "RenderType" tags into the active target. Unset: a camera gets no depth-normals texture.
    void (*renderDepthNormalsPass)(Camera& camera, CameraCullingResult& result, ShaderPassContext& context, const Shader& shader);
    // The managed Camera class's static callbacks with the camera.
    void (*invokeManagedCameraCallback)(Camera& camera, int32_t callback);
    // Draws the halos the camera sees after its scene, through the world-to-camera matrix.
    // Unset: no halos are drawn.
    void (*renderHalos)(const CameraCullingResult& result, ShaderPassContext& context, const Matrix4x4f& worldToCamera);
    // Draws the camera's GUI layer after its scene. Unset: nothing is drawn on top.
    void (*renderGUILayer)(Camera& camera);
    // Adds the image effects of the enabled script components of the camera's game object.
    // Unset: scripts have no image effects.
    void (*addScriptImageEffects)(Camera& camera);
    // Gives a command buffer's mesh node its mesh key, rendering snapshot and mesh callbacks;
    // false when it could not. Unset: mesh draws of command buffers draw nothing.
    bool (*writeMeshCommandNode)(RenderNode& node, Mesh& mesh, PagedLinearAllocator& allocator);
    // Realtime GI's view after a standalone render or one of an enabled camera (its debug
    // overlay). Unset: nothing.
    void (*afterCameraRender)(Camera& camera);
};

enum ManagedCameraCallback : int32_t
{
    kManagedCameraFireOnPreCull = 0,
    kManagedCameraFireOnPreRender = 1,
    kManagedCameraFireOnPostRender = 2,
};

CameraServices& GetCameraServices();

/*
 * Draws a camera's sky shape from vertex buffers that are made on demand and shared by later
 * draws. DrawSkybox sets the projection, world matrix and light constants, then lets the pass
 * count of the material's active sub-shader choose between DrawSkyboxFace, called for each of six
 * faces, and DrawSkyboxSphere. Both apply a pass first and hand the resulting input bindings to
 * DrawVertices. The buffers belong to the device in s_Owner, so the getters go through
 * DeviceForBuffers, which drops them when the current device has changed; a device shutdown event
 * drops them too.
 */
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/SkyboxGeometry.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace skyboxdrawing
{
// The device that made the buffers: they are freed through it, and a draw on another device
// makes them again.
GfxDevice* s_Owner = nullptr;
GfxBuffer* s_CubeBuffer = nullptr;
GfxBuffer* s_SphereBuffer = nullptr;
// Stays zero until the sphere buffer exists and returns to zero when the buffers are freed.
int32_t s_SphereVertexCount = 0;

void OnGfxDeviceEvent(int32_t event)
{
    if (event == kGfxDeviceEventShutdown)
        CleanupSkyboxBuffers();
}

// Buffers made for a device are let go when it shuts down, whether or not the camera's skybox
// drawing is installed (the GI environment capture draws faces without it): a later device, even
// one at the same address, must not be handed the old one's buffers.
GfxDevice* DeviceForBuffers()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr || device == s_Owner)
        return device;
    // The old buffers must go before s_Owner is overwritten, because afterwards nothing records
    // which device has to free them.
    if (s_Owner != nullptr)
        CleanupSkyboxBuffers();
    s_Owner = device;
    CallbackArray<int32_t>& events = GetEngineCallbackRegistry().gfxDeviceEvent;
    // The callback may already be there, from InstallSkyboxDrawing or from an earlier device:
    // cleanup clears s_Owner but leaves the registration, so this point is reached again for the
    // next device.
    if (!events.IsRegistered(&OnGfxDeviceEvent))
        events.Register(&OnGfxDeviceEvent);
    return device;
}

// Returns null when the device gives no buffer. The getters store that null, so the next use tries
// again.
GfxBuffer* NewFilledBuffer(GfxDevice& device, uint32_t size, const void* data)
{
    GfxBuffer* buffer = device.NewVertexBuffer();
    if (buffer != nullptr)
        device.WriteBufferData(buffer, GfxBufferMode::Static, 0, size, data);
    return buffer;
}

// Null when the material has no shader or the shader has no runtime form; the draw functions then
// return without drawing.
Lumisyn::SubShader* ActiveSubShader(Material& material)
{
    Shader* shader = material.GetShader();
    Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? &runtime->GetActiveSubShader() : nullptr;
}

// Draws one range of a plain triangle list, chosen by vertex: face 2 of the box is first 12, count
// 6. A null buffer, left by a failed creation, draws nothing.
void DrawVertices(GfxDevice& device, GfxBuffer* buffer, uint32_t stride, const VertexChannelLayout& layout,
                  uint32_t first, uint32_t count, const VertexInputBindings& bindings)
{
    if (buffer == nullptr)
        return;
    const VertexStreamSource stream = {buffer, stride, 0};
    const DrawBuffersRange range = {kPrimitiveTriangles, 0, 0, 0, first, count, 1, 0};
    device.DrawFromBuffers(nullptr, &stream, 1, &range, 1, device.LookupVertexDeclaration(layout), bindings);
}

void DrawSkyboxForCamera(Camera& camera, Material& material)
{
    DrawSkybox(&material, camera);
}
} // namespace skyboxdrawing

GfxBuffer* GetSkyboxCubeVertexBuffer()
{
    using namespace skyboxdrawing;
    // This has to run before the buffer is tested, since it clears a buffer that belongs to
    // another device.
    GfxDevice* device = DeviceForBuffers();
    if (device != nullptr && s_CubeBuffer == nullptr)
        s_CubeBuffer = NewFilledBuffer(*device, sizeof(SkyboxCubeVertex) * kSkyboxCubeVertexCount, GetSkyboxCubeVertices());
    return s_CubeBuffer;
}

GfxBuffer* GetSkyboxSphereVertexBuffer()
{
    using namespace skyboxdrawing;
    GfxDevice* device = DeviceForBuffers();
    if (device != nullptr && s_SphereBuffer == nullptr)
    {
        const dynamic_array<SkyboxSphereVertex> vertices = MakeSkyboxSphereVertices();
        s_SphereBuffer = NewFilledBuffer(*device, uint32_t(vertices.size() * sizeof(SkyboxSphereVertex)), vertices.data());
        // The count follows the buffer, so a failed creation leaves zero and not a count without
        // vertices behind it.
        s_SphereVertexCount = s_SphereBuffer != nullptr ? int32_t(vertices.size()) : 0;
    }
    return s_SphereBuffer;
}

// Meaningful only after GetSkyboxSphereVertexBuffer has run on the current device, because that
// call fills in the count.
int32_t GetSkyboxSphereVertexCount()
{
    return skyboxdrawing::s_SphereVertexCount;
}

void CleanupSkyboxBuffers()
{
    using namespace skyboxdrawing;
    if (s_Owner != nullptr)
    {
        if (s_CubeBuffer != nullptr)
            s_Owner->FreeBuffer(s_CubeBuffer);
        if (s_SphereBuffer != nullptr)
            s_Owner->FreeBuffer(s_SphereBuffer);
    }
    // With the owner forgotten, the next DeviceForBuffers call treats whichever device is current
    // as new, and a repeated cleanup has nothing left to free.
    s_Owner = nullptr;
    s_CubeBuffer = nullptr;
    s_SphereBuffer = nullptr;
    s_SphereVertexCount = 0;
}

void SetupSkyboxLightConstants(GfxDevice& device, ShaderPassContext& context)
{
    const RenderSettings* settings = GetRenderSettings();
    const Light* sun = settings != nullptr ? settings->GetSun() : nullptr;
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    if (sun != nullptr)
    {
        const SharedLightData& light = sun->GetLightData();
        const Vector3f forward = light.GetForward();
        const Vector4f& color = light.vertexLight.color;
        // The shader wants the direction towards the light, hence the negated forward; w = 0 marks
        // a direction and not a position. A sun shining straight down, forward (0, -1, 0), gives
        // (0, 1, 0, 0).
        builtins.vectors[kShaderVecWorldSpaceLightPos0] = BuiltinVector4{-forward.x, -forward.y, -forward.z, 0.0f};
        builtins.vectors[kShaderVecForwardLightColor0] = BuiltinVector4{color.x, color.y, color.z, color.w};
    }
    else
    {
        // Without a sun both constants are still written, with a black colour, so that the sky
        // does not pick up the light of an earlier draw.
        builtins.vectors[kShaderVecWorldSpaceLightPos0] = BuiltinVector4{0.0f, 0.0f, -1.0f, 0.0f};
        builtins.vectors[kShaderVecForwardLightColor0] = BuiltinVector4{0.0f, 0.0f, 0.0f, 0.0f};
    }
    SetupVertexLights(device, 0, nullptr, context);
    DynamicPropertyHolder holder(device);
    SHState sh;
    sh.Init(holder);
    holder.Apply();
}

// Sets neither matrices nor light constants: a caller other than DrawSkybox has to prepare them
// first. The face number is also the pass number, so it must lie below both six and the pass
// count; with a three-pass shader only faces 0 to 2 draw.
void DrawSkyboxFace(Material& material, int32_t face, ShaderPassContext& context)
{
    using namespace skyboxdrawing;
    GfxDevice* device = CurrentGfxDevice();
    Lumisyn::SubShader* subShader = ActiveSubShader(material);
    if (device == nullptr || subShader == nullptr || face < 0 || face >= kSkyboxFaceCount || face >= subShader->GetPassCount())
        return;
    Lumisyn::Pass& pass = *subShader->GetPass(face);
    if (pass.kind != Lumisyn::kPassNormal)
        return;
    const VertexInputBindings* bindings = material.ApplyPassWithShader(pass, context, material.GetShader(), face);
    if (bindings != nullptr)
        DrawVertices(*device, GetSkyboxCubeVertexBuffer(), sizeof(SkyboxCubeVertex), GetSkyboxCubeLayout(),
                     uint32_t(face * kSkyboxFaceVertices), kSkyboxFaceVertices, *bindings);
}

void DrawSkyboxSphere(Material& material, ShaderPassContext& context)
{
    using namespace skyboxdrawing;
    GfxDevice* device = CurrentGfxDevice();
    Lumisyn::SubShader* subShader = ActiveSubShader(material);
    if (device == nullptr || subShader == nullptr)
        return;
    // Each pass that qualifies draws the whole sphere again, in pass order; a pass that is skipped
    // or fails to apply does not stop the later ones.
    for (int32_t index = 0; index < subShader->GetPassCount(); ++index)
    {
        Lumisyn::Pass& pass = *subShader->GetPass(index);
        const int32_t mode = pass.state.lightMode;
        if (pass.kind != Lumisyn::kPassNormal ||
            (mode != Lumisyn::kLightModeAlways && mode != Lumisyn::kLightModeVertex && mode != Lumisyn::kLightModeForwardBase))
            continue;
        const VertexInputBindings* bindings = material.ApplyPassWithShader(pass, context, material.GetShader(), index);
        if (bindings == nullptr)
            continue;
        // The count is known once the buffer exists.
        GfxBuffer* buffer = GetSkyboxSphereVertexBuffer();
        DrawVertices(*device, buffer, sizeof(SkyboxSphereVertex), GetSkyboxSphereLayout(), 0,
                     uint32_t(GetSkyboxSphereVertexCount()), *bindings);
    }
    // Test runs check for leaks after each test: nothing stays behind.
    if (IsRunNativeTests())
        CleanupSkyboxBuffers();
}

void DrawSkybox(Material* material, Camera& camera)
{
    GfxDevice* device = CurrentGfxDevice();
    ShaderPassContext* context = GetGlobalShaderPassContext();
    if (material == nullptr || device == nullptr || context == nullptr)
        return;
    // The matrices come back when this object leaves scope, so it has to be a named local that
    // outlives the draws below.
    DeviceMatricesState saved(*device);
    // Cameras render mono: the stereo placement has no caller.
    const float nearPlane = camera.GetNearClipPlane() * 0.01f;
    // An orthographic camera starts from identity, yet the terms written below still give it a
    // perspective divide, because row 3 makes w depend on z.
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        camera.GetSkyboxProjectionMatrix(nearPlane, projection);
    // The far plane at infinity.
    projection.Get(2, 2) = -0.999999f;
    // For a perspective camera a point at distance d gets the depth 0.999999 - 1.999999 *
    // nearPlane / d: -1 at the near plane and just under 1 however far away it is, so the far
    // plane cuts nothing off. With a near clip of 0.3, nearPlane is 0.003, and a point at 10000
    // lands at about 0.9999984.
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = nearPlane * -1.999999f;
    // A far clip of 1000 gives a scale of 10000, well beyond the camera's own range; only the
    // projection above lets that be seen. Centring the shape on the camera means that moving
    // brings no part of the sky nearer.
    const float scale = camera.GetFarClipPlane() * 10.0f;
    Matrix4x4f world;
    world.SetTranslate(camera.GetPosition());
    world.Scale(Vector3f(scale, scale, scale));
    device->SetProjectionMatrix(projection);
    SetupDeviceViewProjection(*device);
    device->SetWorldMatrix(world);
    SetupSkyboxLightConstants(*device, *context);
    // Only the pass count matters here: six selects the box, one or seven the sphere. A missing
    // sub-shader also takes the sphere branch, which returns at once.
    const Lumisyn::SubShader* subShader = skyboxdrawing::ActiveSubShader(*material);
    // No shader of ours asks for the sphere over six passes.
    if (subShader != nullptr && subShader->GetPassCount() == kSkyboxFaceCount)
        for (int32_t face = 0; face < kSkyboxFaceCount; ++face)
            DrawSkyboxFace(*material, face, *context);
    else
        DrawSkyboxSphere(*material, *context);
}

void InstallSkyboxDrawing()
{
    GetCameraServices().drawSkybox = &skyboxdrawing::DrawSkyboxForCamera;
    CallbackArray<int32_t>& events = GetEngineCallbackRegistry().gfxDeviceEvent;
    if (!events.IsRegistered(&skyboxdrawing::OnGfxDeviceEvent))
        events.Register(&skyboxdrawing::OnGfxDeviceEvent);
}

void UninstallSkyboxDrawing()
{
    // The hook is cleared only while it is still this one, so a drawing function installed later
    // by someone else stays in place.
    if (GetCameraServices().drawSkybox == &skyboxdrawing::DrawSkyboxForCamera)
        GetCameraServices().drawSkybox = nullptr;
    GetEngineCallbackRegistry().gfxDeviceEvent.Unregister(&skyboxdrawing::OnGfxDeviceEvent);
    CleanupSkyboxBuffers();
}

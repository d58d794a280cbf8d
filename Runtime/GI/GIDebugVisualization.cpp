/*
 * Draws a debug view of one GI texture over the camera's image, with a wire box around the chosen
 * renderer. Initialize creates one shared settings record and installs DrawAfterCamera in the
 * camera services, and that hook leads to DrawGIDebugOverlay. There the target is advanced first
 * if stepping is on, then the texture is rebuilt if its hash has changed, and the box and the
 * framed texture are drawn last. The draw helpers put the matrices, viewport and wireframe mode
 * back afterwards.
 */
#include "Runtime/GI/GIDebugVisualization.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace gidebugvisualization
{
// Null until Initialize has run and again after Cleanup. GetGIDebugVisualization hands this value
// out as it is, so its callers can get null.
GIDebugVisualization* s_Settings = nullptr;

const Vector4f kBoxColor(125.0f / 255.0f, 176.0f / 255.0f, 250.0f / 255.0f, 95.0f / 255.0f);
const Vector4f kScaledFrameColor(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4f kFrameColor(242.0f / 255.0f, 184.0f / 255.0f, 68.0f / 255.0f, 1.0f);

int32_t s_MainTex = -1, s_StaticUV1 = -1, s_DecodeHDR = -1, s_ConvertToLinear = -1, s_Color = -1;

// Each shader wrapped once; null when the build does not carry it.
struct KeptMaterial
{
    const char* shaderName;
    int32_t materialID;
    Material* Get()
    {
        // Only the instance ID is kept, so a material destroyed elsewhere resolves to null here
        // and is built again instead of being used through a stale pointer. A failed lookup stores
        // 0, and the next call tries again.
        if (Material* material = PPtr<Material>(materialID).Get())
            return material;
        const ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->LookupShaderByName(shaderName) : nullptr;
        Material* material = shader != nullptr ? Material::NewForShader(shader, 61) : nullptr;
        materialID = material != nullptr ? material->GetInstanceID() : 0;
        return material;
    }
};
KeptMaterial s_TextureUV{"Hidden/GIDebug/TextureUV", 0};
KeptMaterial s_UnlitColor{"Unlit/Color", 0};
KeptMaterial s_UVsAsPositions{"Hidden/GIDebug/UV1sAsPositions", 0};

// The ids start at -1, so both draw helpers call this before they set a property by id.
void InitNames()
{
    ShaderPropertyName::Init(&s_MainTex, "_MainTex");
    ShaderPropertyName::Init(&s_StaticUV1, "_StaticUV1");
    ShaderPropertyName::Init(&s_DecodeHDR, "_Decode_HDR");
    ShaderPropertyName::Init(&s_ConvertToLinear, "_ConvertToLinearSpace");
    ShaderPropertyName::Init(&s_Color, "_Color");
}

// Returns null when the material has no shader. Callers write colours, textures and lightmap
// vectors first, so that they are in place when the pass is set.
const VertexInputBindings* SetFirstPass(Material& material)
{
    const Shader* shader = material.GetShader();
    return shader != nullptr ? material.SetPass(0, *GetGlobalShaderPassContext(), shader->GetActiveSubShaderIndex()) : nullptr;
}

// Writes the same scale and offset to the static and the dynamic vector, so the result does not
// depend on which of the two a shader reads.
void SetLightmapST(GfxDevice& device, const Vector4f& st)
{
    device.GetBuiltinParamValues().vectors[kShaderVecLightmapST] = BuiltinVector4{st.x, st.y, st.z, st.w};
    device.GetBuiltinParamValues().vectors[kShaderVecDynamicLightmapST] = BuiltinVector4{st.x, st.y, st.z, st.w};
}

void DrawWireBox(GfxDevice& device, const AABB& bounds)
{
    Material* material = s_UnlitColor.Get();
    if (material == nullptr)
        return;
    InitNames();
    material->SetColor(s_Color, kBoxColor);
    // The bounds are already in world space, so the world matrix has to be identity while the
    // lines are drawn.
    const Matrix4x4f world = device.GetWorldMatrix();
    device.SetWorldMatrix(Matrix4x4f::identity);
    const VertexInputBindings* bindings = SetFirstPass(*material);
    // One percent larger than the bounds, so that the lines do not coincide with the faces of a
    // box-shaped mesh: an extent of 2 becomes 2.02.
    const Vector3f extent = bounds.m_Extent * 1.01f;
    const Vector3f lo = bounds.m_Center - extent, hi = bounds.m_Center + extent;
    const Vector3f corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                                 {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // The bottom rectangle, the top one, then the four verticals.
    static const int32_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    device.ImmediateStart(GfxPrimitiveType::Lines, bindings);
    for (const auto& edge : kEdges)
        for (int32_t end : edge)
            device.ImmediateAddVertex(corners[end].x, corners[end].y, corners[end].z);
    device.ImmediateFinish();
    device.SetWorldMatrix(world);
}

void DrawTextureOverlay(GfxDevice& device, Texture2D& texture, int32_t kind, float scale, MeshRenderer* renderer)
{
    InitNames();
    const GfxRectInt viewport = device.GetViewport();
    const Matrix4x4f world = device.GetWorldMatrix(), view = device.GetViewMatrix(), projection = device.GetProjectionMatrix();
    ScreenManager* screen = GetScreenManagerInstance();
    int32_t width = 0, height = 0;
    // Without a screen manager the current viewport's size stands in for the screen's.
    GetGIDebugOverlaySize(texture.GetDataWidth(), texture.GetDataHeight(), screen != nullptr ? screen->GetWidth() : viewport.width,
                          screen != nullptr ? screen->GetHeight() : viewport.height, scale, width, height);
    Matrix4x4f ortho;
    // With this projection and identity view and world matrices, a quad from 0 to 1 fills whatever
    // viewport is set. Size and place are therefore chosen through the viewport alone.
    ortho.SetOrtho(0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    if (Material* frame = s_UnlitColor.Get())
    {
        frame->SetColor(s_Color, scale > 0.0f ? kScaledFrameColor : kFrameColor);
        // One pixel larger on each side than the texture's rectangle. For a size of 1070 x 1070
        // the frame spans 4 to 1076 and the texture, drawn over it afterwards, 5 to 1075, so a
        // border of one pixel stays visible.
        device.SetViewport(GfxRectInt{4, 4, width + 2, height + 2});
        GraphicsHelper::DrawQuad(device, SetFirstPass(*frame), false, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    Material* textured = s_TextureUV.Get();
    if (textured != nullptr)
    {
        textured->SetTexture(s_MainTex, texture.GetInstanceID());
        textured->SetFloat(s_StaticUV1, kind == 5 || kind == 6 ? 1.0f : 0.0f);
        const float decode = kind == 2 ? 97.0f : kind == 3 || kind == 5 ? 5.0f : -1.0f;
        textured->SetColor(s_DecodeHDR, Vector4f(decode, 1.0f, 0.0f, 0.0f));
        // Only kinds 2 and 3 ask for the conversion, and only outside linear colour space. Kind 5
        // shares the decode value of kind 3 but not this.
        textured->SetFloat(s_ConvertToLinear, (kind == 2 || kind == 3) && !IsShaderColorSpaceLinear() ? 1.0f : 0.0f);
        // Scale 1 and offset 0 show the whole texture; the chart pass below replaces them with the
        // renderer's own values.
        SetLightmapST(device, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
        device.SetViewport(GfxRectInt{5, 5, width, height});
        GraphicsHelper::DrawQuad(device, SetFirstPass(*textured), false, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    Material* charts = s_UVsAsPositions.Get();
    Mesh* mesh = renderer != nullptr ? renderer->GetCachedMesh() : nullptr;
    const EnlightenSceneMapping* mapping = GetLightmapSettings() != nullptr ? &GetLightmapSettings()->GetGISceneData() : nullptr;
    const EnlightenRendererInformation* entry = mapping != nullptr && renderer != nullptr ? mapping->FindRendererInfo(renderer->GetInstanceID()) : nullptr;
    // The charts are drawn into the viewport that the textured quad set, hence the test on
    // textured: without that quad the viewport would still be the frame's or the camera's.
    if (scale > 0.0f && textured != nullptr && charts != nullptr && mesh != nullptr && entry != nullptr)
    {
        charts->SetColor(s_Color, kBoxColor);
        charts->SetFloat(s_StaticUV1, 0.0f);
        SetLightmapST(device, GetRendererLightmapST(renderer, *entry));
        const bool wireframe = device.GetWireframe();
        device.SetWireframe(true);
        if (const VertexInputBindings* bindings = SetFirstPass(*charts))
            for (uint32_t subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh)
                DrawMeshSubset(*bindings, *mesh, subMesh);
        device.SetWireframe(wireframe);
    }
    // Restored whether or not the materials were found, since the matrices were replaced before
    // any of them was looked up.
    device.SetViewport(viewport);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

void DrawAfterCamera(Camera&)
{
    if (s_Settings != nullptr)
        DrawGIDebugOverlay();
}

void Initialize(void*)
{
    // A second call keeps the existing record with its settings and only installs the hook again.
    if (s_Settings == nullptr)
        s_Settings = VORNA_NEW(GIDebugVisualization, kMemGI)();
    GetCameraServices().afterCameraRender = &DrawAfterCamera;
}

void Cleanup(void*)
{
    // The slot may hold another function by now, and clearing it without this test would remove
    // that one.
    if (GetCameraServices().afterCameraRender == &DrawAfterCamera)
        GetCameraServices().afterCameraRender = nullptr;
    if (s_Settings == nullptr)
        return;
    // The texture is the engine's object: left to the engine's own teardown, which may have run.
    VORNA_DELETE(s_Settings, kMemGI);
    s_Settings = nullptr;
}

const InitCleanupPairRegistrar s_Lifetime(&Initialize, &Cleanup, 0);
} // namespace gidebugvisualization

bool IsGIDebugVisualizationActive()
{
    return gidebugvisualization::s_Settings != nullptr;
}

GIDebugVisualization* GetGIDebugVisualization()
{
    return gidebugvisualization::s_Settings;
}

void EnsureGIDebugVisualization()
{
    (void)gidebugvisualization::s_Lifetime;
}

void InitializeGIDebugVisualization()
{
    gidebugvisualization::Initialize(nullptr);
}

void GetGIDebugOverlaySize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight, float scale, int32_t& outWidth,
                           int32_t& outHeight)
{
    // The negated test sends a NaN scale down this branch too. The size tests keep a zero width or
    // a zero aspect out of the divisions below.
    if (!(scale > 0.0f) || width <= 0 || height <= 0)
    {
        outWidth = width;
        outHeight = height;
        return;
    }
    const float aspect = float(height) / float(width);
    // A 512 x 256 texture on a 1920 x 1080 screen at scale 1 has aspect 0.5, fitHeight 1070 and
    // fitWidth 1910. The height becomes min(1070, 955) = 955 and the width 955 / 0.5 = 1910, so
    // the tighter side decides and the aspect is kept.
    const int32_t fitHeight = int32_t((float(screenHeight) - 10.0f + 0.5f) * scale);
    const int32_t fitWidth = int32_t((float(screenWidth) - 10.0f + 0.5f) * scale);
    outHeight = std::min(fitHeight, int32_t(float(fitWidth) * aspect));
    outWidth = int32_t(float(outHeight) / aspect);
}

void StepGIDebugVisualization(GIDebugVisualization& settings, int32_t s)
{
    LightmapSettings* lightmaps = GetLightmapSettings();
    if (lightmaps == nullptr)
        return;
    const EnlightenSceneMapping& mapping = lightmaps->GetGISceneData();
    const int32_t n = int32_t(mapping.m_Renderers.size());
    if (n == 0)
        return;
    // Reducing s first keeps the sum small for a large step. The remainder takes the sign of the
    // dividend, so stepping back can go negative: with n = 5, index 0 and s = -1 the result is -1,
    // and adding n wraps it to 4.
    int32_t index = (settings.stepIndex + s % n) % n;
    if (index < 0)
        index += n;
    // Stored before the entry is checked, so an entry that cannot be shown is passed by the next
    // step and does not block the walk. The target and its hash then keep their previous values.
    settings.stepIndex = index;
    const EnlightenRendererInformation& entry = mapping.m_Renderers[size_t(index)];
    if (entry.renderer.Get() == nullptr || entry.systemId < 0 || size_t(entry.systemId) >= mapping.m_Systems.size())
        return;
    settings.target = entry.renderer.GetInstanceID();
    settings.systemHash = mapping.m_Systems[size_t(entry.systemId)].inputSystemHash.hash;
}

void DrawGIDebugOverlay()
{
    using namespace gidebugvisualization;
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManagerInstance();
    GIDebugVisualization* settings = s_Settings;
    if (settings == nullptr || manager == nullptr || !IsWorldPlaying())
        return;
    if (settings->stepping != 0 && settings->paused == 0)
    {
        const double now = GetTimeManager().GetRealtimeSinceStartup();
        // The hook may run for several cameras in a frame, but they share this deadline, so the
        // target advances at most once per interval. Pausing leaves the deadline alone, so
        // resuming after it has passed steps at once.
        if (now > settings->nextStepTime)
        {
            settings->nextStepTime = now + double(settings->stepInterval);
            StepGIDebugVisualization(*settings, 1);
        }
    }
    Object* target = settings->target != 0 ? Object::IDToPointer(settings->target) : nullptr;
    if (target == nullptr)
        return;
    const Hash128 hash = manager->GetDebugTextureHash(settings->systemHash, settings->textureKind);
    // The texture is rebuilt only when the hash changes. The new hash is stored even if the build
    // returns null, so a failed build is not repeated on each draw.
    if (!(hash == settings->textureHash))
    {
        if (Object* previous = settings->textureID != 0 ? Object::IDToPointer(settings->textureID) : nullptr)
            DestroySingleObject(previous);
        Texture2D* built = manager->BuildDebugTexture(settings->systemHash, settings->textureKind);
        settings->textureID = built != nullptr ? built->GetInstanceID() : 0;
        settings->textureHash = hash;
    }
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // Resolved from the ID on each draw, so a texture the engine has destroyed meanwhile comes
    // back as null and is skipped.
    Texture2D* texture = settings->textureID != 0 ? dynamic_cast<Texture2D*>(Object::IDToPointer(settings->textureID)) : nullptr;
    int32_t filterMode = 0;
    if (texture != nullptr)
    {
        filterMode = texture->GetSettings().m_FilterMode;
        texture->SetFilterMode(settings->filterMode);
    }
    // A target that is not a MeshRenderer gets no box and no charts, but the texture is still
    // drawn.
    MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(target);
    if (renderer != nullptr)
    {
        AABB bounds;
        renderer->GetWorldAABB(bounds);
        DrawWireBox(*device, bounds);
    }
    if (texture != nullptr)
    {
        DrawTextureOverlay(*device, *texture, settings->textureKind, 1.0f, renderer);
        texture->SetFilterMode(filterMode);
    }
}

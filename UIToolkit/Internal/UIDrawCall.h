// UIDrawCall: one batched mesh of the UI, the geometry of a run of a panel's widgets that share
// material, texture and shader, drawn by a mesh renderer on an object of its own with a material
// copy of its own. Draw calls are pooled while the game plays. The geometry lists are handed to
// the mesh whole when their buffers agree, trimmed and copied otherwise; quad index arrays are
// shared by length.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Internal/GrowList.h"

class UIPanel;

namespace VornaEngine
{
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Shader;
class Texture;
class Transform;
}

class UIDrawCall : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDrawCall, VornaEngine::GameBehaviour)
public:
    // (material) before each render.
    class RenderHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(RenderHandler, System::MulticastDelegate)
    };
    using List = GrowList<Managed::Ref<UIDrawCall>>;
    using IndexCache = GrowList<Managed::Ref<System::Array>>;

    // Meshes and material copies are named with this prefix and the base material's name.
    static constexpr const char* kNamePrefix = "[Xelo] ";
    static constexpr const char* kDefaultMeshName = "[Xelo] Mesh";
    static constexpr int32_t kMeshHideFlags = 52;
    static constexpr int32_t kMaterialHideFlags = 60;
    static constexpr int32_t kMaxVertices = 65000;
    static constexpr int32_t kMaxCachedIndexArrays = 11;
    static constexpr int32_t kMaxClipLevels = 4;
    static constexpr const char* kDefaultShaderName = "Vorna/UI Colored";
    static constexpr const char* kHiddenPrefix = "Hidden/";
    static constexpr const char* kTextureClipSuffix = " (TextureClip)";
    static constexpr const char* kSoftClipSuffix = " (SoftClip)";
    static constexpr const char* kFormerFragment = "Vorna/UI Tinted";

    void Construct();

    static List& GetActiveList();
    static List& GetPooledList();
    int32_t GetRenderQueue() const { return renderQueue; }
    void SetRenderQueue(int32_t value);
    int32_t GetSortingOrder();
    void SetSortingOrder(int32_t value);
    // The renderer's sorting layer; null without a renderer.
    Managed::Ref<System::String> GetSortingLayerName();
    void SetSortingLayerName(System::String* value);
    int32_t GetEffectiveRenderQueue();
    Managed::Ref<VornaEngine::Transform> GetCachedTransform();
    Managed::Ref<VornaEngine::Material> GetSourceMaterial() const { return sourceMaterial; }
    void SetSourceMaterial(VornaEngine::Material* value);
    Managed::Ref<VornaEngine::Material> GetDynamicMaterial() const { return dynamicMaterial; }
    Managed::Ref<VornaEngine::Texture> GetMainTexture() const { return mainTexture; }
    void SetMainTexture(VornaEngine::Texture* value);
    Managed::Ref<VornaEngine::Shader> GetShader() const { return shader; }
    void SetShader(VornaEngine::Shader* value);
    int32_t GetTriangleCount();

    // From the pool (destroyed entries dropped) or a new object that survives scene loads.
    static Managed::Ref<UIDrawCall> Create(System::String* name);
    // Set up for the panel: its layer, the material, texture and shader, its first render queue.
    static Managed::Ref<UIDrawCall> CreateForPanel(UIPanel* panel, VornaEngine::Material* material, VornaEngine::Texture* texture,
                                                   VornaEngine::Shader* shader);
    // Pooled while playing (when it was active), destroyed otherwise.
    static void Destroy(UIDrawCall* drawCall);
    // Destroy for a panel that takes draw calls back in the same pass. While playing, a draw call
    // whose deactivation and activation would only switch it off and on (active and enabled, no
    // children, nothing on its object besides its transform, mesh filter and renderer) goes to
    // the pool still active: taken back, it goes through its own disable and enable steps alone,
    // and FinishReleases deactivates the ones not taken back, as Destroy would have.
    static void Release(UIDrawCall* drawCall);
    static void FinishReleases();
    // What it deactivates while playing stays in neither list.
    static void ResetAll();
    static void DestroyPooled();
    static void DestroyAll();
    static int32_t Count(UIPanel* panel);
    // Builds the mesh from the lists (an error for geometry that is not whole quads or too
    // large), sets up the renderer and its material, and empties the lists.
    void UpdateGeometry(int32_t count);
    // v, v + 1, v + 2, v + 2, v + 3, v per quad; shared by length.
    static Managed::Ref<System::Array> GetQuadIndices(int32_t vertexCount, int32_t indexCount);
    // Recalculates the mesh's bounds unless the whole vertex buffer just uploaded holds the
    // positions they were computed from (into the same indices: the bounds would come out the same).
    void RefreshBounds(bool wholeBuffer, bool indicesKept);
    // Chooses the clip variant of the base shader for the panel's clipping and makes a new copy.
    void RebuildMaterial();
    Managed::Ref<VornaEngine::Material> ApplyNewMaterial();
    // Rebuilds the copy when its inputs changed (nothing without a panel); otherwise makes sure
    // the renderer draws with it.
    void RefreshMaterial();
    // The shader name without the clip-variant parts (and the former fragment in its current form).
    static Managed::Ref<System::String> BaseShaderName(System::String* name);
    static void CacheShaderIds();
    void Awake() { CacheShaderIds(); }
    // Writes the clip values of up to four clipping panels into the copy.
    void OnWillRenderObject();
    void ApplyClipLevel(int32_t level, const VornaEngine::Vector4& clipRange, const VornaEngine::Vector2& softness, float angle);
    void OnEnable() { rebuildMaterial = true; }
    void OnDisable();
    void OnDestroy();

    int32_t widgetCount = 0;
    int32_t firstDepth = 2147483647;
    int32_t lastDepth = -2147483647 - 1;
    Managed::Ref<UIPanel> ownerPanel;
    Managed::Ref<UIPanel> panel;
    Managed::Ref<VornaEngine::Texture> maskTexture;
    bool keepBounds = false;
    Managed::Ref<GrowList<VornaEngine::Vector3>> vertexList;
    Managed::Ref<GrowList<VornaEngine::Vector3>> normalList;
    Managed::Ref<GrowList<VornaEngine::Vector4>> tangentList;
    Managed::Ref<GrowList<VornaEngine::Vector2>> uvList;
    Managed::Ref<GrowList<VornaEngine::Color32>> colorList;
    Managed::Ref<VornaEngine::Material> sourceMaterial;
    Managed::Ref<VornaEngine::Texture> mainTexture;
    Managed::Ref<VornaEngine::Shader> shader;
    int32_t clipCount = 0;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<VornaEngine::Mesh> mesh;
    Managed::Ref<VornaEngine::MeshFilter> meshFilter;
    Managed::Ref<VornaEngine::MeshRenderer> meshRenderer;
    Managed::Ref<VornaEngine::Material> dynamicMaterial;
    Managed::Ref<System::Array> cachedIndices;
    // The positions the mesh's bounds were last computed from, when the whole vertex buffer went
    // in and its indices stayed; none otherwise.
    Managed::Ref<System::Array> boundsPositions;
    bool rebuildMaterial = true;
    bool legacyClipShader = false;
    int32_t renderQueue = 3000;
    int32_t triangleCount = 0;
    bool isDirty = false;
    bool textureClip = false;
    Managed::Ref<RenderHandler> beforeRender;

private:
    // Whether deactivating and activating its object would do no more than its own OnDisable and
    // OnEnable and switching the object off and on.
    bool SwitchesOnlyItself();
    // Whether, released in this pass, its copy is the one a rebuild for these inputs would make
    // again: the same source material (with a shader found for it), texture, shader asked for,
    // panel and clipping.
    bool KeepsCopyFor(UIPanel* owner, VornaEngine::Material* material, VornaEngine::Texture* texture, VornaEngine::Shader* asked);
    // The copy's name and contents from the source material, under the shader found for it.
    void CopySourceInto(VornaEngine::Material* copy, VornaEngine::Shader* found);
    // The copy's queue and texture, and the renderer drawing with it.
    void SettleCopy();
    // Sets every channel of the mesh from the lists: trimmed copies, or their buffers themselves.
    // A buffer that holds what the mesh took whole from it last time is not set again.
    void SetChannels(bool trimmed);
    // After the mesh is cleared, made anew or given trimmed channels: no channel it holds is one
    // of the buffers taken whole.
    void ForgetWholeUploads();
    void ClearFilterMesh();
    void ClearLists();
    // What the mesh's vertex, texture coordinate and colour channels took whole from the lists'
    // buffers last time; none after ForgetWholeUploads.
    Managed::Ref<System::Array> m_UploadedPositions;
    Managed::Ref<System::Array> m_UploadedUVs;
    Managed::Ref<System::Array> m_UploadedColors;
    // The shader the copy's shader was found from: the one asked for, or the source material's.
    Managed::Ref<VornaEngine::Shader> m_CopyShaderSource;
    // In the pool but not yet deactivated (see Release).
    bool m_ActiveInPool = false;
    static Managed::Ref<List> s_ActiveList;
    static Managed::Ref<List> s_PooledList;
    static Managed::Ref<IndexCache> s_IndexBufferCache;
    static Managed::Ref<System::Array> s_ClipRangeIds;
    static Managed::Ref<System::Array> s_ClipArgsIds;
};

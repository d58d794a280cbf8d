/*
 * Draws one batch of quads through a mesh and a private copy of a source material, and recycles
 * the objects that carry them. The vertex lists are filled first; UpdateGeometry then uploads
 * them, finds or adds the filter and renderer, and refreshes the material copy. Just before
 * rendering, OnWillRenderObject writes the clip values of the panel and the panels around it into
 * that copy. Changing the source material or shader only marks the copy stale, and RefreshMaterial
 * rebuilds it later. While the application plays, draw calls given up move from the shared active
 * list to the pooled one, from which Create takes them back.
 */
#include "UIToolkit/Internal/UIDrawCall.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

using VornaEngine::Object;
using VornaEngine::Vector4;

Managed::Ref<UIDrawCall::List> UIDrawCall::s_ActiveList;
Managed::Ref<UIDrawCall::List> UIDrawCall::s_PooledList;
Managed::Ref<UIDrawCall::IndexCache> UIDrawCall::s_IndexBufferCache;
Managed::Ref<System::Array> UIDrawCall::s_ClipRangeIds;
Managed::Ref<System::Array> UIDrawCall::s_ClipArgsIds;

namespace
{
Managed::Ref<System::String> DrawCallText(const char* text)
{
    return System::String::New(text);
}

// The format must take exactly one int. Text beyond the 160 bytes of the buffer is cut off by
// snprintf, not written past it.
void DrawCallLogError(const char* format, int32_t count, Object* context)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, count);
    VornaEngine::Debug::LogErrorMessageWithContext(DrawCallText(text).Get(), context);
}

// Whether setting this name leaves a renderer on the default layer (ID 0) as it is: the engine
// names that layer "Default" whatever the layer table holds, and a null or empty name selects it.
bool KeepsDefaultLayer(const System::String* name)
{
    static constexpr char16_t kDefault[] = u"Default";
    // The array has 8 elements with its terminator, so the length is 7, and the comparison below
    // covers 14 bytes, leaving the terminator out.
    constexpr int32_t kDefaultLength = int32_t(sizeof(kDefault) / sizeof(char16_t)) - 1;
    if (name == nullptr || name->GetLength() == 0)
        return true;
    return name->GetLength() == kDefaultLength && std::memcmp(name->GetChars(), kDefault, sizeof(kDefault) - sizeof(char16_t)) == 0;
}
}

void UIDrawCall::Construct()
{
    // The geometry code uses these lists without testing them for null, so they have to exist from
    // construction on.
    vertexList = Managed::New<GrowList<VornaEngine::Vector3>>();
    normalList = Managed::New<GrowList<VornaEngine::Vector3>>();
    tangentList = Managed::New<GrowList<VornaEngine::Vector4>>();
    uvList = Managed::New<GrowList<VornaEngine::Vector2>>();
    colorList = Managed::New<GrowList<VornaEngine::Color32>>();
}

UIDrawCall::List& UIDrawCall::GetActiveList()
{
    // The list is made on first use, so reach it through this getter: s_ActiveList itself is null
    // until then.
    if (!s_ActiveList)
        s_ActiveList = Managed::New<List>();
    return *s_ActiveList;
}

UIDrawCall::List& UIDrawCall::GetPooledList()
{
    if (!s_PooledList)
        s_PooledList = Managed::New<List>();
    return *s_PooledList;
}

// --- Properties ---

void UIDrawCall::SetRenderQueue(int32_t value)
{
    if (value == renderQueue)
        return;
    // Stored even when there is no copy yet; SettleCopy hands the stored value to the next copy.
    renderQueue = value;
    if (Object::OperatorBool(dynamicMaterial.Get()))
        dynamicMaterial->SetRenderQueue(value);
}

int32_t UIDrawCall::GetSortingOrder()
{
    return Object::OperatorBool(meshRenderer.Get()) ? meshRenderer->GetSortingOrder() : 0;
}

void UIDrawCall::SetSortingOrder(int32_t value)
{
    if (Object::OperatorBool(meshRenderer.Get()) && meshRenderer->GetSortingOrder() != value)
        meshRenderer->SetSortingOrder(value);
}

Managed::Ref<System::String> UIDrawCall::GetSortingLayerName()
{
    return Object::OperatorBool(meshRenderer.Get()) ? meshRenderer->GetSortingLayerName() : nullptr;
}

void UIDrawCall::SetSortingLayerName(System::String* value)
{
    if (!Object::OperatorBool(meshRenderer.Get()))
        return;
    // The panel pass sets the name every frame: a renderer the name leaves as it is keeps its
    // layer without its name being made into a string.
    if (meshRenderer->GetSortingLayerID() == 0 && KeepsDefaultLayer(value))
        return;
    Managed::Ref<System::String> current = meshRenderer->GetSortingLayerName();
    // The current name can be null, and then only a value that is not null counts as a change.
    if (current ? !current->Equals(value) : value != nullptr)
        meshRenderer->SetSortingLayerName(value);
}

int32_t UIDrawCall::GetEffectiveRenderQueue()
{
    // The copy's own queue wins over the stored one, so a queue set directly on the copy shows
    // here.
    return Object::OperatorBool(dynamicMaterial.Get()) ? dynamicMaterial->GetRenderQueue() : renderQueue;
}

Managed::Ref<VornaEngine::Transform> UIDrawCall::GetCachedTransform()
{
    if (!cachedTransform)
        cachedTransform = GetTransform();
    return cachedTransform;
}

void UIDrawCall::SetSourceMaterial(VornaEngine::Material* value)
{
    if (Object::OperatorEquals(sourceMaterial.Get(), value))
        return;
    // The copy is not touched here. The flag makes the next RefreshMaterial replace it, so several
    // changes in a row cost one rebuild.
    sourceMaterial = value;
    rebuildMaterial = true;
}

void UIDrawCall::SetMainTexture(VornaEngine::Texture* value)
{
    // A texture is just a property of the copy, so no rebuild is needed. Without a copy the value
    // waits for SettleCopy.
    mainTexture = value;
    if (Object::OperatorBool(dynamicMaterial.Get()))
        dynamicMaterial->SetMainTexture(value);
}

void UIDrawCall::SetShader(VornaEngine::Shader* value)
{
    if (Object::OperatorEquals(shader.Get(), value))
        return;
    // RebuildMaterial also comes through here to store the shader it found, which raises the flag
    // again; its callers have to lower it afterwards.
    shader = value;
    rebuildMaterial = true;
}

int32_t UIDrawCall::GetTriangleCount()
{
    return Object::OperatorBool(mesh.Get()) ? triangleCount : 0;
}

// --- The pool ---

Managed::Ref<UIDrawCall> UIDrawCall::Create(System::String* name)
{
    List& pooled = GetPooledList();
    // Entries whose object has been destroyed meanwhile are popped and dropped until a live one
    // turns up or the pool is empty.
    while (pooled.size > 0)
    {
        Managed::Ref<UIDrawCall> drawCall = pooled.Pop();
        if (!Object::OperatorBool(drawCall.Get()))
            continue;
        GetActiveList().Add(drawCall);
        if (name != nullptr)
            drawCall->GetGameObject()->SetName(name);
        if (drawCall->m_ActiveInPool)
        {
            // What switching it off and on again would do to it.
            drawCall->m_ActiveInPool = false;
            drawCall->OnDisable();
            drawCall->OnEnable();
        }
        else
            XeloTools::SetActive(drawCall->GetGameObject().Get(), true);
        return drawCall;
    }
    Managed::Ref<VornaEngine::GameObject> object = XeloTools::NewGameObject(name);
    // The lists are static and outlast a scene, so the objects in them must not be destroyed when
    // another scene loads.
    Object::DontDestroyOnLoad(object.Get());
    Managed::Ref<UIDrawCall> drawCall = object->AddComponentOfType<UIDrawCall>();
    GetActiveList().Add(drawCall);
    return drawCall;
}

Managed::Ref<UIDrawCall> UIDrawCall::CreateForPanel(UIPanel* owner, VornaEngine::Material* material, VornaEngine::Texture* texture,
                                                    VornaEngine::Shader* withShader)
{
    // The draw call Create takes back next, released in this pass: a copy it would only make again
    // is kept out of the switching off (which destroys it) and refreshed from its source instead.
    List& pooled = GetPooledList();
    // Only a look at the last entry, the one Pop takes first. Nothing leaves the pool until Create
    // runs.
    UIDrawCall* next = pooled.size > 0 ? pooled[pooled.size - 1].Get() : nullptr;
    Managed::Ref<VornaEngine::Material> kept;
    Managed::Ref<VornaEngine::Shader> found;
    if (Object::OperatorBool(next) && next->KeepsCopyFor(owner, material, texture, withShader))
    {
        kept = std::move(next->dynamicMaterial);
        // SetShader below can overwrite shader with the one asked for, so the shader already found
        // for the copy is held aside and put back later.
        found = next->shader;
    }
    // Create may run OnDisable, which clears the source material, texture and panels, so
    // everything is set after it. A null name leaves a pooled object's name alone.
    Managed::Ref<UIDrawCall> drawCall = Create(nullptr);
    drawCall->GetGameObject()->SetLayer(owner->GetCachedGameObject()->GetLayer());
    drawCall->SetSourceMaterial(material);
    drawCall->SetMainTexture(texture);
    drawCall->SetShader(withShader);
    drawCall->SetRenderQueue(owner->firstRenderQueue);
    drawCall->SetSortingOrder(owner->sortingOrder);
    drawCall->SetSortingLayerName(owner->sortingLayerName.Get());
    // Only ownerPanel is set here. RefreshMaterial does nothing while panel is null, so no new
    // copy is made until panel is set as well.
    drawCall->ownerPanel = owner;
    if (kept && drawCall.Get() == next)
    {
        drawCall->shader = found;
        drawCall->dynamicMaterial = kept;
        drawCall->CopySourceInto(kept.Get(), found.Get());
        drawCall->SettleCopy();
        // OnDisable cleared sourceMaterial, so SetSourceMaterial above raised the flag. Left
        // raised, the next RefreshMaterial would destroy the copy just kept.
        drawCall->rebuildMaterial = false;
    }
    else if (kept)
        XeloTools::Destroy(kept.Get());
    return drawCall;
}

// True when a rebuild for this owner would give the same copy again. Everything that shapes the
// copy must match: material, texture, panel, clip level count, texture clipping and shader. It
// must be called before OnDisable, which clears most of these.
bool UIDrawCall::KeepsCopyFor(UIPanel* owner, VornaEngine::Material* material, VornaEngine::Texture* texture, VornaEngine::Shader* asked)
{
    if (!m_ActiveInPool || rebuildMaterial || !Object::OperatorBool(dynamicMaterial.Get()) || !Object::OperatorBool(shader.Get()) ||
        !Object::OperatorBool(material) || !Object::OperatorEquals(sourceMaterial.Get(), material) ||
        !Object::OperatorEquals(mainTexture.Get(), texture) || !Object::OperatorEquals(panel.Get(), owner) ||
        clipCount != owner->GetClipLevels() || textureClip != (owner->clipping == UIPanel::ByTexture))
        return false;
    // The shader found is the copy's own (none found leaves the source's, and is looked for again).
    if (!Object::OperatorEquals(dynamicMaterial->GetShader().Get(), shader.Get()))
        return false;
    // The source shader is chosen as in RebuildMaterial and compared with the one recorded there,
    // not with the shader in use. If shader A led to its clipped version B, the copy holds B, yet
    // asking for A still matches.
    Managed::Ref<VornaEngine::Shader> source = Object::OperatorBool(asked) ? Managed::Ref<VornaEngine::Shader>(asked) : material->GetShader();
    return Object::OperatorEquals(source.Get(), m_CopyShaderSource.Get());
}

// While playing, the object is switched off and pooled; otherwise it is destroyed. Null or an
// already destroyed draw call is ignored.
void UIDrawCall::Destroy(UIDrawCall* drawCall)
{
    if (!Object::OperatorBool(drawCall))
        return;
    // Dropped so that the next user of the pooled draw call does not get the previous user's
    // handler called.
    drawCall->beforeRender = nullptr;
    Managed::Ref<UIDrawCall> keep(drawCall);
    if (VornaEngine::Application::GetIsPlaying())
    {
        // Pooled only if it was in the active list, so destroying the same draw call twice cannot
        // put it in the pool twice.
        if (GetActiveList().Remove(keep))
        {
            XeloTools::SetActive(drawCall->GetGameObject().Get(), false);
            GetPooledList().Add(keep);
        }
        return;
    }
    GetActiveList().Remove(keep);
    XeloTools::Destroy(drawCall->GetGameObject().Get());
}

// Pools the draw call like Destroy but leaves its object switched on, so that one taken back in
// the same pass is spared the switching. Where switching could affect more than the draw call
// itself, it falls back to Destroy.
void UIDrawCall::Release(UIDrawCall* drawCall)
{
    if (!Object::OperatorBool(drawCall) || !VornaEngine::Application::GetIsPlaying() || !drawCall->SwitchesOnlyItself())
    {
        Destroy(drawCall);
        return;
    }
    drawCall->beforeRender = nullptr;
    Managed::Ref<UIDrawCall> keep(drawCall);
    if (GetActiveList().Remove(keep))
    {
        drawCall->m_ActiveInPool = true;
        GetPooledList().Add(keep);
    }
}

// Switches off the released draw calls that Create did not take back. It belongs after the last
// Create of a pass: earlier, the switching Release put off would happen after all, and without it
// the leftovers would stay on.
void UIDrawCall::FinishReleases()
{
    List& pooled = GetPooledList();
    for (int32_t i = 0; i < pooled.size; ++i)
    {
        UIDrawCall* drawCall = pooled[i].Get();
        if (!Object::OperatorBool(drawCall) || !drawCall->m_ActiveInPool)
            continue;
        drawCall->m_ActiveInPool = false;
        XeloTools::SetActive(drawCall->GetGameObject().Get(), false);
    }
}

// Create imitates the switching by calling just this component's OnDisable and OnEnable. That is
// only equal to the real thing when the object is active, the component enabled, and there are no
// children or other components to be told.
bool UIDrawCall::SwitchesOnlyItself()
{
    Managed::Ref<VornaEngine::GameObject> object = GetGameObject();
    if (!Object::OperatorBool(object.Get()) || !object->GetActiveInHierarchy() || !GetEnabled() || GetTransform()->GetChildCount() != 0)
        return false;
    // Made once and kept for the process: the pass asks for every draw call it releases.
    static Component::ListOf<Component>* s_Components = [] {
        auto* list = new Managed::Ref<Component::ListOf<Component>>(Managed::New<Component::ListOf<Component>>());
        return list->Get();
    }();
    object->GetComponentsIntoList<Component>(s_Components);
    // Two stands for the transform and this component; the filter and renderer add one each once
    // known. With both the count is 4, so one extra component makes 5 and the answer false.
    const int32_t expected = 2 + (Object::OperatorBool(meshFilter.Get()) ? 1 : 0) + (Object::OperatorBool(meshRenderer.Get()) ? 1 : 0);
    const bool onlyItsOwn = s_Components->GetCount() == expected;
    // The list is shared by later calls, so it is emptied to hold no references to this object's
    // components.
    s_Components->Clear();
    return onlyItsOwn;
}

void UIDrawCall::ResetAll()
{
    const bool playing = VornaEngine::Application::GetIsPlaying();
    List& active = GetActiveList();
    for (int32_t i = active.size - 1; i >= 0; --i)
    {
        UIDrawCall* drawCall = active[i].Get();
        if (!Object::OperatorBool(drawCall))
            continue;
        if (playing)
            XeloTools::SetActive(drawCall->GetGameObject().Get(), false);
        else
            XeloTools::Destroy(drawCall->GetGameObject().Get());
    }
    active.Clear();
}

void UIDrawCall::DestroyPooled()
{
    List& pooled = GetPooledList();
    // Entries can have been destroyed since they were pooled, hence the test before the object is
    // reached.
    for (int32_t i = pooled.size - 1; i >= 0; --i)
        if (Object::OperatorBool(pooled[i].Get()))
            XeloTools::Destroy(pooled[i]->GetGameObject().Get());
    pooled.Clear();
}

void UIDrawCall::DestroyAll()
{
    ResetAll();
    DestroyPooled();
}

int32_t UIDrawCall::Count(UIPanel* owner)
{
    int32_t count = 0;
    List& active = GetActiveList();
    // ownerPanel is compared rather than panel: CreateForPanel sets it at once and OnDisable
    // clears it, so a draw call counts from its creation.
    for (int32_t i = 0; i < active.size; ++i)
        if (Object::OperatorEquals(active[i]->ownerPanel.Get(), owner))
            ++count;
    return count;
}

// --- Geometry ---

Managed::Ref<System::Array> UIDrawCall::GetQuadIndices(int32_t vertexCount, int32_t indexCount)
{
    if (!s_IndexBufferCache)
        s_IndexBufferCache = Managed::New<IndexCache>();
    IndexCache& cache = *s_IndexBufferCache;
    // Arrays are found by length alone and shared between draw calls, so callers must not write to
    // them. This works because UpdateGeometry derives the index count from the vertex count,
    // making equal lengths mean equal contents.
    for (int32_t i = 0; i < cache.size; ++i)
        if (cache[i]->GetLength() == indexCount)
            return cache[i];
    Managed::Ref<System::Array> indices = System::Array::NewOf<int32_t>(indexCount);
    int32_t k = 0;
    // Each quad becomes two triangles sharing a diagonal: 8 vertices and 12 indices give 0 1 2 2 3
    // 0, then 4 5 6 6 7 4. The second condition stops before a quad that would run past the array.
    for (int32_t v = 0; v < vertexCount && k + 6 <= indexCount; v += 4)
    {
        const int32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
        for (int32_t corner : quad)
            indices->At<int32_t>(k++) = corner;
    }
    // The oldest array makes room. Draw calls holding it in cachedIndices keep it alive and can go
    // on using it.
    if (cache.size >= kMaxCachedIndexArrays)
        cache.RemoveAt(0);
    cache.Add(indices);
    return indices;
}

void UIDrawCall::ClearFilterMesh()
{
    // The mesh is about to lose its channels. With the records kept, refilling the same geometry
    // would be taken for already uploaded and skipped.
    ForgetWholeUploads();
    if (Object::OperatorBool(meshFilter.Get()))
    {
        Managed::Ref<VornaEngine::Mesh> filtered = meshFilter->GetSharedMesh();
        if (Object::OperatorBool(filtered.Get()))
            filtered->Clear();
    }
}

void UIDrawCall::ClearLists()
{
    vertexList->Clear();
    uvList->Clear();
    colorList->Clear();
    normalList->Clear();
    tangentList->Clear();
}

// Drops the record of what the mesh holds, so the next whole upload sends positions, UVs and
// colours again. Needed whenever the mesh is cleared, replaced or given trimmed arrays.
void UIDrawCall::ForgetWholeUploads()
{
    m_UploadedPositions = nullptr;
    m_UploadedUVs = nullptr;
    m_UploadedColors = nullptr;
}

namespace
{
// Whether values holds what uploaded holds, uploaded made to hold it otherwise: a rebuild or refill
// that writes the same geometry again leaves the channel as the mesh has it.
template<class T>
bool HoldsUploaded(System::Array* values, Managed::Ref<System::Array>& uploaded)
{
    const int32_t length = values->GetLength();
    const size_t bytes = size_t(length) * sizeof(T);
    // An empty array has no first element to take an address of, so it counts as not uploaded and
    // no record is made.
    if (length == 0)
        return false;
    const void* data = values->GetElementAddress(0, sizeof(T));
    // The bytes are compared, not the numbers: 0.0 against -0.0 counts as a change, which costs
    // one upload and nothing else.
    if (uploaded && uploaded->GetLength() == length && std::memcmp(uploaded->GetElementAddress(0, sizeof(T)), data, bytes) == 0)
        return true;
    if (!uploaded || uploaded->GetLength() != length)
        uploaded = System::Array::NewOf<T>(length);
    // A copy is kept, not the list's own buffer, because the next fill writes into that buffer and
    // would change the record along with it.
    std::memcpy(uploaded->GetElementAddress(0, sizeof(T)), data, bytes);
    return false;
}
}

void UIDrawCall::SetChannels(bool trimmed)
{
    // Trimmed sends arrays of just the used elements. Otherwise the whole buffers go, with
    // leftovers past the used size; those are not drawn, because the indices are built from the
    // used count.
    if (trimmed)
    {
        ForgetWholeUploads();
        mesh->SetVertices(vertexList->ToArray().Get());
        mesh->SetUV(uvList->ToArray().Get());
        mesh->SetColors32(colorList->ToArray().Get());
        mesh->SetNormals(normalList->ToArray().Get());
        mesh->SetTangents(tangentList->ToArray().Get());
        return;
    }
    if (!HoldsUploaded<VornaEngine::Vector3>(vertexList->buffer.Get(), m_UploadedPositions))
        mesh->SetVertices(vertexList->buffer.Get());
    if (!HoldsUploaded<VornaEngine::Vector2>(uvList->buffer.Get(), m_UploadedUVs))
        mesh->SetUV(uvList->buffer.Get());
    if (!HoldsUploaded<VornaEngine::Color32>(colorList->buffer.Get(), m_UploadedColors))
        mesh->SetColors32(colorList->buffer.Get());
    // Normals and tangents are optional and are set on every call without a comparison. An empty
    // list sends null instead of stale buffer contents.
    mesh->SetNormals(normalList->size > 0 ? normalList->buffer.Get() : nullptr);
    mesh->SetTangents(tangentList->size > 0 ? tangentList->buffer.Get() : nullptr);
}

void UIDrawCall::RefreshBounds(bool wholeBuffer, bool indicesKept)
{
    System::Array* positions = vertexList->buffer.Get();
    const size_t bytes = size_t(positions->GetLength()) * sizeof(VornaEngine::Vector3);
    // Bounds are kept only when the positions match, byte for byte, those they were last computed
    // from. The indices must have been kept too: UpdateGeometry sets them anew whenever it clears
    // the mesh, so kept indices mean the mesh was not emptied in between.
    if (wholeBuffer && indicesKept && boundsPositions && boundsPositions->GetLength() == positions->GetLength() &&
        std::memcmp(boundsPositions->GetElementAddress(0, sizeof(VornaEngine::Vector3)), positions->GetElementAddress(0, sizeof(VornaEngine::Vector3)), bytes) == 0)
        return;
    mesh->RecalculateBounds();
    if (!wholeBuffer)
    {
        // Trimmed positions are not recorded, so the next whole-buffer update has nothing to match
        // and computes the bounds again.
        boundsPositions = nullptr;
        return;
    }
    if (!boundsPositions || boundsPositions->GetLength() != positions->GetLength())
        boundsPositions = System::Array::NewOf<VornaEngine::Vector3>(positions->GetLength());
    std::memcpy(boundsPositions->GetElementAddress(0, sizeof(VornaEngine::Vector3)), positions->GetElementAddress(0, sizeof(VornaEngine::Vector3)), bytes);
}

void UIDrawCall::UpdateGeometry(int32_t count)
{
    widgetCount = count;
    const int32_t n = vertexList->size;
    // Each vertex needs a UV and a colour, and vertices come in fours: 8 passes, 6 does not. On
    // failure the mesh is emptied so the old picture does not stay, and the lists are cleared for
    // the next fill.
    if (n <= 0 || n % 4 != 0 || uvList->size != n || colorList->size != n)
    {
        ClearFilterMesh();
        DrawCallLogError("UIDrawCall: widgets must fill whole quads of four vertices each; got %d vertices", n, this);
        ClearLists();
        return;
    }
    // A filter already on the object is taken before one is added, and the field keeps it for
    // later updates.
    if (!Object::OperatorBool(meshFilter.Get()))
        meshFilter = GetGameObject()->GetComponent<VornaEngine::MeshFilter>();
    if (!Object::OperatorBool(meshFilter.Get()))
        meshFilter = GetGameObject()->AddComponentOfType<VornaEngine::MeshFilter>();
    // Too many vertices empty the mesh, but the method goes on: the renderer and material are
    // still prepared and the lists still cleared.
    if (n >= kMaxVertices)
    {
        triangleCount = 0;
        ClearFilterMesh();
        DrawCallLogError("UIDrawCall: too many vertices on one draw call: %d", n, this);
    }
    else
    {
        // Six indices for every four vertices: 8 vertices give 12 indices, and 8 / 2 = 4 triangles
        // below.
        const int32_t indexCount = n / 2 * 3;
        // The indices depend on the vertex count alone, so an array of the same length is already
        // right and need not be set again.
        bool setIndices = !cachedIndices || cachedIndices->GetLength() != indexCount;
        if (!Object::OperatorBool(mesh.Get()))
        {
            mesh = Managed::New<VornaEngine::Mesh>();
            mesh->Construct();
            mesh->SetHideFlags(kMeshHideFlags);
            if (Object::OperatorBool(sourceMaterial.Get()))
                mesh->SetName(System::String::Concat(DrawCallText(kNamePrefix).Get(), sourceMaterial->GetName().Get()).Get());
            else
                mesh->SetName(DrawCallText(kDefaultMeshName).Get());
            mesh->MarkDynamic();
            // A new mesh holds nothing, so records left from an earlier mesh must not let an
            // upload be skipped, and the indices must be set even if their count is unchanged.
            ForgetWholeUploads();
            setIndices = true;
        }
        triangleCount = n / 2;
        const int32_t slots = vertexList->GetCapacity();
        // Whole buffers save making trimmed arrays but must agree in length, so differing
        // capacities force a trim. So does a buffer less than half used: with 256 slots, 100
        // vertices trim (200 < 256) and 128 do not. A panel whose queue mode is not Auto also
        // trims when the mesh's vertex count differs from the capacity.
        const bool trim = uvList->GetCapacity() != slots || colorList->GetCapacity() != slots ||
                          (normalList->buffer && normalList->GetCapacity() != slots) ||
                          (tangentList->buffer && tangentList->GetCapacity() != slots) ||
                          (Object::OperatorBool(panel.Get()) && panel->renderQueueMode != UIPanel::Auto && mesh->GetVertexCount() != slots) ||
                          2 * n < slots;
        const bool wholeBuffer = !trim && slots <= kMaxVertices;
        if (trim)
        {
            mesh->Clear();
            setIndices = true;
            SetChannels(true);
        }
        else if (slots > kMaxVertices)
        {
            // The used vertices fit in a mesh but the whole buffer does not, so trimmed arrays are
            // sent. The mesh is cleared only when its vertex count changes.
            if (mesh->GetVertexCount() != n)
            {
                mesh->Clear();
                setIndices = true;
            }
            SetChannels(true);
        }
        else
        {
            // Old indices could point past a shorter vertex array, so a mesh of another size is
            // emptied before the channels are set, and its indices are set again afterwards.
            if (mesh->GetVertexCount() != slots)
            {
                mesh->Clear();
                ForgetWholeUploads();
                setIndices = true;
            }
            SetChannels(false);
        }
        if (setIndices)
        {
            // Set after the channels, because the indices refer to vertices the mesh must already
            // have.
            cachedIndices = GetQuadIndices(n, indexCount);
            mesh->SetTriangles(cachedIndices.Get());
        }
        // keepBounds leaves the bounds as they are, except after a trim, which cleared the mesh.
        // The positions then move on without the bounds, so the record is dropped.
        if (trim || !keepBounds)
            RefreshBounds(wholeBuffer, !setIndices);
        else
            boundsPositions = nullptr;
        meshFilter->SetSharedMesh(mesh.Get());
    }
    if (!Object::OperatorBool(meshRenderer.Get()))
        meshRenderer = GetGameObject()->GetComponent<VornaEngine::MeshRenderer>();
    if (!Object::OperatorBool(meshRenderer.Get()))
        meshRenderer = GetGameObject()->AddComponentOfType<VornaEngine::MeshRenderer>();
    // Comes after the renderer is found or added, since SettleCopy hands the copy to the renderer
    // only if there is one.
    RefreshMaterial();
    ClearLists();
}

// --- The material copy ---

Managed::Ref<System::String> UIDrawCall::BaseShaderName(System::String* name)
{
    // Takes a shader name back to the name its clipped versions are built from. RebuildMaterial
    // stores the version it found in shader, so the next rebuild can start from such a name:
    // without this, "Foo 2" going down to one level would be looked up as "Foo 2 1".
    core::string text = System::String::ToUTF8(name);
    auto replaceAll = [&text](const core::string& from, const char* to) {
        // The search goes on behind the inserted text, so a replacement containing the searched
        // text cannot loop for ever.
        for (size_t at = text.find(from); at != core::string::npos; at = text.find(from, at + std::strlen(to)))
            text.replace(at, from.size(), to);
    };
    replaceAll(kFormerFragment, kDefaultShaderName);
    // Removes a clip count of one digit: "Foo 2" becomes "Foo". "Foo 12" stays, because the
    // character before its last one is not a space.
    if (text.size() > 2 && text[text.size() - 2] == ' ' && text.back() >= '1' && text.back() <= '9')
        text.resize(text.size() - 2);
    // The prefix is removed only at the start of the name, while the clip suffixes below are
    // removed wherever they occur.
    if (text.rfind(kHiddenPrefix, 0) == 0)
        text.erase(0, std::strlen(kHiddenPrefix));
    replaceAll(kSoftClipSuffix, "");
    replaceAll(kTextureClipSuffix, "");
    return System::String::New(text);
}

namespace
{
Managed::Ref<VornaEngine::Shader> DrawCallFindShader(const core::string& name)
{
    return VornaEngine::Shader::Find(System::String::New(name).Get());
}
}

// Chooses the shader for the panel's clipping and makes a new copy with it. The old copy is
// overwritten, not destroyed; ApplyNewMaterial does that first and settles the new copy
// afterwards.
void UIDrawCall::RebuildMaterial()
{
    textureClip = false;
    legacyClipShader = false;
    // Remembered with textureClip as what this copy was made for; RefreshMaterial compares both
    // with the panel to notice a change.
    clipCount = Object::OperatorBool(panel.Get()) ? panel->GetClipLevels() : 0;
    // A shader set on the draw call goes before the source material's own. It is recorded before
    // SetShader replaces it, for KeepsCopyFor to compare.
    m_CopyShaderSource = Object::OperatorBool(shader.Get())           ? shader
                         : Object::OperatorBool(sourceMaterial.Get()) ? sourceMaterial->GetShader()
                                                                      : nullptr;
    Managed::Ref<System::String> named =
        Object::OperatorBool(m_CopyShaderSource.Get()) || Object::OperatorBool(sourceMaterial.Get())
            ? m_CopyShaderSource->GetName()
            : DrawCallText(kDefaultShaderName);
    const core::string base = System::String::ToUTF8(BaseShaderName(named.Get()).Get());
    const core::string counted = " " + std::to_string(clipCount);
    Managed::Ref<VornaEngine::Shader> found;
    if (Object::OperatorBool(panel.Get()) && panel->clipping == UIPanel::ByTexture)
    {
        textureClip = true;
        found = DrawCallFindShader(kHiddenPrefix + base + kTextureClipSuffix);
    }
    else if (clipCount > 0)
    {
        // Tried in order: the hidden version for this clip count, the plain-named one, and for a
        // single level the soft-clip version. For "Foo" with two levels, both names tried end in
        // "Foo 2".
        found = DrawCallFindShader(kHiddenPrefix + base + counted);
        if (!found)
            found = DrawCallFindShader(base + counted);
        if (!found && clipCount == 1)
        {
            // Tells OnWillRenderObject to pass the clip rectangle through the main texture's
            // offset and scale instead of the numbered clip properties.
            legacyClipShader = true;
            found = DrawCallFindShader(base + kSoftClipSuffix);
        }
    }
    else
        found = DrawCallFindShader(base);
    if (!found)
        found = DrawCallFindShader(kDefaultShaderName);
    SetShader(found.Get());
    if (Object::OperatorBool(sourceMaterial.Get()))
    {
        // Clip values, queue and texture differ between draw calls, so they are written to a copy
        // and the shared source material stays as it is.
        dynamicMaterial = Managed::New<VornaEngine::Material>();
        dynamicMaterial->ConstructCopy(sourceMaterial.Get());
        dynamicMaterial->SetHideFlags(kMaterialHideFlags);
        CopySourceInto(dynamicMaterial.Get(), found.Get());
        if (!found && clipCount > 0)
        {
            char text[256];
            std::snprintf(text, sizeof(text), "UIDrawCall: the shader \"%s\" has no clipped version for %d clip regions", base.c_str(),
                          clipCount);
            VornaEngine::Debug::LogErrorMessageWithContext(DrawCallText(text).Get(), this);
        }
        return;
    }
    // Without the default shader no copy can be made.
    if (!found)
        return;
    dynamicMaterial = Managed::New<VornaEngine::Material>();
    dynamicMaterial->ConstructWithShader(found.Get());
    dynamicMaterial->SetName(System::String::Concat(DrawCallText(kNamePrefix).Get(), found->GetName().Get()).Get());
    dynamicMaterial->SetHideFlags(kMaterialHideFlags);
}

// Brings a copy in line with the source material, which must be set. It serves both a new copy and
// one kept by CreateForPanel, whose source may have changed since. With found null the copy keeps
// the shader it has.
void UIDrawCall::CopySourceInto(VornaEngine::Material* copy, VornaEngine::Shader* found)
{
    copy->SetName(System::String::Concat(DrawCallText(kNamePrefix).Get(), sourceMaterial->GetName().Get()).Get());
    copy->CopyPropertiesFromMaterial(sourceMaterial.Get());
    Managed::Ref<System::Array> keywords = sourceMaterial->GetShaderKeywords();
    for (int32_t i = 0; keywords && i < keywords->GetLength(); ++i)
        copy->EnableKeyword(static_cast<System::String*>(keywords->GetRef(i)));
    if (found != nullptr)
        copy->SetShader(found);
}

void UIDrawCall::SettleCopy()
{
    // The queue and texture may have been set while there was no copy, so they are applied now.
    // Without a main texture the copy keeps the one from its source.
    dynamicMaterial->SetRenderQueue(renderQueue);
    if (Object::OperatorBool(mainTexture.Get()))
        dynamicMaterial->SetMainTexture(mainTexture.Get());
    if (Object::OperatorBool(meshRenderer.Get()))
    {
        Managed::Ref<System::Array> materials = System::Array::NewOf<Managed::Ref<VornaEngine::Material>>(1);
        materials->SetRef(0, dynamicMaterial.Get());
        meshRenderer->SetSharedMaterials(materials.Get());
    }
}

Managed::Ref<VornaEngine::Material> UIDrawCall::ApplyNewMaterial()
{
    // Destroyed before the field is overwritten, since afterwards there would be no reference here
    // to destroy it by.
    XeloTools::Destroy(dynamicMaterial.Get());
    dynamicMaterial = nullptr;
    RebuildMaterial();
    // No copy comes out when there is neither a source material nor a default shader; the renderer
    // is then left alone.
    if (!dynamicMaterial)
        return nullptr;
    SettleCopy();
    return dynamicMaterial;
}

void UIDrawCall::RefreshMaterial()
{
    if (!Object::OperatorBool(panel.Get()))
        return;
    // The clip count is part of the shader's name, so a panel going from one level to two needs
    // another shader, not just other values. Texture clipping likewise has a shader of its own.
    if (rebuildMaterial || !Object::OperatorBool(dynamicMaterial.Get()) || clipCount != panel->GetClipLevels() ||
        textureClip != (panel->clipping == UIPanel::ByTexture))
    {
        ApplyNewMaterial();
        // Lowered after the rebuild, not before: RebuildMaterial can raise it through SetShader,
        // and the material would then be rebuilt at every refresh.
        rebuildMaterial = false;
        return;
    }
    // Puts the copy back if the renderer has come to hold another material. The array is made only
    // in that case, since this runs before every render.
    if (Object::OperatorBool(meshRenderer.Get()) && meshRenderer->GetSharedMaterial().Get() != dynamicMaterial.Get())
    {
        Managed::Ref<System::Array> materials = System::Array::NewOf<Managed::Ref<VornaEngine::Material>>(1);
        materials->SetRef(0, dynamicMaterial.Get());
        meshRenderer->SetSharedMaterials(materials.Get());
    }
}

// --- Clip values ---

void UIDrawCall::CacheShaderIds()
{
    auto cache = [](Managed::Ref<System::Array>& ids, const char* prefix) {
        // The ids are looked up once and kept in static arrays for all draw calls. The names are
        // numbered from the innermost level: ClipBox0, ClipBox1 and so on.
        if (ids)
            return;
        ids = System::Array::NewOf<int32_t>(kMaxClipLevels);
        for (int32_t i = 0; i < kMaxClipLevels; ++i)
            ids->At<int32_t>(i) = VornaEngine::Shader::PropertyToID(DrawCallText((core::string(prefix) + std::to_string(i)).c_str()).Get());
    };
    cache(s_ClipRangeIds, "ClipBox");
    cache(s_ClipArgsIds, "ClipParams");
}

namespace
{
VornaEngine::Vector2 DrawCallSharpness(const Vector4& cr, const VornaEngine::Vector2& softness)
{
    // A softness of 0 would divide by zero, so it gives the fixed 1000. Otherwise a z of 200 with
    // a softness of 10 gives 20.
    return VornaEngine::Vector2{softness.x > 0.0f ? cr.z / softness.x : 1000.0f, softness.y > 0.0f ? cr.w / softness.y : 1000.0f};
}
}

void UIDrawCall::ApplyClipLevel(int32_t level, const Vector4& cr, const VornaEngine::Vector2& softness, float angle)
{
    CacheShaderIds();
    const VornaEngine::Vector2 sharp = DrawCallSharpness(cr, softness);
    // Levels beyond the prepared ids are left out. The ids must be cached before this test, which
    // reads their array.
    if (level >= s_ClipRangeIds->GetLength())
        return;
    // Degrees to radians with the sign turned: 90 becomes about -1.571, so the sine passed on is
    // -1 and the cosine 0.
    const float r = angle * -0.017453292f;
    dynamicMaterial->SetColorById(s_ClipRangeIds->At<int32_t>(level), VornaEngine::Color{-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w});
    dynamicMaterial->SetColorById(s_ClipArgsIds->At<int32_t>(level), VornaEngine::Color{sharp.x, sharp.y, std::sin(r), std::cos(r)});
}

void UIDrawCall::OnWillRenderObject()
{
    // Runs first because it can replace the copy and change the clip count, both of which are used
    // below.
    RefreshMaterial();
    if (beforeRender)
    {
        // The handler gets the copy when there is one, so what it sets does not reach the shared
        // source material. Its values are written before the clip values, which therefore win.
        VornaEngine::Material* material = Object::OperatorBool(dynamicMaterial.Get()) ? dynamicMaterial.Get() : sourceMaterial.Get();
        void* arguments[] = {material};
        beforeRender->Invoke(arguments);
    }
    if (!Object::OperatorBool(dynamicMaterial.Get()) || clipCount == 0)
        return;
    const Vector4 cr = panel->shaderClipRect;
    if (textureClip)
    {
        CacheShaderIds();
        // Clipping by texture uses the first range id alone, together with the mask; enclosing
        // panels are not visited.
        dynamicMaterial->SetColorById(s_ClipRangeIds->At<int32_t>(0), VornaEngine::Color{-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w});
        dynamicMaterial->SetTextureByName(DrawCallText("ClipMask").Get(), maskTexture.Get());
        return;
    }
    if (legacyClipShader)
    {
        const VornaEngine::Vector2 sharp = DrawCallSharpness(cr, panel->softEdge);
        // Offset and scale map x to (x - cr.x) / cr.z. With cr.x 100 and cr.z 200 they are -0.5
        // and 0.005, so x = 100 gives 0 and x = 300 gives 1.
        dynamicMaterial->SetMainTextureOffset(VornaEngine::Vector2{-cr.x / cr.z, -cr.y / cr.w});
        dynamicMaterial->SetMainTextureScale(VornaEngine::Vector2{1.0f / cr.z, 1.0f / cr.w});
        dynamicMaterial->SetVectorByName(DrawCallText("ClipEdgeSharpness").Get(), Vector4{sharp.x, sharp.y, 0.0f, 0.0f});
        return;
    }
    int32_t level = 0;
    // Walks from the draw call's own panel outwards. Panels that do not clip are passed over
    // without using up a level number.
    for (UIPanel* p = panel.Get(); Object::OperatorBool(p); p = p->enclosingPanel.Get())
    {
        if (p->clipping != UIPanel::ByTexture && p->clipping != UIPanel::Soft)
            continue;
        Vector4 range = p->shaderClipRect;
        float angle = 0.0f;
        if (p != panel.Get())
        {
            // The vertices are relative to the draw call's panel, so an enclosing panel's range is
            // moved into that frame: a centre at 50, with our panel at 30 inside it, becomes 20.
            const VornaEngine::Vector3 d = p->GetCachedTransform()->InverseTransformPoint(panel->GetCachedTransform()->GetPosition());
            range.x -= d.x;
            range.y -= d.y;
            const VornaEngine::Vector3 a = p->GetCachedTransform()->GetRotation().GetEulerAngles();
            const VornaEngine::Vector3 b = panel->GetCachedTransform()->GetRotation().GetEulerAngles();
            const VornaEngine::Vector3 e{XeloMath::WrapAngle(a.x - b.x), XeloMath::WrapAngle(a.y - b.y), XeloMath::WrapAngle(a.z - b.z)};
            // Only the turn about Z is handed on to the shader. A difference about X or Y is
            // warned about, and the clip values are still written.
            if (std::fabs(e.x) > 0.001f || std::fabs(e.y) > 0.001f)
                VornaEngine::Debug::LogWarningMessageWithContext(
                    DrawCallText("UIDrawCall: clipping is only right for panels that are not rotated about X or Y").Get(), panel.Get());
            angle = e.z;
        }
        ApplyClipLevel(level++, range, p->softEdge, angle);
    }
}

// --- Life cycle ---

void UIDrawCall::OnDisable()
{
    // An empty depth range, first above last. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    firstDepth = 2147483647;
    lastDepth = -2147483647 - 1;
    panel = nullptr;
    maskTexture = nullptr;
    ownerPanel = nullptr;
    // Cleared so that the next SetSourceMaterial counts as a change even for the same material,
    // and a copy is made again. The shader field is left as it is.
    sourceMaterial = nullptr;
    mainTexture = nullptr;
    // The renderer lets go of the copy before the copy is destroyed, so it is not left pointing at
    // a dead material.
    if (Object::OperatorBool(meshRenderer.Get()))
        meshRenderer->SetSharedMaterials(System::Array::NewOf<Managed::Ref<VornaEngine::Material>>(0).Get());
    XeloTools::Destroy(dynamicMaterial.Get());
    dynamicMaterial = nullptr;
}

void UIDrawCall::OnDestroy()
{
    // The mesh is made by this draw call and goes with it. OnDisable leaves it alone, so a pooled
    // draw call can use its mesh again.
    XeloTools::Destroy(mesh.Get());
    mesh = nullptr;
}

VORNA_CLASS_BEGIN(UIDrawCall::RenderHandler, "", "RenderHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIDrawCall);
    c.AbstractMethod<void(VornaEngine::Material*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIDrawCall, "", "UIDrawCall", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Draw Call");
    VORNA_FIELD(widgetCount);
    VORNA_FIELD(firstDepth);
    VORNA_FIELD(lastDepth);
    VORNA_FIELD(ownerPanel);
    VORNA_FIELD(panel);
    VORNA_FIELD(maskTexture);
    VORNA_FIELD(keepBounds);
    VORNA_FIELD(vertexList);
    VORNA_FIELD(normalList);
    VORNA_FIELD(tangentList);
    VORNA_FIELD(uvList);
    VORNA_FIELD(colorList);
    VORNA_FIELD(sourceMaterial);
    VORNA_FIELD(mainTexture);
    VORNA_FIELD(shader);
    VORNA_FIELD(clipCount);
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(mesh);
    VORNA_FIELD(meshFilter);
    VORNA_FIELD(meshRenderer);
    VORNA_FIELD(dynamicMaterial);
    VORNA_FIELD(cachedIndices);
    VORNA_FIELD(rebuildMaterial);
    VORNA_FIELD(legacyClipShader);
    VORNA_FIELD(renderQueue);
    VORNA_FIELD(triangleCount);
    VORNA_FIELD(isDirty);
    VORNA_FIELD(textureClip);
    VORNA_FIELD(beforeRender);
    c.Static("activeList", &s_ActiveList);
    c.Static("pooledList", &s_PooledList);
    c.Static("indexBufferCache", &s_IndexBufferCache);
    c.Static("clipRangeIds", &s_ClipRangeIds);
    c.Static("clipArgsIds", &s_ClipArgsIds);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_activeList", GetActiveList);
    VORNA_NAMED_METHOD("get_pooledList", GetPooledList);
    // An older script name for the same active list, kept working but marked obsolete.
    VORNA_NAMED_METHOD("get_list", GetActiveList).Attribute<System::ObsoleteAttribute>("Use UIDrawCall.activeList");
    VORNA_NAMED_METHOD("get_renderQueue", GetRenderQueue);
    VORNA_NAMED_METHOD("set_renderQueue", SetRenderQueue);
    VORNA_NAMED_METHOD("get_sortingOrder", GetSortingOrder);
    VORNA_NAMED_METHOD("set_sortingOrder", SetSortingOrder);
    VORNA_NAMED_METHOD("get_sortingLayerName", GetSortingLayerName);
    VORNA_NAMED_METHOD("set_sortingLayerName", SetSortingLayerName);
    VORNA_NAMED_METHOD("get_effectiveRenderQueue", GetEffectiveRenderQueue);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    VORNA_NAMED_METHOD("get_sourceMaterial", GetSourceMaterial);
    VORNA_NAMED_METHOD("set_sourceMaterial", SetSourceMaterial);
    VORNA_NAMED_METHOD("get_dynamicMaterial", GetDynamicMaterial);
    VORNA_NAMED_METHOD("get_mainTexture", GetMainTexture);
    VORNA_NAMED_METHOD("set_mainTexture", SetMainTexture);
    VORNA_NAMED_METHOD("get_shader", GetShader);
    VORNA_NAMED_METHOD("set_shader", SetShader);
    VORNA_NAMED_METHOD("get_triangleCount", GetTriangleCount);
    VORNA_METHOD(Create);
    // Scripts see two overloads of Create; in C++ the one taking a panel is CreateForPanel.
    VORNA_NAMED_METHOD("Create", CreateForPanel);
    VORNA_METHOD(Destroy);
    VORNA_METHOD(ResetAll);
    VORNA_METHOD(DestroyPooled);
    VORNA_METHOD(DestroyAll);
    VORNA_METHOD(Count);
    VORNA_METHOD(UpdateGeometry);
    VORNA_METHOD(GetQuadIndices);
    VORNA_METHOD(RebuildMaterial);
    VORNA_METHOD(ApplyNewMaterial);
    VORNA_METHOD(RefreshMaterial);
    VORNA_METHOD(BaseShaderName);
    VORNA_METHOD(CacheShaderIds);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnWillRenderObject);
    VORNA_METHOD(ApplyClipLevel);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END

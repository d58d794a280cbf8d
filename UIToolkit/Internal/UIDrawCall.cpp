#include "UIToolkit/Internal/UIDrawCall.h"

#include <cstdio>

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
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

using VornaEngine::Object;

Managed::Ref<UIDrawCall::List> UIDrawCall::s_ActiveList;
Managed::Ref<UIDrawCall::List> UIDrawCall::s_PooledList;
Managed::Ref<UIDrawCall::IndexCache> UIDrawCall::s_IndexBufferCache;

namespace
{
Managed::Ref<System::String> DrawCallText(const char* text)
{
    return System::String::New(text);
}

void DrawCallLogError(const char* format, int32_t count, Object* context)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, count);
    VornaEngine::Debug::LogErrorMessageWithContext(DrawCallText(text).Get(), context);
}
}

void UIDrawCall::Construct()
{
    vertexList = Managed::New<GrowList<VornaEngine::Vector3>>();
    normalList = Managed::New<GrowList<VornaEngine::Vector3>>();
    tangentList = Managed::New<GrowList<VornaEngine::Vector4>>();
    uvList = Managed::New<GrowList<VornaEngine::Vector2>>();
    colorList = Managed::New<GrowList<VornaEngine::Color32>>();
}

UIDrawCall::List& UIDrawCall::GetActiveList()
{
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

int32_t UIDrawCall::GetEffectiveRenderQueue()
{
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
    sourceMaterial = value;
    rebuildMaterial = true;
}

void UIDrawCall::SetMainTexture(VornaEngine::Texture* value)
{
    mainTexture = value;
    if (Object::OperatorBool(dynamicMaterial.Get()))
        dynamicMaterial->SetMainTexture(value);
}

void UIDrawCall::SetShader(VornaEngine::Shader* value)
{
    if (Object::OperatorEquals(shader.Get(), value))
        return;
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
    while (pooled.size > 0)
    {
        Managed::Ref<UIDrawCall> drawCall = pooled.Pop();
        if (!Object::OperatorBool(drawCall.Get()))
            continue;
        GetActiveList().Add(drawCall);
        if (name != nullptr)
            drawCall->GetGameObject()->SetName(name);
        XeloTools::SetActive(drawCall->GetGameObject().Get(), true);
        return drawCall;
    }
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    if (name != nullptr)
        object->ConstructNamed(name);
    else
        object->ConstructUnnamed();
    Object::DontDestroyOnLoad(object.Get());
    Managed::Ref<UIDrawCall> drawCall = object->AddComponentOfType<UIDrawCall>();
    GetActiveList().Add(drawCall);
    return drawCall;
}

Managed::Ref<UIDrawCall> UIDrawCall::CreateForPanel(UIPanel* owner, VornaEngine::Material* material, VornaEngine::Texture* texture,
                                                    VornaEngine::Shader* withShader)
{
    Managed::Ref<UIDrawCall> drawCall = Create(nullptr);
    drawCall->GetGameObject()->SetLayer(owner->GetCachedGameObject()->GetLayer());
    drawCall->SetSourceMaterial(material);
    drawCall->SetMainTexture(texture);
    drawCall->SetShader(withShader);
    drawCall->SetRenderQueue(owner->firstRenderQueue);
    drawCall->SetSortingOrder(owner->sortingOrder);
    drawCall->ownerPanel = owner;
    return drawCall;
}

void UIDrawCall::Destroy(UIDrawCall* drawCall)
{
    if (!Object::OperatorBool(drawCall))
        return;
    drawCall->beforeRender = nullptr;
    Managed::Ref<UIDrawCall> keep(drawCall);
    if (VornaEngine::Application::GetIsPlaying())
    {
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
    for (int32_t i = 0; i < cache.size; ++i)
        if (cache[i]->GetLength() == indexCount)
            return cache[i];
    Managed::Ref<System::Array> indices = System::Array::NewOf<int32_t>(indexCount);
    int32_t k = 0;
    for (int32_t v = 0; v < vertexCount && k + 6 <= indexCount; v += 4)
    {
        const int32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
        for (int32_t corner : quad)
            indices->At<int32_t>(k++) = corner;
    }
    if (cache.size >= kMaxCachedIndexArrays)
        cache.RemoveAt(0);
    cache.Add(indices);
    return indices;
}

void UIDrawCall::ClearFilterMesh()
{
    if (Object::OperatorBool(meshFilter.Get()))
    {
        Managed::Ref<VornaEngine::Mesh> filtered = meshFilter->GetSharedMesh();
        if (Object::OperatorBool(filtered.Get()))
            filtered->ClearDefault();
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

void UIDrawCall::SetChannels(bool trimmed)
{
    if (trimmed)
    {
        mesh->SetChannelArray0(vertexList->ToArray().Get());
        mesh->SetChannelArray3(uvList->ToArray().Get());
        mesh->SetChannelArray2Packed(colorList->ToArray().Get());
        mesh->SetChannelArray1(normalList->ToArray().Get());
        mesh->SetChannelArray7(tangentList->ToArray().Get());
        return;
    }
    mesh->SetChannelArray0(vertexList->buffer.Get());
    mesh->SetChannelArray3(uvList->buffer.Get());
    mesh->SetChannelArray2Packed(colorList->buffer.Get());
    mesh->SetChannelArray1(normalList->size > 0 ? normalList->buffer.Get() : nullptr);
    mesh->SetChannelArray7(tangentList->size > 0 ? tangentList->buffer.Get() : nullptr);
}

void UIDrawCall::UpdateGeometry(int32_t count)
{
    widgetCount = count;
    const int32_t n = vertexList->size;
    if (n <= 0 || n % 4 != 0 || uvList->size != n || colorList->size != n)
    {
        ClearFilterMesh();
        DrawCallLogError("UIDrawCall: widgets must fill whole quads of four vertices each; got %d vertices", n, this);
        ClearLists();
        return;
    }
    if (!Object::OperatorBool(meshFilter.Get()))
        meshFilter = GetGameObject()->GetComponent<VornaEngine::MeshFilter>();
    if (!Object::OperatorBool(meshFilter.Get()))
        meshFilter = GetGameObject()->AddComponentOfType<VornaEngine::MeshFilter>();
    if (n >= kMaxVertices)
    {
        triangleCount = 0;
        ClearFilterMesh();
        DrawCallLogError("UIDrawCall: too many vertices on one draw call: %d", n, this);
    }
    else
    {
        const int32_t indexCount = n / 2 * 3;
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
            setIndices = true;
        }
        triangleCount = n / 2;
        const int32_t slots = vertexList->GetCapacity();
        const bool trim = uvList->GetCapacity() != slots || colorList->GetCapacity() != slots ||
                          (normalList->buffer && normalList->GetCapacity() != slots) ||
                          (tangentList->buffer && tangentList->GetCapacity() != slots) ||
                          (Object::OperatorBool(panel.Get()) && panel->renderQueueMode != UIPanel::Auto && mesh->GetVertexCount() != slots) ||
                          2 * n < slots;
        if (trim)
        {
            mesh->ClearDefault();
            setIndices = true;
            SetChannels(true);
        }
        else if (slots > kMaxVertices)
        {
            if (mesh->GetVertexCount() != n)
            {
                mesh->ClearDefault();
                setIndices = true;
            }
            SetChannels(true);
        }
        else
        {
            if (mesh->GetVertexCount() != slots)
            {
                mesh->ClearDefault();
                setIndices = true;
            }
            SetChannels(false);
        }
        if (setIndices)
        {
            cachedIndices = GetQuadIndices(n, indexCount);
            mesh->SetTriangleArray(cachedIndices.Get());
        }
        if (trim || !keepBounds)
            mesh->RecalculateBounds();
        meshFilter->SetSharedMesh(mesh.Get());
    }
    if (!Object::OperatorBool(meshRenderer.Get()))
        meshRenderer = GetGameObject()->GetComponent<VornaEngine::MeshRenderer>();
    if (!Object::OperatorBool(meshRenderer.Get()))
        meshRenderer = GetGameObject()->AddComponentOfType<VornaEngine::MeshRenderer>();
    RefreshMaterial();
    ClearLists();
}

// --- The material copy ---

void UIDrawCall::RefreshMaterial()
{
    if (!rebuildMaterial && Object::OperatorBool(dynamicMaterial.Get()))
        return;
    XeloTools::Destroy(dynamicMaterial.Get());
    dynamicMaterial = nullptr;
    rebuildMaterial = false;
    if (Object::OperatorBool(sourceMaterial.Get()))
    {
        dynamicMaterial = Managed::New<VornaEngine::Material>();
        dynamicMaterial->ConstructCopy(sourceMaterial.Get());
        dynamicMaterial->SetName(System::String::Concat(DrawCallText(kNamePrefix).Get(), sourceMaterial->GetName().Get()).Get());
        if (Object::OperatorBool(shader.Get()))
            dynamicMaterial->SetShader(shader.Get());
    }
    else if (Object::OperatorBool(shader.Get()))
    {
        dynamicMaterial = Managed::New<VornaEngine::Material>();
        dynamicMaterial->ConstructWithShader(shader.Get());
        dynamicMaterial->SetName(System::String::Concat(DrawCallText(kNamePrefix).Get(), shader->GetName().Get()).Get());
    }
    if (!dynamicMaterial)
        return;
    dynamicMaterial->SetHideFlags(kMaterialHideFlags);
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

// --- Life cycle ---

void UIDrawCall::OnDisable()
{
    firstDepth = 2147483647;
    lastDepth = -2147483647 - 1;
    panel = nullptr;
    maskTexture = nullptr;
    ownerPanel = nullptr;
    sourceMaterial = nullptr;
    mainTexture = nullptr;
    if (Object::OperatorBool(meshRenderer.Get()))
        meshRenderer->SetSharedMaterials(System::Array::NewOf<Managed::Ref<VornaEngine::Material>>(0).Get());
    XeloTools::Destroy(dynamicMaterial.Get());
    dynamicMaterial = nullptr;
}

void UIDrawCall::OnDestroy()
{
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
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_activeList", GetActiveList);
    VORNA_NAMED_METHOD("get_pooledList", GetPooledList);
    VORNA_NAMED_METHOD("get_list", GetActiveList).Attribute<System::ObsoleteAttribute>("Use UIDrawCall.activeList");
    VORNA_NAMED_METHOD("get_renderQueue", GetRenderQueue);
    VORNA_NAMED_METHOD("set_renderQueue", SetRenderQueue);
    VORNA_NAMED_METHOD("get_sortingOrder", GetSortingOrder);
    VORNA_NAMED_METHOD("set_sortingOrder", SetSortingOrder);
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
    VORNA_NAMED_METHOD("Create", CreateForPanel);
    VORNA_METHOD(Destroy);
    VORNA_METHOD(ResetAll);
    VORNA_METHOD(DestroyPooled);
    VORNA_METHOD(DestroyAll);
    VORNA_METHOD(Count);
    VORNA_METHOD(UpdateGeometry);
    VORNA_METHOD(GetQuadIndices);
    VORNA_METHOD(RefreshMaterial);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END

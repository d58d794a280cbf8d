/*
 * Implements the canvas component: class registration, serialized state, fitting of root canvases
 * to a display or camera, and the links between nested canvases. An active canvas sits either in
 * the manager's list (roots and sorting overrides) or in its parent's m_NestedCanvases, and
 * m_ParentCanvas is the link that effective values are looked up through. Transform and hierarchy
 * messages lead to Reparent, which moves a canvas between those lists, and to dirty marks that ask
 * for rebuilding. Batch jobs read the element records, so code that changes or frees those records
 * syncs with the jobs first.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIModuleWiring.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace canvasbehaviour
{
IMPLEMENT_OBJECT_SERIALIZE(UI::Canvas, s_CanvasTransfer);

constexpr int32_t kCanvasVersion = 2;
constexpr uint32_t kCameraReferenceMetaFlags = 0x800;
constexpr uint32_t kSortingFieldMetaFlags = 1;
constexpr uint32_t kHiddenEngineObject = 61;
// Floor used by both SetScaleFactor and SetReferencePixelsPerUnit. Fitting divides the display
// size by the scale, so zero must not get through.
constexpr float kMinScaleFactor = 0.0001f;
constexpr float kMinConsistentScaleFactor = 0.001f;
constexpr float kOverlayDepth = 1000.0f;
constexpr float kPi = 3.14159265358979323846f;
// Instance IDs of the shared materials, 0 while there is none. They are resolved on each request,
// so a material that has gone away is noticed and made again.
int32_t s_DefaultMaterial = 0;
int32_t s_ETC1Material = 0;

void OnTransformChangedMessage(Object& receiver, int32_t, MessageData& data)
{
    static_cast<UI::Canvas&>(receiver).OnTransformChanged(data.data.intValue);
}

void OnCanvasHierarchyChangedMessage(Object& receiver, int32_t, MessageData&)
{
    static_cast<UI::Canvas&>(receiver).OnCanvasHierarchyChanged();
}

// Device shut-down: every loaded canvas drops what lives on the device.
void OnGfxDeviceEvent(int32_t event)
{
    if (event != kGfxDeviceEventShutdown)
        return;
    // The search covers canvases that are in no list, which a walk over the manager's list would
    // miss.
    dynamic_array<Object*> canvases(kMemTempAlloc);
    Object::FindObjectsOfType(UI::Canvas::kClassID, canvases, false);
    for (Object* object : canvases)
        static_cast<UI::Canvas*>(object)->ReleaseGPUData();
}

void InitializeCanvasClass()
{
    RegisterObjectTransferFunctions(UI::Canvas::kClassID, &s_CanvasTransfer);
    RegisterMessageHandler(UI::Canvas::kClassID, kOnTransformChanged, &OnTransformChangedMessage, kMessageParamInt);
    RegisterMessageHandler(UI::Canvas::kClassID, kOnCanvasHierarchyChanged, &OnCanvasHierarchyChangedMessage, kMessageParamNone);
    // The manager is created before the frame hooks are installed; CleanupCanvasClass takes things
    // down in the opposite order.
    UI::CreateCanvasManager();
    UI::CanvasManager::InstallFrameHooks();
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The check keeps a repeated initialization from registering the callback twice.
    if (!registry.gfxDeviceEvent.IsRegistered(&OnGfxDeviceEvent))
        registry.gfxDeviceEvent.Register(&OnGfxDeviceEvent);
    InstallUIModuleWiring();
}

void CleanupCanvasClass()
{
    UninstallUIModuleWiring();
    GetEngineCallbackRegistry().gfxDeviceEvent.Unregister(&OnGfxDeviceEvent);
    UI::CanvasManager::UninstallFrameHooks();
    UI::DestroyCanvasManager();
    RegisterObjectTransferFunctions(UI::Canvas::kClassID, nullptr);
    // Forgetting the IDs lets a later initialization start without cached materials.
    s_DefaultMaterial = 0;
    s_ETC1Material = 0;
}

// Returns the material cached in slot, creating it on first use or after the cached one has gone.
// An unknown shader name, or no script mapper, leads to the error shader.
Material* DefaultMaterialFor(int32_t& slot, const char* shaderName, const char* materialName)
{
    if (Material* material = PPtr<Material>(slot).Get())
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->LookupShaderByName(shaderName) : nullptr;
    if (shader == nullptr)
        shader = GetErrorShader();
    Material* material = Material::NewForShader(shader, kHiddenEngineObject);
    if (material != nullptr)
        material->SetName(materialName);
    // A failed creation stores 0, so the next call tries again.
    slot = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Transform* TransformOf(const Vorna::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
}

namespace UI
{
IMPLEMENT_OBJECT_CLASS(Canvas, &canvasbehaviour::InitializeCanvasClass, nullptr, &canvasbehaviour::CleanupCanvasClass)

void GetCanvasDisplaySize(int32_t display, float& width, float& height)
{
    int32_t w = 0;
    int32_t h = 0;
    const CameraServices& services = GetCameraServices();
    // Display 0 and below, no installed callback and a failed query all fall back to the main
    // screen. The null test must stay ahead of the call. Without a screen manager the size is 0 by
    // 0.
    if (display <= 0 || services.getDisplayRenderingSize == nullptr || !services.getDisplayRenderingSize(display, w, h))
    {
        ScreenManager* screen = GetScreenManagerInstance();
        w = screen != nullptr ? screen->GetWidth() : 0;
        h = screen != nullptr ? screen->GetHeight() : 0;
    }
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

// Each m_Last field starts equal to the field it shadows, so the comparisons in AwakeFromLoad
// react only to values that differ from these defaults.
Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_RenderMode(kCanvasRenderWorld), m_SlotList(label), m_Records(label), m_VertexTotal(0), m_IndexTotal(0),
      m_CanvasFlags(0), m_ParentCanvas(nullptr), m_HierarchyOrder(-1.0f), m_ScaleFactor(1.0f), m_ReferencePixelsPerUnit(100.0f),
      m_PixelPerfect(false), m_OverridePixelPerfect(false), m_ReceivesEvents(true), m_PlaneDistance(100.0f), m_SortingLayerID(0),
      m_SortingOrder(0), m_TargetDisplay(0), m_OverrideSorting(false), m_BoundsDirty(1), m_SortingBucketNormalizedSize(0.0f),
      m_LastPlaneDistance(100.0f), m_LastPixelPerfect(false), m_LastOverrideSorting(false), m_LastSortingBucketNormalizedSize(0.0f),
      m_SortingLayerIndex(0), m_NestedCanvases(label)
{
    MakeEmptyList(m_IntermediateUsers);
}

Canvas::~Canvas()
{
    // Only a canvas deleted without its clean-up still has users here.
    NotifyIntermediateRenderersResourceDeleted(m_IntermediateUsers);
}

template<class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    // Field order is part of the serialized layout, as is the alignment after the run of bools and
    // the float. The scale factor and reference pixels per unit are not transferred here; they
    // keep the constructor's 1 and 100 until a setter changes them.
    Super::Transfer(transfer);
    transfer.SetVersion(canvasbehaviour::kCanvasVersion);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", canvasbehaviour::kCameraReferenceMetaFlags);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Transfer(m_SortingBucketNormalizedSize, "m_SortingBucketNormalizedSize");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", canvasbehaviour::kSortingFieldMetaFlags);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", canvasbehaviour::kSortingFieldMetaFlags);
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", canvasbehaviour::kSortingFieldMetaFlags);
}

// Effective values

Canvas& Canvas::GetRootCanvas()
{
    // A canvas without a parent is its own root. The walk ends because parents are taken from
    // transform ancestors, see FindParentCandidate.
    Canvas* at = this;
    while (at->m_ParentCanvas != nullptr)
        at = at->m_ParentCanvas;
    return *at;
}

const Canvas& Canvas::GetRootCanvas() const
{
    return const_cast<Canvas*>(this)->GetRootCanvas();
}

// The nearest canvas, starting with this one, that sorts on its own: one with the override set, or
// else the root. With A over B over C and the override on B, both B and C give B, while
// GetRootCanvas gives A.
Canvas& Canvas::GetSortingRoot()
{
    Canvas* at = this;
    while (at->m_ParentCanvas != nullptr && !at->m_OverrideSorting)
        at = at->m_ParentCanvas;
    return *at;
}

const Canvas& Canvas::GetSortingRoot() const
{
    return const_cast<Canvas*>(this)->GetSortingRoot();
}

Camera* Canvas::GetCamera() const
{
    return GetRootCanvas().m_Camera.Get();
}

void Canvas::SetCamera(Camera* camera)
{
    // Stored on this canvas alone. GetCamera reads the root's reference, so the value counts only
    // while this canvas is a root.
    m_Camera = PPtr<Camera>(camera);
}

// The mode in effect, taken from the root. Camera mode without a resolvable camera acts as
// overlay; the stored mode is untouched, so camera mode returns as soon as the reference resolves.
CanvasRenderMode Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kCanvasRenderCamera && root.m_Camera.Get() == nullptr)
        return kCanvasRenderOverlay;
    return static_cast<CanvasRenderMode>(root.m_RenderMode);
}

bool Canvas::GetPixelPerfect() const
{
    // The nearest canvas that overrides the setting decides, or the root when none does. A nested
    // canvas's own value is ignored while its override is off.
    const Canvas* at = this;
    while (at->m_ParentCanvas != nullptr && !at->m_OverridePixelPerfect)
        at = at->m_ParentCanvas;
    return at->m_PixelPerfect;
}

RectTransform* Canvas::GetRectTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<RectTransform*>(gameObject->QueryComponentByClassID(RectTransform::kClassID)) : nullptr;
}

void Canvas::SendToSubtree(const BuiltinMessage& message)
{
    if (Transform* transform = canvasbehaviour::TransformOf(*this))
    {
        MessageData none;
        transform->BroadcastMessage(message, none);
    }
}

// Setters

void Canvas::SetScaleFactor(float scale)
{
    // std::max would hand a NaN through, and since NaN equals nothing the early return below would
    // never apply.
    if (std::isnan(scale))
        return;
    scale = std::max(scale, canvasbehaviour::kMinScaleFactor);
    Canvas& root = GetRootCanvas();
    if (root.m_ScaleFactor == scale)
        return;
    root.m_ScaleFactor = scale;
    // Refit before the broadcast, so that receivers see the new size. Passing false leaves a
    // camera canvas where it stands.
    root.UpdateCanvasRectTransform(false);
    root.SendToSubtree(kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    pixelsPerUnit = std::max(pixelsPerUnit, canvasbehaviour::kMinScaleFactor);
    Canvas& root = GetRootCanvas();
    if (root.m_ReferencePixelsPerUnit == pixelsPerUnit)
        return;
    // Fitting does not use this value, so telling the subtree is enough and the rect is not
    // refitted.
    root.m_ReferencePixelsPerUnit = pixelsPerUnit;
    root.SendToSubtree(kOnRectTransformDimensionsChange);
}

void Canvas::SetOverrideSorting(bool overrideSorting)
{
    // A root already sorts on its own, so the override can be changed here only on a nested
    // canvas.
    if (m_ParentCanvas == nullptr || m_OverrideSorting == overrideSorting)
        return;
    // The flag has to change first: ApplyOverrideSorting reads it to choose the list.
    m_OverrideSorting = overrideSorting;
    ApplyOverrideSorting();
}

void Canvas::SetSortingOrder(int32_t order)
{
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
        return;
    // Only the low 16 bits are kept, so the usable range is -32768 to 32767.
    m_SortingOrder = static_cast<int16_t>(order);
    CanvasManager* manager = GetCanvasManager();
    if (manager != nullptr && GetRenderMode() == kCanvasRenderOverlay)
        manager->SortCanvases();
}

void Canvas::SetSortingLayerID(int32_t id)
{
    // Sorting layers are not settable in overlay mode, nor on a nested canvas that follows its
    // parent's sorting.
    if (GetRenderMode() == kCanvasRenderOverlay || (m_ParentCanvas != nullptr && !m_OverrideSorting))
        return;
    const TagManager* tags = GetTagManager();
    // An unknown ID, or a missing tag manager, selects layer 0. This comes before the comparison,
    // so an invalid ID on a canvas already at 0 changes nothing.
    if (tags == nullptr || !tags->IsValidSortingLayerID(static_cast<uint32_t>(id)))
        id = 0;
    if (id == m_SortingLayerID)
        return;
    m_SortingLayerID = id;
    RefreshSortingLayerIndex();
}

// Caches the layer's index for the stored ID, or 0 without a tag manager. It has to run again
// whenever the ID is set or loaded.
void Canvas::RefreshSortingLayerIndex()
{
    const TagManager* tags = GetTagManager();
    m_SortingLayerIndex = static_cast<int16_t>(tags != nullptr ? tags->GetSortingLayerIndexFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)) : 0);
}

int32_t Canvas::GetRenderOrder() const
{
    const CanvasManager* manager = GetCanvasManager();
    return manager != nullptr ? manager->GetCanvasIndex(*this) : 0;
}

// Fitting

void Canvas::UpdateCanvasRectTransform(bool moveToCamera)
{
    // Fits a root canvas to its display or camera. The NoNotify setters leave their change bits in
    // a local mask, so that position, rotation and scale changes go out as one message at the end.
    RectTransform* rect = GetRectTransform();
    // World-space and nested canvases, and roots without a rect transform, keep their layout.
    if (m_RenderMode <= kCanvasRenderCamera && m_ParentCanvas == nullptr && rect != nullptr)
    {
        rect->EnsureHierarchy();
        uint32_t changes = 0;
        if (m_RenderMode == kCanvasRenderOverlay && rect->GetLocalPosition().z != 0.0f)
        {
            const Vector3f position = rect->GetLocalPosition();
            rect->SetLocalPositionNoNotify(Vector3f(position.x, position.y, 0.0f));
            changes |= kPositionChanged;
        }
        // With both anchors on the same point, the size delta set below is the whole size of the
        // rect.
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));

        // The mode in effect, not the stored one: a camera canvas whose camera is missing is
        // fitted as an overlay. The other branch can therefore dereference m_Camera.
        const bool overlay = GetRenderMode() == kCanvasRenderOverlay;
        const float scale = m_ScaleFactor;
        float width = 0.0f;
        float height = 0.0f;
        float unit = scale;
        if (overlay)
            GetCanvasDisplaySize(m_TargetDisplay, width, height);
        else
        {
            const Camera& camera = *m_Camera.Get();
            const Rectf pixels = camera.GetTargetPixelRect();
            width = pixels.width;
            height = pixels.height;
            unit = 1.0f;
            // World units per pixel: the height of the camera's view (at the plane distance when
            // in perspective) over the pixel height. Orthographic size 5 and 1000 pixels give 10 /
            // 1000 = 0.01, and a canvas scale of 2 makes it 0.02. A zero or NaN height keeps the
            // unit at 1.
            if (height != 0.0f && !std::isnan(height))
                unit = (camera.GetOrthographic() ? 2.0f * camera.GetOrthographicSize()
                                                 : m_PlaneDistance * 2.0f * std::tan(camera.GetFieldOfView() * 0.5f * canvasbehaviour::kPi / 180.0f)) /
                       height;
            unit *= scale;
        }
        // The size shrinks by the same factor the local scale grows, so the covered area stays
        // put. A 1920 by 1080 overlay at scale 2 becomes 960 by 540, scaled by 2.
        const Vector2f size(width / scale, height / scale);
        if (size != rect->GetSizeDelta())
            rect->SetSizeDelta(size);
        const Vector3f wantedScale(unit, unit, overlay ? 1.0f : unit);
        if (rect->GetLocalScale() != wantedScale)
        {
            rect->SetLocalScaleNoNotify(wantedScale);
            changes |= kScaleChanged;
        }
        if (overlay)
        {
            // With the pivot in the middle, half the display size puts the lower left corner at
            // the origin, which is the area GetOverlayProjection shows: a 1920 by 1080 display
            // gives (960, 540).
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            if (!(rect->GetRotation() == Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)))
            {
                rect->SetRotationNoNotify(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
                changes |= kRotationChanged;
            }
        }
        else if (moveToCamera)
            changes |= PlaceInFrontOfCamera();
        if (changes != 0)
            rect->SendTransformChanged(changes);
    }
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
        m_NestedCanvases[i]->UpdateCanvasRectTransform(true);
}

// Puts a root camera canvas at the plane distance along the camera's z axis, turned like the
// camera. It returns the change bits and sends nothing; the caller must send them.
uint32_t Canvas::PlaceInFrontOfCamera()
{
    // Past this test the canvas is its own root in camera mode, which means m_Camera resolves.
    if (m_ParentCanvas != nullptr || GetRenderMode() != kCanvasRenderCamera)
        return 0;
    Transform* own = canvasbehaviour::TransformOf(*this);
    Transform* cameraTransform = canvasbehaviour::TransformOf(*m_Camera.Get());
    // A camera inside the canvas would follow its own placement.
    if (own == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOf(*own))
        return 0;
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetPositionAndRotation(cameraPosition, cameraRotation);
    // An unrotated camera at (0, 1, -10) with plane distance 100 gives (0, 1, 90).
    const Vector3f wantedPosition = cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(0.0f, 0.0f, m_PlaneDistance));
    uint32_t changes = 0;
    // Writing only on a difference keeps a canvas that is already in place from reporting a move.
    if (own->GetPosition() != wantedPosition)
    {
        own->SetPositionNoNotify(wantedPosition);
        changes |= kPositionChanged;
    }
    if (!(own->GetRotation() == cameraRotation))
    {
        own->SetRotationNoNotify(cameraRotation);
        changes |= kRotationChanged;
    }
    return changes;
}

Matrix4x4f Canvas::GetOverlayProjection() const
{
    float width = 0.0f;
    float height = 0.0f;
    GetCanvasDisplaySize(GetTargetDisplay(), width, height);
    Matrix4x4f projection;
    // Covers the display in pixels with the origin at the lower left, and depths from -1000 to
    // 1000. The root's matrix is multiplied in so that positions can be given in root canvas
    // space.
    projection.SetOrtho(0.0f, width, 0.0f, height, -canvasbehaviour::kOverlayDepth, canvasbehaviour::kOverlayDepth);
    if (const Transform* root = canvasbehaviour::TransformOf(GetRootCanvas()))
        projection.Multiply(root->GetLocalToWorldMatrix());
    return projection;
}

// Recurses up to the root: each level passes its parent canvas's transform and finished alpha to
// the group computation, and a root passes null and 1.
float Canvas::ComputeGroupAlpha() const
{
    const Transform* own = canvasbehaviour::TransformOf(*this);
    if (m_ParentCanvas == nullptr)
        return ComputeCanvasGroupAlpha(own, nullptr, 1.0f);
    return ComputeCanvasGroupAlpha(own, canvasbehaviour::TransformOf(*m_ParentCanvas), m_ParentCanvas->ComputeGroupAlpha());
}

Material* Canvas::GetDefaultMaterial()
{
    return canvasbehaviour::DefaultMaterialFor(canvasbehaviour::s_DefaultMaterial, "UI/Default", "Default UI Material");
}

Material* Canvas::GetETC1SupportedMaterial()
{
    return canvasbehaviour::DefaultMaterialFor(canvasbehaviour::s_ETC1Material, "UI/DefaultETC1", "ETC1 Supported UI Material");
}

// Life cycle

void Canvas::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    MarkHierarchyAndBatchingDirty();
    // Fitting comes before the broadcast, so receivers find the final rect. An inactive canvas is
    // not fitted here.
    if ((mode & 5) != 0 && IsActiveAndEnabled())
    {
        UpdateCanvasRectTransform(true);
        SendToSubtree(kOnRectTransformDimensionsChange);
    }
    // The index is not serialized, so it is derived again from the loaded ID, on inactive canvases
    // too.
    if ((mode & 13) != 0)
        RefreshSortingLayerIndex();
    // From here on, fields are compared with their m_Last copies. Transfer writes the fields
    // directly and bypasses the setters, so the side effects of a change are made up for here.
    if ((mode & 16) == 0)
        return;
    if (m_PlaneDistance != m_LastPlaneDistance)
    {
        m_LastPlaneDistance = m_PlaneDistance;
        if (m_ParentCanvas == nullptr)
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->SortCanvases();
            MarkHierarchyAndBatchingDirty();
        }
    }
    if (m_PixelPerfect != m_LastPixelPerfect)
    {
        m_LastPixelPerfect = m_PixelPerfect;
        SendToSubtree(kOnRectTransformDimensionsChange);
    }
    if (m_OverrideSorting != m_LastOverrideSorting)
        ApplyOverrideSorting();
    if (m_SortingBucketNormalizedSize != m_LastSortingBucketNormalizedSize)
    {
        // Clamped to 0 through 1, then compared again: 1.5 loaded over a last value of 1 becomes 1
        // and marks nothing dirty.
        m_SortingBucketNormalizedSize = std::min(std::max(m_SortingBucketNormalizedSize, 0.0f), 1.0f);
        if (m_SortingBucketNormalizedSize != m_LastSortingBucketNormalizedSize)
        {
            m_LastSortingBucketNormalizedSize = m_SortingBucketNormalizedSize;
            MarkHierarchyAndBatchingDirty();
        }
    }
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    m_ScaleFactor = std::max(m_ScaleFactor, canvasbehaviour::kMinConsistentScaleFactor);
    if (IsActiveAndEnabled())
    {
        LeaveList();
        JoinList();
    }
    CanvasManager* manager = GetCanvasManager();
    if (manager != nullptr && GetRenderMode() == kCanvasRenderOverlay)
        manager->SortCanvases();
    GameObject* gameObject = GetGameObjectPtr();
    // Fitting works on a rect transform, so a game object that lacks one gets it here.
    if (gameObject != nullptr && GetRectTransform() == nullptr)
        AddComponentByClassID(*gameObject, RectTransform::kClassID);
    MarkHierarchyAndBatchingDirty();
}

void Canvas::AddToManager()
{
    // The canvas enters the manager's list first. The broadcast then makes active canvases it
    // reaches look up their parent through Reparent, which also moves them to the list they belong
    // in.
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddCanvas(*this);
    SendToSubtree(kOnCanvasHierarchyChanged);
    // Only after the broadcast, which may have changed the parent and with it the root this matrix
    // comes from.
    RefreshRootWorldToLocal();
    MarkHierarchyAndBatchingDirty();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->MarkHierarchyAndBatchingDirty();
}

void Canvas::RemoveFromManager()
{
    // Must run while m_ParentCanvas is still set, because that link tells which list holds this
    // canvas.
    LeaveList();
    SendToSubtree(kOnCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    ReleaseElementStore();
    // ReleaseElementStore has emptied both arrays; shrinking gives their memory back as well.
    m_SlotList.clear();
    m_SlotList.shrink_to_fit();
    m_Records.shrink_to_fit();
}

void Canvas::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    // The device buffers and the pending geometry job go here, on the thread that owns the device;
    // the destructor may run later on the batch-delete thread. The intermediate renderers still
    // drawing this canvas let go of their shared buffers and sheets here too.
    m_BatchData.Release();
    NotifyIntermediateRenderersResourceDeleted(m_IntermediateUsers);
    ReleaseElementStore();
    DetachDependants();
    if (CanvasManager* manager = GetCanvasManager())
        manager->RemoveCanvas(*this);
    if (m_ParentCanvas != nullptr)
    {
        // Erased directly instead of through LeaveList, since the manager's list was dealt with
        // above. Nothing happens when this canvas is not among the siblings.
        dynamic_array<Canvas*>& siblings = m_ParentCanvas->m_NestedCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_ParentCanvas = nullptr;
    }
}

void Canvas::DetachDependants()
{
    // Nested canvases kept under a disabled canvas become roots of their own.
    dynamic_array<Canvas*> nested(kMemTempAlloc);
    // Swapping empties the member list up front, so the loop works on a copy that list changes
    // cannot disturb.
    nested.swap(m_NestedCanvases);
    CanvasManager* manager = GetCanvasManager();
    for (Canvas* child : nested)
    {
        child->m_ParentCanvas = nullptr;
        child->MarkHierarchyAndBatchingDirty();
        if (manager != nullptr && child->IsActiveAndEnabled())
            manager->AddCanvas(*child);
    }
    if (manager != nullptr)
    {
        // Nested canvases that override sorting are in the manager's list and not in
        // m_NestedCanvases, so their links to this canvas need a pass of their own.
        for (Canvas* listed : manager->GetCanvases())
        {
            if (listed->m_ParentCanvas == this)
                listed->m_ParentCanvas = nullptr;
        }
    }
    // A renderer adopts its nearest canvas even while that canvas is disabled.
    dynamic_array<Object*> renderers(kMemTempAlloc);
    Object::FindObjectsOfType(CanvasRenderer::kClassID, renderers, false);
    for (Object* object : renderers)
    {
        CanvasRenderer* renderer = static_cast<CanvasRenderer*>(object);
        if (renderer->GetCanvas() == this)
            renderer->SetCanvas(nullptr);
    }
}

void Canvas::ReleaseGPUData()
{
    // The flags make the next pass rebuild it all.
    NotifyIntermediateRenderersResourceDeleted(m_IntermediateUsers);
    m_BatchData.Release();
    MarkHierarchyAndBatchingDirty();
}

// Lists and hierarchy

void Canvas::LeaveList()
{
    // The same choice of list as in JoinList, made from m_ParentCanvas and m_OverrideSorting. Call
    // it before changing either, or it looks in the wrong list.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveCanvas(*this);
        return;
    }
    dynamic_array<Canvas*>& siblings = m_ParentCanvas->m_NestedCanvases;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

void Canvas::JoinList()
{
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
    {
        dynamic_array<Canvas*>& siblings = m_ParentCanvas->m_NestedCanvases;
        // The search keeps a canvas from being listed twice, and so from being visited twice by
        // walks over the nested list.
        if (std::find(siblings.begin(), siblings.end(), this) == siblings.end())
            siblings.push_back(this);
        return;
    }
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddCanvas(*this);
}

void Canvas::ApplyOverrideSorting()
{
    // Recorded ahead of the early return, so that AwakeFromLoad does not take the same change for
    // a new one.
    m_LastOverrideSorting = m_OverrideSorting;
    if (m_ParentCanvas == nullptr || !IsActiveAndEnabled())
        return;
    dynamic_array<Canvas*>& siblings = m_ParentCanvas->m_NestedCanvases;
    CanvasManager* manager = GetCanvasManager();
    // The flag already has its new value, so LeaveList would pick the new list. The old entry is
    // therefore removed by hand in both branches.
    if (m_OverrideSorting)
    {
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (manager != nullptr)
            manager->AddCanvas(*this);
    }
    else
    {
        if (manager != nullptr)
            manager->RemoveCanvas(*this);
        JoinList();
    }
    SendToSubtree(kOnCanvasHierarchyChanged);
    RefreshRootWorldToLocal();
    MarkHierarchyAndBatchingDirty();
}

// The nearest canvas above this one; the search starts at the parent transform. A disabled canvas
// still counts while its game object is active, so disabling a canvas does not by itself detach
// the canvases below it.
Canvas* Canvas::FindParentCandidate() const
{
    const Transform* own = canvasbehaviour::TransformOf(*this);
    for (Transform* at = own != nullptr ? own->GetParent() : nullptr; at != nullptr; at = at->GetParent())
    {
        GameObject* gameObject = at->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        Canvas* candidate = static_cast<Canvas*>(gameObject->QueryComponentByClassID(kClassID));
        if (candidate != nullptr && (gameObject->IsActive() || candidate->IsActiveAndEnabled()))
            return candidate;
    }
    return nullptr;
}

void Canvas::Reparent()
{
    Canvas* parent = FindParentCandidate();
    // Hierarchy messages often leave the parent as it was; returning here avoids needless list
    // changes and dirty marks.
    if (parent == m_ParentCanvas)
        return;
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->MarkBoundsDirty();
        if (parent != nullptr)
            parent->MarkBoundsDirty();
    }
    // The order matters: leave by the old link, set the new one, then join by it.
    LeaveList();
    m_ParentCanvas = parent;
    JoinList();
    RefreshRootWorldToLocal();
    MarkHierarchyAndBatchingDirty();
}

void Canvas::RefreshRootWorldToLocal()
{
    // This is a cached copy, so it must be refreshed whenever this canvas gets another root or a
    // transform change is reported.
    const Transform* root = canvasbehaviour::TransformOf(GetRootCanvas());
    m_RootWorldToLocal = root != nullptr ? root->GetWorldToLocalMatrix() : Matrix4x4f();
}

void Canvas::MarkBoundsDirty()
{
    // Ancestors are marked along with this canvas, all the way up to the root.
    for (Canvas* at = this; at != nullptr; at = at->m_ParentCanvas)
        at->m_BoundsDirty = 1;
}

void Canvas::MarkHierarchyDirtyUpToRecordOwner()
{
    for (Canvas* at = this; at != nullptr; at = at->m_ParentCanvas)
    {
        at->MarkHierarchyDirty();
        // Stops at the first canvas that holds records, after marking it. If none does, the whole
        // chain is marked.
        if (!at->m_Records.empty())
            return;
    }
}

void Canvas::MarkRenderersMoved(Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // A canvas further down ends the walk, leaving its renderers out. The starting transform
    // carries this canvas itself and has to be exempt, or nothing would be marked.
    if (&transform != canvasbehaviour::TransformOf(*this) && gameObject->QueryComponentByClassID(kClassID) != nullptr)
        return;
    if (CanvasRenderer* renderer = static_cast<CanvasRenderer*>(gameObject->QueryComponentByClassID(CanvasRenderer::kClassID)))
        renderer->SetCanvasMoved();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        MarkRenderersMoved(transform.GetChild(i));
}

void Canvas::OnTransformChanged(int32_t changeBits)
{
    if (!IsActiveAndEnabled())
        return;
    const uint32_t bits = static_cast<uint32_t>(changeBits);
    // Reparenting goes first, so that the sibling mark and the matrix refresh below use the new
    // parent.
    if (bits & kParentChanged)
        Reparent();
    if ((bits & kSiblingOrderChanged) && m_ParentCanvas != nullptr)
        m_ParentCanvas->MarkHierarchyDirty();
    if (Transform* own = canvasbehaviour::TransformOf(*this))
        MarkRenderersMoved(*own);
    RefreshRootWorldToLocal();
    MarkHierarchyAndBatchingDirty();
}

void Canvas::OnCanvasHierarchyChanged()
{
    // The manager is told even when this canvas is inactive; only an active canvas looks for a new
    // parent.
    if (CanvasManager* manager = GetCanvasManager())
        manager->MarkAllHierarchyDirty();
    if (IsActiveAndEnabled())
        Reparent();
}

// Element store

int32_t Canvas::AppendRecord(CanvasElementSlot* slot)
{
    // The batch jobs read the records until their fence.
    m_BatchData.Sync();
    // Records and slots grow together: the index returned is valid in both arrays, so neither may
    // be changed alone.
    m_Records.emplace_back();
    m_SlotList.push_back(slot);
    return static_cast<int32_t>(m_Records.size()) - 1;
}

void Canvas::AddToTotals(int32_t vertices, int32_t indices)
{
    m_VertexTotal += vertices;
    m_IndexTotal += indices;
}

void Canvas::ReleaseElementStore()
{
    // The jobs must be finished before the mesh data they read is freed below.
    m_BatchData.Sync();
    for (CanvasElementSlot* slot : m_SlotList)
    {
        // An entry may be null or its slot may belong to another canvas by now; only slots that
        // still name this canvas are reset.
        if (slot != nullptr && slot->canvas == this)
            slot->Reset();
    }
    for (CanvasElementRecord& record : m_Records)
        record.ReleaseMeshData();
    m_SlotList.clear();
    m_Records.clear();
    // The totals describe the records just dropped, so they return to zero with them.
    m_VertexTotal = 0;
    m_IndexTotal = 0;
}
}

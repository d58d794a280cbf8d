/*
 * Draws and hit-tests the registered GUI elements for a camera. Class initialisation creates the
 * registry and hooks a function into the camera services; through it a camera's render reaches the
 * enabled GUILayer on its game object. Render applies the queued registry changes, resolves the
 * IDs, sorts by local z and draws. HitTest walks the same set without applying the queue, so it
 * sees the elements as of the last render.
 */
#include "Runtime/Text/GUILayer.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Text/GUIElement.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Transform/Transform.h"

namespace guilayer
{
IMPLEMENT_OBJECT_SERIALIZE(GUILayer, s_GUILayerTransfer);

constexpr int32_t kUnhittableLayer = 2;

// The registry holds IDs, not pointers, so an ID whose object is gone resolves to null and is
// skipped. The class check guards the static_cast.
GUIElement* ResolveElement(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(GUIElement::kClassID) ? static_cast<GUIElement*>(object) : nullptr;
}

float LocalZ(const GUIElement& element)
{
    const Transform* transform = element.GetGameObject().GetTransform<Transform>();
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool InMask(const GUIElement& element, uint32_t mask)
{
    // Layer 5 tests bit 32 of the mask.
    return (mask & (1u << element.GetGameObject().GetLayer())) != 0;
}

// The camera's render calls this after its scene.
void RenderCameraGUILayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    GUILayer* layer = gameObject != nullptr ? static_cast<GUILayer*>(gameObject->QueryComponentByClassID(GUILayer::kClassID)) : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}
}

IMPLEMENT_OBJECT_CLASS(GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass)

void GUILayer::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &guilayer::s_GUILayerTransfer);
    CreateGUIElementRegistry();
    // Hooked up after the registry exists; CleanupClass unhooks before destroying it, so no camera
    // render enters in between.
    GetCameraServices().renderGUILayer = &guilayer::RenderCameraGUILayer;
}

void GUILayer::CleanupClass()
{
    GetCameraServices().renderGUILayer = nullptr;
    DestroyGUIElementRegistry();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

GUILayer::GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUILayer::~GUILayer() = default;

Camera* GUILayer::GetCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentByClassID(Camera::kClassID)) : nullptr;
}

void GUILayer::Render()
{
    GUIElementRegistry* registry = GetGUIElementRegistry();
    if (registry == nullptr)
        return;
    // Applied before the camera and device checks, so the queue is emptied even when nothing can
    // be drawn.
    registry->ApplyPending();
    if (registry->GetElements().empty())
        return;
    dynamic_array<GUIElement*> elements(kMemTempAlloc);
    for (int32_t instanceID : registry->GetElements())
        if (GUIElement* element = guilayer::ResolveElement(instanceID))
            elements.push_back(element);
    // Ascending z draws the highest element last, on top. The set is ordered by ID and the sort is
    // stable, so equal z keeps ascending ID order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const GUIElement* a, const GUIElement* b) { return guilayer::LocalZ(*a) < guilayer::LocalZ(*b); });
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return;
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetTargetPixelRect();
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // Elements are drawn with sRGB writing off; the previous state is put back after the loop.
    const bool sRGBWrite = device->GetSRGBWrite();
    device->SetSRGBWrite(false);
    for (GUIElement* element : elements)
        if (guilayer::InMask(*element, mask))
            element->RenderGUIElement(cameraRect);
    device->SetSRGBWrite(sRGBWrite);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = GetCamera();
    GUIElementRegistry* registry = GetGUIElementRegistry();
    const ScreenManager* screen = GetScreenManagerInstance();
    if (camera == nullptr || registry == nullptr || screen == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNearClipPlane()));
    // Written as a negated range test so that a NaN coordinate is rejected too.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    // Viewport coordinates are scaled by the whole screen, as GUIText::GetScreenRect does: (0.5,
    // 0.5) on 800 x 600 gives (400, 300).
    const Vector2f point(float(screen->GetWidth()) * viewport.x, float(screen->GetHeight()) * viewport.y);
    // Clears bit 2 of the mask for hit-testing alone; Render still draws elements on that layer.
    const uint32_t mask = camera->GetCullingMask() & ~(1u << guilayer::kUnhittableLayer);
    const Rectf cameraRect = camera->GetTargetPixelRect();
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    for (int32_t instanceID : registry->GetElements())
    {
        GUIElement* element = guilayer::ResolveElement(instanceID);
        if (element == nullptr || !guilayer::InMask(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = guilayer::LocalZ(*element);
        // The null test lets the first hit win even with a negative z; bestZ's starting 0 is no
        // lower limit.
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

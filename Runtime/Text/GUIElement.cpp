/*
 * Queues an element's instance ID for the registry when its behaviour is added or removed, and
 * hit-tests points against the rectangle that the derived class computes.
 */
#include "Runtime/Text/GUIElement.h"

#include "Runtime/Text/GUIElementRegistry.h"

IMPLEMENT_ABSTRACT_OBJECT_CLASS(GUIElement, nullptr, nullptr, nullptr)

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() = default;

void GUIElement::AddToManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->Queue(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->Queue(false, GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    // The far edges are excluded, so touching rectangles never share a point and an empty one is
    // never hit.
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The base of the legacy screen-space elements: a behaviour whose game object's position is a
// point in a camera's viewport. While enabled and active it is listed in the GUI element
// registry (through operations applied at the next layer render), which the camera's GUILayer
// draws and hit-tests.
#pragma once

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class GUIElement : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUIElement, Behaviour, 133)
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode);
    ~GUIElement() override;

    void AddToManager() override;
    void RemoveFromManager() override;
    // Draws the element into the camera's pixel rectangle (the layer has set up the device).
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in screen pixels, y up.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // x <= px < x + width and y <= py < y + height.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

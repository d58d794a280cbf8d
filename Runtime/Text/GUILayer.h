// The camera component that draws the registered GUI elements of its culling mask after the
// camera's scene, sorted by their local z, and finds the topmost element under a screen point.
#pragma once

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Math/Vector2.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUILayer, Behaviour, 92)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode);
    ~GUILayer() override;

    void AddToManager() override {}
    void RemoveFromManager() override {}

    void Render();
    // Null outside the camera's viewport or when no element of the mask (without layer 2) is hit;
    // of equal z the lowest instance ID wins.
    GUIElement* HitTest(const Vector2f& screenPoint);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

private:
    static void InitializeClass();
    static void CleanupClass();
    Camera* GetCamera() const;
};

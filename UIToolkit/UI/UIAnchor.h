// UIAnchor: pins its transform to one of nine points of a container (a widget's rectangle, a
// panel's clip area or the screen in virtual pixels, the widgets under an object, or a camera's
// view), plus an offset in container units and one as a share of its size. By default it
// positions once and again after every screen-size change. UIAnchorYOnly takes only the y.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

class UIRoot;
class UIWidget;

namespace VornaEngine
{
class Animation;
class Camera;
}

class UIAnchor : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIAnchor, VornaEngine::GameBehaviour)
public:
    enum AnchorPoint : int32_t
    {
        BottomLeft = 0,
        Left = 1,
        TopLeft = 2,
        Top = 3,
        TopRight = 4,
        Right = 5,
        BottomRight = 6,
        Bottom = 7,
        Center = 8,
    };

    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    // Positions again after a screen-size change once started with positionOnce.
    void OnScreenResized();

    Managed::Ref<VornaEngine::Camera> viewCamera;
    Managed::Ref<VornaEngine::GameObject> containerObject;
    int32_t anchorSide = Center;
    bool positionOnce = true;
    VornaEngine::Vector2 offsetByFraction{};
    VornaEngine::Vector2 offsetInPixels{};
    Managed::Ref<UIWidget> legacyWidgetContainer;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<VornaEngine::Animation> cachedAnimation;
    VornaEngine::Rect containerRect{};
    Managed::Ref<UIRoot> cachedRoot;
    bool hasStarted = false;

protected:
    // Local (camera container under a parent) or world position; the y-only anchor keeps x and z.
    virtual VornaEngine::Vector3 Placed(const VornaEngine::Vector3& /*current*/, const VornaEngine::Vector3& anchored) { return anchored; }

private:
    Managed::Ref<System::MulticastDelegate> m_ResizeHandler;
};

class UIAnchorYOnly : public UIAnchor
{
    VORNA_CLASS(UIAnchorYOnly, UIAnchor)
protected:
    VornaEngine::Vector3 Placed(const VornaEngine::Vector3& current, const VornaEngine::Vector3& anchored) override
    {
        return VornaEngine::Vector3{current.x, anchored.y, current.z};
    }
};

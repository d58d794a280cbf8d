// UIStretch: sizes its own sprite, widget, panel clip region or transform scale to an area: a
// container widget's bounds, a container panel's clip region (or the screen in the root's virtual
// pixels), the widgets under a container object, or a camera's pixel rectangle. With runOnce it
// sizes once and again after every screen-size change.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

class UIPanel;
class UIRoot;
class UISprite;
class UIWidget;

namespace VornaEngine
{
class Animation;
class Camera;
}

class UIStretch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIStretch, VornaEngine::GameBehaviour)
public:
    enum StretchMode : int32_t
    {
        NoStretch = 0,
        WidthOnly = 1,
        HeightOnly = 2,
        WidthAndHeight = 3,
        ScaledByHeight = 4,
        CoverKeepingAspect = 5,
        ContainKeepingAspect = 6,
    };

    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    // Sizes again after a screen-size change once started with runOnce.
    void ScreenSizeChanged();

    Managed::Ref<VornaEngine::Camera> viewCamera;
    Managed::Ref<VornaEngine::GameObject> containerObject;
    int32_t stretchMode = NoStretch;
    bool runOnce = true;
    VornaEngine::Vector2 sizeFactor{1.0f, 1.0f};
    VornaEngine::Vector2 referenceSize{1.0f, 1.0f};
    VornaEngine::Vector2 inset{};
    Managed::Ref<UIWidget> containerWidget;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UIWidget> widget;
    Managed::Ref<UISprite> sprite;
    Managed::Ref<UIPanel> panel;
    Managed::Ref<UIRoot> root;
    Managed::Ref<VornaEngine::Animation> animation;
    VornaEngine::Rect area{};
    bool started = false;

private:
    // False when there is nothing to size to; adjustment is the root's for a camera's rectangle.
    bool FindArea(float& adjustment);
    Managed::Ref<System::MulticastDelegate> m_ResizeHandler;
};

// UICursor: a sprite that follows the mouse in UI space, above ordinary widgets, whose image can
// be swapped (for a dragged item's icon, say) and restored. Set and Clear address the cursor
// awoken last.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIAtlas;
class UISprite;

namespace VornaEngine
{
class Camera;
class Transform;
}

class UICursor : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UICursor, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kCursorDepth = 100;

    // Shows that sprite at the pointer at once, made pixel-perfect.
    static void Set(UIAtlas* atlas, System::String* spriteName);
    // Back to the atlas and sprite found at start.
    static void Clear();
    static Managed::Ref<UICursor> GetInstance() { return instance; }

    void Awake();
    void OnDestroy();
    void Start();
    void Update();

    Managed::Ref<VornaEngine::Camera> viewCamera;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UISprite> cursorSprite;
    Managed::Ref<UIAtlas> startAtlas;
    Managed::Ref<System::String> startSprite;

    static Managed::Ref<UICursor> instance;
};

// UITooltip: the one tooltip window of a scene: a label, an optional background sized around
// the text and every other widget under it, faded together. Show places it at the last pointer
// position, kept on screen; it fades out by itself once the event camera's tooltip object is no
// longer the one it was shown for. Only the tooltip awoken last receives texts.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class UILabel;
class UIWidget;

namespace VornaEngine
{
class Camera;
class GameObject;
class Transform;
}

class UITooltip : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UITooltip, VornaEngine::GameBehaviour)
public:
    // The instance exists and is shown (target alpha exactly 1).
    static bool GetIsVisible();
    static void Show(System::String* text);
    // Obsolete: Show instead.
    static void DisplayText(System::String* text) { Show(text); }
    static void Hide();

    // Sets every collected widget's alpha.
    virtual void SetAlpha(float alpha);
    // A null or empty text, or no label, hides the window.
    virtual void SetText(System::String* text);

    void Awake();
    void OnDestroy();
    void Start();
    void Update();

    Managed::Ref<VornaEngine::Camera> viewCamera;
    Managed::Ref<UILabel> textLabel;
    Managed::Ref<VornaEngine::GameObject> anchorRoot;
    Managed::Ref<UIWidget> backgroundWidget;
    float fadeSpeed = 10.0f;
    bool scaleTransition = true;
    Managed::Ref<VornaEngine::GameObject> shownFor;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    float targetAlpha = 0.0f;
    float currentAlpha = 0.0f;
    VornaEngine::Vector3 targetPosition{};
    VornaEngine::Vector3 size{};
    Managed::Ref<System::Array> widgets;

    static Managed::Ref<UITooltip> instance;

private:
    // The window hangs right and down from the pointer; these keep it on screen.
    void PlaceWithCamera();
    void PlaceWithoutCamera();
};

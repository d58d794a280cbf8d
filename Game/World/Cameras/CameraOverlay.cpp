/*
 * Runs the overlay effects as coroutines that switch a widget on, tween its alpha and switch it
 * off after a timed wait. The overlay is taken by value, so the reference stays alive in the
 * coroutine across its waits.
 */
#include "Game/World/Cameras/CameraOverlay.h"

#include "Game/GameRequire.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

namespace cameraoverlay
{
Managed::Enumerator Fade(Managed::Ref<VornaEngine::GameObject> overlay)
{
    Managed::Ref<UIWidget> widget = Require(overlay).GetComponent<UIWidget>();
    Require(widget).SetEnabled(true);
    widget->SetAlpha(1.0f);
    Require(TweenAlpha::Begin(overlay.Get(), 0.2f, 0.0f)).ignoreTimeScale = false;
    co_yield VornaEngine::WaitForSeconds(0.3f);
    // The 0.3 s wait outlasts the 0.2 s fade, so the widget goes off only once invisible. It is
    // checked again because it may have gone during the wait.
    Require(widget).SetEnabled(false);
}

Managed::Enumerator Flash(Managed::Ref<VornaEngine::GameObject> overlay)
{
    Managed::Ref<UIWidget> widget = Require(overlay).GetComponent<UIWidget>();
    Require(widget).SetEnabled(true);
    // A zero duration makes this a jump to full cover.
    TweenAlpha::Begin(overlay.Get(), 0.0f, 1.0f);
    co_yield VornaEngine::WaitForSeconds(0.1f);
    TweenAlpha::Begin(overlay.Get(), 0.2f, 0.0f);
    co_yield VornaEngine::WaitForSeconds(0.3f);
    Require(widget).SetEnabled(false);
}
}

// UI2DSpriteFrameAnimator: plays an array of engine sprites on the object's sprite renderer (or,
// without one, its UI2DSprite), forward or backward, one frame per due update. It plays while
// enabled and disables itself at the end of a one-shot run, without frames or without a target.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class UI2DSprite;

namespace VornaEngine
{
class SpriteRenderer;
}

class UI2DSpriteFrameAnimator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UI2DSpriteFrameAnimator, VornaEngine::GameBehaviour)
public:
    bool GetIsRunning() { return GetEnabled(); }
    int32_t GetPlayRate() const { return playRate; }
    void SetPlayRate(int32_t value) { playRate = value; }
    // A finished one-shot run starts again from its first frame.
    void Play();
    void Pause() { SetEnabled(false); }
    void ResetToStart();
    void ShowFrame();
    void Start() { Play(); }
    void Update();

    int32_t playRate = 20;
    bool useRealTime = true;
    bool repeat = true;
    Managed::Ref<System::Array> frameAssets;
    Managed::Ref<VornaEngine::SpriteRenderer> rendererTarget;
    Managed::Ref<UI2DSprite> widgetTarget;
    int32_t frameIndex = 0;
    float dueTime = 0.0f;

private:
    int32_t FrameCount() const;
    float Now() const;
};

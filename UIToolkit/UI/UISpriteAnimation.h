// UISpriteAnimation: plays the sprites of a UISprite's atlas whose names start with a prefix, in
// name order, at a frame rate on the unscaled clock. At most a second of time is taken per update;
// a frame steps only while the piled-up time exceeds the frame's duration.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UISprite;

class UISpriteAnimation : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UISpriteAnimation, VornaEngine::GameBehaviour)
public:
    using NameList = System::Collections::Generic::List<Managed::Ref<System::String>>;

    void Construct();

    int32_t GetFrameCount() const { return frameNames->GetCount(); }
    int32_t GetPlayRate() const { return playRate; }
    void SetPlayRate(int32_t value) { playRate = value; }
    Managed::Ref<System::String> GetNameStart() const { return nameStart; }
    // A changed prefix collects the frames again.
    void SetNameStart(System::String* value);
    bool GetRepeat() const { return repeat; }
    void SetRepeat(bool value) { repeat = value; }
    bool GetIsRunning() const { return running; }
    void Play() { running = true; }
    void Pause() { running = false; }
    void ResetToStart();
    void CollectFrames();
    void Start() { CollectFrames(); }
    void Update();

    int32_t playRate = 30;
    Managed::Ref<System::String> nameStart;
    bool repeat = true;
    bool snapSize = true;
    Managed::Ref<UISprite> target;
    float elapsed = 0.0f;
    int32_t frameIndex = 0;
    bool running = true;
    Managed::Ref<NameList> frameNames;

private:
    void ShowFrame();
};

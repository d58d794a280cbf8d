/*
 * Steps through the sprites in frameAssets on a timer and hands the current one to a sprite
 * renderer or a UI sprite. ShowFrame passes the sprite on and also sets dueTime, the moment after
 * which Update may move frameIndex again. Play and ResetToStart choose the index and then go
 * through ShowFrame too, while the component's enabled flag doubles as the running state.
 */
#include "UIToolkit/UI/UI2DSpriteFrameAnimator.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/UI/UI2DSprite.h"

using VornaEngine::Object;

int32_t UI2DSpriteFrameAnimator::FrameCount() const
{
    return frameAssets ? frameAssets->GetLength() : 0;
}

float UI2DSpriteFrameAnimator::Now() const
{
    return useRealTime ? UnscaledClock::GetTime() : VornaEngine::Time::GetTime();
}

void UI2DSpriteFrameAnimator::Play()
{
    const int32_t count = FrameCount();
    if (count == 0)
        return;
    // A finished one-shot run leaves frameIndex on its last frame, so one more step falls outside
    // the array: with 4 frames played forward, index 3 gives next 4 and the run restarts at 0. A
    // run paused midway keeps its index and resumes there.
    if (!GetEnabled() && !repeat)
    {
        const int32_t next = playRate > 0 ? frameIndex + 1 : frameIndex - 1;
        if (next < 0 || next >= count)
            frameIndex = playRate < 0 ? count - 1 : 0;
    }
    SetEnabled(true);
    ShowFrame();
}

void UI2DSpriteFrameAnimator::ResetToStart()
{
    frameIndex = playRate < 0 ? FrameCount() - 1 : 0;
    ShowFrame();
}

void UI2DSpriteFrameAnimator::Update()
{
    const int32_t count = FrameCount();
    if (count == 0)
    {
        SetEnabled(false);
        return;
    }
    if (playRate == 0)
        return;
    const float t = Now();
    if (!(t > dueTime))
        return;
    dueTime = t;
    const int32_t next = playRate >= 1 ? frameIndex + 1 : frameIndex - 1;
    // Stopping before frameIndex changes keeps the last frame showing and lets Play recognise the
    // finished run.
    if (!repeat && (next < 0 || next >= count))
    {
        SetEnabled(false);
        return;
    }
    frameIndex = XeloMath::WrapIndex(next, count);
    ShowFrame();
}

void UI2DSpriteFrameAnimator::ShowFrame()
{
    if (!Object::OperatorBool(rendererTarget.Get()) && !Object::OperatorBool(widgetTarget.Get()))
    {
        rendererTarget = GetComponent<VornaEngine::SpriteRenderer>();
        widgetTarget = GetComponent<UI2DSprite>();
        if (!Object::OperatorBool(rendererTarget.Get()) && !Object::OperatorBool(widgetTarget.Get()))
        {
            SetEnabled(false);
            return;
        }
    }
    // The interval counts from the moment a frame is shown, so a late update delays later frames
    // instead of skipping them. A rate of 20 or -20 gives 0.05 seconds; 0 is left out because it
    // has no interval.
    if (playRate != 0)
        dueTime = Now() + std::fabs(1.0f / float(playRate));
    auto* frame = static_cast<VornaEngine::Sprite*>(frameAssets->GetRef(frameIndex));
    if (Object::OperatorBool(rendererTarget.Get()))
        rendererTarget->SetSpriteProperty(frame);
    else
        widgetTarget->pendingSpriteAsset = frame;
}

VORNA_CLASS_BEGIN(UI2DSpriteFrameAnimator, "", "UI2DSpriteFrameAnimator", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(playRate);
    VORNA_FIELD(useRealTime).Public();
    VORNA_FIELD(repeat).Public();
    VORNA_FIELD(frameAssets).Public();
    VORNA_FIELD(rendererTarget);
    VORNA_FIELD(widgetTarget);
    VORNA_FIELD(frameIndex);
    VORNA_FIELD(dueTime);
    VORNA_NAMED_METHOD("get_isRunning", GetIsRunning);
    VORNA_NAMED_METHOD("get_playRate", GetPlayRate);
    VORNA_NAMED_METHOD("set_playRate", SetPlayRate);
    VORNA_METHOD(Play);
    VORNA_METHOD(Pause);
    VORNA_METHOD(ResetToStart);
    VORNA_METHOD(ShowFrame);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

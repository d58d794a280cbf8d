/*
 * Steps a sprite widget through a sorted list of atlas sprite names. CollectFrames builds that
 * list from the target's atlas and has to run before Update or ResetToStart has anything to show;
 * Start and a changed prefix both call it. Update turns clock time into steps of frameIndex, and
 * ShowFrame hands the name at that index to the target. The running flag is shared: Play, Pause
 * and ResetToStart set it, and Update clears it when a non-repeating run ends.
 */
#include "UIToolkit/UI/UISpriteAnimation.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISprite.h"

void UISpriteAnimation::Construct()
{
    nameStart = System::String::New("");
    frameNames = Managed::New<NameList>();
}

void UISpriteAnimation::SetNameStart(System::String* value)
{
    if (XeloStrings::SameText(nameStart.Get(), value))
        return;
    nameStart = value;
    CollectFrames();
}

void UISpriteAnimation::CollectFrames()
{
    // The target is looked up on the same object only while none is alive, so an assigned one is
    // kept.
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        target = GetComponent<UISprite>();
    frameNames->Clear();
    // The list is already cleared here, so losing the target or atlas leaves no frames, not stale
    // ones.
    if (!VornaEngine::Object::OperatorBool(target.Get()) || !VornaEngine::Object::OperatorBool(target->GetAtlas().Get()))
        return;
    Managed::Ref<UIAtlas::SpriteList> sprites = target->GetAtlas()->GetAllSprites();
    for (int32_t i = 0; i < sprites->GetCount(); ++i)
    {
        System::String* name = (*sprites)[i]->name.Get();
        if (XeloStrings::StartsWith(name, nameStart.Get()))
            frameNames->Add(name);
    }
    std::sort(frameNames->begin(), frameNames->end(), [](const Managed::Ref<System::String>& a, const Managed::Ref<System::String>& b) {
        return XeloStrings::CultureCompare(a.Get(), b.Get()) < 0;
    });
}

// Needs a live target and a frameIndex inside frameNames.
void UISpriteAnimation::ShowFrame()
{
    target->SetSpriteName((*frameNames)[frameIndex].Get());
    if (snapSize)
        target->SnapToPixels();
}

void UISpriteAnimation::Update()
{
    if (!running || frameNames->GetCount() < 2 || !VornaEngine::Application::GetIsPlaying() || playRate <= 0)
        return;
    const float delta = UnscaledClock::GetDeltaTime();
    // The cap also bounds the loop below: after a long stall, a playRate of 30 catches up by about
    // 30 frames at most.
    elapsed += delta < 1.0f ? delta : 1.0f;
    const float rate = 1.0f / float(playRate);
    // The remainder carries over. At playRate 10, 0.25 seconds gives two steps and leaves 0.05 for
    // the next update.
    while (rate < elapsed)
    {
        elapsed = rate > 0.0f ? elapsed - rate : 0.0f;
        if (++frameIndex >= frameNames->GetCount())
        {
            frameIndex = 0;
            running = repeat;
        }
        // When a non-repeating run wraps, running is now false, so frame 0 is not shown and the
        // last frame stays on screen.
        if (running)
            ShowFrame();
    }
}

void UISpriteAnimation::ResetToStart()
{
    running = true;
    frameIndex = 0;
    if (VornaEngine::Object::OperatorBool(target.Get()) && frameNames->GetCount() > 0)
        ShowFrame();
}

VORNA_CLASS_BEGIN(UISpriteAnimation, "", "UISpriteAnimation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Sprite Animation");
    VORNA_FIELD(playRate);
    VORNA_FIELD(nameStart);
    VORNA_FIELD(repeat);
    VORNA_FIELD(snapSize);
    VORNA_FIELD(target);
    VORNA_FIELD(elapsed);
    VORNA_FIELD(frameIndex);
    VORNA_FIELD(running);
    VORNA_FIELD(frameNames);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_frameCount", GetFrameCount);
    VORNA_NAMED_METHOD("get_playRate", GetPlayRate);
    VORNA_NAMED_METHOD("set_playRate", SetPlayRate);
    VORNA_NAMED_METHOD("get_nameStart", GetNameStart);
    VORNA_NAMED_METHOD("set_nameStart", SetNameStart);
    VORNA_NAMED_METHOD("get_repeat", GetRepeat);
    VORNA_NAMED_METHOD("set_repeat", SetRepeat);
    VORNA_NAMED_METHOD("get_isRunning", GetIsRunning);
    VORNA_METHOD(Play);
    VORNA_METHOD(Pause);
    VORNA_METHOD(ResetToStart);
    VORNA_METHOD(CollectFrames);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

/*
 * Runs pooled actions that change values on mesh combiners over time. Begin makes a group current
 * and fills its free list; setters that return the action let a caller configure it in a chain.
 * Each call of End walks the running list, and Update takes an action through delay, start,
 * progress, work and completion. Combiners touched on the way are queued by MarkDirty and have
 * their property block applied once, after the walk. The current group, progress and dirty queue
 * are static, so the actions of a pass share them.
 */
#include "Game/EffectObjects/BatchScope.h"

#include <algorithm>
#include <cmath>

#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"

using gamerequire::Require;
using Managed::Ref;

namespace batchscope
{
// Nearly every node a pass visits is a plain action: comparing the class first spares the
// walk up the class chain (markers and other nodes still take it).
bool IsActionNode(const BatchScopeNode& node, const Managed::Class& actionClass)
{
    const Managed::Class& nodeClass = node.GetClass();
    return &nodeClass == &actionClass || nodeClass.IsSubclassOf(actionClass);
}

// The method is looked up by its registered name and the result is dereferenced at once, so the
// name passed in has to match an entry in the BatchScope class table below.
template<class Handler>
Ref<Handler> Bound(BatchScope* action, const char* method)
{
    return Managed::Cast<Handler>(
        System::MulticastDelegate::Create(Handler::StaticClass(), action, *BatchScope::StaticClass().FindMethod(method)).Get());
}

template<class Handler>
void Combined(Ref<Handler>& list, Handler* handler)
{
    list = Managed::Cast<Handler>(System::MulticastDelegate::Combine(list.Get(), handler).Get());
}

template<class Handler>
void Removed(Ref<Handler>& list, Handler* handler)
{
    list = Managed::Cast<Handler>(System::MulticastDelegate::Remove(list.Get(), handler).Get());
}

// Maps progress from 0 to 1 onto a curve; an unlisted mode is linear. At t = 0.5, mode 2 gives
// 0.25 and mode 3 gives 0.125.
float Ease(int32_t mode, float t, float frequency, float amplitude, float phase)
{
    switch (mode)
    {
    case 1:
        // The constant is two pi, so frequency counts whole waves over the run. With phase 0,
        // frequency 1 and amplitude 2, t = 0.25 gives 2 and t = 1 comes back to about 0.
        return std::sin(phase + t * 6.2831855f * frequency) * amplitude;
    case 2:
        return t * t;
    case 3:
        return t * t * t;
    case 4:
        // Three square roots make the eighth root, which climbs steeply at first: t = 1/256 goes
        // to 1/16, 1/4 and then 1/2.
        return std::sqrt(std::sqrt(std::sqrt(t)));
    default:
        return t;
    }
}
}

void BatchScope::Construct()
{
    delay = 0.0f;
    step = -1;
    value = VornaEngine::Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    // Each action keeps its own default handlers, so a callback can be put back to its default
    // after use without making a new delegate.
    m_DefaultStart = batchscope::Bound<BatchScopeStartHandler>(this, "IgnoreStart");
    m_DefaultComplete = batchscope::Bound<BatchScopeCompleteHandler>(this, "IgnoreComplete");
    m_DefaultCustomUpdate = batchscope::Bound<BatchScopeCustomUpdate>(this, "FinishCustomUpdate");
    m_DefaultProgress = batchscope::Bound<BatchScopeProgressHandler>(this, "IgnoreProgress");
    onStart = m_DefaultStart;
    onComplete = m_DefaultComplete;
    customUpdate = m_DefaultCustomUpdate;
    onProgress = m_DefaultProgress;
    JoinFreeList(s_CurrentGroup);
}

void BatchScope::Begin(int32_t poolSize, bool allowGrowth)
{
    if (s_CurrentGroup != -1)
        return;
    s_CurrentGroup = CreateGroup();
    if (allowGrowth)
    {
        BatchScopeGroup& group = *(*s_Groups)[s_CurrentGroup];
        group.grow = Managed::Cast<BatchScopeGrowHandler>(
            System::MulticastDelegate::Create(BatchScopeGrowHandler::StaticClass(), nullptr, *StaticClass().FindMethod("Grow")).Get());
        group.allowGrowth = true;
    }
    for (int32_t i = 0; i < poolSize; ++i)
        Grow();
}

void BatchScope::Grow()
{
    if (s_CurrentGroup == -1)
        return;
    // The managed constructor joins the new action to the group's free list.
    Managed::New<BatchScope>();
}

// Stopping only sets a flag. The next Update that gets past the delay runs the work at progress 1
// and then completes with stopped = true; an action still waiting counts its delay down first.
void BatchScope::Stop(BatchScope* action)
{
    if (action != nullptr)
        action->stopRequested = true;
}

void BatchScope::StopAll()
{
    if (s_CurrentGroup == -1)
        return;
    // The walk starts behind the list's start marker, and the cast yields null at the end marker,
    // which ends it; with an empty list nothing is flagged.
    for (BatchScopeNode* node = (*s_RunningStarts)[s_CurrentGroup]->runningNext.Get(); auto* action = Managed::As<BatchScope>(node);
         node = action->runningNext.Get())
        action->stopRequested = true;
}

void BatchScope::StopGrowing()
{
    if (s_CurrentGroup != -1)
        (*s_Groups)[s_CurrentGroup]->allowGrowth = false;
}

// A queued combiner's link is set when the next one is queued, and the last one's is cleared
// once the pass is over: a pass that queues the combiners of the one before in the same order
// stores the links they hold (no count changes), where clearing each link first cost two.
inline void BatchScope::MarkDirty(MeshGroupCombiner& combiner)
{
    // Several actions may share a combiner; the flag keeps it in the queue once, so its block is
    // applied once per pass.
    if (combiner.dirtyQueued)
        return;
    combiner.dirtyQueued = true;
    if (s_PassTail != nullptr)
        s_PassTail->dirtyNext = &combiner;
    else
        s_DirtyHead = &combiner;
    s_PassTail = &combiner;
}

void BatchScope::CloseDirtyQueue()
{
    // Links survive from earlier passes. If A, B and C were queued before and only A and B now, B
    // still points to C until this cut, and the drain would run on into C.
    if (s_PassTail != nullptr)
        s_PassTail->dirtyNext = nullptr;
    s_PassTail = nullptr;
    s_DirtyTail = nullptr;
}

inline void BatchScope::StepScroll(float deltaTime, float progress)
{
    // A direction of zero counts as forward. With velocity.x 0.5, a step of 0.02 s and direction
    // -1, value.x falls by 0.01.
    const float sign = direction < 0.0f ? -1.0f : 1.0f;
    value = VornaEngine::Vector4{value.x + sign * velocity.x * deltaTime, value.y + sign * velocity.y * deltaTime, value.z + sign * velocity.z * deltaTime,
                                 value.w + sign * velocity.w * deltaTime};
    MeshGroupCombiner& combiner = Require(target);
    value = combiner.SetWrappedVector(alternateVector, value.x, value.y, value.z, value.w);
    // Without a duration progress stays 0, so the scroll runs until it is stopped.
    finished = progress >= 1.0f;
    MarkDirty(combiner);
}

bool BatchScope::StartWhenDue(float deltaTime)
{
    if (delay > 0.0f)
    {
        delay -= deltaTime;
        if (delay > 0.0f)
            return false;
        // Landing exactly on zero waits for one more pass, with startPending keeping Update on
        // this path. With steps of 0.25, a delay of 0.5 starts on the third pass, while 0.4 goes
        // to 0.15, then below zero, and starts on the second.
        if (delay == 0.0f)
        {
            startPending = true;
            return false;
        }
        startPending = true;
    }
    startPending = false;
    Ref<BatchScopeStartHandler> handler = onStart;
    // The default goes back before the call, so the handler runs once and may set a new start
    // handler without losing it.
    onStart = m_DefaultStart;
    handler->Invoke(nullptr);
    return true;
}

void BatchScope::ReportProgress()
{
    int32_t stepArgument = step;
    float progress = s_Progress;
    void* arguments[] = {&stepArgument, &progress};
    onProgress->Invoke(arguments);
}

void BatchScope::Complete()
{
    Release();
    // The reason is saved and the action's state put back before the handler runs, so settings the
    // handler makes on this action are not wiped afterwards.
    bool stopped = stopRequested;
    Ref<BatchScopeCompleteHandler> handler = onComplete;
    onComplete = m_DefaultComplete;
    stopRequested = false;
    finished = false;
    void* arguments[] = {&stopped};
    handler->Invoke(arguments);
}

inline void BatchScope::Update(float deltaTime)
{
    if ((delay > 0.0f || startPending) && !StartWhenDue(deltaTime))
        return;
    elapsed += deltaTime;
    float progress = stopRequested ? 1.0f : 0.0f;
    if (duration > 0.0f)
    {
        // An elapsed time of 0.3 over a duration of 0.4 gives 0.75; at 0.5 the result is capped at
        // 1. The outer test keeps the division away from zero.
        progress = stopRequested ? 1.0f : std::min(elapsed / duration, 1.0f);
        s_Eased = batchscope::Ease(easing, progress, waveFrequency, waveAmplitude, wavePhase);
    }
    s_Progress = progress;
    if (progressEnabled)
        ReportProgress();
    if (kind == kScroll)
        StepScroll(deltaTime, progress);
    else
    {
        // The target is queued, and has to exist, unless DoKindWork clears this flag.
        bool markTarget = true;
        DoKindWork(deltaTime, markTarget);
        if (markTarget)
            MarkDirty(Require(target));
    }
    // The test comes after the work, so a stopped action still does one last step.
    if (stopRequested || finished)
        Complete();
}

void BatchScope::End()
{
    if (s_CurrentGroup == -1)
        return;
    ++s_FrameCounter;
    // A pass that raised, or an outer one this pass runs inside, leaves its queue as it was.
    CloseDirtyQueue();
    s_DirtyHead = nullptr;
    const float deltaTime = VornaEngine::Time::GetDeltaTime();
    // The next node is read after each update: a released node keeps its next link. The group's
    // lists hold every node, so the walk needs no references of its own (each would cost two
    // atomic count changes per action).
    // The walk ends at the first node that is not an action (the list's end marker); the class
    // is looked up once for the walk.
    const Managed::Class& actionClass = BatchScope::StaticClass();
    try
    {
        for (BatchScopeNode* node = (*s_RunningStarts)[s_CurrentGroup]->runningNext.Get(); node != nullptr && batchscope::IsActionNode(*node, actionClass);)
        {
            auto* action = static_cast<BatchScope*>(node);
            action->Update(deltaTime);
            node = action->runningNext.Get();
        }
    }
    catch (...)
    {
        // The queue as far as it got, with its tail.
        MeshGroupCombiner* tail = s_PassTail;
        // Closing the queue clears both tails, so the pass tail is saved before it and stored
        // after it.
        CloseDirtyQueue();
        s_DirtyTail = tail;
        throw;
    }
    MeshGroupCombiner* const tail = s_PassTail;
    CloseDirtyQueue();
    // The list's links hold every queued combiner, and applying a block runs no managed code:
    // the drain walks the links as they are and empties the list once, instead of moving the
    // head (two atomic count changes per combiner, and two more for a reference of its own).
    // A raised exception leaves the head at the combiner that raised, as moving it would.
    MeshGroupCombiner* head = s_DirtyHead.Get();
    try
    {
        for (; head != nullptr; head = head->dirtyNext.Get())
        {
            head->ApplyPropertyBlock();
            head->dirtyQueued = false;
        }
    }
    catch (...)
    {
        s_DirtyHead = head;
        s_DirtyTail = tail;
        throw;
    }
    s_DirtyHead = nullptr;
}

void BatchScope::CycleStep()
{
    if (loops <= 0)
        return;
    // The old count is compared: 3 loops go to 2, 1 and 0, and the third call sets finished. A
    // count that starts at zero or less never finishes here.
    if (loops-- == 1)
        finished = true;
}

BatchScope* BatchScope::UseAlternateVector()
{
    alternateVector = true;
    return this;
}

BatchScope* BatchScope::SetEasing(int32_t mode, float frequency, float amplitude, float phase)
{
    easing = mode;
    waveFrequency = frequency;
    waveAmplitude = amplitude;
    wavePhase = phase;
    return this;
}

BatchScope* BatchScope::SetDelay(float seconds, BatchScopeStartHandler* handler)
{
    delay = seconds;
    // Null keeps the handler already set, unlike SetOnStart, which stores what it is given.
    if (handler != nullptr)
        onStart = handler;
    return this;
}

BatchScope* BatchScope::SetOnStart(BatchScopeStartHandler* handler)
{
    onStart = handler;
    return this;
}

BatchScope* BatchScope::SetOnComplete(BatchScopeCompleteHandler* handler)
{
    onComplete = handler;
    return this;
}

// Storing a handler does not switch reports on; Update sends them only while progressEnabled is
// set.
BatchScope* BatchScope::SetOnProgress(BatchScopeProgressHandler* handler)
{
    onProgress = handler;
    return this;
}

BatchScope* BatchScope::SetDuration(float seconds)
{
    duration = seconds;
    return this;
}

BatchScope* BatchScope::SetAcceleration(float factor)
{
    // Taken from the target speed held now, so a later SetTargetSpeed does not rescale it: a
    // target of -4 and a factor of 0.5 give 2.
    acceleration = std::fabs(targetSpeed) * factor;
    return this;
}

// Returns true when there is no acceleration and the new speed applied at once; false means speed
// was left as it was.
bool BatchScope::SetTargetSpeed(float newSpeed)
{
    targetSpeed = newSpeed;
    const bool still = VornaEngine::Mathf::NearlyEqual(acceleration, 0.0f);
    if (still)
        speed = newSpeed;
    return still;
}

void BatchScope::AddOnStart(BatchScopeStartHandler* handler)
{
    batchscope::Combined(onStart, handler);
}

void BatchScope::RemoveOnStart(BatchScopeStartHandler* handler)
{
    batchscope::Removed(onStart, handler);
}

void BatchScope::AddOnComplete(BatchScopeCompleteHandler* handler)
{
    batchscope::Combined(onComplete, handler);
}

void BatchScope::RemoveOnComplete(BatchScopeCompleteHandler* handler)
{
    batchscope::Removed(onComplete, handler);
}

void BatchScope::AddCustomUpdate(BatchScopeCustomUpdate* handler)
{
    batchscope::Combined(customUpdate, handler);
}

void BatchScope::RemoveCustomUpdate(BatchScopeCustomUpdate* handler)
{
    batchscope::Removed(customUpdate, handler);
}

void BatchScope::AddOnProgress(BatchScopeProgressHandler* handler)
{
    batchscope::Combined(onProgress, handler);
}

void BatchScope::RemoveOnProgress(BatchScopeProgressHandler* handler)
{
    batchscope::Removed(onProgress, handler);
}

// Each handler class declares what its Invoke takes, and the pointer arrays built in Complete and
// ReportProgress have to match it in order and type: one bool for completion, an int32_t and then
// a float for progress.
VORNA_CLASS_BEGIN(BatchScopeStartHandler, "", "BatchScopeStartHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BatchScopeCompleteHandler, "", "BatchScopeCompleteHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(bool)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BatchScopeCustomUpdate, "", "BatchScopeCustomUpdate", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<bool(MeshGroupCombiner*, float, float, float)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BatchScopeProgressHandler, "", "BatchScopeProgressHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(int32_t, float)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BatchScope, "", "BatchScope", GetGameAssembly, Managed::kClassPublic)
    VORNA_STATIC_FIELD(s_FrameCounter);
    VORNA_STATIC_FIELD(s_CurrentGroup);
    VORNA_STATIC_FIELD(s_Progress);
    VORNA_STATIC_FIELD(s_Eased);
    VORNA_STATIC_FIELD(s_ScratchA);
    VORNA_STATIC_FIELD(s_ScratchB);
    VORNA_STATIC_FIELD(s_DirtyHead);
    VORNA_STATIC_FIELD(s_DirtyTail);
    VORNA_FIELD(kind).Public();
    VORNA_FIELD(target).Public();
    VORNA_FIELD(delay).Public();
    VORNA_FIELD(step).Public();
    VORNA_FIELD(velocity).Public();
    VORNA_FIELD(value).Public();
    VORNA_FIELD(elapsed).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(paramA).Public();
    VORNA_FIELD(paramB).Public();
    VORNA_FIELD(paramC).Public();
    VORNA_FIELD(indexA).Public();
    VORNA_FIELD(indexB).Public();
    VORNA_FIELD(shakeTransform).Public();
    VORNA_FIELD(basePosition).Public();
    VORNA_FIELD(colourFrom).Public();
    VORNA_FIELD(colourTo).Public();
    VORNA_FIELD(channel).Public();
    VORNA_FIELD(vectorFrom).Public();
    VORNA_FIELD(vectorTo).Public();
    VORNA_FIELD(pairFrom).Public();
    VORNA_FIELD(pairTo).Public();
    VORNA_FIELD(scaleFrom).Public();
    VORNA_FIELD(scaleTo).Public();
    VORNA_FIELD(scaleNow).Public();
    VORNA_FIELD(loops).Public();
    VORNA_FIELD(frame).Public();
    VORNA_FIELD(endFrame).Public();
    VORNA_FIELD(restartFrame).Public();
    VORNA_FIELD(nextFrame).Public();
    VORNA_FIELD(direction).Public();
    VORNA_FIELD(stopRequested).Public();
    VORNA_FIELD(finished).Public();
    VORNA_FIELD(waveFrequency).Public();
    VORNA_FIELD(waveAmplitude).Public();
    VORNA_FIELD(wavePhase).Public();
    VORNA_FIELD(alternateVector).Public();
    VORNA_FIELD(easing).Public();
    VORNA_FIELD(targetSpeed).Public();
    VORNA_FIELD(speed).Public();
    VORNA_FIELD(acceleration).Public();
    VORNA_FIELD(framePosition).Public();
    VORNA_FIELD(firstFrame).Public();
    VORNA_FIELD(lastFrame).Public();
    VORNA_FIELD(progressEnabled).Public();
    VORNA_FIELD(onStart);
    VORNA_FIELD(onComplete);
    VORNA_FIELD(customUpdate);
    VORNA_FIELD(onProgress);
    VORNA_FIELD(startPending);
    VORNA_FIELD(m_DefaultStart);
    VORNA_FIELD(m_DefaultComplete);
    VORNA_FIELD(m_DefaultCustomUpdate);
    VORNA_FIELD(m_DefaultProgress);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Begin);
    VORNA_METHOD(End);
    VORNA_METHOD(Grow);
    VORNA_METHOD(Stop);
    VORNA_METHOD(StopAll);
    VORNA_METHOD(StopGrowing);
    VORNA_METHOD(Scroll);
    VORNA_METHOD(LoopVector);
    VORNA_METHOD(FrameGrid);
    VORNA_METHOD(FrameRun);
    VORNA_METHOD(BlendedFrameGrid);
    VORNA_METHOD(RandomVector);
    VORNA_METHOD(Scale);
    VORNA_METHOD(Pulse);
    VORNA_METHOD(TriplePulse);
    VORNA_METHOD(Flicker);
    VORNA_METHOD(ChannelLight);
    VORNA_METHOD(Jitter);
    VORNA_METHOD(SecondColour);
    VORNA_METHOD(Intensity);
    VORNA_METHOD(Colour);
    VORNA_METHOD(Blend);
    VORNA_METHOD(RandomBlend);
    VORNA_METHOD(VectorSwitch);
    VORNA_METHOD(UvSetSwitch);
    VORNA_METHOD(Shake);
    VORNA_METHOD(Custom);
    VORNA_METHOD(UseAlternateVector);
    VORNA_METHOD(SetEasing);
    VORNA_METHOD(SetDelay);
    VORNA_METHOD(SetOnStart);
    VORNA_METHOD(SetOnComplete);
    VORNA_METHOD(SetOnProgress);
    VORNA_METHOD(SetDuration);
    VORNA_METHOD(SetAcceleration);
    VORNA_METHOD(SetTargetSpeed);
    // The add_ and remove_ prefixes are the names .NET gives to an event's accessors.
    VORNA_NAMED_METHOD("add_onStart", AddOnStart);
    VORNA_NAMED_METHOD("remove_onStart", RemoveOnStart);
    VORNA_NAMED_METHOD("add_onComplete", AddOnComplete);
    VORNA_NAMED_METHOD("remove_onComplete", RemoveOnComplete);
    VORNA_NAMED_METHOD("add_customUpdate", AddCustomUpdate);
    VORNA_NAMED_METHOD("remove_customUpdate", RemoveCustomUpdate);
    VORNA_NAMED_METHOD("add_onProgress", AddOnProgress);
    VORNA_NAMED_METHOD("remove_onProgress", RemoveOnProgress);
    // Construct looks these four up by name for the default handlers, so renaming one here means
    // changing it there too.
    VORNA_METHOD(IgnoreStart);
    VORNA_METHOD(IgnoreComplete);
    VORNA_METHOD(FinishCustomUpdate);
    VORNA_METHOD(IgnoreProgress);
VORNA_CLASS_END

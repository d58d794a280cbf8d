// The action kinds: what each factory sets and what each kind does per update.
#include <algorithm>
#include <cmath>

#include "Game/EffectObjects/BatchScope.h"
#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"

using gamerequire::Require;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace batchscopekinds
{
constexpr float kPi = 3.14159265f;

// Does not clamp t: a t outside 0 to 1 goes past the ends. Callers that need the range kept pass t
// through Clamp01 first.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Clamp01(float t)
{
    return std::min(std::max(t, 0.0f), 1.0f);
}

Vector4 Lerp4(const Vector4& a, const Vector4& b, float t)
{
    return Vector4{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

// Switches only the renderer. The combiner's own active state is separate, and kinds that end with
// SetActive(false) change both.
void SetRendererEnabled(MeshGroupCombiner& combiner, bool enabled)
{
    Require(combiner.targetRenderer).SetEnabled(enabled);
}

// Every third pass of the update.
bool OnThirdPass()
{
    // The counter is shared, so actions that test it change on the same passes (0, 3, 6 and so
    // on), and what they wrote stays for the two passes between.
    return BatchScope::s_FrameCounter % 3 == 0;
}
}

using namespace batchscopekinds;

// Moves a node from the current group's free list to its running list and sets the fields shared
// by the kinds. Returns null with no current group or when Take has no node, so each factory tests
// the result before it writes its own fields. Fields not set here or by the factory are not reset
// at this point.
BatchScope* BatchScope::TakeAction(int32_t actionKind, MeshGroupCombiner* actionTarget, float actionDuration)
{
    if (s_CurrentGroup == -1)
        return nullptr;
    BatchScope* action = Managed::As<BatchScope>(Take(s_CurrentGroup));
    if (action == nullptr)
        return nullptr;
    action->kind = actionKind;
    action->target = actionTarget;
    action->duration = actionDuration;
    // A recycled node would otherwise start where its last run ended and finish at once.
    action->elapsed = 0.0f;
    return action;
}

BatchScope* BatchScope::Scroll(MeshGroupCombiner* target, float vx, float vy, float vz, float vw, float duration)
{
    BatchScope* action = TakeAction(kScroll, target, duration);
    if (action != nullptr)
    {
        action->velocity = Vector4{vx, vy, vz, vw};
        action->direction = 1.0f;
    }
    return action;
}

BatchScope* BatchScope::LoopVector(MeshGroupCombiner* target, int32_t loops, const Vector4& from, const Vector4& to, float duration)
{
    BatchScope* action = TakeAction(kLoopVector, target, duration);
    if (action != nullptr)
    {
        action->loops = loops;
        // The pair fields are shared with VectorSwitch. The update fades between them here, while
        // a switch jumps from one to the other.
        action->pairFrom = from;
        action->pairTo = to;
    }
    return action;
}

// Cells are numbered along the rows, with `columns` cells to a row. startFrame is the first cell
// shown and the one each cycle returns to; endFrame is exclusive, so 0 and 4 show cells 0 to 3.
// The action's duration is the time of one cell, not of the whole run.
BatchScope* BatchScope::FrameGrid(MeshGroupCombiner* target, int32_t columns, int32_t startFrame, int32_t endFrame, int32_t loops, float cellWidth,
                                  float cellHeight, float frameTime)
{
    BatchScope* action = TakeAction(kFrameGrid, target, frameTime);
    if (action != nullptr)
    {
        action->indexA = columns;
        action->frame = startFrame;
        action->restartFrame = startFrame;
        action->endFrame = endFrame;
        action->loops = loops;
        action->paramA = cellWidth;
        action->paramB = cellHeight;
        // Puts elapsed beyond the cell time, so that the first update already draws startFrame
        // instead of waiting one cell time. This has to follow TakeAction, which sets elapsed to
        // 0.
        action->elapsed = frameTime + 1.0f;
        action->direction = 1.0f;
    }
    return action;
}

// Has the same set-up as the plain grid, so only the kind differs. The update then also writes the
// following cell and a blend value.
BatchScope* BatchScope::BlendedFrameGrid(MeshGroupCombiner* target, int32_t columns, int32_t startFrame, int32_t endFrame, int32_t loops,
                                         float cellWidth, float cellHeight, float frameTime)
{
    BatchScope* action = FrameGrid(target, columns, startFrame, endFrame, loops, cellWidth, cellHeight, frameTime);
    if (action != nullptr)
        action->kind = kBlendedFrameGrid;
    return action;
}

BatchScope* BatchScope::FrameRun(MeshGroupCombiner* target, int32_t first, int32_t frameCount, int32_t loops, float runSpeed, float duration)
{
    BatchScope* action = TakeAction(kFrameRun, target, duration);
    if (action != nullptr)
    {
        action->loops = loops;
        action->firstFrame = float(first);
        action->framePosition = float(first);
        // The last frame is inclusive: first 4 with a count of 8 gives 11.
        action->lastFrame = float(first + frameCount - 1);
        action->speed = runSpeed;
        // The target is a magnitude while speed keeps its sign. With acceleration at 0 the ramp in
        // StepFrameRun changes nothing, so a run started at -2 keeps going backwards at -2 until
        // an acceleration is set.
        action->targetSpeed = std::fabs(runSpeed);
        action->acceleration = 0.0f;
    }
    return action;
}

BatchScope* BatchScope::RandomVector(MeshGroupCombiner* target, float duration)
{
    return TakeAction(kRandomVector, target, duration);
}

BatchScope* BatchScope::Scale(MeshGroupCombiner* target, const Vector2& from, const Vector2& to, float duration)
{
    BatchScope* action = TakeAction(kScale, target, duration);
    if (action != nullptr)
    {
        action->scaleFrom = from;
        action->scaleTo = to;
    }
    return action;
}

BatchScope* BatchScope::Pulse(MeshGroupCombiner* target, float amplitude, float duration)
{
    BatchScope* action = TakeAction(kPulse, target, duration);
    if (action != nullptr)
    {
        action->paramA = amplitude;
        action->step = 0;
        // A triple pulse or a flicker leaves its combiner inactive when it finishes, so the
        // combiner is made active again before a pulse.
        Require(target).SetActive(true);
    }
    return action;
}

BatchScope* BatchScope::TriplePulse(MeshGroupCombiner* target, float amplitude, float duration)
{
    BatchScope* action = TakeAction(kTriplePulse, target, duration);
    if (action != nullptr)
    {
        action->paramA = amplitude;
        // A finished triple pulse leaves step at -1, where the update matches no branch and never
        // sets finished. The sequence has to begin at 0.
        action->step = 0;
    }
    return action;
}

BatchScope* BatchScope::Flicker(MeshGroupCombiner* target, float amplitude, float duration)
{
    BatchScope* action = TakeAction(kFlicker, target, duration);
    if (action != nullptr)
    {
        action->paramA = amplitude;
        // 0 is the lit state and 1 the dark one. A finished flicker leaves -1, which would draw
        // nothing until the time ran out.
        action->step = 0;
    }
    return action;
}

BatchScope* BatchScope::ChannelLight(MeshGroupCombiner* target, int32_t lightChannel, const Vector3& position, float minimum, float maximum,
                                     float duration)
{
    BatchScope* action = TakeAction(kChannelLight, target, duration);
    if (action != nullptr)
    {
        action->channel = lightChannel;
        action->paramA = minimum;
        action->paramB = maximum;
        // The position is written once here, not on each update. The last update clears the
        // channel's vector again.
        Require(target).SetChannelPosition(lightChannel, position);
    }
    return action;
}

BatchScope* BatchScope::Jitter(MeshGroupCombiner* target, float minimum, float maximum, float jitter, float duration)
{
    BatchScope* action = TakeAction(kJitter, target, duration);
    if (action != nullptr)
    {
        action->paramA = minimum;
        action->paramB = maximum;
        action->paramC = jitter;
    }
    return action;
}

BatchScope* BatchScope::SecondColour(MeshGroupCombiner* target, const Vector4& from, const Vector4& to, float duration)
{
    BatchScope* action = TakeAction(kSecondColour, target, duration);
    if (action != nullptr)
    {
        action->vectorFrom = from;
        action->vectorTo = to;
    }
    return action;
}

// For kinds whose whole set-up is two floats. The update decides what they mean: Intensity follows
// eased progress between them, Blend plain progress.
BatchScope* BatchScope::TakeRangeAction(int32_t kind, MeshGroupCombiner* target, float from, float to, float duration)
{
    BatchScope* action = TakeAction(kind, target, duration);
    if (action != nullptr)
    {
        action->paramA = from;
        action->paramB = to;
    }
    return action;
}

BatchScope* BatchScope::Intensity(MeshGroupCombiner* target, float from, float to, float duration)
{
    return TakeRangeAction(kIntensity, target, from, to, duration);
}

BatchScope* BatchScope::Colour(MeshGroupCombiner* target, const Vector3& from, const Vector3& to, float duration)
{
    BatchScope* action = TakeAction(kColour, target, duration);
    if (action != nullptr)
    {
        action->colourFrom = Vector4{from.x, from.y, from.z, 1.0f};
        action->colourTo = Vector4{to.x, to.y, to.z, 1.0f};
    }
    return action;
}

BatchScope* BatchScope::Blend(MeshGroupCombiner* target, float from, float to, float duration)
{
    return TakeRangeAction(kBlend, target, from, to, duration);
}

BatchScope* BatchScope::RandomBlend(MeshGroupCombiner* target, float duration)
{
    return TakeRangeAction(kRandomBlend, target, 0.0f, 1.0f, duration);
}

BatchScope* BatchScope::VectorSwitch(MeshGroupCombiner* target, const Vector4& from, const Vector4& to, float duration)
{
    BatchScope* action = TakeAction(kVectorSwitch, target, duration);
    if (action != nullptr)
    {
        action->pairFrom = from;
        action->pairTo = to;
    }
    return action;
}

BatchScope* BatchScope::UvSetSwitch(MeshGroupCombiner* target, int32_t setA, int32_t setB, float duration)
{
    BatchScope* action = TakeAction(kUvSetSwitch, target, duration);
    if (action != nullptr)
    {
        action->indexA = setA;
        action->indexB = setB;
    }
    return action;
}

BatchScope* BatchScope::Shake(VornaEngine::Transform* transform, float amplitude, float duration)
{
    // A shake moves a transform and has no combiner, so target is null and its case in DoKindWork
    // must keep markTarget false.
    BatchScope* action = TakeAction(kShake, nullptr, duration);
    if (action != nullptr)
    {
        action->shakeTransform = transform;
        action->paramA = amplitude;
        // The rest position is taken when the action is made. Offsets are measured from it and the
        // end returns to it, so other movement of the transform during the shake is overwritten.
        action->basePosition = Require(transform).GetPosition();
    }
    return action;
}

BatchScope* BatchScope::Custom(MeshGroupCombiner* target, BatchScopeCustomUpdate* handler, float initialElapsed, float duration)
{
    BatchScope* action = TakeAction(kCustom, target, duration);
    if (action != nullptr)
    {
        action->customUpdate = handler;
        // Replaces the 0 from TakeAction, so that a run can begin part of the way in: 1 second of
        // a 4 second duration starts it a quarter through.
        action->elapsed = initialElapsed;
        action->SetEasing(0, 1.0f, 1.0f, 0.0f);
    }
    return action;
}

// Keeps in `value` what the combiner returns, which need not equal the numbers passed in.
// alternateVector is handed on so that the combiner picks the vector to write.
void BatchScope::WriteVector(float x, float y, float z, float w)
{
    value = Require(target).SetWrappedVector(alternateVector, x, y, z, w);
}

// Called after the current cell is drawn. The end is found by equality, so startFrame has to lie
// below endFrame. With start 0 and end 4, frame 3 steps to 4, goes back to 0 and counts as one
// cycle.
void BatchScope::AdvanceGridFrame()
{
    if (++frame == endFrame)
    {
        frame = restartFrame;
        CycleStep();
    }
}

void BatchScope::StepFrameRun(float deltaTime)
{
    if (!VornaEngine::Mathf::NearlyEqual(speed, targetSpeed))
    {
        const float change = acceleration * deltaTime;
        // The min and max stop the ramp at the target instead of passing it: speed 2, target 3,
        // acceleration 4 and a delta of 0.5 give a change of 2, and min(4, 3) leaves 3.
        speed = speed < targetSpeed ? std::min(speed + change, targetSpeed) : std::max(speed - change, targetSpeed);
    }
    framePosition += speed * deltaTime;
    if (framePosition > lastFrame)
    {
        framePosition = firstFrame + (framePosition - lastFrame + 1.0f);
        CycleStep();
    }
    else if (framePosition < firstFrame)
    {
        framePosition = lastFrame - (firstFrame - framePosition);
        CycleStep();
    }
}

// Does one update of the action's kind from s_Progress and s_Eased, which must already hold this
// action's values. A case sets finished when its run is over and clears markTarget when the
// combiner has no property block change to apply. Scrolling is stepped elsewhere and has no case
// here.
void BatchScope::DoKindWork(float deltaTime, bool& markTarget)
{
    const float t = s_Progress;
    const float e = s_Eased;
    switch (kind)
    {
    case kLoopVector:
        value = Lerp4(pairFrom, pairTo, Clamp01(t));
        WriteVector(value.x, value.y, value.z, value.w);
        if (t >= 1.0f)
        {
            // The clamped end value is written before the restart, so each cycle reaches pairTo
            // exactly. Time beyond the duration is dropped, not carried into the next cycle.
            elapsed = 0.0f;
            CycleStep();
        }
        break;
    case kFrameGrid:
    case kBlendedFrameGrid:
    {
        // Between cell changes a plain grid has nothing to write and skips the block apply, while
        // a blended one moves its blend value.
        if (t < 1.0f)
        {
            if (kind == kBlendedFrameGrid)
                Require(target).SetFloatProperty1(t);
            else
                markTarget = false;
            break;
        }
        const int32_t columns = indexA;
        // Integer division by zero is undefined in C++, so it is turned into the managed exception
        // before the lambdas divide.
        if (columns == 0)
            Managed::Raise<System::DivideByZeroException>();
        auto cellU = [&](int32_t f) { return paramA * float(f % columns); };
        // Rows count downwards from v = 1. With 4 columns and cells of 0.25 by 0.25, frame 6 is
        // column 2 of row 1, giving u = 0.5 and v = 0.75.
        auto cellV = [&](int32_t f) { return 1.0f - paramB * float(f / columns); };
        if (kind == kBlendedFrameGrid)
        {
            Require(target).SetFloatProperty1(0.0f);
            // Wraps by the same rule as AdvanceGridFrame, so the cell written as next here is the
            // current one at the following change. As the blend value goes back to 0 at that
            // moment, the picture carries on without a jump.
            nextFrame = frame + 1 == endFrame ? restartFrame : frame + 1;
            WriteVector(cellU(frame), cellV(frame), cellU(nextFrame), cellV(nextFrame));
        }
        else
            WriteVector(cellU(frame), cellV(frame), cellU(frame), cellV(frame));
        elapsed = 0.0f;
        AdvanceGridFrame();
        break;
    }
    case kFrameRun:
        // Shows the frame before stepping, so the first update shows firstFrame. The cast drops
        // the fraction: position 4.9 still shows frame 4.
        Require(target).SetUvFrame(int32_t(framePosition));
        StepFrameRun(deltaTime);
        // Keeps a finish that is already set, where a plain assignment would clear it while t is
        // below 1.
        finished = finished || t >= 1.0f;
        markTarget = false;
        break;
    case kRandomVector:
        // velocity only stores the four random numbers here; a new set is drawn on each update.
        velocity = Vector4{VornaEngine::Random::GetValue(), VornaEngine::Random::GetValue(), VornaEngine::Random::GetValue(),
                           VornaEngine::Random::GetValue()};
        WriteVector(velocity.x, velocity.y, velocity.z, velocity.w);
        finished = t >= 1.0f;
        break;
    case kScale:
        if (t < 1.0f)
        {
            const float f = Clamp01(e);
            scaleNow = Vector2{Lerp(scaleFrom.x, scaleTo.x, f), Lerp(scaleFrom.y, scaleTo.y, f)};
            Require(target).SetVectorProperty8XY(scaleNow.x, scaleNow.y);
        }
        else
        {
            // Ends at a scale of 1 by 1 whatever scaleTo holds; scaleNow keeps the last blended
            // value.
            Require(target).SetVectorProperty8XY(1.0f, 1.0f);
            finished = true;
        }
        break;
    case kPulse:
    {
        MeshGroupCombiner& combiner = Require(target);
        SetRendererEnabled(combiner, true);
        // Half a sine wave: 0 at the start, paramA at t = 0.5 and back towards 0 at the end, where
        // 0 is written exactly and the renderer goes off.
        if (t < 1.0f)
            combiner.SetFloatProperty0(std::sin(t * kPi) * paramA);
        else
        {
            combiner.SetFloatProperty0(0.0f);
            SetRendererEnabled(combiner, false);
            finished = true;
        }
        break;
    }
    case kTriplePulse:
    {
        MeshGroupCombiner& combiner = Require(target);
        SetRendererEnabled(combiner, true);
        if (step >= 0 && step <= 2)
        {
            // Three short pulses of a fifth of the duration each come before a full-length one, so
            // a duration of 1 runs for about 1.6 seconds. Each step restarts elapsed and has its
            // own length, which is why the shared t is not used.
            const float local = elapsed / (duration * 0.2f);
            if (local >= 1.0f)
            {
                elapsed = 0.0f;
                ++step;
            }
            else
                combiner.SetFloatProperty0(VornaEngine::Mathf::PingPongFloat(local, paramA));
        }
        else if (step == 3)
        {
            const float local = elapsed / duration;
            if (local < 1.0f)
                combiner.SetFloatProperty0(std::sin(local * kPi) * paramA);
            else
            {
                combiner.SetFloatProperty0(0.0f);
                Require(combiner.GetGameObject()->GetComponent<VornaEngine::Renderer>()).SetEnabled(false);
                combiner.SetActive(false);
                finished = true;
                step = -1;
            }
        }
        break;
    }
    case kFlicker:
    {
        MeshGroupCombiner& combiner = Require(target);
        SetRendererEnabled(combiner, true);
        if (t < 1.0f)
        {
            const int32_t roll = VornaEngine::Random::RangeInt(0, 100);
            // In the lit state about 40 of 100 rolls draw the sine value. The others write 0 and
            // go to the dark state, whose next update only returns to lit without writing, so a
            // dark spell covers at least two updates.
            if (step == 0 && roll < 40)
                combiner.SetFloatProperty0(std::sin(t * kPi) * paramA);
            else if (step == 0)
            {
                combiner.SetFloatProperty0(0.0f);
                step = 1;
            }
            else if (step == 1)
                step = 0;
        }
        else
        {
            combiner.SetFloatProperty0(0.0f);
            combiner.SetActive(false);
            SetRendererEnabled(combiner, false);
            finished = true;
            step = -1;
        }
        break;
    }
    case kChannelLight:
    {
        MeshGroupCombiner& combiner = Require(target);
        SetRendererEnabled(combiner, true);
        // The scratch values are shared statics, valid only until the next channel light runs, so
        // they are used at once. New random levels are drawn on each update.
        s_ScratchA = Lerp(0.15f, 0.25f, VornaEngine::Random::GetValue());
        s_ScratchB = VornaEngine::Random::Range(paramA, paramB);
        combiner.SetChannelFloat(channel, s_ScratchA);
        combiner.SetFloatProperty0(s_ScratchB);
        // Comes after the random writes so that the zeros are what remains in the combiner.
        if (t >= 1.0f)
        {
            combiner.SetChannelFloat(channel, 0.0f);
            combiner.SetFloatProperty0(0.0f);
            combiner.ClearChannelVector(channel);
            SetRendererEnabled(combiner, false);
            finished = true;
        }
        break;
    }
    case kJitter:
        // The random part is added to progress before the clamp, so with a positive paramC it only
        // pushes towards paramB and never beyond it. The channel is 0 whatever the action's
        // channel field holds.
        Require(target).SetChannelFloat(0, Lerp(paramA, paramB, Clamp01(e + VornaEngine::Random::Range(0.0f, paramC))));
        finished = t >= 1.0f;
        break;
    case kSecondColour:
    {
        // The clamp keeps the colour between its two ends even when easing leaves 0 to 1.
        const Vector4 c = Lerp4(vectorFrom, vectorTo, Clamp01(e));
        Require(target).SetVectorProperty2(c.x, c.y, c.z, c.w);
        finished = t >= 1.0f;
        break;
    }
    case kIntensity:
        Require(target).SetFloatProperty0(Lerp(paramA, paramB, Clamp01(e)));
        finished = t >= 1.0f;
        break;
    case kColour:
    {
        const Vector4 c = Lerp4(colourFrom, colourTo, Clamp01(e));
        Require(target).SetVectorProperty1(c.x, c.y, c.z, c.w);
        finished = t >= 1.0f;
        break;
    }
    case kBlend:
        // Follows plain progress, so easing has no effect on this kind.
        Require(target).SetFloatProperty1(Lerp(paramA, paramB, t));
        finished = t >= 1.0f;
        break;
    case kRandomBlend:
        if (OnThirdPass())
            Require(target).SetFloatProperty1(VornaEngine::Random::GetValue());
        finished = t >= 1.0f;
        break;
    case kVectorSwitch:
        // Compares the times directly, so a zero duration goes straight to the end value without a
        // division.
        if (elapsed < duration)
        {
            if (OnThirdPass())
            {
                const Vector4& shown = VornaEngine::Random::RangeInt(0, 100) < 50 ? pairFrom : pairTo;
                WriteVector(shown.x, shown.y, shown.z, shown.w);
            }
        }
        else
        {
            // The random picks may have stopped on either vector, so the last update settles on
            // pairTo on whatever pass it falls.
            WriteVector(pairTo.x, pairTo.y, pairTo.z, pairTo.w);
            finished = true;
        }
        break;
    case kUvSetSwitch:
        if (elapsed < duration)
        {
            if (OnThirdPass())
                Require(target).SetUvFrame(VornaEngine::Random::RangeInt(0, 100) < 50 ? indexA : indexB);
        }
        else
        {
            Require(target).SetUvFrame(indexB);
            finished = true;
        }
        markTarget = false;
        break;
    case kShake:
    {
        VornaEngine::Transform& shaken = Require(shakeTransform);
        if (t < 1.0f)
        {
            // The shake grows with eased progress: with paramA 0.5 and e = 0.4, each axis moves by
            // up to 0.2 either way. Offsets start from the rest position each time, so they do not
            // add up.
            const float a = Lerp(0.0f, paramA, Clamp01(e));
            shaken.SetPosition(Vector3{basePosition.x + VornaEngine::Random::Range(-a, a), basePosition.y + VornaEngine::Random::Range(-a, a),
                                       basePosition.z + VornaEngine::Random::Range(-a, a)});
        }
        else
        {
            shaken.SetPosition(basePosition);
            finished = true;
        }
        markTarget = false;
        break;
    }
    case kCustom:
    {
        MeshGroupCombiner* argumentTarget = target.Get();
        float progress = t;
        float eased = e;
        float seconds = elapsed;
        // Invoke takes the addresses of the arguments. They point to local copies, so a handler
        // that changes its parameters does not alter the action's time.
        void* arguments[] = {&argumentTarget, &progress, &eased, &seconds};
        finished = Managed::UnboxAs<bool>(Require(customUpdate).Invoke(arguments));
        if (finished || stopRequested)
            customUpdate = m_DefaultCustomUpdate;
        // Tested after the call, because the handler may have destroyed the combiner; a custom
        // action may also have had none from the start.
        markTarget = VornaEngine::Object::OperatorBool(target.Get());
        break;
    }
    default:
        markTarget = false;
        break;
    }
}

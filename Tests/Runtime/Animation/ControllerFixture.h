// What the controller tests share: one-second sliding clips, a test controller over them, a
// controller playable playing it (stepped by hand, as the director's frames would), and the
// descriptions of conditions and transitions.
#pragma once

#include <vector>

#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"

// The condition keeps the hash of the name, not the name itself, so the spelling must match the
// controller's parameter exactly.
inline Kinetra::ConditionConstant Condition(uint32_t mode, const char* parameter, float threshold = 0.0f)
{
    return Kinetra::ConditionConstant{mode, Kinetra::ControllerNameHash(parameter), threshold};
}

inline Kinetra::TransitionDescription Transition(uint32_t destination, float duration, std::vector<Kinetra::ConditionConstant> conditions = {})
{
    Kinetra::TransitionDescription transition;
    transition.destination = destination;
    transition.duration = duration;
    transition.conditions = std::move(conditions);
    return transition;
}

// Goes through Transition for the shared fields, then sets the exit time together with its flag;
// setting exitTime alone would leave hasExitTime at its default.
inline Kinetra::TransitionDescription ExitTransition(uint32_t destination, float exitTime, float duration,
                                                     std::vector<Kinetra::ConditionConstant> conditions = {})
{
    Kinetra::TransitionDescription transition = Transition(destination, duration, std::move(conditions));
    transition.hasExitTime = true;
    transition.exitTime = exitTime;
    return transition;
}

inline Kinetra::LayerDescription Layer(uint32_t stateMachine, uint32_t motionSet = 0, float weight = 1.0f)
{
    Kinetra::LayerDescription layer;
    layer.stateMachine = stateMachine;
    layer.motionSetIndex = motionSet;
    layer.defaultWeight = weight;
    return layer;
}

// Runs controller playables without a director. Play creates a playable and registers it for
// deletion, MakeController hands the controller's ID to the base fixture, and Step takes a
// playable through one frame. The frame number and play time belong to the fixture, so several
// playables stepped in turn share one clock.
class ControllerTest : public AnimatorTest
{
protected:
    // Playables are deleted before the base fixture tears down, while the controllers they play
    // are still registered. A test that deletes a playable itself must also take it out of
    // m_Playables, or it would be deleted twice.
    void TearDown() override
    {
        for (AnimatorControllerPlayable* playable : m_Playables)
            playable->Delete();
        m_Playables.clear();
        AnimatorTest::TearDown();
    }

    AnimationClip& Slide(const char* name, bool loop = true)
    {
        return MakeGenericClip(name, [loop](AnimationClip& clip) {
            clip.m_WrapMode = loop ? 2 : 0;
            AddPosition(clip, "A", Vector3f(0, 0, 0), Vector3f(1, 0, 0));
        });
    }
    // Clips "C0".."Cn−1".
    std::vector<AnimationClip*> Slides(int count)
    {
        std::vector<AnimationClip*> clips;
        for (int i = 0; i < count; ++i)
            clips.push_back(&Slide(("C" + std::to_string(i)).c_str()));
        return clips;
    }
    TestAnimatorController& MakeController(const Kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips)
    {
        TestAnimatorController& controller = TestAnimatorController::Make(description, clips);
        m_Objects.push_back(controller.GetInstanceID());
        return controller;
    }
    AnimatorControllerPlayable& Play(RuntimeAnimatorController& controller)
    {
        auto* playable = NewAnimationPlayable<AnimatorControllerPlayable>();
        m_Playables.push_back(playable);
        playable->SetController(&controller);
        return *playable;
    }
    // One frame of dt seconds, as the director prepares it, and the animator's end of update.
    void Step(AnimatorControllerPlayable& playable, float dt)
    {
        DirectorFrameData frame;
        // Numbers start at 1. Two steps of 0.25 give frame 1 from 0 to 0.25 and frame 2 from 0.25
        // to 0.5, so previousTime has to be read before m_PlayTime advances.
        frame.frameID = ++m_FrameID;
        frame.previousTime = m_PlayTime;
        m_PlayTime += dt;
        frame.time = m_PlayTime;
        playable.PrepareFrame(frame);
        playable.FinishFirstEvaluation();
    }
    static float Weight(const Playable& playable, int32_t port) { return Playable::GetInputWeight(playable, port); }
    // Where a slide (eased from 0 to 1 over a second) puts "A" at the time.
    static float SlideX(float time)
    {
        // Built once, on the first call. Evaluation clamps, so times past 1 stay at the last key;
        // for a looping clip the caller has to wrap the time first, 1.25 becoming 0.25.
        static const Vector3Curve kSlide = [] {
            Vector3Curve slide;
            slide.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
            slide.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 0, 0)));
            return slide;
        }();
        return kSlide.curve.EvaluateClamp(time).x;
    }

    std::vector<AnimatorControllerPlayable*> m_Playables;
    uint32_t m_FrameID = 0;
    double m_PlayTime = 0.0;
};

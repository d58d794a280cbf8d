/*
 * Builds one animation clip in memory and hooks it to an object that gets an Animation and the
 * script its event calls. AddRideClip gets the tuning script's asset first, since FillRideClip
 * stores a reference to it in the float curve; it then keeps the clip as a shared asset and adds
 * the components. Both curves act on the child "Ramp Lip", while the event's script sits on the
 * animated object itself.
 */
#include "Tools/ContentBuilder/Fixtures/RideClipContent.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/LipSignal.h"
#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"

void FillRideClip(AnimationClip& clip, const GameScript* tuningScript)
{
    clip.SetName("Lip Wobble");
    clip.m_Legacy = true;
    clip.m_WrapMode = 2;
    clip.m_SampleRate = 30.0f;

    QuaternionCurve& turn = clip.m_RotationCurves.emplace_back();
    turn.path = "Ramp Lip";
    turn.curve.SetPreInfinity(kCurveWrapRepeat);
    turn.curve.SetPostInfinity(kCurveWrapRepeat);
    // The middle key holds sin 0.1 and cos 0.1 in z and w, which is a turn of 0.2 radians, about
    // 11.5 degrees, about z. The first and last keys are equal, so the repeat has no jump.
    turn.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    turn.curve.AddKey(KeyframeTpl<Quaternionf>(0.5f, Quaternionf(0.0f, 0.0f, 0.0998334f, 0.9950042f)));
    turn.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));

    FloatCurve& angle = clip.m_FloatCurves.emplace_back();
    // The tuning script sits on the lip child, not on the object holding the Animation.
    angle.path = "Ramp Lip";
    angle.attribute = "m_Angle";
    angle.classID = 114;
    angle.script = PPtr<GameScript>(tuningScript);
    // The first key equals the 32.5 that AddRampTuning stores on the lip. The last is 35, so
    // unlike the turn this value jumps back when the clip starts over.
    angle.curve.AddKey(Keyframe(0.0f, 32.5f));
    angle.curve.AddKey(Keyframe(1.0f, 35.0f));

    AnimationEvent& raised = clip.m_Events.emplace_back();
    // Half a second is the moment of the turn's middle key, when the lip is turned furthest.
    raised.time = 0.5f;
    raised.functionName = "OnLipRaised";
    raised.intParameter = 1;
}

bool AddRideClip(SceneContent& scene, GameObject& animated)
{
    GameScript* tuning = AddContentScript(scene.GetBuild(), &BmxSamples::RampTuning::StaticClass());
    if (tuning == nullptr)
    {
        ErrorString("The ride clip needs the ramp tuning script.");
        return false;
    }
    AnimationClip& clip = ProduceContentObject<AnimationClip>();
    FillRideClip(clip, tuning);
    if (!scene.AddSharedAsset(clip))
        return false;
    core::string error;
    auto* animation = static_cast<Animation*>(AddComponentByClassID(animated, Animation::kClassID, nullptr, &error));
    if (animation == nullptr || AddContentScriptComponent(scene.GetBuild(), animated, &BmxSamples::LipSignal::StaticClass()) == nullptr)
    {
        ErrorString(FormatString("The ride clip's Animation could not be added to '%s': %s", animated.GetName(), error.c_str()).c_str());
        return false;
    }
    animation->SetClip(&clip);
    animation->AddClip(&clip);
    animation->SetPlayAutomatically(true);
    return true;
}

/*
 * Plays the "Slide" state at start, steps the animator by hand and prints the state and the
 * marker's position. The class block at the end registers the type and its Start method with the
 * managed runtime.
 */
#include "Tools/ContentBuilder/SampleScripts/AnimatorSample.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void AnimatorSample::Start()
{
    using namespace VornaEngine;
    Managed::Ref<Animator> animator = GetComponent<Animator>();
    Managed::Ref<Transform> marker = GetTransform()->Find(System::String::New("Marker").Get());
    if (!Object::OperatorBool(animator.Get()) || !Object::OperatorBool(marker.Get()))
    {
        PrintConsole("AnimatorSample: the animator or its marker is missing\n");
        return;
    }
    const int32_t slide = Animator::StringToHash(System::String::New("Slide").Get());
    animator->Play(slide, 0, 0.0f);
    // The zero step evaluates the state at its start before the next call moves it on by half a
    // second.
    animator->Update(0.0f);
    animator->Update(0.5f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Read after both updates, so it shows the marker where the half-second step left it.
    const Vector3 position = marker->GetLocalPosition();
    PrintConsole("AnimatorSample: state %d at %.2f, marker (%.2f, %.2f, %.2f)\n", info.GetShortNameHash(), info.GetNormalizedTime(), position.x,
                 position.y, position.z);
}
}

VORNA_CLASS_BEGIN(BmxSamples::AnimatorSample, "BmxSamples", "AnimatorSample", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END

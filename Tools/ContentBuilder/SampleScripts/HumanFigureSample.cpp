/*
 * Poses a humanoid figure by a manual animator step at start, then samples world positions of the
 * figure, a foot, a hand and the chest. The bones are found by path first, and one missing piece
 * ends the script with a message.
 */
#include "Tools/ContentBuilder/SampleScripts/HumanFigureSample.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void HumanFigureSample::Start()
{
    using namespace VornaEngine;
    Managed::Ref<Animator> animator = GetComponent<Animator>();
    // The paths are relative to this script's own transform, so the script must sit on the object
    // that has Hips as a direct child.
    Managed::Ref<Transform> chest = GetTransform()->Find(System::String::New("Hips/Spine/Chest").Get());
    Managed::Ref<Transform> foot = GetTransform()->Find(System::String::New("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot").Get());
    Managed::Ref<Transform> hand =
        GetTransform()->Find(System::String::New("Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand").Get());
    if (!Object::OperatorBool(animator.Get()) || !Object::OperatorBool(chest.Get()) || !Object::OperatorBool(foot.Get()) ||
        !Object::OperatorBool(hand.Get()))
    {
        PrintConsole("HumanFigureSample: the animator or a bone is missing\n");
        return;
    }
    // Must come before the positions are read, or they would show the pose before the half-second
    // step.
    animator->Update(0.5f);
    const Vector3 figure = GetTransform()->GetPosition();
    const Vector3 footAt = foot->GetPosition();
    const Vector3 handAt = hand->GetPosition();
    const Vector3 chestAt = chest->GetPosition();
    // Subtracting the chest cancels the figure's own travel: if the walk moves both by 0.5 in x,
    // the hand's offset keeps its value. The difference stays in world axes, not the chest's.
    PrintConsole("HumanFigureSample: figure (%.2f, %.2f, %.2f), left foot (%.2f, %.2f, %.2f), left hand from chest (%.2f, %.2f, %.2f)\n", figure.x,
                 figure.y, figure.z, footAt.x, footAt.y, footAt.z, handAt.x - chestAt.x, handAt.y - chestAt.y, handAt.z - chestAt.z);
}
}

VORNA_CLASS_BEGIN(BmxSamples::HumanFigureSample, "BmxSamples", "HumanFigureSample", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END

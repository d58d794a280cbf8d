/*
 * Builds a figure of bare bone objects driven by an Animator. The avatar, the walk clip and the
 * controller are made first and joined to the scene's shared assets, and only when all three exist
 * are the objects created. The bones are then hung below the figure, the Animator and its script
 * are added, and the whole hierarchy goes into the scene at the end.
 */
#include "Tools/ContentBuilder/Fixtures/HumanFigureContent.h"

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/HumanNames.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/AvatarContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/AnimatorContent.h"
#include "Tools/ContentBuilder/SampleScripts/HumanFigureSample.h"

namespace
{
AnimatorController* MakeFigureController(SceneContent& scene, AnimationClip& walk)
{
    Kinetra::StateDescription state;
    state.name = "Walk";
    state.fullPath = "Base Layer.Walk";
    state.loop = true;
    state.ikOnFeet = true;
    // Index 0 picks the only entry of trees, and that tree plays clip 0, the walk, the only clip
    // in the list handed over below.
    state.blendTreeIndices = {0};
    state.trees = {Kinetra::SingleClipTree(0)};
    return AddBaseLayerController(scene, "Human Figure Controller", {state}, {&walk});
}
}

bool AddHumanFigure(SceneContent& scene)
{
    Avatar* avatar = MakeHumanFigureAvatar();
    AnimationClip* walk = MakeHumanFigureWalkClip();
    AnimatorController* controller = nullptr;
    // The null tests must stay in front, since the later operands dereference both pointers. Any
    // failure leaves the controller null, so the one check below covers every step.
    if (avatar != nullptr && walk != nullptr && scene.AddSharedAsset(*avatar) && scene.AddSharedAsset(*walk))
        controller = MakeFigureController(scene, *walk);
    if (controller == nullptr)
    {
        ErrorString("The human figure's avatar, walk or controller could not be made.");
        return false;
    }
    // Clear of everything else in the scene.
    GameObject& figure = scene.CreateGameObject("Human Figure", nullptr, Vector3f(0.0f, 0.0f, -20.0f));
    std::vector<GameObject*> bones;
    for (int32_t bone = 0; bone < Kinetra::kHumanBoneCount; ++bone)
    {
        const HumanFigureBone& rest = kHumanFigureBones[bone];
        // The parent is looked up among the bones made so far, so the table must list a parent
        // before its children. A negative parent means the bone hangs directly below the figure.
        GameObject* parent = rest.parent < 0 ? &figure : bones[size_t(rest.parent)];
        bones.push_back(&scene.CreateGameObject(Kinetra::HumanBoneName(bone), parent, Vector3f(rest.x, rest.y, rest.z)));
    }
    Animator* animator = AddAnimatorWithScript(scene, figure, &BmxSamples::HumanFigureSample::StaticClass(), "human figure");
    if (animator == nullptr)
        return false;
    animator->SetAvatar(avatar);
    animator->SetRuntimeAnimatorController(controller);
    animator->SetApplyRootMotion(true);
    return scene.AddHierarchy(figure);
}

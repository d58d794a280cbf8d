// The selectable: its look snapping on enable and fading in unscaled time to the hover, press and
// disabled colours, the canvas-group walk, the left button alone pressing, refusing interaction
// clearing the selection, disabling a pressed control, the guarded colour block, the sprite swap,
// the animator triggers on a real animator, and the neighbour search: explicit targets, modes,
// ties to the earlier enabled, nothing beside or behind, and the edge point of a direction.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"
#include "Tests/ScriptingAPI/UI/Graphics/SpriteFixtures.h"

using VornaEngine::Color;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::ColorTransitionBlock;
using VornaEngine::UI::NavigationMode;
using VornaEngine::UI::Selectable;
using VornaEngine::UI::SelectionVisualState;

namespace
{
class SelectableTest : public ControlScene
{
protected:
    // A control whose rect is 20 x 20 and centred at (x, y) in its canvas.
    Managed::Ref<Selectable> At(const char* name, float x, float y)
    {
        Managed::Ref<Selectable> control = Control<Selectable>(name);
        control->GetGameObject()->GetComponent<VornaEngine::RectTransform>()->SetSizeDelta(Vector2{20, 20});
        control->GetGameObject()->GetComponent<VornaEngine::RectTransform>()->SetAnchoredPosition(Vector2{x, y});
        return control;
    }
    void Frames(int32_t count, double seconds = 0.04)
    {
        for (int32_t i = 0; i < count; ++i)
            Frame(seconds);
    }
};

}

TEST_F(SelectableTest, ANewControlSnapsToItsNormalTintAndFadesToTheOthersInUnscaledTime)
{
    Managed::Ref<Selectable> control = Control<Selectable>("control");
    EXPECT_TRUE(NearColor(Color::GetWhite(), Shown(*control))) << "at once, without a frame";
    control->SetEnabled(false);
    ColorTransitionBlock colors = ColorTransitionBlock::DefaultBlock();
    colors.m_NormalColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    colors.m_TintMultiplier = 1.5f;
    control->SetColors(colors);
    control->SetEnabled(true);
    EXPECT_TRUE(NearColor(Color{0.75f, 0.75f, 0.75f, 1.5f}, Shown(*control))) << "times the multiplier, alpha too";
    control->SetColors(ColorTransitionBlock::DefaultBlock());
    Frames(4);

    // Paused game time does not hold the fades back.
    VornaEngine::Time::SetTimeScale(0.0f);
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = Pointer();
    control->HandlePointerEnter(pointer.Get());
    Frames(4);
    EXPECT_TRUE(NearColor(Color{0.9607843f, 0.9607843f, 0.9607843f, 1.0f}, Shown(*control)));
    EXPECT_EQ(control->GetVisualState(), SelectionVisualState::Highlighted);
    control->HandlePress(pointer.Get());
    Frames(4);
    EXPECT_TRUE(NearColor(Color{0.78431374f, 0.78431374f, 0.78431374f, 1.0f}, Shown(*control)));
    control->SetInteractionEnabled(false);
    Frames(4);
    EXPECT_TRUE(NearColor(Color{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f}, Shown(*control)));
    EXPECT_EQ(control->GetVisualState(), SelectionVisualState::Pressed) << "disabled is shown, not stored";
}

TEST_F(SelectableTest, AGroupThatIgnoresItsParentsPermitsWhatAGrandparentForbids)
{
    Managed::Ref<VornaEngine::GameObject> grandparent = MakeObject("grandparent", Canvas());
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent", grandparent.Get());
    Managed::Ref<Selectable> control = Control<Selectable>("control", parent.Get());
    NativeGroup(*grandparent->AddComponentOfType<VornaEngine::CanvasGroup>()).SetInteractable(false);
    Managed::Ref<VornaEngine::CanvasGroup> own = parent->AddComponentOfType<VornaEngine::CanvasGroup>();
    NativeGroup(*own).SetIgnoreParentGroups(true);
    control->OnCanvasGroupChanged();
    EXPECT_TRUE(control->AcceptsInteraction());
    VornaEngine::Object::DestroyImmediate(own.Get(), false);
    control->OnCanvasGroupChanged();
    EXPECT_FALSE(control->AcceptsInteraction());
    Frames(4);
    EXPECT_TRUE(NearColor(Color{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f}, Shown(*control)));
}

TEST_F(SelectableTest, OnlyTheLeftButtonPressesAndRefusingInteractionClearsTheSelection)
{
    MakeEventSystem();
    Managed::Ref<Selectable> control = Control<Selectable>("control");
    for (const int32_t button : {1, 2})
    {
        control->HandlePress(Pointer(button).Get());
        EXPECT_FALSE(control->m_PointerHeld) << button;
        EXPECT_EQ(m_System->GetSelectedObject(), nullptr) << button;
    }
    control->HandlePress(Pointer().Get());
    EXPECT_TRUE(control->m_PointerHeld);
    EXPECT_EQ(m_System->GetSelectedObject(), control->GetGameObject().Get());
    control->SetInteractionEnabled(false);
    EXPECT_EQ(m_System->GetSelectedObject(), nullptr);

    // A control that navigates nowhere is not selected by a press; disabling clears the flags.
    control->SetInteractionEnabled(true);
    VornaEngine::UI::Navigation off;
    off.m_Mode = NavigationMode::Off;
    control->SetNavigation(off);
    control->HandlePointerEnter(Pointer().Get());
    control->HandlePress(Pointer().Get());
    EXPECT_EQ(m_System->GetSelectedObject(), nullptr);
    EXPECT_TRUE(control->IsPressed());
    control->SetEnabled(false);
    control->SetEnabled(true);
    EXPECT_FALSE(control->IsPressed());
    EXPECT_FALSE(control->m_PointerOver || control->m_PointerHeld || control->m_HasFocus);
}

TEST_F(SelectableTest, AColourBlockWithinTheToleranceIsNoChangeButAnotherFadeDurationIs)
{
    Managed::Ref<Selectable> control = Control<Selectable>("control");
    ColorTransitionBlock nearly = ColorTransitionBlock::DefaultBlock();
    nearly.m_NormalColor.r -= 1e-7f;
    control->SetColors(nearly);
    EXPECT_EQ(control->GetColors().m_NormalColor.r, 1.0f) << "not stored";
    ColorTransitionBlock slower = ColorTransitionBlock::DefaultBlock();
    slower.m_FadeDuration = 0.2f;
    control->SetColors(slower);
    EXPECT_EQ(control->GetColors().m_FadeDuration, 0.2f);
}

// The sprite swap shows the look's sprite on the target image over its own (the normal look shows
// its own); refusing interaction shows the disabled one, and disabling the control its own again.
TEST_F(SelectableTest, TheSpriteSwapShowsEachLooksSpriteOverTheImagesOwn)
{
    const UIFrameworkTests::SpriteShape shape{16.0f, 16.0f};
    UIFrameworkTests::TestSprite own(shape), highlighted(shape), pressed(shape), disabled(shape);
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("control", Canvas());
    Managed::Ref<VornaEngine::UI::Image> image = object->AddComponentOfType<VornaEngine::UI::Image>();
    image->SetSourceSprite(own.sprite.Get());
    Managed::Ref<Selectable> control = object->AddComponentOfType<Selectable>();
    VornaEngine::UI::SpriteState sprites;
    sprites.m_HighlightedSprite = highlighted.sprite;
    sprites.m_PressedSprite = pressed.sprite;
    sprites.m_DisabledSprite = disabled.sprite;
    control->SetSpriteState(sprites);
    control->SetTransition(VornaEngine::UI::TransitionKind::SpriteSwitch);
    EXPECT_EQ(image->GetShownSprite(), own.sprite.Get());
    control->HandlePointerEnter(Pointer().Get());
    EXPECT_EQ(image->GetShownSprite(), highlighted.sprite.Get());
    MakeEventSystem();
    control->HandlePress(Pointer().Get());
    EXPECT_EQ(image->GetShownSprite(), pressed.sprite.Get());
    control->SetInteractionEnabled(false);
    EXPECT_EQ(image->GetShownSprite(), disabled.sprite.Get());
    control->SetEnabled(false);
    EXPECT_EQ(image->GetShownSprite(), own.sprite.Get());
    VornaEngine::Object::DestroyImmediate(object.Get(), false);
}

// A real Animator whose controller has the four looks' triggers, each leading from any state to
// the state of its name. A look set while an earlier one is still pending must win: the control
// resets the other three, or the animator would take the first pending trigger's state.
TEST_F(SelectableTest, TheAnimatorTransitionDrivesARealAnimatorIntoEachLooksState)
{
    const char* const looks[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
    Kinetra::ControllerDescription description;
    Kinetra::LayerDescription layer;
    layer.stateMachine = 0;
    description.layers = {layer};
    Kinetra::StateMachineDescription machine;
    for (uint32_t i = 0; i < 4; ++i)
    {
        Kinetra::ParameterDescription trigger;
        trigger.name = looks[i];
        trigger.type = Kinetra::kValueTypeTrigger;
        description.parameters.push_back(trigger);
        Kinetra::StateDescription state;
        state.name = looks[i];
        state.fullPath = std::string("Base.") + looks[i];
        state.blendTreeIndices = {-1};
        machine.states.push_back(state);
        Kinetra::TransitionDescription enter;
        enter.destination = i;
        enter.conditions = {Kinetra::ConditionConstant{Kinetra::kConditionIf, Kinetra::ControllerNameHash(looks[i]), 0.0f}};
        machine.anyStateTransitions.push_back(enter);
    }
    description.stateMachines = {machine};
    Kinetra::memory::ChainedAllocator memory;
    const Kinetra::ControllerConstant* constant = Kinetra::BuildControllerConstant(description, memory);
    ASSERT_NE(constant, nullptr);
    auto* controller = static_cast<AnimatorController*>(Object::Produce(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(controller->SetControllerConstant(*constant));
    controller->AwakeFromLoad(kAwakeFromLoadCreatedByCode);

    Managed::Ref<Selectable> control = Control<Selectable>("control");
    control->SetTransition(VornaEngine::UI::TransitionKind::AnimatorTriggers);
    Managed::Ref<VornaEngine::Animator> managed = control->GetGameObject()->AddComponentOfType<VornaEngine::Animator>();
    ASSERT_EQ(control->GetTargetAnimator(), managed.Get());
    auto& animator = *static_cast<Animator*>(managed->GetCachedPtr());
    animator.SetRuntimeAnimatorController(controller);
    const auto shown = [&] {
        managed->Update(0.1f);
        const int32_t state = managed->GetCurrentAnimatorStateInfo(0).m_FullPath;
        for (const char* look : looks)
            if (uint32_t(state) == Kinetra::ControllerNameHash((std::string("Base.") + look).c_str()))
                return std::string(look);
        return std::string("none");
    };
    EXPECT_EQ(shown(), "Normal");

    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = Pointer();
    control->HandlePointerEnter(pointer.Get());
    EXPECT_EQ(shown(), "Highlighted");
    control->HandlePointerExit(pointer.Get());
    control->HandlePointerEnter(pointer.Get());
    control->HandlePress(pointer.Get());
    EXPECT_EQ(shown(), "Pressed") << "the hover's trigger, set before the press in the same frame, was reset";
    control->SetInteractionEnabled(false);
    EXPECT_EQ(shown(), "Disabled");
    control->SetInteractionEnabled(true);
    control->HandleRelease(pointer.Get());
    control->HandlePointerExit(pointer.Get());
    EXPECT_EQ(shown(), "Normal");

    // A disabled animator is not told: the look it shows stays until it is enabled and told again.
    control->HandlePointerEnter(pointer.Get());
    EXPECT_EQ(shown(), "Highlighted");
    managed->SetEnabled(false);
    control->HandlePointerExit(pointer.Get());
    managed->SetEnabled(true);
    EXPECT_EQ(shown(), "Highlighted");
    control->HandlePointerEnter(pointer.Get());
    control->HandlePointerExit(pointer.Get());
    EXPECT_EQ(shown(), "Normal");

    VornaEngine::Object::DestroyImmediate(control->GetGameObject().Get(), false);
    DestroySingleObject(controller);
}

// The search keeps each control's transform between searches: a transform replaced by a rect
// transform (which destroys the old one) is asked for again, so the control is found where its
// new transform puts it.
TEST_F(SelectableTest, TheSearchFollowsAControlWhoseTransformWasReplaced)
{
    Managed::Ref<Selectable> centre = At("centre", 0, 0);
    Frame();
    const Vector3 middle = centre->GetTransform()->GetPosition();
    Managed::Ref<VornaEngine::GameObject> plain = MakeObject("plain");
    Managed::Ref<Selectable> moved = plain->AddComponentOfType<Selectable>();
    plain->GetTransform()->SetPosition(middle + Vector3{100, 0, 0});
    EXPECT_EQ(centre->FindNeighbourRight(), moved.Get());
    EXPECT_EQ(centre->FindNeighbourLeft(), nullptr);
    plain->AddComponentOfType<VornaEngine::RectTransform>();
    plain->GetTransform()->SetPosition(middle - Vector3{100, 0, 0});
    EXPECT_EQ(centre->FindNeighbourRight(), nullptr);
    EXPECT_EQ(centre->FindNeighbourLeft(), moved.Get());
}

TEST_F(SelectableTest, NeighboursComeFromExplicitTargetsOrTheSearchAlongTheModesAxes)
{
    Managed::Ref<Selectable> centre = At("centre", 0, 0);
    Managed::Ref<Selectable> right = At("right", 100, 0);
    Managed::Ref<Selectable> alsoRight = At("also right", 100, 0);
    Managed::Ref<Selectable> above = At("above", 0, 100);
    Managed::Ref<Selectable> beside = At("beside", 0, -10);
    Frame();
    // Equal scores: the one enabled first.
    EXPECT_EQ(centre->FindNeighbourRight(), right.Get());
    // Nothing exactly beside or behind the edge point (left finds nothing).
    EXPECT_EQ(centre->FindNeighbourLeft(), nullptr);
    EXPECT_EQ(centre->FindNeighbourUp(), above.Get());
    VornaEngine::UI::Navigation sideways;
    sideways.m_Mode = NavigationMode::LeftRight;
    centre->SetNavigation(sideways);
    EXPECT_EQ(centre->FindNeighbourUp(), nullptr);
    EXPECT_EQ(centre->FindNeighbourRight(), right.Get());
    // A control that navigates nowhere is never found.
    VornaEngine::UI::Navigation off;
    off.m_Mode = NavigationMode::Off;
    right->SetNavigation(off);
    EXPECT_EQ(centre->FindNeighbourRight(), alsoRight.Get());
    VornaEngine::UI::Navigation explicitTargets;
    explicitTargets.m_Mode = NavigationMode::ExplicitTargets;
    explicitTargets.m_SelectOnUp = beside;
    centre->SetNavigation(explicitTargets);
    EXPECT_EQ(centre->FindNeighbourRight(), nullptr) << "a null explicit target";
    EXPECT_EQ(centre->FindNeighbourUp(), beside.Get());

    // A move to a neighbour sets the data's selection; to none it leaves it.
    MakeEventSystem();
    Managed::Ref<VornaEngine::UI::MoveEventData> move = VornaEngine::UI::MoveEventData::Make(m_System.Get());
    move->m_MoveDirection = VornaEngine::UI::kNavigateUp;
    centre->HandleMove(move.Get());
    EXPECT_EQ(m_System->GetSelectedObject(), beside->GetGameObject().Get());
    move->m_MoveDirection = VornaEngine::UI::kNavigateLeft;
    centre->HandleMove(move.Get());
    EXPECT_EQ(m_System->GetSelectedObject(), beside->GetGameObject().Get());
}

TEST_F(SelectableTest, TheEdgePointOfADirectionIsTheCentreAnEdgesMiddleOrACorner)
{
    Managed::Ref<Selectable> control = At("control", 0, 0);
    auto* rect = control->GetGameObject()->GetComponent<VornaEngine::RectTransform>().Get();
    EXPECT_EQ(Selectable::RectEdgePointInDirection(rect, Vector2{0, 0}), (Vector3{0, 0, 0}));
    EXPECT_EQ(Selectable::RectEdgePointInDirection(rect, Vector2{3, 0}), (Vector3{10, 0, 0}));
    EXPECT_EQ(Selectable::RectEdgePointInDirection(rect, Vector2{-1, -1}), (Vector3{-10, -10, 0}));
    EXPECT_EQ(Selectable::RectEdgePointInDirection(nullptr, Vector2{1, 0}), (Vector3{0, 0, 0}));
}

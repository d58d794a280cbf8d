/*
 * Builds the controller, clips and states that controller tests run on. Make produces and awakens
 * an empty controller, then Build turns a description into the constant and lays out the value
 * bindings for the clips against it. Build can be called again on a live controller: users are
 * told once the new data is in place, and Invalidate withdraws the constant until the next Build.
 */
#include "Tests/Runtime/Animation/ControllerTestSupport.h"

#include <string>

#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/GenericClipBaker.h"

IMPLEMENT_OBJECT_CLASS(TestAnimatorController, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(ControllerTestPlayer, nullptr, nullptr, nullptr)

TestAnimatorController::TestAnimatorController(MemoryLabel label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode)
{
}

TestAnimatorController::~TestAnimatorController()
{
    FreeSet();
}

TestAnimatorController& TestAnimatorController::Make(const Kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips)
{
    auto* controller = static_cast<TestAnimatorController*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    controller->SetName("TestController");
    controller->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    controller->Build(description, clips);
    return *controller;
}

void TestAnimatorController::FreeSet()
{
    Kinetra::DestroyAnimationSetBindings(m_Set, m_SetMemory);
    // Cleared so that a later FreeSet, from Build or the destructor, does not free the same set
    // twice.
    m_Set = nullptr;
}

void TestAnimatorController::Build(const Kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips)
{
    FreeSet();
    m_Constant = Kinetra::BuildControllerConstant(description, m_ConstantMemory);
    std::vector<const AnimationClip*> list(clips.begin(), clips.end());
    // The set is laid out against m_Constant, so the constant must be built first.
    m_Set = Kinetra::CreateAnimationSetBindings(list.data(), uint32_t(list.size()), m_SetMemory, m_Constant);
    // A null clip is kept as ID 0 rather than skipped, so positions in the list still match the
    // clips passed in.
    m_Clips.clear();
    for (AnimationClip* clip : clips)
        m_Clips.push_back(clip != nullptr ? clip->GetInstanceID() : 0);
    NotifyUsers();
}

void TestAnimatorController::Invalidate()
{
    m_Constant = nullptr;
    NotifyUsers();
}

dynamic_array<int32_t> TestAnimatorController::GetClipReferences() const
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.assign(m_Clips.begin(), m_Clips.end());
    return ids;
}

// The table points into the two vectors, so it goes stale when either is resized.
BehaviourRangeTable TestAnimatorController::GetBehaviourRanges() const
{
    return BehaviourRangeTable{m_Ranges.data(), uint32_t(m_Ranges.size()), m_RangeIndices.data(), uint32_t(m_RangeIndices.size())};
}

AnimationClip& MakeSlideClip(const char* name, float length, bool loop)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->m_WrapMode = loop ? 2 : 0;
    Vector3Curve& record = clip->m_PositionCurves.emplace_back();
    record.path = "A";
    record.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    // The end position equals the length, so a clip of 2 seconds moves to x = 2, one unit per
    // second on average. Both keys must be in place before baking.
    record.curve.AddKey(KeyframeTpl<Vector3f>(length, Vector3f(length, 0, 0)));
    BakeGenericMuscleClip(*clip);
    clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return *clip;
}

Kinetra::StateDescription ClipState(const char* name, uint32_t clipIndex, bool loop)
{
    Kinetra::StateDescription state;
    state.name = name;
    state.fullPath = std::string("Base.") + name;
    state.loop = loop;
    // Index 0 refers to the single tree set below.
    state.blendTreeIndices = {0};
    state.trees = {Kinetra::SingleClipTree(clipIndex)};
    return state;
}

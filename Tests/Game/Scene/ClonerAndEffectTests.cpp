// The timed cloner's spacing and the settings each copy receives, the effect trigger's choice by
// name and its play with the child systems, the object remover, and the drag-and-drop examples'
// placement on a surface.
#include <cstdlib>
#include <set>

#include "Game/GameNames.h"
#include "Game/Scene/AnimationSpeedRandomizer.h"
#include "Game/Scene/EffectTrigger.h"
#include "Game/Scene/ExampleDragDropItem.h"
#include "Game/Scene/ExampleDragDropSurface.h"
#include "Game/Scene/TimedCloner.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "Tests/Game/Scene/SceneTest.h"
#include "UIToolkit/EventCamera/UICamera.h"

using VornaEngine::Vector3;
namespace Names = GameNames::SceneScripts;

namespace
{
// MakeCloner builds the prefab and the cloner, and the frames a case runs let the cloner fill its
// spawned array. Copies reads that array, so both cases run one frame before they first call it.
class ClonerTest : public SceneTest
{
protected:
    TimedCloner& MakeCloner(int32_t count)
    {
        VornaEngine::GameObject& prefab = MakeObject("Drifter");
        // The spawned array is read back as AnimationSpeedRandomizer references, so the prefab has
        // to carry that component.
        prefab.AddComponentOfType<AnimationSpeedRandomizer>();
        TimedCloner& cloner = *MakeObject("Cloner").AddComponentOfType<TimedCloner>();
        cloner.prefab = &prefab;
        // A count of 0 leaves cloneCount at the component's own default, which is what the case
        // about the defaults tests.
        if (count > 0)
            cloner.cloneCount = count;
        return cloner;
    }
    // The copies made so far; each is destroyed after the case.
    int32_t Copies(TimedCloner& cloner)
    {
        int32_t made = 0;
        // The array has room for the copies still to come, and a slot stays null until its copy is
        // made. The filled slots are therefore the number made so far.
        for (int32_t i = 0; i < cloner.spawned->GetLength(); ++i)
            if (auto* copy = static_cast<AnimationSpeedRandomizer*>(cloner.spawned->GetRef(i)))
            {
                ++made;
                // Copies runs twice per frame in the spacing loop, and insert reports true just
                // for a pointer it has not seen. Without the set the same object would be listed
                // for destruction many times.
                if (m_Seen.insert(copy).second)
                    m_Objects.push_back(copy->GetGameObject());
            }
        return made;
    }
    std::set<AnimationSpeedRandomizer*> m_Seen;
};
}

TEST_F(ClonerTest, TheDefaultsMakeTenCopiesThreeTenthsOfASecondApart)
{
    TimedCloner& cloner = MakeCloner(0);
    cloner.offsetRange = Vector3{1.0f, 0.0f, 2.0f};
    cloner.pair = VornaEngine::Vector2{3.0f, 4.0f};
    cloner.valueA = 7;
    // The value does not fit in 32 bits, so it arrives unchanged only if no step on the way to the
    // copy narrows it.
    cloner.wideValue = 1234567890123;
    cloner.speed = 1.5f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(0.3f, cloner.interval);
    EXPECT_EQ(1, Copies(cloner));
    // A copy every 0.3 s: frames of 0.02 s, one frame late at most from rounding.
    int32_t lastFrame = 0;
    // The first copy was made before the loop, so lastFrame starts at 0 and the first gap is
    // measured from it. 0.3 s / 0.02 s is 15 frames. Nine further copies at no more than 16 frames
    // apart need at most 144 of the 200 frames; the rest show that the cloner stops at ten.
    for (int32_t frame = 1; frame <= 200; ++frame)
    {
        const int32_t before = Copies(cloner);
        RunFrames(1);
        if (Copies(cloner) != before)
        {
            const int32_t gap = frame - lastFrame;
            EXPECT_TRUE(gap == 15 || gap == 16) << "gap " << gap;
            lastFrame = frame;
        }
    }
    EXPECT_EQ(10, Copies(cloner));
    EXPECT_EQ(10, cloner.next);
    for (int32_t i = 0; i < 10; ++i)
    {
        const auto& copy = *static_cast<AnimationSpeedRandomizer*>(cloner.spawned->GetRef(i));
        EXPECT_TRUE(copy.offsetSet);
        EXPECT_LE(std::abs(copy.offset.x), 1.0f);
        // The range is 0 on this axis, so the random offset has no room and must be exactly 0,
        // while x and z may lie on either side of zero within 1 and 2.
        EXPECT_EQ(0.0f, copy.offset.y);
        EXPECT_LE(std::abs(copy.offset.z), 2.0f);
        EXPECT_EQ(4.0f, copy.pairA.y);
        EXPECT_EQ(4.0f, copy.pairB.y);
        EXPECT_EQ(7, copy.valueA);
        EXPECT_EQ(1234567890123, copy.wideValue);
        EXPECT_EQ(1.5f, copy.speed);
    }
}

TEST_F(ClonerTest, ASingleCopyIsMadeAtStartAndNothingMore)
{
    TimedCloner& cloner = MakeCloner(1);
    RunFrames(1);
    EXPECT_EQ(1, Copies(cloner));
    // 200 frames are 4 s, more than thirteen intervals of 0.3 s, so a second copy would have had
    // ample time to appear.
    RunFrames(200);
    EXPECT_EQ(1, Copies(cloner));
    EXPECT_EQ(1, cloner.next);
}

namespace
{
class EffectTriggerTest : public SceneTest
{
protected:
    ::ParticleSystem& MakeSystem(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        // Remembered so that the next call can name this object as its parent. The argument is
        // read before the call replaces m_Last, which is how the child in the case below gets the
        // first system's object.
        m_Last = &object;
        if (parent != nullptr)
            object.GetTransform()->SetParent(parent->GetTransform().Get(), false);
        auto& native = *static_cast<::ParticleSystem*>(object.AddComponentOfType<VornaEngine::ParticleSystem>()->GetCachedPtr());
        // Playing is switched off at creation so that a system found playing later was started by
        // Fire.
        native.GetState().playing = false;
        return native;
    }
    VornaEngine::GameObject* m_Last = nullptr;
};
}

TEST_F(EffectTriggerTest, TheObjectsNameChoosesTheEffectAndFirePlaysItWithItsChildren)
{
    ::ParticleSystem& sparks = MakeSystem(Names::kEffectObjectA);
    ::ParticleSystem& child = MakeSystem("SparksChild", m_Last);
    ::ParticleSystem& dust = MakeSystem(Names::kEffectObjectB);
    EffectTrigger& first = *MakeObject(Names::kEffectTriggerA).AddComponentOfType<EffectTrigger>();
    EffectTrigger& second = *MakeObject(Names::kEffectTriggerB).AddComponentOfType<EffectTrigger>();
    EffectTrigger& neither = *MakeObject("Lamp").AddComponentOfType<EffectTrigger>();
    RunFrames(1);
    // The trigger holds the scripting component while MakeSystem returned the engine's object
    // behind it, so the comparison goes through GetCachedPtr.
    EXPECT_EQ(&sparks, first.effect->GetCachedPtr());
    EXPECT_EQ(&dust, second.effect->GetCachedPtr());
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(neither.effect.Get()));
    first.Fire();
    EXPECT_TRUE(sparks.GetState().playing);
    EXPECT_TRUE(child.GetState().playing);
    EXPECT_FALSE(dust.GetState().playing);
    EXPECT_EQ(std::vector<std::string>{Names::kEffectFired}, s_Logged);
}

TEST_F(EffectTriggerTest, TheRemoverDestroysItsTargetAtTheEndOfTheFrame)
{
    VornaEngine::GameObject& doomed = MakeObject("Doomed");
    ObjectRemover& remover = *MakeObject("Remover").AddComponentOfType<SceneObjectRemover>();
    remover.Remove(&doomed);
    // Remove does not take the object away at once; the frame has to finish before the check.
    // OperatorBool then answers false because the engine object is gone, although the reference
    // still exists.
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&doomed));
}

namespace
{
// Example items picked up from their home and being dragged; a prefab; an example surface scaled 2
// and a plain object; the pointer's ray last met the surface at a fixed point.
class DragDropExampleTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Home = &MakeObject("Home");
        m_Prefab = &MakeObject("Crate");
        m_SurfaceObject = &MakeObject("Table");
        m_SurfaceObject->SetLayer(5);
        m_SurfaceObject->GetTransform()->SetLocalScale(Vector3{2.0f, 2.0f, 2.0f});
        m_Surface = m_SurfaceObject->AddComponentOfType<ExampleDragDropSurface>().Get();
        // The last hit is static state of UICamera, as the list of dragged items is of its class.
        // A case writes both instead of casting a ray or moving a pointer, and TearDown has to
        // empty them so that nothing reaches the next case.
        UICamera::lastRaycastHit.m_Point = Vector3{1.0f, 2.0f, 3.0f};
        UICamera::lastRaycastHit.m_Normal = Vector3{1.0f, 0.0f, 0.0f};
    }
    ExampleDragDropItem& MakeDraggedItem()
    {
        // Carried, the item hangs under the drag root, away from its home.
        VornaEngine::GameObject& itemObject = MakeObject("Item");
        itemObject.GetTransform()->SetParentWithDefaults(MakeObject("Drag root").GetTransform().Get());
        ExampleDragDropItem& item = *itemObject.AddComponentOfType<ExampleDragDropItem>();
        item.prefab = m_Prefab;
        item.pickupParent = m_Home->GetTransform();
        UIDragAndDropItem::GetDraggedItems().Add(Managed::Ref<UIDragAndDropItem>(&item));
        return item;
    }
    void TearDown() override
    {
        UIDragAndDropItem::GetDraggedItems().Clear();
        UICamera::lastRaycastHit = {};
        SceneTest::TearDown();
    }
    // The copies of the prefab placed under the surface.
    VornaEngine::Transform* Placed()
    {
        VornaEngine::Transform& surface = *m_SurfaceObject->GetTransform();
        // Null for no copy and also for more than one, so the caller's null check fails on a
        // duplicate as well.
        return surface.GetChildCount() == 1 ? surface.GetChild(0).Get() : nullptr;
    }

    VornaEngine::GameObject* m_Home = nullptr;
    VornaEngine::GameObject* m_Prefab = nullptr;
    VornaEngine::GameObject* m_SurfaceObject = nullptr;
    ExampleDragDropSurface* m_Surface = nullptr;
};

void ExpectNear(const Vector3& expected, const Vector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}
}

TEST_F(DragDropExampleTest, ADropOnASurfacePlacesTheCopyAtTheHitAndTheItemIsGone)
{
    // Upright, the copy's up axis follows the hit's normal.
    for (bool rotate : {false, true})
    {
        SCOPED_TRACE(rotate ? "rotated" : "not rotated");
        m_Surface->rotatePlacedObject = rotate;
        ExampleDragDropItem& item = MakeDraggedItem();
        item.FinishDrag(m_SurfaceObject);
        VornaEngine::Transform* placed = Placed();
        ASSERT_NE(nullptr, placed);
        EXPECT_EQ(5, placed->GetGameObject()->GetLayer());
        // The copy takes the surface's scale as its own local scale. Being a child of that surface
        // it appears at 2 × 2 = 4 times its size, while its position is still the hit point in
        // world space.
        ExpectNear(Vector3{2.0f, 2.0f, 2.0f}, placed->GetLocalScale());
        ExpectNear(Vector3{1.0f, 2.0f, 3.0f}, placed->GetPosition());
        // The rotation is applied to the up axis. With rotatePlacedObject the result is the normal
        // (1, 0, 0); without it the axis stays (0, 1, 0).
        ExpectNear(rotate ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f}, placed->GetRotation() * Vector3{0.0f, 1.0f, 0.0f});
        // The item leaves the dragged list at once and the scene at the end of the frame.
        EXPECT_EQ(0, UIDragAndDropItem::GetDraggedItems().GetCount());
        RunFrames(1);
        EXPECT_FALSE(VornaEngine::Object::OperatorBool(&item));
        // Removed at once and not at the end of a frame, because the next pass expects exactly one
        // child under the surface.
        VornaEngine::Object::DestroyImmediateDefault(placed->GetGameObject().Get());
    }
}

TEST_F(DragDropExampleTest, ADropAnywhereElseIsAnyDragAndDropItemsDrop)
{
    VornaEngine::GameObject& plain = MakeObject("Floor");
    // The cast gives the null a pointer type; the braced list needs one common element type to be
    // deduced.
    for (VornaEngine::GameObject* surface : {&plain, static_cast<VornaEngine::GameObject*>(nullptr)})
    {
        SCOPED_TRACE(surface != nullptr ? "plain object" : "nothing");
        ExampleDragDropItem& item = MakeDraggedItem();
        item.FinishDrag(surface);
        RunFrames(1);
        // An assertion that stops the case, since the lines below read the item's transform. It
        // also shows the difference from a drop on a surface, after which the item is gone.
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(&item));
        EXPECT_EQ(m_Home->GetTransform().Get(), item.GetTransform()->GetParent().Get());
        EXPECT_EQ(0, m_SurfaceObject->GetTransform()->GetChildCount());
        EXPECT_EQ(0, plain.GetTransform()->GetChildCount());
        EXPECT_EQ(0, UIDragAndDropItem::GetDraggedItems().GetCount());
    }
}

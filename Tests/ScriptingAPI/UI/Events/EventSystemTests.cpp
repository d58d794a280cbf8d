// The event system in scenes stepped through the player loop: selection with its re-entry
// guard, the choice of the active input module, enabling and disabling, and the one hit order
// every cast is sorted into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"
#include "Tests/SortingLayersForTests.h"

using namespace VornaEngine::UI;
using UIFrameworkTests::ScriptedInputModule;
using UIFrameworkTests::ScriptedRaycaster;
using Strings = std::vector<std::string>;

namespace
{
class EventSystemTest : public UIFrameworkScene
{
protected:
    Managed::Ref<EventSystem> MakeSystem(const char* name)
    {
        m_SystemObject = MakeObject(name);
        return m_SystemObject->AddComponentOfType<EventSystem>();
    }
    Managed::Ref<ScriptedInputModule> AddModule(const char* label, bool wants)
    {
        Managed::Ref<ScriptedInputModule> module = m_SystemObject->AddComponentOfType<ScriptedInputModule>();
        module->label = label;
        module->wants = wants;
        return module;
    }
    Managed::Ref<ScriptedRaycaster> MakeRaycaster(const char* name)
    {
        return MakeObject(name)->AddComponentOfType<ScriptedRaycaster>();
    }
    // The names of the hit objects after a cast, in hit order.
    Strings Cast(EventSystem& system)
    {
        Managed::Ref<RaycastResultList> results = Managed::New<RaycastResultList>();
        system.CastAll(PointerEventRecord::Make(&system).Get(), results.Get());
        Strings names;
        for (int32_t i = 0; i < results->GetCount(); ++i)
            names.push_back(System::String::ToUTF8((*results)[i].m_GameObject->GetName().Get()).c_str());
        return names;
    }

    Managed::Ref<VornaEngine::GameObject> m_SystemObject;
};
}

TEST_F(EventSystemTest, SelectionMovesOnceAndReselectingSendsNothing)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("a");
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("b");
    AddReceiver(a.Get());
    AddReceiver(b.Get());
    system->SelectObjectShared(a.Get());
    system->SelectObjectShared(a.Get());
    system->SelectObjectShared(b.Get());
    EXPECT_EQ(TakeLog(), (Strings{"a:select", "a:deselect", "b:select"}));
    EXPECT_EQ(system->GetSelectedObject(), b.Get());
}

TEST_F(EventSystemTest, SelectingFromInsideASelectReceiverIsRefusedWhileTheOuterSelectionCompletes)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("b");
    Managed::Ref<VornaEngine::GameObject> c = MakeObject("c");
    AddReceiver(c.Get());
    AddReceiver(b.Get())->onReceive = [&](const char*) { system->SelectObjectShared(c.Get()); };
    UIFrameworkLog log;
    system->SelectObjectShared(b.Get());
    EXPECT_EQ(log.Count("Attempting to select c while already selecting an object."), 1);
    EXPECT_EQ(TakeLog(), (Strings{"b:select"}));
    EXPECT_EQ(system->GetSelectedObject(), b.Get());
    EXPECT_FALSE(system->IsSelecting());
}

TEST_F(EventSystemTest, TheFirstModuleWantingActivationRunsFromTheFrameAfterItsSwitch)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedInputModule> off = AddModule("off", true);
    off->SetEnabled(false);
    AddModule("first", true);
    Managed::Ref<ScriptedInputModule> second = AddModule("second", true);
    EXPECT_EQ(system->m_InputModules->GetCount(), 2) << "a disabled module is not gathered";
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"first:activated"}));
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"first:run", "first:run"}));
    EXPECT_EQ(second->preFrames, 3) << "every gathered module does its pre-frame work, active or not";
    EXPECT_EQ(off->preFrames, 0);
}

TEST_F(EventSystemTest, WithNoModuleWantingActivationTheFirstUsableOneIsTaken)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    AddModule("unusable", false)->usable = false;
    Managed::Ref<ScriptedInputModule> usable = AddModule("usable", false);
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"usable:activated"}));
    EXPECT_EQ(system->GetActiveInputModule(), usable.Get());
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"usable:run"}));
}

TEST_F(EventSystemTest, DisablingTheActiveSystemDeactivatesItsModuleAndASecondDoesNotTakeOver)
{
    Managed::Ref<EventSystem> first = MakeSystem("first");
    AddModule("module", true);
    Managed::Ref<EventSystem> second = MakeObject("second")->AddComponentOfType<EventSystem>();
    EXPECT_EQ(EventSystem::GetActiveInstance(), first.Get());
    Frame();
    TakeLog();
    first->SetEnabled(false);
    EXPECT_EQ(TakeLog(), (Strings{"module:deactivated"}));
    EXPECT_EQ(first->GetActiveInputModule(), nullptr);
    EXPECT_EQ(EventSystem::GetActiveInstance(), nullptr);
    Frame();
    EXPECT_EQ(EventSystem::GetActiveInstance(), nullptr);
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(EventSystem::GetActiveInstance(), second.Get());
    second->SetEnabled(false);
}

TEST_F(EventSystemTest, CameraDepthDecidesOverEveryOtherKey)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> back = MakeRaycaster("back caster");
    Managed::Ref<ScriptedRaycaster> front = MakeRaycaster("front caster");
    back->camera = MakeCamera("back camera", 0.0f);
    back->sortOrder = 100;
    front->camera = MakeCamera("front camera", 1.0f);
    Managed::Ref<VornaEngine::GameObject> near = MakeObject("near");
    Managed::Ref<VornaEngine::GameObject> far = MakeObject("far");
    back->hits = {{near.Get(), 0.0f, 10, 0, 10}};
    front->hits = {{far.Get(), 100.0f, 0, 0, 0}};
    EXPECT_EQ(Cast(*system), (Strings{"far", "near"}));
}

TEST_F(EventSystemTest, AnyPriorityBeatsTheDefaultWhenTheCamerasDoNotDecide)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> plain = MakeRaycaster("plain");
    Managed::Ref<ScriptedRaycaster> ranked = MakeRaycaster("ranked");
    Managed::Ref<VornaEngine::GameObject> near = MakeObject("near");
    Managed::Ref<VornaEngine::GameObject> far = MakeObject("far");
    plain->hits = {{near.Get(), 1.0f}};
    ranked->hits = {{far.Get(), 50.0f}};
    // Equal cameras leave it to the priorities: first the sort order, then the render order.
    plain->camera = MakeCamera("camera a", 0.0f);
    ranked->camera = MakeCamera("camera b", 0.0f);
    ranked->sortOrder = std::numeric_limits<int32_t>::min() + 1;
    EXPECT_EQ(Cast(*system), (Strings{"far", "near"}));
    ranked->sortOrder = RaycasterBase::kLowestPriority;
    ranked->renderOrder = -7;
    EXPECT_EQ(Cast(*system), (Strings{"far", "near"}));
    ranked->renderOrder = RaycasterBase::kLowestPriority;
    EXPECT_EQ(Cast(*system), (Strings{"near", "far"})) << "all keys equal but the distance";
}

TEST_F(EventSystemTest, HitsOfOneRaycasterOrderByRankThenDepthThenDistanceThenAppendOrder)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> caster = MakeRaycaster("caster");
    struct Case
    {
        const char* what;
        ScriptedRaycaster::Hit first;
        ScriptedRaycaster::Hit second;
        Strings expected;
    };
    Managed::Ref<VornaEngine::GameObject> x = MakeObject("x");
    Managed::Ref<VornaEngine::GameObject> y = MakeObject("y");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"the greater sorting rank first", {x.Get(), 1.0f, 9, 0, -1}, {y.Get(), 9.0f, 0, 0, 2}, {"y", "x"}},
        {"then the greater depth", {x.Get(), 1.0f, 3, 0, 0}, {y.Get(), 9.0f, 4, 0, 0}, {"y", "x"}},
        {"then the nearer", {x.Get(), 2.0f, 0, 0, 0}, {y.Get(), 1.0f, 0, 0, 0}, {"y", "x"}},
        {"equal keys keep append order", {x.Get(), 1.0f, 0, 0, 0}, {y.Get(), 1.0f, 0, 0, 0}, {"x", "y"}},
        {"NaN before every distance", {x.Get(), -1.0f, 0, 0, 0}, {y.Get(), nan, 0, 0, 0}, {"y", "x"}},
        {"two NaNs keep append order", {x.Get(), nan, 0, 0, 0}, {y.Get(), nan, 0, 0, 0}, {"x", "y"}},
    };
    for (const Case& c : cases)
    {
        caster->hits = {c.first, c.second};
        EXPECT_EQ(Cast(*system), c.expected) << c.what;
    }
}

TEST_F(EventSystemTest, ACastOfManyHitsFromSeveralRaycastersIsInTheComparersOrder)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> casters[] = {MakeRaycaster("a"), MakeRaycaster("b"), MakeRaycaster("c")};
    casters[0]->camera = MakeCamera("camera a", 1.0f);
    casters[1]->camera = MakeCamera("camera b", 1.0f);
    casters[1]->sortOrder = 3;
    casters[2]->renderOrder = 5;
    Managed::Ref<VornaEngine::GameObject> target = MakeObject("target");
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t i = 0; i < 40; ++i)
            casters[c]->hits.push_back({target.Get(), float((i * 7 + c) % 5), (i * 3) % 4, 0, (i * 5 + c) % 6});
    Managed::Ref<RaycastResultList> results = Managed::New<RaycastResultList>();
    system->CastAll(PointerEventRecord::Make(system.Get()).Get(), results.Get());
    ASSERT_EQ(120, results->GetCount());
    for (int32_t i = 1; i < results->GetCount(); ++i)
        EXPECT_LT(EventSystem::CompareRaycastResults((*results)[i - 1], (*results)[i]), 0) << i;
}

// A camera depth that is not a number comes after every number (it once made the comparer no
// order at all, and the sort of a cast read past its results).
TEST_F(EventSystemTest, ACameraDepthThatIsNotANumberComesAfterEveryNumber)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> odd = MakeRaycaster("odd caster");
    Managed::Ref<ScriptedRaycaster> plain = MakeRaycaster("plain caster");
    odd->camera = MakeCamera("odd camera", std::numeric_limits<float>::quiet_NaN());
    odd->sortOrder = 100;
    plain->camera = MakeCamera("plain camera", -1000.0f);
    odd->hits = {{MakeObject("odd").Get()}};
    plain->hits = {{MakeObject("plain").Get()}};
    EXPECT_EQ(Cast(*system), (Strings{"plain", "odd"}));
    plain->camera = MakeCamera("odd too", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Cast(*system), (Strings{"odd", "plain"})) << "two such depths leave it to the priorities";
}

// A cast's results are exactly what sorting its hits, as the raycasters appended them, by the
// comparer gives: where a camera depth is not a number, where only some raycasters have cameras
// and where many hits tie but for their order.
TEST_F(EventSystemTest, ACastIsTheComparersSortOfTheHitsInTheOrderTheyWereAppended)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> casters[] = {MakeRaycaster("a"), MakeRaycaster("b"), MakeRaycaster("c")};
    Managed::Ref<VornaEngine::GameObject> target = MakeObject("target");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Setup
    {
        const char* what;
        float cameraDepths[3]; // no camera where negative
        int32_t sortOrders[3];
        int32_t hitsPerCaster;
    };
    const Setup setups[] = {
        {"no cameras, equal priorities", {-1.0f, -1.0f, -1.0f}, {0, 0, 0}, 300},
        {"cameras on two of three", {2.0f, -1.0f, 1.0f}, {0, 4, 0}, 120},
        {"a camera depth that is not a number", {nan, 1.0f, 1.0f}, {0, 0, 2}, 120},
        {"one raycaster's hits only", {-1.0f, -1.0f, -1.0f}, {0, 0, 0}, 0},
    };
    for (const Setup& setup : setups)
    {
        for (int32_t c = 0; c < 3; ++c)
        {
            casters[c]->camera = setup.cameraDepths[c] >= 0.0f || std::isnan(setup.cameraDepths[c]) ? MakeCamera("camera", setup.cameraDepths[c])
                                                                                                    : Managed::Ref<VornaEngine::Camera>();
            casters[c]->sortOrder = setup.sortOrders[c];
            casters[c]->hits.clear();
            const int32_t count = setup.hitsPerCaster != 0 ? setup.hitsPerCaster : (c == 0 ? 200 : 0);
            for (int32_t i = 0; i < count; ++i)
                casters[c]->hits.push_back({target.Get(), i % 9 == 4 ? nan : float((i * 7 + c) % 3), (i * 13 + c) % 5, 0, (i / 7) % 2});
        }
        Managed::Ref<RaycastResultList> results = Managed::New<RaycastResultList>();
        system->CastAll(PointerEventRecord::Make(system.Get()).Get(), results.Get());
        // The appended order is the hit order each result carries.
        std::vector<RaycastResult> appended(size_t(results->GetCount()));
        for (int32_t i = 0; i < results->GetCount(); ++i)
            appended[size_t((*results)[i].m_HitOrder)] = (*results)[i];
        std::vector<const RaycastResult*> expected;
        for (const RaycastResult& result : appended)
            expected.push_back(&result);
        std::sort(expected.begin(), expected.end(),
                  [](const RaycastResult* a, const RaycastResult* b) { return EventSystem::CompareRaycastResults(*a, *b) < 0; });
        ASSERT_EQ(expected.size(), size_t(results->GetCount())) << setup.what;
        for (int32_t i = 0; i < results->GetCount(); ++i)
            ASSERT_EQ(expected[size_t(i)]->m_HitOrder, (*results)[i].m_HitOrder) << setup.what << ", place " << i;
    }
}

TEST_F(EventSystemTest, ADisabledRaycasterCastsNothing)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> caster = MakeRaycaster("caster");
    caster->hits = {{MakeObject("x").Get()}};
    EXPECT_EQ(Cast(*system).size(), 1u);
    caster->SetEnabled(false);
    EXPECT_TRUE(Cast(*system).empty());
    EXPECT_EQ(RaycasterRegistry::All()->GetCount(), 0);
}

TEST_F(EventSystemTest, TheSortingLayersValueNotItsIdDecidesBeforeRankDepthAndDistance)
{
    const SortingLayersForTests layers({{"Back", 12}, {"Default", 0}, {"Front", 77}});

    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<ScriptedRaycaster> caster = MakeRaycaster("caster");
    Managed::Ref<VornaEngine::GameObject> x = MakeObject("x");
    Managed::Ref<VornaEngine::GameObject> y = MakeObject("y");
    caster->hits = {{x.Get(), 0.0f, 5, 12, 5}, {y.Get(), 9.0f, 0, 77, 0}};
    EXPECT_EQ(Cast(*system), (Strings{"y", "x"})) << "front before back";
    caster->hits = {{x.Get(), 9.0f, 0, 0, 0}, {y.Get(), 0.0f, 5, 12, 5}};
    EXPECT_EQ(Cast(*system), (Strings{"x", "y"})) << "the default layer before the back one, whose id is greater";
}

TEST_F(EventSystemTest, SelectingThroughEventDataAndTheSystemsOwnAnswers)
{
    Managed::Ref<EventSystem> system = MakeSystem("events");
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("a");
    AddReceiver(a.Get());
    Managed::Ref<SelectionEventData> data = SelectionEventData::Make(system.Get());
    data->SetSelection(a.Get());
    EXPECT_EQ(system->GetSelectedObject(), a.Get());
    EXPECT_EQ(TakeLog(), (Strings{"a:select"}));
    EXPECT_EQ(system->SharedEventData(), system->SharedEventData());
    EXPECT_EQ(system->GetLastSelectedGameObject(), nullptr);
    EXPECT_FALSE(system->IsPointerOverAnyTarget()) << "no active module";
    EXPECT_NE(system->DebugText().find("Selected:a"), core::string::npos);
    EXPECT_NE(system->DebugText().find("No module"), core::string::npos);
    EXPECT_EQ(system->GetDragStartDistance(), 5);
    EXPECT_TRUE(system->GetNavigationEventsEnabled());
}

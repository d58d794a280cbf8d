// Culling groups evaluated by real camera cullings: the edge cases of visibility, bands, the
// other camera and the keep flag heard through a managed handler, the reference transform's
// fallback, the setters' refusals, and the same states from one job and from four workers.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/CullingGroup.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace cullinggroupculling
{
VORNA_DECLARE_ASSEMBLY(CullingGroupCullingAssembly)
VORNA_ASSEMBLY(CullingGroupCullingAssembly, "CullingGroupCullingTests.dll")

// Records every (index, previous, current) it is told of.
class StateRecorder : public System::Object
{
    VORNA_CLASS(StateRecorder, System::Object)
public:
    void Changed(VornaEngine::CullingGroupEvent record)
    {
        // Stored before any disposal, so the event that makes the handler dispose its group is
        // itself on record.
        heard.push_back(record);
        // The pointer is swapped for null before Dispose runs, so a further event cannot dispose
        // the group a second time through it.
        if (disposeOnEvent != nullptr)
            std::exchange(disposeOnEvent, nullptr)->Dispose();
    }
    static inline std::vector<VornaEngine::CullingGroupEvent> heard;
    // A plain pointer that does not keep the group alive; the fixture's list of groups does that.
    // TearDown resets it so that no later case inherits it.
    static inline VornaEngine::CullingGroup* disposeOnEvent = nullptr;
};
}

VORNA_CLASS_BEGIN(cullinggroupculling::StateRecorder, "CullingGroupCullingTests", "StateRecorder",
                  cullinggroupculling::CullingGroupCullingAssembly, Managed::kClassPublic)
    VORNA_METHOD(Changed);
VORNA_CLASS_END

namespace cullinggroupculling
{
namespace
{
using Managed::Ref;

// A comparable copy of the event. The defaulted equality lets whole vectors be compared, so a
// missing, extra or reordered event fails the same check as a wrong state.
struct Heard
{
    int32_t index;
    int32_t previous;
    int32_t current;
    bool operator==(const Heard&) const = default;
};

// Hands over what was heard and empties the recorder, so each call covers just the events since
// the last one. Tests also call it for the emptying alone.
std::vector<Heard> TakeHeard()
{
    std::vector<Heard> out;
    for (const VornaEngine::CullingGroupEvent& e : StateRecorder::heard)
        out.push_back(Heard{e.m_Index, e.m_PrevState, e.m_ThisState});
    StateRecorder::heard.clear();
    return out;
}

// Two cameras at the origin looking along +z (perspective, 60 degrees, far 1000) and managed
// groups with a recording handler, all released after each case.
class CullingGroupCullingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Recorder = Managed::New<StateRecorder>();
        StateRecorder::heard.clear();
        m_Seeing = &MakeCamera("Seeing");
        m_Other = &MakeCamera("Other");
    }
    // Groups are disposed first, while the cameras they target still exist. A group that its
    // handler already disposed can be in the list as well, since a second Dispose does nothing.
    void TearDown() override
    {
        for (Ref<VornaEngine::CullingGroup>& group : m_Groups)
            group->Dispose();
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        StateRecorder::heard.clear();
        StateRecorder::disposeOnEvent = nullptr;
    }

    Camera& MakeCamera(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_GameObjects.push_back(gameObject);
        return *static_cast<Camera*>(AddComponentByClassID(*gameObject, Camera::kClassID));
    }
    // The managed half is kept in the fixture's list, while the caller gets the native half. That
    // reference is good until the managed group is disposed, after which the native group is gone.
    CullingGroup& MakeGroup(const Camera& target)
    {
        Ref<VornaEngine::CullingGroup> managed = Managed::New<VornaEngine::CullingGroup>();
        m_Groups.push_back(managed);
        CullingGroup* group = CreateCullingGroup(managed.Get());
        const Managed::Method* changed = m_Recorder->GetClass().FindMethod("Changed");
        managed->m_OnStateChanged = Managed::Cast<VornaEngine::CullingGroup::StateChanged>(
            System::MulticastDelegate::Create(VornaEngine::CullingGroup::StateChanged::StaticClass(), m_Recorder.Get(), *changed).Get());
        // The target is held by instance ID, not by pointer. A culling is recognised as the
        // target's own by this ID, and that decides whether changes are reported or visible bits
        // are just cleared.
        group->SetTargetCamera(target.GetInstanceID());
        return *group;
    }
    // A failed assertion here leaves this helper but not the test that called it, so the test goes
    // on to its own checks.
    static void Cull(Camera& camera)
    {
        CameraCullingResult result;
        camera.Cull(result);
        ASSERT_TRUE(result.cullingDone);
    }

    Ref<StateRecorder> m_Recorder;
    Camera* m_Seeing = nullptr;
    Camera* m_Other = nullptr;
    std::vector<Ref<VornaEngine::CullingGroup>> m_Groups;
    std::vector<GameObject*> m_GameObjects;
};

TEST_F(CullingGroupCullingTest, EdgeCasesHeardThroughTheHandler)
{
    struct Case
    {
        const char* what;
        bool targetIsOther;
        // An empty list means no bands, so the state can then be only the visible bit or zero.
        // With n distances the bands run from 0 to n, where n means beyond the last distance.
        std::vector<float> distances;
        bool keepBeyondLastBand;
        // Before and at the culling checked; the first culling is by the target camera.
        std::vector<Sphere> before;
        // Must have as many spheres as the list before it, because the group goes on reading the
        // same array when the values are replaced.
        std::vector<Sphere> after;
        bool checkedCullingByOther;
        std::vector<uint8_t> states;
        std::vector<Heard> heard;
    };
    // Straight ahead of both cameras and well inside the view, so it is visible, and against
    // distances 2, 3 and 4 it falls in band 1. Its state is therefore 0x81.
    const Sphere ahead3(Vector3f(0, 0, 3), 1.0f);
    // Reaches from z -2.5 to -0.5, so it lies wholly behind the cameras and is never visible. It
    // is near enough for band 0, which makes its state 0x00, the same as a sphere not yet
    // evaluated.
    const Sphere behind(Vector3f(0, 0, -1.5f), 1.0f);
    // In the third case the two spheres trade places. Sphere 1 gains the visible bit and band 1 in
    // one event, and it is reported before sphere 0, which loses both, although its index is
    // higher: spheres that become visible are reported first. In the fourth case distance 10 is
    // past 4, so the band is 3, and without the keep flag the visible bit is withheld although the
    // sphere is in view.
    const Case cases[] = {
        {"no bands, another target: the visible bit is cleared, nothing heard", true, {}, true, {ahead3}, {ahead3}, true, {0x00}, {}},
        {"bands, another target: only the band is recomputed", true, {2, 3, 4}, true, {ahead3}, {Sphere(Vector3f(0, 0, 4.0f), 1.0f)}, true,
         {0x02}, {}},
        {"visible and one band further at once: one event, first pass", false, {2, 3, 4}, true, {ahead3, behind},
         {behind, ahead3}, false, {0x00, 0x81}, {{1, 0x00, 0x81}, {0, 0x81, 0x00}}},
        {"beyond the last band without the keep flag: never visible", false, {2, 3, 4}, false, {behind},
         {Sphere(Vector3f(0, 0, 10), 1.0f)}, false, {0x03}, {{0, 0x00, 0x03}}},
        {"radius 1 at distance 3 against 4, 9, 16: band 1", false, {2, 3, 4}, true, {behind}, {ahead3}, false, {0x81}, {{0, 0x00, 0x81}}},
    };
    for (const Case& c : cases)
    {
        Camera& target = c.targetIsOther ? *m_Other : *m_Seeing;
        CullingGroup& group = MakeGroup(target);
        // The group reads this array at each culling and does not take a copy, so the vector has
        // to stay alive and in place until the group is disposed at the end of the loop.
        std::vector<Sphere> spheres = c.before;
        ASSERT_TRUE(group.SetBoundingSpheres(spheres.data(), int32_t(spheres.size())));
        ASSERT_TRUE(group.SetBoundingDistances(c.distances.data(), int32_t(c.distances.size())));
        group.SetKeepVisibleBeyondLastBand(c.keepBeyondLastBand);
        Cull(target);
        // Throws away the events of the first culling, which merely brings the group to its
        // starting states.
        TakeHeard();
        // Changes the spheres under the group without calling a setter. As both lists have the
        // same length, the vector keeps its storage and the group's pointer still holds.
        spheres = c.after;
        Cull(c.checkedCullingByOther ? *m_Seeing : target);
        EXPECT_EQ(c.heard, TakeHeard()) << c.what;
        for (size_t i = 0; i < c.states.size(); ++i)
            EXPECT_EQ(c.states[i], group.GetState(int32_t(i))) << c.what << " sphere " << i;
        // Disposed before the vector goes out of scope, and before the next case culls with the
        // same camera and would hear this group's events as well.
        m_Groups.back()->Dispose();
        m_Groups.pop_back();
    }
}

TEST_F(CullingGroupCullingTest, OnlyTheTargetCamerasCullingsAreReported)
{
    CullingGroup& group = MakeGroup(*m_Seeing);
    Sphere sphere(Vector3f(0, 0, 5), 1.0f);
    ASSERT_TRUE(group.SetBoundingSpheres(&sphere, 1));
    Cull(*m_Other);
    EXPECT_TRUE(TakeHeard().empty());
    Cull(*m_Seeing);
    // No distances were set, so the band stays 0 and the state is the visible bit alone.
    EXPECT_EQ((std::vector<Heard>{{0, 0x00, 0x80}}), TakeHeard());
    Cull(*m_Seeing);
    EXPECT_TRUE(TakeHeard().empty()) << "no change, nothing heard";
    // Another camera clears the visible bit; the target's next culling sees no change.
    Cull(*m_Other);
    EXPECT_EQ(0x00, group.GetState(0));
    // The state byte reads 0x00 at this point, yet the sphere coming back into view is not an
    // event. The target's culling therefore compares with what the target itself last saw, not
    // with the byte another camera cleared.
    Cull(*m_Seeing);
    EXPECT_TRUE(TakeHeard().empty());
}

TEST_F(CullingGroupCullingTest, AHandlerThatDisposesItsGroupHearsNoMoreAndTheGroupGoesAfterTheCulling)
{
    // Taken before the group is made, so finding the same number after the culling proves that the
    // group has left the manager.
    const size_t before = GetCullingGroupManager().GetCount();
    CullingGroup& group = MakeGroup(*m_Seeing);
    // Sphere 0 becomes visible (first report), sphere 1 changes band out of view (second).
    std::vector<Sphere> spheres = {Sphere(Vector3f(0, 0, 5), 1.0f), Sphere(Vector3f(0, 0, -30), 1.0f)};
    // Sphere 0 at distance 5 is in band 0 and sphere 1 at distance 30 in band 1. Sphere 1 would
    // thus be reported as 0x00 to 0x01 if the first event did not dispose the group.
    const float distances[1] = {10.0f};
    ASSERT_TRUE(group.SetBoundingSpheres(spheres.data(), 2));
    ASSERT_TRUE(group.SetBoundingDistances(distances, 1));
    StateRecorder::disposeOnEvent = m_Groups.back().Get();
    Cull(*m_Seeing);
    EXPECT_EQ((std::vector<Heard>{{0, 0x00, 0x80}}), TakeHeard());
    EXPECT_EQ(nullptr, m_Groups.back()->GetNativePtr());
    // The native group was released by the end of the culling, so the reference named group must
    // not be used from here on.
    EXPECT_EQ(before, GetCullingGroupManager().GetCount());
    Cull(*m_Seeing);
    EXPECT_TRUE(TakeHeard().empty());
}

TEST_F(CullingGroupCullingTest, TheReferenceTransformGivesWayToThePointWhenItDies)
{
    CullingGroup& group = MakeGroup(*m_Seeing);
    GameObject* marker = CreateGameObject("Marker");
    Transform& transform = *marker->GetTransform<Transform>();
    transform.SetPosition(Vector3f(0, 0, 10));
    // The point is set first and must survive the transform being set over it, since it is what
    // the getter falls back to.
    group.SetDistanceReferencePoint(Vector3f(0, 0, -1));
    group.SetDistanceReferenceTransform(transform.GetInstanceID());
    EXPECT_EQ(Vector3f(0, 0, 10), group.GetDistanceReferencePoint());
    // The marker was made without MakeCamera and is not in the fixture's list, so destroying it
    // here does not lead to a second destruction in TearDown.
    DestroyObjectHighLevel(marker);
    EXPECT_EQ(Vector3f(0, 0, -1), group.GetDistanceReferencePoint());
}

TEST_F(CullingGroupCullingTest, SettersRefuseWhatTheStateByteCannotHold)
{
    CullingGroup& group = MakeGroup(*m_Seeing);
    // The band shares a byte with the visible bit 0x80, which leaves seven bits, 0 to 127. With
    // 127 distances the highest band is 127 and fits; with 128 it would be 128, which is the
    // visible bit itself.
    std::vector<float> distances(128, 1.0f);
    std::vector<Sphere> spheres(3);
    LogCapture log;
    EXPECT_FALSE(group.SetBoundingDistances(distances.data(), 128));
    EXPECT_TRUE(group.SetBoundingDistances(distances.data(), 127));
    EXPECT_EQ(127, group.GetBandCount());
    EXPECT_FALSE(group.SetBoundingSpheres(spheres.data(), -1));
    EXPECT_TRUE(group.SetBoundingSpheres(spheres.data(), 3));
    // The count may be lowered within the array that was given but not raised past it: of three
    // spheres, 2 is accepted and 4 would read beyond the end.
    EXPECT_FALSE(group.SetBoundingSphereCount(4));
    EXPECT_TRUE(group.SetBoundingSphereCount(2));
    EXPECT_EQ(2, group.GetSphereCount());
    // One message for each refusal: 128 distances, a count of -1 and a count of 4.
    EXPECT_EQ(3u, log.messages.size());
}

// 1,000 spheres over three groups: a line of spheres through and beside the view at growing
// distances, against four bands around a point ahead.
std::vector<uint8_t> CullThreeGroups(Camera& camera, CullingGroup* groups[3], std::vector<Sphere> spheres[3])
{
    const int32_t sizes[3] = {300, 450, 250};
    const float distances[4] = {3.0f, 8.0f, 20.0f, 60.0f};
    // Runs on across the groups instead of restarting, so the groups hold different spheres. For n
    // = 40 the centre is (-15, 2, 20) and the radius 0.5.
    int32_t n = 0;
    for (int32_t g = 0; g < 3; ++g)
    {
        spheres[g].clear();
        for (int32_t i = 0; i < sizes[g]; ++i, ++n)
            spheres[g].push_back(Sphere(Vector3f(float(n % 37) - 18.0f, float(n % 11) - 5.0f, float(n % 101) - 20.0f), 0.5f + float(n % 5)));
        groups[g]->SetBoundingSpheres(spheres[g].data(), sizes[g]);
        // The middle group gets a count of zero and so has no bands, and the last group drops the
        // keep flag. One culling thus covers three kinds of group at once.
        groups[g]->SetBoundingDistances(distances, g == 1 ? 0 : 4);
        groups[g]->SetDistanceReferencePoint(Vector3f(2, 0, 10));
        groups[g]->SetKeepVisibleBeyondLastBand(g != 2);
    }
    CameraCullingResult result;
    camera.Cull(result);
    std::vector<uint8_t> states;
    // States are joined in group order, so position n in the result belongs to sphere n and two
    // runs can be compared directly.
    for (int32_t g = 0; g < 3; ++g)
        for (int32_t i = 0; i < sizes[g]; ++i)
            states.push_back(groups[g]->GetState(i));
    return states;
}

TEST_F(CullingGroupCullingTest, FourWorkersGiveTheStatesOfOneJob)
{
    // The first run has to happen without workers, so a job system left over from elsewhere would
    // make the comparison meaningless.
    ASSERT_FALSE(IsMainJobSystemCreated());
    CullingGroup* groups[3] = {&MakeGroup(*m_Seeing), &MakeGroup(*m_Seeing), &MakeGroup(*m_Seeing)};
    std::vector<Sphere> spheres[3];
    const std::vector<uint8_t> oneJob = CullThreeGroups(*m_Seeing, groups, spheres);
    CreateJobQueue("Vorna Job System", "Worker Thread", 4);
    ASSERT_EQ(4u, GetJobWorkerCount());
    const std::vector<uint8_t> workers = CullThreeGroups(*m_Seeing, groups, spheres);
    // Taken down before the comparison, so a mismatch does not leave the workers running for later
    // tests, which expect none.
    DestroyMainJobSystem();
    EXPECT_EQ(oneJob, workers);
    // The split is not trivial: some spheres are visible, some not, and the bands differ.
    int32_t visible = 0, bandsSeen = 0;
    for (uint8_t state : oneJob)
    {
        visible += (state & kCullingGroupVisible) != 0;
        // Sets one bit for each band met. Four distances give bands 0 to 4, so 0x1F says that all
        // five occurred.
        bandsSeen |= 1 << (state & kCullingGroupBandMask);
    }
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, 1000);
    EXPECT_EQ(0x1F, bandsSeen);
}
} // namespace
} // namespace cullinggroupculling

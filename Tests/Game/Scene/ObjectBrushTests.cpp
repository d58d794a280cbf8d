// The object brush on real colliders: its clamping setters, a paint's scatter under the painted
// object's own container, probes that miss, the slope limit both ways, the single placement and
// the added scale; the tap-to-place driver's set-up and its empty-slot errors; the painter
// settings' defaults and clear.
#include <cmath>

#include "Game/GameNames.h"
#include "Game/Scene/ObjectSpawner.h"
#include "Game/Scene/TapToPlace.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Input/InputManager.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Game/Scene/SceneTest.h"

using VornaEngine::Vector3;
namespace Names = GameNames::SceneScripts;

namespace
{
// The built-in tag of the main camera.
constexpr uint32_t kMainCameraTag = 5;
}

namespace
{
// Gives each test a brush with a single prefab and a fixed random seed, so the scatter is the same
// on every run.
class ObjectBrushTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        VornaEngine::Random::InitState(7);
        m_Prefab = &MakeObject("Rock");
        m_Spawner = MakeObject("Brush").AddComponentOfType<ObjectSpawner>().Get();
        m_Spawner->prefabs = System::Array::New(VornaEngine::GameObject::StaticClass(), 1);
        m_Spawner->prefabs->SetRef(0, m_Prefab);
    }
    // A flat ground of the size whose top is at y = 0, centred at x.
    VornaEngine::GameObject& MakeGround(const char* name, float x, float size)
    {
        // The cast holds because MakeCollider builds a box behind the Collider reference it
        // returns.
        VornaEngine::BoxCollider& box = static_cast<VornaEngine::BoxCollider&>(MakeCollider(name, 0));
        box.SetSize(Vector3{size, 1.0f, size});
        // The box is 1 high, so a centre at -0.5 puts its top at 0.
        box.GetTransform()->SetPosition(Vector3{x, -0.5f, 0.0f});
        return *box.GetGameObject();
    }
    // Casts a ray straight down from y = 5 at the given x.
    VornaEngine::RaycastHit HitAt(float x)
    {
        // A frame runs first so that physics knows the colliders just made or moved.
        RunFrames(1);
        VornaEngine::RaycastHit hit{};
        // ASSERT cannot be used in a function that returns a value, so a miss is reported here and
        // the zeroed hit is still returned.
        EXPECT_TRUE(VornaEngine::Physics::RaycastWithHitDefaults(Vector3{x, 5.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}, hit));
        return hit;
    }
    // Returns -1 when the ground has no container yet and 0 when it has an empty one, so tests can
    // tell "never painted" from "painted but nothing placed".
    static int32_t Placed(VornaEngine::GameObject& ground)
    {
        Managed::Ref<VornaEngine::Transform> container = ground.GetTransform()->Find(System::String::New(Names::kBrushContainer).Get());
        return VornaEngine::Object::OperatorBool(container.Get()) ? container->GetChildCount() : -1;
    }

    VornaEngine::GameObject* m_Prefab = nullptr;
    ObjectSpawner* m_Spawner = nullptr;
};
}

TEST_F(ObjectBrushTest, TheSettersClampAndTheDefaultsAreSet)
{
    EXPECT_EQ(1, m_Spawner->get_Count());
    EXPECT_EQ(0.15f, m_Spawner->get_Interval());
    EXPECT_EQ(1.0f, m_Spawner->get_Radius());
    EXPECT_EQ(75.0f, m_Spawner->scatter);
    EXPECT_EQ(100.0f, m_Spawner->tilt);
    EXPECT_EQ(30.0f, m_Spawner->maxAngle);
    struct Count
    {
        int32_t set, stored;
    };
    // The count is held between 1 and 100: 500 becomes 100, -3 becomes 1 and 42 stays.
    for (const Count& row : {Count{0, 1}, Count{500, 100}, Count{42, 42}, Count{-3, 1}})
    {
        m_Spawner->set_Count(row.set);
        EXPECT_EQ(row.stored, m_Spawner->get_Count()) << row.set;
    }
    struct Interval
    {
        float set, stored;
    };
    // The interval is held between 0.1 and 1, so 5 becomes 1 and 0.01 becomes 0.1.
    for (const Interval& row : {Interval{5.0f, 1.0f}, Interval{0.01f, 0.1f}, Interval{0.5f, 0.5f}})
    {
        m_Spawner->set_Interval(row.set);
        EXPECT_EQ(row.stored, m_Spawner->get_Interval()) << row.set;
    }
    m_Spawner->set_Radius(0.0f);
    EXPECT_EQ(0.1f, m_Spawner->get_Radius());
    // Each component has a floor of 0.01, which catches the -1 and the 0 but leaves 2 and 0.5 as
    // given.
    m_Spawner->set_ScaleRange(VornaEngine::Vector4{-1.0f, 2.0f, 0.0f, 0.5f});
    EXPECT_EQ(0.01f, m_Spawner->get_ScaleRange().x);
    EXPECT_EQ(2.0f, m_Spawner->get_ScaleRange().y);
    EXPECT_EQ(0.01f, m_Spawner->get_ScaleRange().z);
    EXPECT_EQ(0.5f, m_Spawner->get_ScaleRange().w);
}

TEST_F(ObjectBrushTest, APaintScattersItsCountWithinReachUnderEachSurfacesOwnContainer)
{
    VornaEngine::GameObject& first = MakeGround("GroundA", 0.0f, 20.0f);
    // The grounds span -10 to 10 and 30 to 50 in x, so a scatter of about 2 around one cannot
    // reach the other.
    VornaEngine::GameObject& second = MakeGround("GroundB", 40.0f, 20.0f);
    m_Spawner->set_Count(6);
    m_Spawner->set_Radius(2.0f);
    // The first pair is the range for the x and z scale, the second pair the range for y.
    m_Spawner->set_ScaleRange(VornaEngine::Vector4{0.5f, 0.6f, 2.0f, 2.5f});
    // The lift counts in hundredths, so 50 raises each object by 0.5.
    m_Spawner->lift = 50.0f;
    m_Spawner->PaintAt(HitAt(0.0f));
    // The brush looks along the normal, so part of each offset runs along it: a try whose brush
    // ends below the surface probes from inside it and places nothing.
    const int32_t placedFirst = Placed(first);
    // These are ASSERTs because the code below uses the container and its last child, which do not
    // exist if nothing was placed.
    ASSERT_GE(placedFirst, 1);
    ASSERT_LE(placedFirst, 6);
    Managed::Ref<VornaEngine::Transform> container = first.GetTransform()->Find(System::String::New(Names::kBrushContainer).Get());
    for (int32_t i = 0; i < placedFirst; ++i)
    {
        // The bound on the distance is 1.5 times the root of 2, about 2.12, because the two
        // offsets can each reach 1.5 and meet in a corner.
        VornaEngine::Transform& placed = *container->GetChild(i);
        const Vector3 p = placed.GetPosition();
        // Within the reach of 2 × 0.75 around the hit, lifted 0.5 off the ground.
        EXPECT_LE(std::hypot(p.x, p.z), 1.5f * std::sqrt(2.0f) + 1e-4f);
        EXPECT_NEAR(0.5f, p.y, 1e-4f);
        const Vector3 scale = placed.GetLocalScale();
        // Exact equality shows that x and z take the same drawn value; two separate draws would
        // almost surely differ.
        EXPECT_EQ(scale.x, scale.z);
        EXPECT_GE(scale.x, 0.5f);
        EXPECT_LE(scale.x, 0.6f);
        EXPECT_GE(scale.y, 2.0f);
        EXPECT_LE(scale.y, 2.5f);
    }
    EXPECT_EQ(container->GetChild(placedFirst - 1)->GetGameObject().Get(), m_Spawner->lastPlaced.Get());
    // Painting the second ground must switch the brush to a container of its own and leave the
    // first one's count unchanged.
    m_Spawner->PaintAt(HitAt(40.0f));
    EXPECT_GE(Placed(second), 1);
    EXPECT_EQ(placedFirst, Placed(first));
    EXPECT_NE(container.Get(), m_Spawner->container.Get());
}

TEST_F(ObjectBrushTest, ProbesThatMissAndSlopesOutsideTheLimitPlaceNothing)
{
    VornaEngine::GameObject& ground = MakeGround("Ground", 0.0f, 20.0f);
    m_Spawner->set_Count(4);
    // A hit high above the ground: every probe (2.5 long) ends in the air.
    VornaEngine::RaycastHit high = HitAt(0.0f);
    // Only the point is moved; the hit still names the ground's collider. The container is
    // therefore made, and the expected count is 0 rather than -1.
    high.m_Point.y = 10.0f;
    m_Spawner->PaintAt(high);
    EXPECT_EQ(0, Placed(ground));
    struct Row
    {
        const char* name;
        bool useSlope, invertLimit;
        float maxAngle;
        int32_t placed;
    };
    // Each paint draws the same offsets: an accepting limit places what the probes find.
    const Row rows[] = {
        {"no slope: every hit at angle 0", false, false, 30.0f, 1},
        {"no slope, limit 0", false, false, 0.0f, 0},
        {"flat ground below the limit", true, false, 30.0f, 1},
        {"inverted: 180 without the slope is above any limit", false, true, 30.0f, 1},
        {"inverted: flat ground is not above the limit", true, true, 30.0f, 0},
    };
    // The same hit serves all rows, so the settings are the only thing that differs between them.
    const VornaEngine::RaycastHit hit = HitAt(0.0f);
    // The first row accepts, and its count becomes the yardstick: later rows must place that many
    // or none.
    int32_t found = -1;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Spawner->useSlope = row.useSlope;
        m_Spawner->invertLimit = row.invertLimit;
        m_Spawner->maxAngle = row.maxAngle;
        // The same seed before each paint gives the same offsets, without which the counts could
        // not be compared.
        VornaEngine::Random::InitState(11);
        // Objects from earlier rows stay in the container, so each row counts what it added. The
        // paint above has already made the container, so the -1 case cannot upset the difference.
        const int32_t before = Placed(ground);
        m_Spawner->PaintAt(hit);
        const int32_t placed = Placed(ground) - before;
        if (found < 0)
            found = placed;
        EXPECT_EQ(row.placed * found, placed);
    }
    // With a yardstick of 0, every row would pass without proving anything.
    EXPECT_GT(found, 0);
}

TEST_F(ObjectBrushTest, APlacementAtTheHitAndTheAddedScale)
{
    VornaEngine::GameObject& ground = MakeGround("Ground", 0.0f, 20.0f);
    const VornaEngine::RaycastHit hit = HitAt(1.5f);
    m_Spawner->PlaceAt(hit);
    // Must stop the test on failure, as lastPlaced is dereferenced next.
    ASSERT_EQ(1, Placed(ground));
    VornaEngine::GameObject& placed = *m_Spawner->lastPlaced;
    EXPECT_NEAR(1.5f, placed.GetTransform()->GetPosition().x, 1e-5f);
    EXPECT_NEAR(0.0f, placed.GetTransform()->GetPosition().y, 1e-5f);
    // The values are added to a scale of 1: x gives 1.5, y would give -1 and is held at 0.1, and z
    // stays 1.
    m_Spawner->scaleAdd = Vector3{0.5f, -2.0f, 0.0f};
    m_Spawner->AddScale(&placed);
    const Vector3 scale = placed.GetTransform()->GetLocalScale();
    EXPECT_FLOAT_EQ(1.5f, scale.x);
    EXPECT_FLOAT_EQ(0.1f, scale.y);
    EXPECT_FLOAT_EQ(1.0f, scale.z);
}

// Uses the plain scene fixture, since the tool brings its own ObjectSpawner.
TEST_F(SceneTest, TapToPlaceSetsUpTheBrushAndLogsEachEmptySlot)
{
    VornaEngine::GameObject& object = MakeObject("Painter");
    TapToPlace& tool = *object.AddComponentOfType<TapToPlace>();
    // Filling slot 1 leaves slot 0 as the one empty slot, hence a single logged message.
    tool.prefabs->SetRef(1, &MakeObject("Bush"));
    RunFrames(1);
    EXPECT_EQ(std::vector<std::string>{Names::kEmptyPrefabSlot}, s_Logged);
    // The tool sets its spawner up during the first frame, so it is read after that.
    ObjectSpawner& spawner = *tool.spawner;
    EXPECT_EQ(&spawner, object.GetComponent<ObjectSpawner>().Get());
    EXPECT_EQ(10.0f, spawner.get_Radius());
    EXPECT_EQ(7, spawner.get_Count());
    EXPECT_EQ(0.2f, spawner.get_Interval());
    EXPECT_EQ(1.4f, spawner.get_ScaleRange().y);
    EXPECT_EQ(100.0f, spawner.turnPercent);
    EXPECT_EQ(1.5f, spawner.lift);
    // Nothing is painted while P is up.
    RunFrames(3);
    // The brush object appears with the first paint, so its absence shows that none took place.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(spawner.brush.Get()));
}

TEST_F(ObjectBrushTest, WhilePIsHeldTheDriverPaintsUnderTheMouseOncePerInterval)
{
    VornaEngine::GameObject& ground = MakeGround("Ground", 0.0f, 40.0f);
    // The main camera above the ground, looking straight down; the mouse at the screen's centre.
    VornaEngine::GameObject& view = MakeObject("MainView");
    view.GetTransform()->SetPosition(Vector3{0.0f, 8.0f, 0.0f});
    // A turn of 90 degrees about x points the camera down, so the ray through the screen's centre
    // meets the ground near the origin.
    view.GetTransform()->SetEulerAngles(Vector3{90.0f, 0.0f, 0.0f});
    // The tag is set on the native object behind the script object; it is what makes this camera
    // the main one.
    static_cast<::GameObject*>(view.GetCachedPtr())->SetTag(kMainCameraTag);
    view.AddComponentOfType<VornaEngine::Camera>();
    GetInputManager().SetMousePosition(Vector2f(400.0f, 300.0f));
    VornaEngine::GameObject& painter = MakeObject("Painter");
    TapToPlace& tool = *painter.AddComponentOfType<TapToPlace>();
    // Both slots hold the same prefab, so whichever is drawn the paint places a rock.
    tool.prefabs->SetRef(0, m_Prefab);
    tool.prefabs->SetRef(1, m_Prefab);
    RunFrames(2);
    EXPECT_EQ(-1, Placed(ground)) << "nothing while P is up";
    SetKey(TapToPlace::kPaintKey, true);
    RunFrames(1);
    const int32_t first = Placed(ground);
    EXPECT_GE(first, 1);
    // Seven is the count the tool gives its spawner, and the lower bound allows for probes that
    // find nothing.
    EXPECT_LE(first, 7);
    // The next paint after the 0.2 s interval and one more frame.
    RunFrames(9);
    EXPECT_EQ(first, Placed(ground));
    // Nine frames were still inside the interval; four more go past it, so a second paint must
    // have added objects.
    RunFrames(4);
    EXPECT_GT(Placed(ground), first);
    SetKey(TapToPlace::kPaintKey, false);
    // The count is taken some frames after the release, so a paint still pending at that moment is
    // included. The 20 frames that follow outlast the interval and must add nothing.
    RunFrames(15);
    const int32_t held = Placed(ground);
    RunFrames(20);
    EXPECT_EQ(held, Placed(ground));
}

TEST_F(SceneTest, ThePainterSettingsKeepTheirDefaultsAndClearWhatTheyPlaced)
{
    PainterSettings& settings = *MakeObject("PainterSettings").AddComponentOfType<PainterSettings>();
    EXPECT_EQ(112, settings.paintKey);
    EXPECT_EQ(105, settings.inspectKey);
    // Both values are moved off their defaults first, so the resets have something to undo:
    // ResetRanges restores the size and ResetKeys the key.
    settings.brushSize = 3.0f;
    settings.paintKey = 1;
    settings.ResetRanges();
    settings.ResetKeys();
    EXPECT_EQ(0.25f, settings.brushSize);
    EXPECT_EQ(112, settings.paintKey);
    VornaEngine::GameObject& a = MakeObject("PlacedA");
    VornaEngine::GameObject& b = MakeObject("PlacedB");
    settings.placedA->Add(&a);
    settings.placedB->Add(&b);
    settings.ClearPlaced();
    // The address itself is never null; the operator reports whether the engine object behind it
    // still exists.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&a));
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&b));
    // The lists must be emptied as well, or they would keep entries for destroyed objects.
    EXPECT_EQ(0, settings.placedA->GetCount());
    EXPECT_EQ(0, settings.placedB->GetCount());
}

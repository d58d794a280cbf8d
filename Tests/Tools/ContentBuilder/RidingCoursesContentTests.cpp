// Every riding scene's course read back from the game's own build: its run-out, end wall,
// checkpoint and finish where its row of the course table puts them, every piece built into its
// meshes and colliding on its layer with its surface, the scene dressed in its theme; no two
// riding scenes share a course, and the areas' courses grow longer with more kinds of piece; each
// level's own course starts as that level, grows through its area and holds the game's own course
// pieces its row places, the acting ones with their scripts set as the row says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Game/EffectObjects/TriggerAction.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Scene/AnimationSpeedRandomizer.h"
#include "Game/Scene/CameraModeTrigger.h"
#include "Game/Scene/EffectTrigger.h"
#include "Game/Scene/RendererScripts.h"
#include "Game/Scene/SceneRotators.h"
#include "Game/Scene/SteerZoneTrigger.h"
#include "Game/Scene/SwayOnMove.h"
#include "Game/Scene/TimedCloner.h"
#include "Game/Scene/TurnZone.h"
#include "Game/Scene/VelocityRedirectTrigger.h"
#include "Game/Scene/ZoneFlagTrigger.h"
#include "Game/World/Level/LevelThemeSwitcher.h"
#include "Game/World/Level/ObjectPool.h"
#include "Game/World/Level/RiderFlagSwitch.h"
#include "Game/World/Lighting/LightFader.h"
#include "Game/World/Movers/LoopingSlide.h"
#include "Game/World/Movers/SlopeFollower.h"
#include "Game/World/Movers/SpeedGatedMover.h"
#include "Game/World/Triggers/ChallengeZone.h"
#include "Game/World/Triggers/ContactSensor.h"
#include "Game/World/Triggers/KnockOverProp.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseFixturesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingCoursePiecesContent.h"

namespace ridingcoursescontenttests
{
namespace Course = GameNames::Course;
using ridingcourses::Layout;
using ridingcourses::PieceKind;

class RidingCoursesContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartOnBuild(nullptr); }

    // The scene's level file: "level" and its index in the build list.
    static std::string LevelFile(const char* scene)
    {
        const auto& list = GameNames::DataFolder::kBuildList;
        const auto* found = std::find_if(std::begin(list), std::end(list), [&](const char* name) { return std::strcmp(name, scene) == 0; });
        return "level" + std::to_string(found - std::begin(list));
    }
    static std::vector<GameObject*> ObjectsIn(const std::string& file)
    {
        std::vector<GameObject*> objects;
        for (int64_t pathID = 1; pathID < 8192; ++pathID)
            if (GameObject* object = Load<GameObject>(file.c_str(), pathID))
                objects.push_back(object);
        return objects;
    }
    static GameObject* Find(const std::vector<GameObject*>& objects, const std::string& name)
    {
        for (GameObject* object : objects)
            if (name == object->GetName())
                return object;
        return nullptr;
    }
    static std::string MaterialOf(const Collider& collider)
    {
        auto* material = PPtr<PhysicMaterial>(collider.GetMaterial()).Get();
        return material != nullptr ? material->GetName() : "";
    }
    // The boxes of the piece's row of segment colliders.
    static std::vector<BoxCollider*> SegmentBoxes(GameObject& piece)
    {
        std::vector<BoxCollider*> boxes;
        Transform& transform = *piece.GetTransform();
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        {
            Transform& root = transform.GetChild(i);
            if (std::string(root.GetGameObject().GetName()) != GameNames::World::kSegmentColliderRoot)
                continue;
            for (size_t k = 0; k < root.GetChildrenCount(); ++k)
                if (auto* box = root.GetChild(k).GetGameObject().QueryComponent<BoxCollider>())
                    boxes.push_back(box);
        }
        return boxes;
    }
    // What tells a course apart in its level file: the run-out's length and every built piece's
    // name, place along the run and render mesh's vertex count.
    static std::vector<std::tuple<std::string, float, uint32_t>> CourseOf(const std::string& file)
    {
        std::vector<std::tuple<std::string, float, uint32_t>> course;
        for (GameObject* object : ObjectsIn(file))
        {
            if (std::string(object->GetName()) == Course::kRunOut)
                course.emplace_back(Course::kRunOut, object->QueryComponent<BoxCollider>()->GetSize().x, 0u);
            if (object->QueryComponent<MeshCollider>() == nullptr || object->QueryComponent<MeshFilter>() == nullptr)
                continue;
            Mesh* render = PPtr<Mesh>(object->QueryComponent<MeshFilter>()->GetSharedMeshID()).Get();
            course.emplace_back(object->GetName(), object->GetTransform()->GetPosition().x, render != nullptr ? render->GetVertexCount() : 0u);
        }
        std::sort(course.begin(), course.end());
        return course;
    }
};

TEST_F(RidingCoursesContentTest, EachRidingSceneHoldsItsCourseWhereItsLayoutPutsIt)
{
    for (const Layout& layout : ridingcourses::kLayouts)
    {
        const std::string file = LevelFile(layout.scene);
        const std::vector<GameObject*> objects = ObjectsIn(file);
        GameObject* runOut = Find(objects, Course::kRunOut);
        GameObject* wall = Find(objects, Course::kEndWall);
        GameObject* checkpoint = Find(objects, Course::kCheckpoint);
        GameObject* finish = Find(objects, Course::kFinishLine);
        ASSERT_TRUE(runOut != nullptr && wall != nullptr && checkpoint != nullptr && finish != nullptr) << layout.scene;
        const BoxCollider& ground = *runOut->QueryComponent<BoxCollider>();
        EXPECT_FLOAT_EQ(0.0f, runOut->GetTransform()->GetPosition().x - ground.GetSize().x * 0.5f) << layout.scene;
        EXPECT_FLOAT_EQ(layout.length, runOut->GetTransform()->GetPosition().x + ground.GetSize().x * 0.5f) << layout.scene;
        EXPECT_FLOAT_EQ(layout.length + 0.5f, wall->GetTransform()->GetPosition().x) << layout.scene;
        EXPECT_FLOAT_EQ(layout.checkpointX, checkpoint->GetTransform()->GetPosition().x) << layout.scene;
        EXPECT_FLOAT_EQ(layout.finishX, finish->GetTransform()->GetPosition().x) << layout.scene;
        // The finish has the pieces behind it and room to stop before the wall.
        EXPECT_GT(layout.finishX, layout.pieces[layout.pieceCount - 1].x) << layout.scene;
        EXPECT_GE(layout.length - layout.finishX, 40.0f) << layout.scene;

        for (int32_t i = 0; i < layout.pieceCount; ++i)
        {
            const std::string name = RidingPieceName(layout, i);
            std::vector<std::string> parts = {name};
            if (layout.pieces[i].kind == PieceKind::kGap)
                parts.push_back(name + Course::kLandingSuffix);
            if (layout.pieces[i].kind == PieceKind::kLaunch)
                for (int32_t wedge = 2; wedge <= ridingcourses::kLaunchWedges; ++wedge)
                    parts.push_back(name + Course::kWedgeSuffix + std::to_string(wedge));
            for (const std::string& part : parts)
            {
                GameObject* piece = Find(objects, part);
                ASSERT_NE(nullptr, piece) << layout.scene << " " << part;
                EXPECT_FLOAT_EQ(0.0f, piece->GetTransform()->GetPosition().y) << layout.scene << " " << part;
                Mesh* render = PPtr<Mesh>(piece->QueryComponent<MeshFilter>()->GetSharedMeshID()).Get();
                ASSERT_NE(nullptr, render) << layout.scene << " " << part;
                EXPECT_EQ(part + " Render", render->GetName());
                EXPECT_GT(render->GetVertexCount(), 0u) << layout.scene << " " << part;
                MeshCollider& mesh = *piece->QueryComponent<MeshCollider>();
                const std::vector<BoxCollider*> boxes = SegmentBoxes(*piece);
                const PieceKind kind = layout.pieces[i].kind;
                if (kind == PieceKind::kRail || kind == PieceKind::kQuarterPipe)
                {
                    // The rail and the quarter pipe collide through their built mesh alone.
                    const bool rail = kind == PieceKind::kRail;
                    EXPECT_EQ(rail ? Course::kRailLayer : Course::kGroundLayer, piece->GetLayer()) << layout.scene << " " << part;
                    EXPECT_TRUE(mesh.GetEnabled()) << layout.scene << " " << part;
                    EXPECT_EQ(rail ? Course::kRailMaterial : Course::kGroundMaterial, MaterialOf(mesh)) << layout.scene << " " << part;
                    EXPECT_TRUE(boxes.empty()) << layout.scene << " " << part;
                    continue;
                }
                // The others through their row of segment boxes, on the ground layer.
                EXPECT_EQ(Course::kGroundLayer, piece->GetLayer()) << layout.scene << " " << part;
                EXPECT_FALSE(mesh.GetEnabled()) << layout.scene << " " << part;
                ASSERT_GE(boxes.size(), 4u) << layout.scene << " " << part;
                for (BoxCollider* box : boxes)
                {
                    EXPECT_EQ(Course::kGroundLayer, box->GetGameObject().GetLayer()) << layout.scene << " " << part;
                    EXPECT_EQ(Course::kGroundMaterial, MaterialOf(*box)) << layout.scene << " " << part;
                }
            }
        }
    }
}

TEST_F(RidingCoursesContentTest, TheQuarterPipesCurveIsShadedSmoothAndItsLipStaysAHardEdge)
{
    const Layout& layout = ridingcourses::kLayouts[0];
    ASSERT_EQ(PieceKind::kQuarterPipe, layout.pieces[0].kind);
    const float radius = layout.pieces[0].height;
    GameObject* piece = Find(ObjectsIn(LevelFile(layout.scene)), RidingPieceName(layout, 0));
    ASSERT_NE(nullptr, piece);
    Mesh* render = PPtr<Mesh>(piece->QueryComponent<MeshFilter>()->GetSharedMeshID()).Get();
    ASSERT_NE(nullptr, render);
    std::vector<Vector3f> positions(render->GetVertexCount()), normals(render->GetVertexCount());
    render->GetVertices(positions.data());
    render->GetNormals(normals.data());
    // The riding face's vertices (the strip along the outline, the first sub-mesh) at one point of
    // the outline: on the curve's middle they point at the curve's centre, between the faces
    // either side; on the lip, the deck's and the curve's normals meet at a right angle.
    dynamic_array<int32_t> face(kMemTempAlloc);
    render->GetTriangles(face, 0);
    auto normalsAt = [&](float x, float y) {
        std::vector<Vector3f> found;
        for (int32_t index : face)
        {
            const Vector3f& p = positions[size_t(index)];
            if (std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f && p.z > 0.0f)
                found.push_back(normals[size_t(index)]);
        }
        return found;
    };
    // The outline's curve runs from the lip at (−r, r) down to (0, 0) in twelve steps; step 6 is
    // half way round.
    const float half = float(M_PI) * 0.25f;
    const std::vector<Vector3f> middle = normalsAt(-radius * std::sin(half), radius - radius * std::cos(half));
    ASSERT_FALSE(middle.empty());
    for (const Vector3f& n : middle)
        // The faces either side lie 3.75 degrees (0.065) off the radial direction.
        EXPECT_LT(Magnitude(n - Vector3f(std::sin(half), std::cos(half), 0.0f)), 0.035f) << "smoothed along the curve";
    const std::vector<Vector3f> lip = normalsAt(-radius, radius);
    ASSERT_GE(lip.size(), 2u);
    float smallestDot = 1.0f;
    for (const Vector3f& n : lip)
        smallestDot = std::min(smallestDot, Dot(n, lip[0]));
    EXPECT_LT(smallestDot, 0.1f) << "the lip's hard edge keeps its two normals";
}

TEST_F(RidingCoursesContentTest, EachRidingSceneIsDressedInItsTheme)
{
    for (const Layout& layout : ridingcourses::kLayouts)
    {
        GameObject* object = Find(ObjectsIn(LevelFile(layout.scene)), GameNames::Scenery::kThemeSwitcher);
        ASSERT_NE(nullptr, object) << layout.scene;
        auto* behaviour = object->QueryComponent<GameBehaviour>();
        ASSERT_NE(nullptr, behaviour) << layout.scene;
        ASSERT_EQ(&LevelThemeSwitcher::StaticClass(), behaviour->GetScriptClass()) << layout.scene;
        EXPECT_EQ(layout.theme, static_cast<LevelThemeSwitcher*>(behaviour->GetInstance())->theme) << layout.scene;
    }
    // The six areas in the six themes.
    std::set<int32_t> themes;
    for (const char* area : GameNames::DataFolder::kAreaScenes)
        themes.insert(ridingcourses::FindLayout(area)->theme);
    EXPECT_EQ(6u, themes.size());
}

TEST_F(RidingCoursesContentTest, NoTwoRidingScenesShareACourse)
{
    std::vector<std::pair<std::string, std::vector<std::tuple<std::string, float, uint32_t>>>> courses;
    for (const char* scene : GameNames::DataFolder::kAreaScenes)
        courses.emplace_back(scene, CourseOf(LevelFile(scene)));
    for (const char* scene : GameNames::DataFolder::kIntroScenes)
        courses.emplace_back(scene, CourseOf(LevelFile(scene)));
    for (const auto& area : GameNames::DataFolder::kLevelScenes)
        for (size_t level = 1; level < std::size(area); ++level)
            if (std::strcmp(area[level], area[0]) != 0)
                courses.emplace_back(area[level], CourseOf(LevelFile(area[level])));
    for (size_t i = 0; i < courses.size(); ++i)
    {
        EXPECT_GE(courses[i].second.size(), 4u) << courses[i].first << " holds a run-out and its pieces";
        for (size_t k = i + 1; k < courses.size(); ++k)
            EXPECT_NE(courses[i].second, courses[k].second) << courses[i].first << " and " << courses[k].first;
    }
}

// From area to area the course is longer and holds more pieces of at least as many kinds; the
// last areas hold every kind; every area holds a launch ramp for its combos.
TEST_F(RidingCoursesContentTest, TheAreasCoursesGrowFromAreaToArea)
{
    const Layout* previous = nullptr;
    size_t previousKinds = 0;
    for (const char* area : GameNames::DataFolder::kAreaScenes)
    {
        const Layout& layout = *ridingcourses::FindLayout(area);
        std::set<PieceKind> kinds;
        for (int32_t i = 0; i < layout.pieceCount; ++i)
            kinds.insert(layout.pieces[i].kind);
        EXPECT_EQ(1u, kinds.count(PieceKind::kLaunch)) << area;
        if (previous != nullptr)
        {
            EXPECT_GT(layout.length, previous->length) << area;
            EXPECT_GT(layout.pieceCount, previous->pieceCount) << area;
            EXPECT_GE(kinds.size(), previousKinds) << area;
        }
        previous = &layout;
        previousKinds = kinds.size();
    }
    EXPECT_EQ(8u, previousKinds);
}

// The script of the class on the object; null when it has none.
template<class Script>
Script* ScriptOn(GameObject& object)
{
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<GameBehaviour*>(&object.GetComponentAtIndex(i));
            behaviour != nullptr && behaviour->GetScriptClass() == &Script::StaticClass())
            return static_cast<Script*>(behaviour->GetInstance());
    return nullptr;
}

// A level's own scene starts as that level when no menu chose one, so its scripted ride saves it;
// a scene of the special levels' chain in the last area (under its own record, which its name
// keys).
TEST_F(RidingCoursesContentTest, EachLevelsOwnSceneStartsAsThatLevel)
{
    const auto& levels = GameNames::DataFolder::kLevelScenes;
    std::vector<std::tuple<const char*, int32_t, int32_t>> scenes;
    for (int32_t area = 0; area < int32_t(std::size(levels)); ++area)
        for (int32_t level = 1; level < GameNames::DataFolder::kLevelsPerArea; ++level)
            if (std::strcmp(levels[area][level], levels[area][0]) != 0)
                scenes.emplace_back(levels[area][level], area + 1, level + 1);
    for (const char* special : GameNames::RunEnd::kSpecialScenes)
        scenes.emplace_back(special, int32_t(std::size(levels)), GameNames::DataFolder::kLevelsPerArea);
    for (const auto& [scene, area, level] : scenes)
    {
        GameObject* object = Find(ObjectsIn(LevelFile(scene)), GameNames::DataFolder::kGameDataObject);
        ASSERT_NE(nullptr, object) << scene;
        auto* data = ScriptOn<GameDataManager>(*object);
        ASSERT_NE(nullptr, data) << scene;
        EXPECT_EQ(area, data->defaultArea) << scene;
        EXPECT_EQ(level, data->defaultLevel) << scene;
    }
}

// Through an area whose levels have courses of their own, each level's course is longer than the
// one before and holds at least as many pieces (the last more than the first); from level 2
// on, the kicker's lip and the gap's width never fall and the levels keep their area's kinds:
// the first area's kickers, rails and its launch ramp; the second's drops and gaps among
// kickers; the third's stairs among rails and kickers; the fourth's bowls among drops and
// kickers; the fifth's gaps and stairs among rails and kickers; the sixth's every kind mixed.
TEST_F(RidingCoursesContentTest, TheLevelsCoursesGrowThroughTheirArea)
{
    const std::set<PieceKind> areaKinds[] = {{PieceKind::kQuarterPipe, PieceKind::kKicker, PieceKind::kRail, PieceKind::kLaunch},
                                             {PieceKind::kQuarterPipe, PieceKind::kKicker, PieceKind::kDrop, PieceKind::kGap, PieceKind::kLaunch},
                                             {PieceKind::kQuarterPipe, PieceKind::kKicker, PieceKind::kRail, PieceKind::kStairs, PieceKind::kLaunch},
                                             {PieceKind::kQuarterPipe, PieceKind::kKicker, PieceKind::kDrop, PieceKind::kBowl, PieceKind::kLaunch},
                                             {PieceKind::kQuarterPipe, PieceKind::kKicker, PieceKind::kRail, PieceKind::kGap, PieceKind::kStairs,
                                              PieceKind::kLaunch},
                                             {PieceKind::kQuarterPipe, PieceKind::kKicker, PieceKind::kRail, PieceKind::kGap, PieceKind::kDrop,
                                              PieceKind::kStairs, PieceKind::kBowl, PieceKind::kLaunch}};
    for (int32_t area = 0; area < int32_t(std::size(areaKinds)); ++area)
    {
        const auto& scenes = GameNames::DataFolder::kLevelScenes[area];
        float highestKicker = 0.0f, widestGap = 0.0f;
        const Layout* previous = nullptr;
        for (const char* scene : scenes)
        {
            const Layout* layout = ridingcourses::FindLayout(scene);
            ASSERT_NE(nullptr, layout) << scene;
            std::set<PieceKind> kinds;
            float kicker = 0.0f, gap = 0.0f;
            for (int32_t i = 0; i < layout->pieceCount; ++i)
            {
                const auto& piece = layout->pieces[i];
                kinds.insert(piece.kind);
                kicker = piece.kind == PieceKind::kKicker ? std::max(kicker, piece.height) : kicker;
                gap = piece.kind == PieceKind::kGap ? std::max(gap, piece.length) : gap;
            }
            if (previous != nullptr)
            {
                EXPECT_EQ(areaKinds[area], kinds) << scene;
                EXPECT_GE(kicker, highestKicker) << scene;
                EXPECT_GE(gap, widestGap) << scene;
                highestKicker = kicker;
                widestGap = gap;
            }
            if (previous != nullptr)
            {
                EXPECT_GT(layout->length, previous->length) << scene;
                EXPECT_GE(layout->pieceCount, previous->pieceCount) << scene;
            }
            previous = layout;
        }
        EXPECT_GT(previous->pieceCount, ridingcourses::FindLayout(scenes[0])->pieceCount) << scenes[0];
    }
}

// Every fixture of a level's row is built where the row puts it: the chase camera's mode and the
// no-touch zone as triggers over their lengths with their values; a windmill whose sails turn
// about the run's direction; the board whose stripes scroll. The windmills grow in number through
// the area and each level wears a colour of its own.
TEST_F(RidingCoursesContentTest, EachLevelsOwnCourseHoldsTheGamesCoursePiecesItsRowPlaces)
{
    namespace Fixtures = ridingcoursefixtures;
    using ridingcourses::FixtureKind;
    for (int32_t area = 0; area < int32_t(std::size(GameNames::DataFolder::kLevelScenes)); ++area)
    {
        std::set<float> colours;
        int32_t previousWindmills = 0;
        for (int32_t level = 1; level < GameNames::DataFolder::kLevelsPerArea; ++level)
        {
            const char* scene = GameNames::DataFolder::kLevelScenes[area][level];
            const Layout& layout = *ridingcourses::FindLayout(scene);
            const std::vector<GameObject*> objects = ObjectsIn(LevelFile(scene));
            int32_t numbers[ridingcourses::kFixtureKindCount] = {};
            std::set<FixtureKind> kinds;
            for (int32_t i = 0; i < layout.fixtureCount; ++i)
            {
                const ridingcourses::Fixture& fixture = layout.fixtures[i];
                kinds.insert(fixture.kind);
                const int32_t number = ++numbers[int32_t(fixture.kind)];
                // The acting pieces have a case of their own.
                if (int32_t(fixture.kind) > int32_t(FixtureKind::kScrollingBoard))
                    continue;
                const char* names[] = {Fixtures::kCameraZoneName, Fixtures::kNoTouchZoneName, Fixtures::kWindmillName, Fixtures::kScrollingBoardName};
                const std::string name = fixture.kind == FixtureKind::kScrollingBoard ? std::string(names[3]) : names[int32_t(fixture.kind)] + std::to_string(number);
                GameObject* object = Find(objects, name);
                ASSERT_NE(nullptr, object) << scene << " " << name;
                const Vector3f position = object->GetTransform()->GetPosition();
                switch (fixture.kind)
                {
                    case FixtureKind::kCameraZone:
                    case FixtureKind::kNoTouchZone:
                    {
                        const BoxCollider* box = object->QueryComponent<BoxCollider>();
                        ASSERT_NE(nullptr, box) << scene << " " << name;
                        EXPECT_TRUE(box->GetIsTrigger()) << scene << " " << name;
                        EXPECT_FLOAT_EQ(fixture.length, box->GetSize().x) << scene << " " << name;
                        EXPECT_FLOAT_EQ(fixture.x + fixture.length * 0.5f, position.x) << scene << " " << name;
                        if (fixture.kind == FixtureKind::kCameraZone)
                        {
                            auto* trigger = ScriptOn<CameraModeTrigger>(*object);
                            ASSERT_NE(nullptr, trigger) << scene << " " << name;
                            EXPECT_EQ(int32_t(fixture.value), trigger->mode) << scene << " " << name;
                        }
                        else
                        {
                            auto* zone = ScriptOn<ChallengeZone>(*object);
                            ASSERT_NE(nullptr, zone) << scene << " " << name;
                            EXPECT_EQ(int32_t(fixture.value), zone->zoneCode) << scene << " " << name;
                        }
                        break;
                    }
                    case FixtureKind::kWindmill:
                    {
                        EXPECT_FLOAT_EQ(fixture.x, position.x) << scene << " " << name;
                        EXPECT_FLOAT_EQ(fixture.length, position.z) << scene << " " << name;
                        Transform* sails = object->GetTransform()->Find(Fixtures::kSailsName, false);
                        ASSERT_NE(nullptr, sails) << scene << " " << name;
                        auto* spinner = ScriptOn<Spinner>(sails->GetGameObject());
                        ASSERT_NE(nullptr, spinner) << scene << " " << name;
                        EXPECT_FLOAT_EQ(Fixtures::kSailTurnsPerSecond, spinner->speed.x) << scene << " " << name;
                        EXPECT_EQ(2u, sails->GetChildrenCount()) << scene << " " << name;
                        colours.insert(fixture.value);
                        break;
                    }
                    case FixtureKind::kScrollingBoard:
                    {
                        auto* scroller = ScriptOn<UVScroller>(*object);
                        ASSERT_NE(nullptr, scroller) << scene << " " << name;
                        EXPECT_FLOAT_EQ(Fixtures::kBoardScrollSpeed, scroller->scrollSpeed.x) << scene << " " << name;
                        EXPECT_EQ(float(level + 1), fixture.value) << scene;
                        break;
                    }
                    default: break;
                }
            }
            // Every launch ramp's air has the camera's mode, every gap its no-touch zone.
            int32_t launches = 0, gaps = 0;
            for (int32_t i = 0; i < layout.pieceCount; ++i)
            {
                launches += layout.pieces[i].kind == PieceKind::kLaunch ? 1 : 0;
                gaps += layout.pieces[i].kind == PieceKind::kGap ? 1 : 0;
            }
            EXPECT_EQ(launches, numbers[int32_t(FixtureKind::kCameraZone)]) << scene;
            EXPECT_EQ(gaps, numbers[int32_t(FixtureKind::kNoTouchZone)]) << scene;
            EXPECT_EQ(1, numbers[int32_t(FixtureKind::kScrollingBoard)]) << scene;
            EXPECT_GE(numbers[int32_t(FixtureKind::kWindmill)], std::max(1, previousWindmills)) << scene;
            previousWindmills = numbers[int32_t(FixtureKind::kWindmill)];
        }
        EXPECT_EQ(size_t(GameNames::DataFolder::kLevelsPerArea - 1), colours.size()) << "area " << area + 1;
    }
}

// Every acting piece of an area's course is built where its row puts it, with its script set as
// the row says: the steering zone under the name it acts under, with its exit; the speed gate
// asleep until its wake zone, gated at the row's speed; the cone a body whose reach knocks it
// over; the sliding sign and the crates sliding along their lengths (the sign kept to the
// surface, the crates sent by the cloner); the gallery's lamp off until its entry zone, fading up
// to the row's intensity, with the scene's lamp pool; the burst and its trigger object under the
// names the effect trigger reads; the pad's two switches; the coast zone; the contact pad; the
// turn past the finish and its way-sign. Each area's courses gather more kinds of them from its
// second level on.
TEST_F(RidingCoursesContentTest, EachAreasCoursesHoldTheActingPiecesTheirRowsPlace)
{
    namespace Pieces = ridingcoursepieces;
    namespace Scripts = GameNames::SceneScripts;
    using ridingcourses::FixtureKind;
    std::set<FixtureKind> used;
    for (int32_t area = 0; area < 5; ++area)
    {
        size_t previousKinds = 0;
        for (int32_t level = 0; level < GameNames::DataFolder::kLevelsPerArea; ++level)
        {
            const char* scene = GameNames::DataFolder::kLevelScenes[area][level];
            const Layout& layout = *ridingcourses::FindLayout(scene);
            const std::vector<GameObject*> objects = ObjectsIn(LevelFile(scene));
            int32_t numbers[ridingcourses::kFixtureKindCount] = {};
            std::set<FixtureKind> kinds;
            for (int32_t i = 0; i < layout.fixtureCount; ++i)
            {
                const ridingcourses::Fixture& fixture = layout.fixtures[i];
                const int32_t number = ++numbers[int32_t(fixture.kind)];
                if (int32_t(fixture.kind) <= int32_t(FixtureKind::kScrollingBoard))
                    continue;
                kinds.insert(fixture.kind);
                used.insert(fixture.kind);
                const std::string n = std::to_string(number);
                auto object = [&](const std::string& name) {
                    GameObject* found = Find(objects, name);
                    EXPECT_NE(nullptr, found) << scene << " " << name;
                    return found;
                };
                SCOPED_TRACE(std::string(scene) + " fixture " + std::to_string(i + 1));
                switch (fixture.kind)
                {
                    case FixtureKind::kSteerZone:
                        if (GameObject* zone = object(Scripts::kSteerZoneName))
                            EXPECT_NE(nullptr, ScriptOn<SteerZoneTrigger>(*zone));
                        if (GameObject* exit = object(Pieces::kSteerExitName + n))
                            EXPECT_NE(nullptr, ScriptOn<ZoneExitTrigger>(*exit));
                        break;
                    case FixtureKind::kSpeedGate:
                        if (GameObject* gate = object(Pieces::kSpeedGateName + n))
                        {
                            EXPECT_FALSE(gate->IsSelfActive());
                            auto* mover = ScriptOn<SpeedGatedMover>(*gate);
                            ASSERT_NE(nullptr, mover);
                            EXPECT_EQ(int32_t(fixture.value), mover->MinSpeed);
                        }
                        if (GameObject* wake = object(Pieces::kSpeedGateName + n + "Wake"))
                            EXPECT_EQ(int32_t(TriggerAction::kActivate), ScriptOn<TriggerAction>(*wake)->mode);
                        break;
                    case FixtureKind::kKnockOver:
                        if (GameObject* cone = object(Pieces::kConeName + n))
                        {
                            EXPECT_NE(nullptr, cone->QueryComponent<Rigidbody>());
                            Transform* reach = cone->GetTransform()->Find("Reach", false);
                            ASSERT_NE(nullptr, reach);
                            EXPECT_NE(nullptr, ScriptOn<KnockOverProp>(reach->GetGameObject()));
                            EXPECT_TRUE(reach->GetGameObject().QueryComponent<BoxCollider>()->GetIsTrigger());
                        }
                        break;
                    case FixtureKind::kSlide:
                        if (GameObject* sign = object(Pieces::kSlideName + n))
                        {
                            auto* slide = ScriptOn<LoopingSlide>(*sign);
                            ASSERT_NE(nullptr, slide);
                            EXPECT_FLOAT_EQ(fixture.x + fixture.length, slide->endX);
                            EXPECT_NE(nullptr, ScriptOn<SlopeFollower>(*sign));
                        }
                        break;
                    case FixtureKind::kTunnel:
                        if (GameObject* lamp = object(Pieces::kLampName + n))
                        {
                            EXPECT_FALSE(lamp->IsSelfActive());
                            auto* fader = ScriptOn<LightFader>(*lamp);
                            ASSERT_NE(nullptr, fader);
                            EXPECT_FLOAT_EQ(fixture.value, fader->endIntensity);
                        }
                        if (GameObject* pool = object(Pieces::kLampPoolName))
                            EXPECT_NE(nullptr, ScriptOn<ObjectPool>(*pool));
                        break;
                    case FixtureKind::kEffect:
                    {
                        const bool sparks = int32_t(fixture.value) == 1;
                        if (GameObject* trigger = object(sparks ? Scripts::kEffectTriggerA : Scripts::kEffectTriggerB))
                            EXPECT_NE(nullptr, ScriptOn<EffectTrigger>(*trigger));
                        if (GameObject* burst = object(sparks ? Scripts::kEffectObjectA : Scripts::kEffectObjectB))
                            EXPECT_NE(nullptr, burst->QueryComponent<ParticleSystem>());
                        break;
                    }
                    case FixtureKind::kManualPad:
                        for (const char* end : {"Start", "End"})
                            if (GameObject* edge = object(Pieces::kManualPadName + n + end))
                                EXPECT_NE(nullptr, ScriptOn<RiderFlagSwitch>(*edge));
                        break;
                    case FixtureKind::kCoastZone:
                        if (GameObject* zone = object(Pieces::kCoastZoneName + n))
                            EXPECT_NE(nullptr, ScriptOn<ZoneFlagTrigger>(*zone));
                        break;
                    case FixtureKind::kContactPad:
                        if (GameObject* pad = object(Pieces::kContactPadName + n))
                            EXPECT_NE(nullptr, ScriptOn<ContactSensor>(*pad));
                        break;
                    case FixtureKind::kCrates:
                        if (GameObject* cloner = object(Pieces::kCratesName + n))
                            EXPECT_NE(nullptr, ScriptOn<TimedCloner>(*cloner));
                        if (GameObject* crate = object(Pieces::kCratesName + n + "Crate"))
                        {
                            EXPECT_NE(nullptr, ScriptOn<LoopingSlide>(*crate));
                            EXPECT_NE(nullptr, ScriptOn<AnimationSpeedRandomizer>(*crate));
                            EXPECT_NE(nullptr, ScriptOn<SwayOnMove>(*crate));
                        }
                        break;
                    case FixtureKind::kTurn:
                        EXPECT_LT(layout.finishX, fixture.x);
                        if (GameObject* turn = object(Pieces::kTurnName))
                            EXPECT_NE(nullptr, ScriptOn<TurnZone>(*turn));
                        if (GameObject* redirect = object(Pieces::kRedirectName))
                            EXPECT_FLOAT_EQ(fixture.value, ScriptOn<VelocityRedirectTrigger>(*redirect)->turnAngle);
                        object(Scripts::kTurnedObject);
                        break;
                    default: break;
                }
            }
            // The area's own scene (the first level) is a free ride with the pieces that leave the
            // bike alone; the levels after it gather more.
            EXPECT_LE(2u, kinds.size()) << scene;
            if (level >= 2)
                EXPECT_GE(kinds.size(), previousKinds) << scene;
            previousKinds = kinds.size();
        }
    }
    EXPECT_EQ(size_t(ridingcourses::kFixtureKindCount - 4), used.size());
}
}

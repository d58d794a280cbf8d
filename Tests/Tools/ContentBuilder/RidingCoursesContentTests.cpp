// Every riding scene's course read back from the game's own build: its run-out, end wall,
// checkpoint and finish where its row of the course table puts them, every piece built into its
// meshes and colliding on its layer with its surface, the scene dressed in its theme; no two
// riding scenes share a course, and the areas' courses grow longer with more kinds of piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Game/GameNames.h"
#include "Game/World/LevelThemeSwitcher.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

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
}

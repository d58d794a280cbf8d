// The small world scripts: the centre-of-mass follower on a body's shifted centre, the offset
// line's draws in x, y, z order (nothing with zero ranges), its ends laid only after a new offset
// with each end's own scale while its colours take the animated alpha every frame, its clip's
// speed, and the mesh dump's colour 10 first (or only the index error for a short mesh).
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/World/Cameras/CentreOfMassFollower.h"
#include "Game/World/Geometry/RandomOffsetLine.h"
#include "Game/World/Geometry/SkinnedMeshDump.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/LineRenderer.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "Tests/Runtime/Animation/LegacyTestClip.h"

namespace
{
using VornaEngine::Vector3;

// Checks three small world scripts by comparing engine state, random draws and log messages with
// values worked out by hand or drawn again. The offset line tests begin with MakeLine, which wires
// two ends and a renderer, and read the outcome from the native renderer. A dirty flag links that
// script's methods: RandomOffset raises it, and Update lays the ends and lowers it. The mesh dump
// test collects log messages in a list shared by the whole file, so it has to be emptied before
// each run.
std::vector<std::string> s_Logged;
// Keeps plain messages only, so a warning or error from the engine cannot shift the positions and
// the count that the dump test relies on.
void RecordMessages(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeLog)
        s_Logged.push_back(message);
}

class SmallWorldScriptTest : public WorldTest
{
protected:
    // Destroys what a test made outside any game object, before the base class takes the world
    // down. An object must be listed in m_Made just once, or it would be destroyed twice.
    void TearDown() override
    {
        for (Object* made : m_Made)
            DestroySingleObject(made);
        m_Made.clear();
        WorldTest::TearDown();
    }
    // An offset line between two ends, its line renderer on the same object.
    RandomOffsetLine& MakeLine()
    {
        m_First = &MakeObject("LineStart");
        m_Second = &MakeObject("LineEnd");
        VornaEngine::GameObject& object = MakeObject("OffsetLine");
        // The script component wraps a native renderer. The native one is kept because the tests
        // read its laid positions, widths and byte colours.
        m_Line = static_cast<::LineRenderer*>(object.AddComponentOfType<VornaEngine::LineRenderer>()->GetCachedPtr());
        RandomOffsetLine& line = *object.AddComponentOfType<RandomOffsetLine>();
        // The references are filled in by hand, so a test can call Update or RandomOffset without
        // Start.
        line.firstEnd = m_First;
        line.secondEnd = m_Second;
        line.line = object.GetComponent<VornaEngine::LineRenderer>();
        return line;
    }
    // Takes a native vector and a script vector, which are different types, and compares them axis
    // by axis so that a failure names the axis.
    static void ExpectAt(const Vector3f& actual, const Vector3& expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
    }

    std::vector<Object*> m_Made;
    VornaEngine::GameObject* m_First = nullptr;
    VornaEngine::GameObject* m_Second = nullptr;
    ::LineRenderer* m_Line = nullptr;
};

TEST_F(SmallWorldScriptTest, TheFollowerSitsOnTheBodysWorldCentreOfMass)
{
    VornaEngine::GameObject& bodyObject = MakeObject("Crate");
    bodyObject.GetTransform()->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    Managed::Ref<VornaEngine::Rigidbody> body = bodyObject.AddComponentOfType<VornaEngine::Rigidbody>();
    // Kinematic, so gravity does not move the body during the frame and the fixed numbers below
    // hold.
    body->SetIsKinematic(true);
    body->SetCenterOfMass(Vector3{0.0f, 1.0f, -2.0f});
    VornaEngine::GameObject& marker = MakeObject("CentreMarker");
    marker.AddComponentOfType<CentreOfMassFollower>()->body = body;
    RunFrames(1);
    const Vector3 centre = body->GetWorldCenterOfMass();
    const Vector3 placed = marker.GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(placed.x, centre.x);
    EXPECT_FLOAT_EQ(placed.y, centre.y);
    EXPECT_FLOAT_EQ(placed.z, centre.z);
    // The body is not rotated, so its shifted centre is simply added to its position: 2 + 1 = 3
    // for y and 3 − 2 = 1 for z. The comparison with the body alone would still pass if the shift
    // had no effect.
    EXPECT_NEAR(placed.y, 3.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 1.0f, 1e-4f);
}

TEST_F(SmallWorldScriptTest, AnOffsetIsDrawnXThenYThenZAndZeroRangesGiveNone)
{
    RandomOffsetLine& line = MakeLine();
    // Lowered first, so that RandomOffset can be seen raising it even when the offset comes out as
    // zero.
    line.dirty = false;
    line.RandomOffset();
    EXPECT_TRUE(line.dirty);
    EXPECT_EQ(line.offset.x, 0.0f);
    EXPECT_EQ(line.offset.y, 0.0f);
    EXPECT_EQ(line.offset.z, 0.0f);

    // The ranges differ widely, so an axis that used another's range would show up.
    line.xRange = 1.0f;
    line.yRange = 20.0f;
    line.zRange = 300.0f;
    VornaEngine::Random::InitState(17);
    line.RandomOffset();
    // The same seed replays the same sequence, so the values match exactly only if the script
    // draws once per axis, in this order, with nothing drawn in between.
    VornaEngine::Random::InitState(17);
    const float x = VornaEngine::Random::Range(-1.0f, 1.0f);
    const float y = VornaEngine::Random::Range(-20.0f, 20.0f);
    const float z = VornaEngine::Random::Range(-300.0f, 300.0f);
    EXPECT_EQ(line.offset.x, x);
    EXPECT_EQ(line.offset.y, y);
    EXPECT_EQ(line.offset.z, z);
}

TEST_F(SmallWorldScriptTest, TheLineIsLaidOnlyAfterANewOffsetButTakesTheAlphaEveryFrame)
{
    RandomOffsetLine& line = MakeLine();
    m_First->GetTransform()->SetPosition(Vector3{1.0f, 0.0f, 0.0f});
    m_Second->GetTransform()->SetPosition(Vector3{0.0f, 5.0f, 0.0f});
    line.offset = Vector3{1.0f, 2.0f, 3.0f};
    line.firstEndOffsetScale = 2.0f;
    line.secondEndOffsetScale = 0.5f;
    line.startWidth = 0.25f;
    line.endWidth = 0.75f;
    line.startColour = VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    line.endColour = VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f};
    line.alpha = 0.2f;
    // No RandomOffset has run yet, but this first Update lays the line, so a new line starts out
    // dirty.
    line.Update();
    EXPECT_FALSE(line.dirty);
    // The first end is (1, 0, 0) + 2 × (1, 2, 3) = (3, 4, 6). The second is (0, 5, 0) + 0.5 × (1,
    // 2, 3) = (0.5, 6, 1.5).
    ExpectAt(m_Line->GetPosition(0), Vector3{3.0f, 4.0f, 6.0f});
    ExpectAt(m_Line->GetPosition(1), Vector3{0.5f, 6.0f, 1.5f});
    EXPECT_EQ(m_Line->GetParameters().startWidth, 0.25f);
    EXPECT_EQ(m_Line->GetParameters().endWidth, 0.75f);
    EXPECT_EQ(m_Line->GetParameters().m_StartColor.r, 255);
    // Colours are held as bytes, so the alpha of 0.2 becomes 0.2 × 255 = 51 at both ends.
    EXPECT_EQ(m_Line->GetParameters().m_StartColor.a, 51);
    EXPECT_EQ(m_Line->GetParameters().m_EndColor.b, 255);
    EXPECT_EQ(m_Line->GetParameters().m_EndColor.a, 51);

    // The ends move, the alpha fades: only the colours follow until the next offset.
    m_First->GetTransform()->SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    line.alpha = 1.0f;
    line.Update();
    ExpectAt(m_Line->GetPosition(0), Vector3{3.0f, 4.0f, 6.0f});
    EXPECT_EQ(m_Line->GetParameters().m_StartColor.a, 255);
    // The ranges are zero here, so the new offset is zero as well. It replaces (1, 2, 3), and the
    // ends land exactly on their objects, including the first one's new place.
    line.RandomOffset();
    line.Update();
    ExpectAt(m_Line->GetPosition(0), Vector3{10.0f, 0.0f, 0.0f});
    ExpectAt(m_Line->GetPosition(1), Vector3{0.0f, 5.0f, 0.0f});
}

TEST_F(SmallWorldScriptTest, StartTakesTheLineAndSetsTheSpeedOfItsOwnClip)
{
    RandomOffsetLine& line = MakeLine();
    // Cleared again, so that Start has to find the renderer on its own object.
    line.line = nullptr;
    line.animationSpeed = 2.5f;
    VornaEngine::GameObject& object = *line.GetGameObject();
    auto& animation = *static_cast<::Animation*>(object.AddComponentOfType<VornaEngine::Animation>()->GetCachedPtr());
    AnimationClip& clip = MakeLegacyTestClip(GameNames::OffsetLine::kClip, 1.0f);
    // The clip belongs to no game object, so it is listed for TearDown.
    m_Made.push_back(&clip);
    // The clip must be on the animation before Start, which sets the speed on the state that
    // carries the clip's name.
    animation.AddClip(&clip);
    line.Start();
    EXPECT_EQ(static_cast<::LineRenderer*>(line.line->GetCachedPtr()), m_Line);
    EXPECT_EQ(line.animation->GetState(System::String::New(GameNames::OffsetLine::kClip).Get())->GetSpeed(), 2.5f);
}

TEST_F(SmallWorldScriptTest, TheMeshDumpLogsColourTenFirstAndAShortMeshOnlyRaisesTheIndexError)
{
    VornaEngine::GameObject& object = MakeObject("DumpedMesh");
    Managed::Ref<VornaEngine::SkinnedMeshRenderer> renderer = object.AddComponentOfType<VornaEngine::SkinnedMeshRenderer>();
    SkinnedMeshDump& dump = *object.AddComponentOfType<SkinnedMeshDump>();
    dump.renderer = renderer;
    // Builds a mesh whose colours differ only in red, i / 20, so each logged line can be traced to
    // its index: colour 3 has 0.15 and colour 10 has 0.5.
    const auto meshOf = [&](int32_t count) {
        Managed::Ref<VornaEngine::Mesh> mesh = VornaEngine::Mesh::Create();
        Managed::Ref<System::Array> points = System::Array::NewOf<Vector3>(count);
        Managed::Ref<System::Array> colours = System::Array::NewOf<VornaEngine::Color>(count);
        for (int32_t i = 0; i < count; ++i)
            colours->At<VornaEngine::Color>(i) = VornaEngine::Color{float(i) / 20.0f, 0.0f, 1.0f, 1.0f};
        mesh->SetVertices(points.Get());
        mesh->SetColors(colours.Get());
        renderer->SetSharedMesh(mesh.Get());
        return mesh;
    };
    Managed::Ref<VornaEngine::Mesh> full = meshOf(12);
    s_Logged.clear();
    RegisterLogMessageCallback(&RecordMessages);
    dump.Start();
    // Twelve colours and the extra one logged in front make 13.
    ASSERT_EQ(s_Logged.size(), 13u);
    // The expected texts come from colours read back from the mesh, so any rounding in its storage
    // falls on both sides of the comparison.
    const Managed::Ref<System::Array> colours = full->GetColors();
    EXPECT_EQ(s_Logged[0], System::String::ToUTF8(colours->At<VornaEngine::Color>(10).FormatComponents().Get()).c_str());
    // Colour i is message i + 1, so colour 10 appears twice, at 0 and at 11.
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(s_Logged[size_t(i) + 1], System::String::ToUTF8(colours->At<VornaEngine::Color>(i).FormatComponents().Get()).c_str());

    // Ten colours end at index 9, so reading colour 10 is already out of range.
    Managed::Ref<VornaEngine::Mesh> shortMesh = meshOf(10);
    s_Logged.clear();
    EXPECT_THROW(dump.Start(), Managed::Thrown<System::IndexOutOfRangeException>);
    UnregisterLogMessageCallback(&RecordMessages);
    // An empty list proves that colour 10 is read before the loop; otherwise the ten valid colours
    // would have been logged before the error.
    EXPECT_TRUE(s_Logged.empty());
}
}

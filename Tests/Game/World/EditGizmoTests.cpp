// The builder's editing marker against a real camera on the environment's 800 x 600 screen, with
// the gizmo calls recorded: the colour per edit mode, the sphere at the pointer ray's origin (the
// pointer's y flipped against the camera's pixel height), and the radius for both projections.
#include <vector>

#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/ScriptBindings/ImmediateDrawingBindings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
// One recorded gizmo call. sphere tells which fields count: a colour call fills colour and leaves
// centre and radius at zero, and a wire sphere call does the reverse. Both kinds go into one list,
// so the order in which the builder made them can be checked as well.
struct GizmoCall
{
    bool sphere;
    ColorRGBAf colour;
    Vector3f centre;
    float radius;
};
// At namespace scope because the recorders are registered as plain function addresses and have no
// fixture to reach. It outlives a test, so SetUp empties it.
std::vector<GizmoCall> s_GizmoCalls;

void RecordGizmoColour(const ColorRGBAf* colour)
{
    // Stores the pointed-to colour by value, so the record doesn't depend on the caller's variable
    // after the call returns.
    s_GizmoCalls.push_back({false, *colour, Vector3f(0, 0, 0), 0.0f});
}
void RecordGizmoWireSphere(const Vector3f* centre, float radius)
{
    s_GizmoCalls.push_back({true, ColorRGBAf(0, 0, 0, 0), *centre, radius});
}

class EditGizmoTest : public WorldTest
{
protected:
    void SetUp() override
    {
        s_GizmoCalls.clear();
        // The recorders take the names of the engine's own gizmo calls, so the builder's drawing
        // lands in the list. TearDown registers the real bindings again.
        Managed::RegisterInternalCall("VornaEngine.Gizmos::INTERNAL_set_color", reinterpret_cast<const void*>(&RecordGizmoColour));
        Managed::RegisterInternalCall("VornaEngine.Gizmos::INTERNAL_CALL_DrawWireSphere", reinterpret_cast<const void*>(&RecordGizmoWireSphere));
        // Has to be read before CreateRenderManager: afterwards a manager exists either way, and
        // TearDown could not tell whether it is this fixture's to destroy.
        m_MadeRenderManager = TryGetRenderManager() == nullptr;
        CreateRenderManager();
        UseInputManager();

        VornaEngine::GameObject& cameraObject = MakeObject("EditCamera");
        // On the z axis at -10 and unrotated. The expected centres rest on this: x and y are
        // offsets from 0, and the near plane lies at -10 plus the near distance.
        cameraObject.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, -10.0f});
        m_Camera = cameraObject.AddComponentOfType<VornaEngine::Camera>().Get();
        m_Builder = &MakeBuilder({{0, 0}, {1, 0}, {1, 1}});
    }
    void TearDown() override
    {
        // Draw leaves the test's camera as the current one. It is dropped first, so the manager
        // holds no pointer to it while the world is torn down.
        GetRenderManager().SetCurrentCamera(nullptr);
        WorldTest::TearDown();
        if (m_MadeRenderManager)
            DestroyRenderManager();
        // Without this, later gizmo calls in the same process would still reach the recorders.
        RegisterGizmosBindings();
    }
    void Draw(int32_t mode)
    {
        // The render manager takes the native camera, which the scripting component holds as its
        // cached pointer. It is set again on every Draw, so a test that wants no camera must call
        // DrawEditGizmo itself.
        GetRenderManager().SetCurrentCamera(static_cast<Camera*>(m_Camera->GetCachedPtr()));
        m_Builder->SetEditMode(mode);
        m_Builder->DrawEditGizmo();
    }

    bool m_MadeRenderManager = false;
    VornaEngine::Camera* m_Camera = nullptr;
    ProceduralMeshBuilder* m_Builder = nullptr;
};
}

TEST_F(EditGizmoTest, EachMarkedModeSetsItsColourAndOtherModesDrawNothing)
{
    // Yellow for 6, blue for 3 and red for 1. The yellow is 235 and 4 out of 255 in green and
    // blue, hence 0.92156863 and 0.015686275.
    const struct
    {
        int32_t mode;
        ColorRGBAf colour;
    } marked[] = {{6, ColorRGBAf(1.0f, 0.92156863f, 0.015686275f, 1.0f)}, {3, ColorRGBAf(0, 0, 1, 1)}, {1, ColorRGBAf(1, 0, 0, 1)}};
    for (const auto& row : marked)
    {
        s_GizmoCalls.clear();
        Draw(row.mode);
        // Stops the test on a wrong count, since the checks below index entries 0 and 1.
        ASSERT_EQ(2u, s_GizmoCalls.size()) << row.mode;
        EXPECT_FALSE(s_GizmoCalls[0].sphere) << "the colour comes first";
        EXPECT_FLOAT_EQ(row.colour.r, s_GizmoCalls[0].colour.r) << row.mode;
        EXPECT_FLOAT_EQ(row.colour.g, s_GizmoCalls[0].colour.g) << row.mode;
        EXPECT_FLOAT_EQ(row.colour.b, s_GizmoCalls[0].colour.b) << row.mode;
        EXPECT_TRUE(s_GizmoCalls[1].sphere) << row.mode;
    }
    // The unmarked values between the marked modes, plus one beyond either end: 7 above 6, and -1
    // below 0.
    for (const int32_t mode : {0, 2, 4, 5, 7, -1})
    {
        s_GizmoCalls.clear();
        Draw(mode);
        EXPECT_TRUE(s_GizmoCalls.empty()) << mode;
    }
}

TEST_F(EditGizmoTest, AnOrthographicMarkerSitsAtThePointerWithAFractionOfTheViewAsRadius)
{
    m_Camera->SetOrthographic(true);
    // The size is half the view's height: 5 gives a view 10 high and, at 800 x 600, 10 * 800 / 600
    // = 13.33 wide.
    m_Camera->SetOrthographicSize(5.0f);
    // The pointer's y is flipped: 150 from the bottom aims at 450, a quarter down from the top.
    m_Input->SetMousePosition(Vector2f(600.0f, 150.0f));
    Draw(6);
    ASSERT_EQ(2u, s_GizmoCalls.size());
    const GizmoCall& sphere = s_GizmoCalls[1];
    // 600 of 800 pixels is 0.75 across, so the centre is (0.75 - 0.5) * 13.33 = 3.33 right of the
    // axis. In y, 600 - 150 = 450 of 600 is also 0.75, which gives 0.25 * 10 = 2.5 up; without the
    // flip it would be -2.5.
    EXPECT_NEAR(10.0f / 3.0f, sphere.centre.x, 1e-3f) << "three quarters across a view 40/3 wide";
    EXPECT_NEAR(2.5f, sphere.centre.y, 1e-3f) << "three quarters up a view 10 high";
    EXPECT_NEAR(-10.0f + m_Camera->GetNearClipPlane(), sphere.centre.z, 1e-3f) << "on the near plane";
    // With size 5 this is 0.04 of the size, or 0.02 of the view's full height.
    EXPECT_FLOAT_EQ(0.2f, sphere.radius);
}

TEST_F(EditGizmoTest, APerspectiveMarkerIsAFixedHundredthAndNoCameraMarksNothing)
{
    m_Camera->SetOrthographic(false);
    // The middle of the screen, where the y flip changes nothing: 600 - 300 is 300 again.
    m_Input->SetMousePosition(Vector2f(400.0f, 300.0f));
    Draw(3);
    ASSERT_EQ(2u, s_GizmoCalls.size());
    EXPECT_FLOAT_EQ(0.01f, s_GizmoCalls[1].radius);
    EXPECT_NEAR(0.0f, s_GizmoCalls[1].centre.x, 1e-3f) << "the screen centre lies on the view axis";
    EXPECT_NEAR(0.0f, s_GizmoCalls[1].centre.y, 1e-3f);

    s_GizmoCalls.clear();
    // The builder is still in mode 3, which has just drawn a marker, so the empty list below comes
    // from the null camera and not from the mode.
    GetRenderManager().SetCurrentCamera(nullptr);
    m_Builder->DrawEditGizmo();
    EXPECT_TRUE(s_GizmoCalls.empty()) << "outside a camera's drawing there is nothing to aim through";
}

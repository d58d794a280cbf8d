// The orbit camera's frame step against hand-worked frames of 0.02 s (damping 8: each velocity
// keeps 0.84 of itself): the menu rectangle refusing a drag, left beating right, the pitch stop,
// the position box, the shader-variant name built from a material's keywords, and the settings'
// defaults under their inspector headers.
#include <iterator>
#include <utility>

#include "Game/Controls/OrbitPanZoomCamera.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using VornaEngine::Vector3;
// The expected numbers hold for this step only: 1 − 8 × 0.02 = 0.84 of a velocity is left after a
// frame, and 50 degrees per second turn the pivot by 1 degree.
constexpr float kFrame = 0.02f;

class OrbitCameraTest : public WorldTest
{
protected:
    void SetUp() override
    {
        m_Pivot = MakeObject("Pivot").GetTransform();
        m_Camera = MakeObject("Viewer").GetTransform();
        m_Camera->SetPosition(Vector3{0.0f, 1.0f, -1.0f});
        m_Orbit = MakeObject("Orbit").AddComponentOfType<OrbitPanZoomCamera>();
        m_Orbit->Pivot = m_Pivot;
    }
    // Every field but the mouse position is zeroed, so this is a frame with nothing pressed; a
    // test then sets the flags it needs.
    static OrbitFrameInput At(float x, float y)
    {
        OrbitFrameInput input{};
        input.mouse = Vector3{x, y, 0.0f};
        return input;
    }
    void Step(const OrbitFrameInput& input) { m_Orbit->Step(input, kFrame, *m_Camera); }
    // The angle reads back between 0 and 360, so a small negative turn shows up just under 360.
    float PivotYaw() { return m_Pivot->GetEulerAngles().y; }

    Managed::Ref<VornaEngine::Transform> m_Pivot;
    Managed::Ref<VornaEngine::Transform> m_Camera;
    Managed::Ref<OrbitPanZoomCamera> m_Orbit;
};
}

TEST_F(OrbitCameraTest, ADragBegunInTheMenuRectangleIsIgnoredAndOneBegunOutsideGoesOnInsideIt)
{
    // Starting from the press position keeps the first frame free of mouse movement.
    m_Orbit->PreviousMouse = Vector3{100.0f, 100.0f, 0.0f};
    OrbitFrameInput press = At(100.0f, 100.0f);
    press.dragDown = true;
    Step(press);
    EXPECT_FALSE(m_Orbit->Dragging);
    // The mouse moves 200 pixels, yet the velocity stays at zero because the refused press started
    // no drag.
    Step(At(300.0f, 100.0f));
    EXPECT_EQ(m_Orbit->RotationVelocity.y, 0.0f);

    press = At(300.0f, 400.0f);
    press.dragDown = true;
    Step(press);
    ASSERT_TRUE(m_Orbit->Dragging);
    // Into the rectangle by 200 pixels: -(−200 × 3) clamps to 50, so the yaw velocity is −50;
    // the pivot turns by 50 × 0.02 = 1 degree and the velocity decays to −42.
    Step(At(100.0f, 400.0f - 200.0f));
    EXPECT_TRUE(m_Orbit->Dragging);
    EXPECT_NEAR(PivotYaw(), 1.0f, 1e-4f);
    // The turn uses the full velocity and the decay comes after it: −50 × 0.84 = −42.
    EXPECT_NEAR(m_Orbit->RotationVelocity.y, -42.0f, 1e-4f);
    // The button comes up inside the rectangle, which must not keep the drag from ending.
    OrbitFrameInput release = At(100.0f, 200.0f);
    release.dragUp = true;
    Step(release);
    EXPECT_FALSE(m_Orbit->Dragging);
}

TEST_F(OrbitCameraTest, LeftBeatsRightAndThePitchStopHoldsTheTurn)
{
    OrbitFrameInput both = At(0.0f, 0.0f);
    both.left = true;
    both.right = true;
    Step(both);
    EXPECT_NEAR(PivotYaw(), 360.0f - 0.3f, 1e-3f) << "+15 turns the pivot by −15 × 0.02";
    EXPECT_NEAR(m_Orbit->RotationVelocity.y, 15.0f * 0.84f, 1e-4f);

    // Pitched down 70 degrees, a positive yaw velocity stops.
    m_Camera->SetLocalEulerAngles(Vector3{70.0f, 0.0f, 0.0f});
    // The first step has already turned the pivot, so the yaw is read again. Without the stop,
    // even the 12.6 left over from that step would turn it by 12.6 × 0.02 = 0.252 degrees, far
    // beyond the tolerance.
    const float yaw = PivotYaw();
    Step(both);
    EXPECT_EQ(m_Orbit->RotationVelocity.y, 0.0f);
    EXPECT_NEAR(PivotYaw(), yaw, 1e-4f);
}

TEST_F(OrbitCameraTest, TheCameraEndsEveryFrameInsideItsBox)
{
    // One frame from a start position, with the position expected after the box has been applied.
    struct Case
    {
        Vector3 start;
        bool up;
        float scroll;
        float panPixels;
        Vector3 expected;
    };
    // Zoom 1 + 30 = 31 moves 0.62 forward; a pan of −100 pixels clamps to 2 and lifts 0.04.
    for (const Case& c : {Case{{0.0f, 1.0f, -1.0f}, true, 1.0f, 0.0f, {0.0f, 1.0f, -0.6f}},
                          Case{{0.0f, 1.0f, -1.5f}, false, -1.0f, 0.0f, {0.0f, 1.0f, -1.8f}},
                          Case{{0.0f, 1.64f, -1.0f}, false, 0.0f, -100.0f, {0.0f, 1.65f, -1.0f}},
                          Case{{0.0f, 1.0f, -1.0f}, false, 0.0f, -100.0f, {0.0f, 1.04f, -1.0f}},
                          Case{{0.0f, 0.1f, -1.0f}, false, 0.0f, 0.0f, {0.0f, 0.3f, -1.0f}}})
    {
        // All cases share one component, so leftover speed has to be cleared. The 31 of the first
        // case would decay to 26.04 and push the next one 0.52 forward.
        m_Orbit->ZoomVelocity = 0.0f;
        m_Orbit->PanVelocity = Vector3{};
        m_Camera->SetPosition(c.start);
        // With the previous position reset, the movement seen by the step is panPixels and nothing
        // else.
        m_Orbit->PreviousMouse = Vector3{500.0f, 500.0f, 0.0f};
        OrbitFrameInput input = At(500.0f, 500.0f + c.panPixels);
        input.up = c.up;
        input.scroll = c.scroll;
        input.panHeld = c.panPixels != 0.0f;
        Step(input);
        const Vector3 at = m_Camera->GetPosition();
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.start.y << " " << c.start.z;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.start.y << " " << c.start.z;
    }
}

TEST_F(OrbitCameraTest, TheShaderVariantNameFollowsTheTableKeywords)
{
    Managed::Ref<VornaEngine::Material> material = MakeMaterial();
    EXPECT_EQ(OrbitPanZoomCamera::KeywordShaderName(material.Get()), "Game/Surface") << "no table keyword keeps the base";
    material->EnableKeyword(System::String::New("UNRELATED").Get());
    EXPECT_EQ(OrbitPanZoomCamera::KeywordShaderName(material.Get()), "Game/Surface");
    // The keywords are enabled in the opposite order to the one in the name, which shows that the
    // order of enabling does not matter.
    material->EnableKeyword(System::String::New("RIMLIGHT_ON").Get());
    material->EnableKeyword(System::String::New("SPECULAR_ON").Get());
    EXPECT_EQ(OrbitPanZoomCamera::KeywordShaderName(material.Get()), "Game/Variants/Surface Specular Rim") << "in table order";
    EXPECT_EQ(OrbitPanZoomCamera::KeywordShaderName(nullptr), "");
    // Having a variant name does not mean that the shader exists: the lookup for this same
    // material finds none here.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(OrbitPanZoomCamera::FindKeywordShader(material.Get()).Get()));
}

TEST_F(OrbitCameraTest, TheSettingsCarryTheirDefaultsUnderFourInspectorHeaders)
{
    // The two arrays are matched by position, so a setting added to one needs its value at the
    // same place in the other.
    const float defaults[] = {m_Orbit->OrbitSensitivity, m_Orbit->OrbitLimit, m_Orbit->PanSensitivity, m_Orbit->PanLimit,
                              m_Orbit->ZoomSensitivity, m_Orbit->ZoomLimit, m_Orbit->Damping};
    const float expected[] = {3.0f, 50.0f, 0.1f, 2.0f, 30.0f, 40.0f, 8.0f};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_FLOAT_EQ(expected[i], defaults[i]) << i;
    // Each group's header stands on its first field; the other fields carry none.
    const std::pair<const char*, const char*> headers[] = {{"OrbitSensitivity", "Orbit"}, {"OrbitLimit", nullptr},
                                                           {"PanSensitivity", "Panning"},  {"PanLimit", nullptr},
                                                           {"ZoomSensitivity", "Zooming"}, {"ZoomLimit", nullptr},
                                                           {"Damping", "Misc"},            {"Pivot", nullptr}};
    for (const auto& [name, header] : headers)
        EXPECT_STREQ(header, HeaderOf(OrbitPanZoomCamera::StaticClass(), name)) << name;
}

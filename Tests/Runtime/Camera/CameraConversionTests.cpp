// Conversions between world, screen, viewport and camera space: round trips in both projections,
// points behind the camera, rays, the far-plane width, and the failures (zero point, false flag)
// for a point at infinity and for an empty pixel rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Supplies a camera whose distances are easy to check by hand: with no rotation, a world point
// lies at z + 10 in front of it.
class CameraConversionTest : public CameraTest
{
protected:
    // At (0, 0, -10) looking down +z at the origin.
    Camera& MakeViewer(bool orthographic)
    {
        Camera& camera = MakeCamera("viewer");
        camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0, 0, -10));
        camera.SetOrthographic(orthographic);
        return camera;
    }
};

// Checks each component against an absolute tolerance, which callers widen for values that went
// through a matrix inverse.
void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST_F(CameraConversionTest, ScreenPointsRoundTripInBothProjections)
{
    for (const bool orthographic : {false, true})
    {
        Camera& camera = MakeViewer(orthographic);
        bool ok = false;
        const Vector3f centre = camera.WorldToScreenPoint(Vector3f(0, 0, 0), &ok);
        ASSERT_TRUE(ok);
        // The pixel target is 800 by 600, so the origin lands at its middle. The z of a screen
        // point is the distance along the view direction in world units, here 0 - (-10) = 10, not
        // a depth buffer value.
        ExpectVectorNear(Vector3f(400, 300, 10), centre, 1e-3f);
        // These lie at distances 13, 30 and 5, so the perspective scale differs for each.
        for (const Vector3f& world : {Vector3f(1, 2, 3), Vector3f(-3, 0.5f, 20), Vector3f(0.1f, -2, -5)})
        {
            const Vector3f screen = camera.WorldToScreenPoint(world, &ok);
            ASSERT_TRUE(ok);
            const Vector3f back = camera.ScreenToWorldPoint(screen, &ok);
            ASSERT_TRUE(ok);
            ExpectVectorNear(world, back, 2e-3f);
            const Vector3f viewport = camera.WorldToViewportPoint(world, &ok);
            ASSERT_TRUE(ok);
            ExpectVectorNear(world, camera.ViewportToWorldPoint(viewport), 2e-3f);
            ExpectVectorNear(viewport, camera.ScreenToViewportPoint(screen), 1e-5f);
        }
        // Destroys this pass's camera before the next one is made; the reference must not be used
        // after this.
        DestroyLast();
    }
}

TEST_F(CameraConversionTest, PointsBehindTheCameraGetANegativeDistance)
{
    Camera& camera = MakeViewer(false);
    bool ok = false;
    const Vector3f behind = camera.WorldToScreenPoint(Vector3f(0.5f, 0, -15), &ok);
    EXPECT_TRUE(ok);
    // -15 lies 5 units behind a camera at -10. The projection is still defined there, so the flag
    // stays true and only the sign tells the caller.
    EXPECT_NEAR(-5.0f, behind.z, 1e-4f);
    // A point in the camera plane projects to infinity.
    const Vector3f plane = camera.WorldToScreenPoint(Vector3f(0, 0, -10), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Vector3f(0, 0, 0), plane);
    // Distance 0 is the camera position itself.
    ExpectVectorNear(Vector3f(0, 0, -10), camera.ScreenToWorldPoint(Vector3f(123, 45, 0), &ok), 1e-4f);
    EXPECT_TRUE(ok);
}

TEST_F(CameraConversionTest, AnEmptyPixelRectangleFailsInsteadOfDividingByZero)
{
    Camera& camera = MakeViewer(false);
    // Zero width with a height of 0.5: one empty dimension is enough to make the conversions fail.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 0.5f));
    // The flag starts out true before each call, so reading false proves that the call wrote it.
    bool ok = true;
    const Vector3f world = camera.ScreenToWorldPoint(Vector3f(10, 10, 5), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Vector3f(0, 0, 0), world);
    ok = true;
    EXPECT_EQ(Vector3f(0, 0, 0), camera.ScreenToViewportPoint(Vector3f(10, 10, 5), &ok));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(Vector3f(0, 0, 0), camera.WorldToViewportPoint(Vector3f(0, 0, 0), &ok));
    EXPECT_FALSE(ok);
    ok = true;
    // Only the flag is checked here, not the point returned.
    camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 5), &ok);
    EXPECT_FALSE(ok);
    // The ray falls back to the camera position looking along +z.
    const Ray ray = camera.ScreenPointToRay(Vector3f(10, 10, 0));
    ExpectVectorNear(Vector3f(0, 0, -10), ray.origin, 1e-5f);
    EXPECT_EQ(Vector3f(0, 0, 1), ray.direction);
    // The aspect of an empty rectangle must not turn the width into NaN.
    EXPECT_FALSE(std::isnan(camera.GetFarPlaneWorldWidth()));
}

TEST_F(CameraConversionTest, RaysAndPlaneWidths)
{
    Camera& perspective = MakeViewer(false);
    const Ray centre = perspective.ScreenPointToRay(Vector3f(400, 300, 0));
    // A ray starts on the near plane, not at the camera position.
    ExpectVectorNear(Vector3f(0, 0, -10 + perspective.GetNearClipPlane()), centre.origin, 1e-3f);
    ExpectVectorNear(Vector3f(0, 0, 1), centre.direction, 1e-4f);
    // The far corner of the target, so the direction leans towards +x and still has to have unit
    // length.
    const Ray corner = perspective.ScreenPointToRay(Vector3f(800, 600, 0));
    EXPECT_GT(corner.direction.x, 0.0f);
    EXPECT_NEAR(1.0f, Magnitude(corner.direction), 1e-5f);
    // 60 degrees vertically at aspect 4:3: the far plane is 2·far·tan(30°)·4/3 wide.
    EXPECT_NEAR(2.0f * 1000.0f * std::tan(3.14159265f / 6.0f) * 800.0f / 600.0f, perspective.GetFarPlaneWorldWidth(), 0.5f);
    DestroyLast();

    Camera& orthographic = MakeViewer(true);
    const Ray parallel = orthographic.ScreenPointToRay(Vector3f(0, 0, 0));
    ExpectVectorNear(Vector3f(0, 0, 1), parallel.direction, 1e-5f);
    // Pixel (0, 0) is the lower left corner: half the height is 5, half the width 5 * 4/3 = 6.667,
    // and the near plane is at -10 + 0.3 = -9.7. Parallel rays differ in origin, not in direction.
    ExpectVectorNear(Vector3f(-5.0f * 800.0f / 600.0f, -5.0f, -10 + 0.3f), parallel.origin, 1e-3f);
    EXPECT_NEAR(10.0f * 800.0f / 600.0f, orthographic.GetFarPlaneWorldWidth(), 1e-2f);
}

// Compares without a tolerance, so the ray has to come from the same arithmetic as two
// ScreenToWorldPoint calls.
TEST_F(CameraConversionTest, ARayIsExactlyTheOneThroughItsNearAndFarScreenPoints)
{
    struct Case
    {
        bool orthographic;
        Rectf viewport;
        Vector3f point;
    };
    const Case cases[] = {
        {false, Rectf(0, 0, 1, 1), Vector3f(400, 300, 0)},     {false, Rectf(0, 0, 1, 1), Vector3f(13.5f, 587.25f, 0)},
        {false, Rectf(0.25f, 0.1f, 0.5f, 0.7f), Vector3f(650, 40, 0)}, {true, Rectf(0, 0, 1, 1), Vector3f(777, 12, 0)},
        {true, Rectf(0.5f, 0.5f, 0.5f, 0.5f), Vector3f(420, 310, 0)},
    };
    // The cases include a point outside its viewport: Rectf(0.25, 0.1, 0.5, 0.7) covers x from 200
    // to 600 and y from 60 to 480, and (650, 40) is still expected to give a ray.
    for (const Case& c : cases)
    {
        Camera& camera = MakeViewer(c.orthographic);
        // Turning about all three axes keeps zeros in the matrix from hiding rounding differences.
        camera.GetGameObject().GetTransform<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0.2f, -0.55f, 0.07f)));
        camera.SetNormalizedViewportRect(c.viewport);
        bool nearOk = false, farOk = false;
        const Vector3f nearPoint = camera.ScreenToWorldPoint(Vector3f(c.point.x, c.point.y, camera.GetNearClipPlane()), &nearOk);
        const Vector3f farPoint = camera.ScreenToWorldPoint(Vector3f(c.point.x, c.point.y, camera.GetNearClipPlane() + 1000.0f), &farOk);
        ASSERT_TRUE(nearOk && farOk);
        const Ray ray = camera.ScreenPointToRay(c.point);
        EXPECT_EQ(nearPoint, ray.origin) << c.point.x;
        // The orthographic direction is the camera's own axis, not the difference of the two
        // points, which would carry their rounding. Camera space looks down -z, hence the
        // negation.
        if (c.orthographic)
            EXPECT_EQ(-camera.GetCameraToWorldMatrix().GetAxisZ(), ray.direction) << c.point.x;
        else
            EXPECT_EQ(Normalize(farPoint - nearPoint), ray.direction) << c.point.x;
        DestroyLast();
    }
}

TEST_F(CameraConversionTest, ViewportToCameraPoint)
{
    Camera& camera = MakeViewer(false);
    camera.SetAspect(1.0f);
    // With 90 degrees and aspect 1 the half width equals the distance, since tan(45°) = 1. The
    // right edge at the near distance therefore has x equal to that distance. The z returned is
    // the positive distance that was passed in.
    camera.SetFieldOfView(90.0f);
    const Vector3f centre = camera.ViewportToCameraPoint(Vector3f(0.5f, 0.5f, 5));
    EXPECT_NEAR(0.0f, centre.x, 1e-5f);
    EXPECT_EQ(5.0f, centre.z);
    const Vector3f edge = camera.ViewportToCameraPoint(Vector3f(1.0f, 0.5f, camera.GetNearClipPlane()));
    EXPECT_NEAR(camera.GetNearClipPlane(), edge.x, 1e-4f);
}
}

// The camera's matrices: the projection formulas, what each setter dirties, custom matrices that
// stay until reset, the skybox projection under oblique and plain custom projections, near and far
// read back from a custom matrix, saved and restored state, and the previous view-projection.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// The tolerance is absolute, so large elements get no extra slack. A mismatch does not stop the
// loop, and the printed index shows which of the sixteen elements differ.
void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

using CameraMatrixTest = CameraTest;

TEST_F(CameraMatrixTest, ProjectionFormulas)
{
    Camera& camera = MakeCamera("eye");
    struct Case
    {
        bool orthographic;
        float fov, size, aspect, nearPlane, farPlane;
    };
    const Case cases[] = {
        {false, 60.0f, 5.0f, 4.0f / 3.0f, 0.3f, 1000.0f},
        {false, 90.0f, 5.0f, 1.0f, 1.0f, 10.0f},
        {true, 60.0f, 5.0f, 2.0f, 0.3f, 100.0f},
        {true, 60.0f, 1.5f, 0.5f, -2.0f, 2.0f},
    };
    // One camera serves all the cases, so each pass sets every input again and nothing carries
    // over from the case before.
    for (const Case& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetFieldOfView(c.fov);
        camera.SetOrthographicSize(c.size);
        camera.SetAspect(c.aspect);
        camera.SetNearClipPlane(c.nearPlane);
        camera.SetFarClipPlane(c.farPlane);
        const Matrix4x4f& m = camera.GetProjectionMatrix();
        const float n = c.nearPlane, f = c.farPlane;
        if (c.orthographic)
        {
            // The orthographic size is half the height of the view, and the aspect widens it. Size
            // 5 with aspect 2 gives t = 5 and r = 10, so the diagonal terms are 0.2 and 0.1.
            const float r = c.size * c.aspect, t = c.size;
            EXPECT_FLOAT_EQ(m.Get(0, 0), 2.0f / (2.0f * r));
            EXPECT_FLOAT_EQ(m.Get(1, 1), 2.0f / (2.0f * t));
            // A negative near plane is legal here. For -2 to 2 the depth scale is -2 / 4 = -0.5
            // and the offset in the next check is 0.
            EXPECT_FLOAT_EQ(m.Get(2, 2), -2.0f / (f - n));
            EXPECT_FLOAT_EQ(m.Get(2, 3), -(f + n) / (f - n));
            EXPECT_EQ(m.Get(3, 3), 1.0f);
            EXPECT_EQ(m.Get(3, 2), 0.0f);
        }
        else
        {
            // The field of view is the full vertical angle in degrees, so dividing by 360 instead
            // of 180 gives the half angle in radians. At 90 degrees the half angle is 45 and the
            // cotangent is 1.
            const float cotangent = std::cos(c.fov * 3.14159265f / 360.0f) / std::sin(c.fov * 3.14159265f / 360.0f);
            EXPECT_NEAR(m.Get(0, 0), cotangent / c.aspect, 1e-5f);
            EXPECT_NEAR(m.Get(1, 1), cotangent, 1e-5f);
            // For near 1 and far 10 the two depth terms are 11 / -9 and 20 / -9.
            EXPECT_FLOAT_EQ(m.Get(2, 2), (n + f) / (n - f));
            EXPECT_FLOAT_EQ(m.Get(2, 3), 2.0f * n * f / (n - f));
            // This row makes the clip-space w equal to -z, the distance in front of the camera,
            // which produces the perspective divide. The orthographic branch expects w to stay 1
            // instead.
            EXPECT_EQ(m.Get(3, 2), -1.0f);
            EXPECT_EQ(m.Get(3, 3), 0.0f);
        }
    }
}

TEST_F(CameraMatrixTest, TheViewFollowsTheTransformUntilACustomMatrixIsSet)
{
    Camera& camera = MakeCamera("eye");
    Transform& transform = *camera.GetGameObject().GetTransform<Transform>();
    transform.SetPosition(Vector3f(1, 2, 3));
    // The camera looks down +z of its transform, -z of its view space.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1, 2, 8)).z, -5.0f, 1e-5f);
    // Kept as a copy taken at x = 1, to compare with the matrix after the transform has moved and
    // the custom view is gone.
    const Matrix4x4f viewProjection = camera.GetWorldToClipMatrix();

    Matrix4x4f custom;
    custom.SetTranslate(Vector3f(0, 0, -10));
    camera.SetWorldToCameraMatrix(custom);
    // The move comes after the custom view is set. If the view still followed the transform, the
    // next comparison would fail.
    transform.SetPosition(Vector3f(50, 0, 0));
    ExpectMatrixNear(custom, camera.GetWorldToCameraMatrix());
    // The order is projection times view. The clip and culling matrices must both be built from
    // the custom view, not from the moved transform.
    Matrix4x4f expectedClip = camera.GetProjectionMatrix();
    expectedClip.Multiply(custom);
    ExpectMatrixNear(expectedClip, camera.GetWorldToClipMatrix());
    ExpectMatrixNear(expectedClip, camera.GetCullingMatrix());

    camera.ResetWorldToCameraMatrix();
    // The move to x = 50 happened while the custom view was in force, so the reset has to read the
    // transform afresh. An unrotated camera's view translation is its negated position.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().GetPosition().x, -50.0f, 1e-4f);
    EXPECT_NE(viewProjection[12], camera.GetWorldToClipMatrix()[12]);
}

TEST_F(CameraMatrixTest, ACustomProjectionStaysAndAnObliqueOneKeepsTheSkybox)
{
    Camera& camera = MakeCamera("eye");
    camera.SetAspect(1.0f);
    Matrix4x4f skyboxBefore;
    camera.GetSkyboxProjectionMatrix(camera.GetNearClipPlane(), skyboxBefore);

    Matrix4x4f oblique = camera.GetProjectionMatrix();
    // A nonzero off-diagonal term in the depth row is what makes this projection oblique; the
    // other terms remain those of the implicit perspective.
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    camera.SetFieldOfView(20.0f);
    ExpectMatrixNear(oblique, camera.GetProjectionMatrix());
    Matrix4x4f skybox;
    camera.GetSkyboxProjectionMatrix(camera.GetNearClipPlane(), skybox);
    // The field-of-view change rebuilt the implicit skybox projection, not the oblique matrix.
    EXPECT_EQ(0.0f, skybox.Get(2, 0));
    // Going from 60 to 20 degrees raises the vertical scale from about 1.73 to about 5.67, so a
    // stale skybox projection would be noticed.
    EXPECT_NE(skyboxBefore.Get(1, 1), skybox.Get(1, 1));

    Matrix4x4f plain;
    // With no oblique terms, this custom matrix also becomes the skybox projection. Its vertical
    // scale is about 2.41, while the 80 degrees set next would give about 1.19, which tells the
    // two sources apart.
    plain.SetPerspective(45.0f, 2.0f, 1.0f, 50.0f);
    camera.SetProjectionMatrix(plain);
    camera.SetFieldOfView(80.0f);
    camera.GetSkyboxProjectionMatrix(1.0f, skybox);
    EXPECT_FLOAT_EQ(plain.Get(1, 1), skybox.Get(1, 1));
    // An oblique matrix after it keeps that custom skybox projection.
    Matrix4x4f obliquePlain = plain;
    obliquePlain.Get(2, 1) = -0.3f;
    camera.SetProjectionMatrix(obliquePlain);
    camera.GetSkyboxProjectionMatrix(1.0f, skybox);
    EXPECT_FLOAT_EQ(plain.Get(1, 1), skybox.Get(1, 1));
    EXPECT_EQ(0.0f, skybox.Get(2, 1));

    // The reset must pick up the 80 degrees set while a custom matrix was in place, together with
    // the aspect of 1 set at the start.
    camera.ResetProjectionMatrix();
    Matrix4x4f implicit;
    implicit.SetPerspective(80.0f, 1.0f, camera.GetNearClipPlane(), camera.GetFarClipPlane());
    ExpectMatrixNear(implicit, camera.GetProjectionMatrix());
}

TEST_F(CameraMatrixTest, SkyboxNearPlaneMovesAndFarStays)
{
    Camera& camera = MakeCamera("eye");
    camera.SetAspect(1.5f);
    camera.SetNearClipPlane(1.0f);
    camera.SetFarClipPlane(100.0f);
    Matrix4x4f skybox;
    // The near plane passed in replaces the camera's own 1.0, and the far plane stays at 100. The
    // depth offset becomes about -0.02, where the camera's near plane would give about -2.02.
    camera.GetSkyboxProjectionMatrix(0.01f, skybox);
    Matrix4x4f expected;
    expected.SetPerspective(60.0f, 1.5f, 0.01f, 100.0f);
    ExpectMatrixNear(expected, skybox, 1e-4f);

    camera.SetOrthographic(true);
    camera.GetSkyboxProjectionMatrix(0.5f, skybox);
    EXPECT_FLOAT_EQ(skybox.Get(2, 2), -2.0f / (100.0f - 0.5f));
    EXPECT_FLOAT_EQ(skybox.Get(2, 3), -(0.5f + 100.0f) / (100.0f - 0.5f));
}

TEST_F(CameraMatrixTest, NearAndFarComeFromACustomMatrix)
{
    Camera& camera = MakeCamera("eye");
    struct Case
    {
        bool orthographic;
        float left, right, bottom, top, nearPlane, farPlane;
        bool offCenter;
    };
    const Case cases[] = {
        {false, -1, 1, -1, 1, 2.0f, 40.0f, false},
        {true, -3, 3, -2, 2, 0.5f, 80.0f, false},
        // An off-centre frustum has off-diagonal terms: the stored planes answer.
        {false, -1, 2, -1, 1, 2.0f, 40.0f, true},
    };
    // These stored planes differ from those in every case, so a result shows whether it came from
    // the matrix or from the camera's settings.
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(1000.0f);
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        if (c.orthographic)
            m.SetOrtho(c.left, c.right, c.bottom, c.top, c.nearPlane, c.farPlane);
        else
            m.SetFrustum(c.left, c.right, c.bottom, c.top, c.nearPlane, c.farPlane);
        camera.SetProjectionMatrix(m);
        // The two depth terms fix the planes of a centred frustum. For 2 and 40 they are about
        // -1.105 and -4.211: -4.211 / (-1.105 - 1) gives 2 and -4.211 / (-1.105 + 1) gives 40, up
        // to rounding, hence the tolerances.
        EXPECT_NEAR(c.offCenter ? 0.3f : c.nearPlane, camera.GetProjectionNear(), 1e-3f);
        EXPECT_NEAR(c.offCenter ? 1000.0f : c.farPlane, camera.GetProjectionFar(), 1e-2f);
    }
    camera.ResetProjectionMatrix();
    // Exact equality holds here because an implicit projection answers with the stored planes, not
    // with values worked back from a matrix.
    EXPECT_EQ(0.3f, camera.GetProjectionNear());
    EXPECT_EQ(1000.0f, camera.GetProjectionFar());
}

TEST_F(CameraMatrixTest, RestoringSavedStateBringsBackCustomMatrices)
{
    Camera& camera = MakeCamera("eye");
    Camera::MatrixState state;
    camera.SaveMatrixState(state);
    Matrix4x4f custom;
    custom.SetOrtho(-1, 1, -1, 1, 0, 1);
    camera.SetProjectionMatrix(custom);
    // Shows that the custom matrix took effect; without this the checks after the restore could
    // pass with nothing to undo.
    EXPECT_FALSE(camera.IsProjectionImplicit());
    camera.RestoreMatrixState(state);
    EXPECT_TRUE(camera.IsProjectionImplicit());
    ExpectMatrixNear(state.projection, camera.GetProjectionMatrix());
}

TEST_F(CameraMatrixTest, MovingTheTransformRebuildsTheViewAndVelocityFollowsIt)
{
    Camera& camera = MakeCamera("eye");
    Transform& transform = *camera.GetGameObject().GetTransform<Transform>();
    const Matrix4x4f before = camera.GetWorldToClipMatrix();
    transform.SetPosition(Vector3f(4, 0, 0));
    EXPECT_NEAR(-4.0f, camera.GetWorldToCameraMatrix().GetPosition().x, 1e-5f);
    // The combined matrix has to be rebuilt as well as the view, since it was already read once
    // before the move.
    EXPECT_NE(before.Get(0, 3), camera.GetWorldToClipMatrix().Get(0, 3));

    // Joining the lists starts the velocity from the current position.
    camera.SetEnabled(false);
    camera.SetEnabled(true);
    EXPECT_EQ(Vector3f(0, 0, 0), camera.GetVelocity());
    transform.SetPosition(Vector3f(5, 0, 0));
    camera.UpdateVelocity();
    // Without a time manager the inverse delta time is 0.
    EXPECT_EQ(Vector3f(0, 0, 0), camera.GetVelocity());
}

TEST_F(CameraMatrixTest, PreviousViewProjectionIsStoredOnJoining)
{
    Camera& camera = MakeCamera("eye");
    camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0, 0, -5));
    camera.StorePreviousViewProjection();
    // The projection in the device's clip convention, times the view.
    Matrix4x4f expected = camera.GetProjectionMatrix();
    const GfxDevice& device = *CurrentGfxDevice();
    // The conversion applies to the projection alone, so it has to come before the view is
    // multiplied in.
    device.ConvertToDeviceProjection(expected, device.GetCapabilities().usesOpenGLClipSpace, false);
    expected.Multiply(camera.GetWorldToCameraMatrix());
    ExpectMatrixNear(expected, camera.GetPreviousViewProjectionMatrix(), 1e-4f);
    // Moving the camera leaves the stored matrix alone until the next store.
    camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0, 0, 5));
    ExpectMatrixNear(expected, camera.GetPreviousViewProjectionMatrix(), 1e-4f);
}
}

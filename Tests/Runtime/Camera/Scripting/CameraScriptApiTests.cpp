// VornaEngine.Camera through its internal calls: the properties reach the engine camera, the
// conversions give the camera's own results (rays included, with their fallbacks), the camera
// enumeration and its two exceptions, the main and current cameras, and a dead camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
using ManagedCamera = VornaEngine::Camera;
using VornaEngine::Vector3;

// Adds managed wrappers to the camera fixture. Tests act on one side, engine or managed, and read
// the result on the other.
class CameraScriptApiTest : public CameraTest
{
protected:
    // Wrapping the same camera again has to give the same managed object, since the tests below
    // compare wrappers by address.
    Managed::Ref<ManagedCamera> Wrap(Camera& camera) { return static_cast<ManagedCamera*>(GetOrCreateScriptingWrapper(&camera)); }

    // At (0, 0, -10) looking down +z.
    Camera& MakeViewer(const char* name, bool orthographic)
    {
        Camera& camera = MakeCamera(name);
        camera.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0, 0, -10));
        camera.SetOrthographic(orthographic);
        return camera;
    }
};

// Compares each component with a tolerance of a few units in the last place, not bit for bit.
void ExpectSame(const Vector3f& engine, const Vector3& managed)
{
    EXPECT_FLOAT_EQ(engine.x, managed.x);
    EXPECT_FLOAT_EQ(engine.y, managed.y);
    EXPECT_FLOAT_EQ(engine.z, managed.z);
}

// Returns the whole text of the expected exception, so the tests can tell apart messages of the
// same type. An exception of another type passes through and fails the test.
template<class Exception, class Action>
std::string RaisedText(Action action)
{
    try
    {
        action();
    }
    catch (const Managed::Thrown<Exception>& thrown)
    {
        return thrown.what();
    }
    return "<nothing raised>";
}
}

TEST_F(CameraScriptApiTest, PropertiesReachTheEngineCamera)
{
    Camera& native = MakeCamera("props");
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    camera->SetFieldOfView(35.0f);
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(250.0f);
    camera->SetOrthographicSize(3.0f);
    camera->SetOrthographic(true);
    camera->SetDepth(4.0f);
    camera->SetAspect(2.0f);
    camera->SetCullingMask(0x21);
    camera->SetEventMask(0x1);
    camera->SetClearFlags(3);
    camera->SetBackgroundColor(VornaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});
    // The first group of checks reads the engine camera and the second reads back through the
    // managed getters, so an error that cancels out between a setter and its getter still shows.
    EXPECT_EQ(native.GetFieldOfView(), 35.0f);
    EXPECT_EQ(native.GetNearClipPlane(), 0.5f);
    EXPECT_EQ(native.GetFarClipPlane(), 250.0f);
    EXPECT_EQ(native.GetOrthographicSize(), 3.0f);
    EXPECT_TRUE(native.GetOrthographic());
    EXPECT_EQ(native.GetDepth(), 4.0f);
    EXPECT_EQ(native.GetAspect(), 2.0f);
    // Setting an aspect ratio by hand ends the implicit one.
    EXPECT_FALSE(native.IsAspectImplicit());
    // The mask is signed on the managed side and unsigned in the engine; the bits are the same.
    EXPECT_EQ(native.GetCullingMask(), 0x21u);
    EXPECT_EQ(native.GetEventMask(), 0x1u);
    EXPECT_EQ(native.GetClearFlags(), 3u);
    // The channels all differ, so swapped ones would show: blue is checked here and green through
    // the managed getter below.
    EXPECT_EQ(native.GetBackgroundColor().b, 0.75f);

    EXPECT_EQ(camera->GetFieldOfView(), 35.0f);
    EXPECT_EQ(camera->GetNearClipPlane(), 0.5f);
    EXPECT_EQ(camera->GetFarClipPlane(), 250.0f);
    EXPECT_EQ(camera->GetOrthographicSize(), 3.0f);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetDepth(), 4.0f);
    EXPECT_EQ(camera->GetAspect(), 2.0f);
    EXPECT_EQ(camera->GetCullingMask(), 0x21);
    EXPECT_EQ(camera->GetEventMask(), 0x1);
    EXPECT_EQ(camera->GetClearFlags(), 3);
    EXPECT_EQ(camera->GetBackgroundColor().g, 0.5f);
}

TEST_F(CameraScriptApiTest, RectanglesAndMatricesAreTheCamerasOwn)
{
    Camera& native = MakeViewer("rects", false);
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    // 800 × 600 screen: the pixel rectangle is stored as a fraction of it.
    camera->SetPixelRect(VornaEngine::Rect{80.0f, 60.0f, 400.0f, 300.0f});
    // 80 / 800 and 60 / 600 give 0.1, and 400 / 800 and 300 / 600 give 0.5.
    const VornaEngine::Rect rect = camera->GetRect();
    EXPECT_FLOAT_EQ(rect.x, 0.1f);
    EXPECT_FLOAT_EQ(rect.y, 0.1f);
    EXPECT_FLOAT_EQ(rect.width, 0.5f);
    EXPECT_FLOAT_EQ(rect.height, 0.5f);
    camera->SetRect(VornaEngine::Rect{0.0f, 0.5f, 0.25f, 0.5f});
    // The other way round: y is 0.5 × 600 = 300, the width 0.25 × 800 = 200 and the height 0.5 ×
    // 600 = 300.
    const VornaEngine::Rect pixels = camera->GetPixelRect();
    EXPECT_FLOAT_EQ(pixels.y, 300.0f);
    EXPECT_FLOAT_EQ(pixels.width, 200.0f);
    EXPECT_FLOAT_EQ(pixels.height, 300.0f);
    EXPECT_EQ(camera->GetPixelHeight(), 300);

    const VornaEngine::Matrix4x4 view = camera->GetWorldToCameraMatrix();
    const VornaEngine::Matrix4x4 projection = camera->GetProjectionMatrix();
    // Reads the managed matrix as 16 consecutive floats starting at m00, so its fields must lie in
    // the same order as the engine's m_Data. The comparison is exact, as the values are passed on
    // without arithmetic.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ((&view.m00)[i], native.GetWorldToCameraMatrix().m_Data[i]) << i;
        EXPECT_EQ((&projection.m00)[i], native.GetProjectionMatrix().m_Data[i]) << i;
    }
}

TEST_F(CameraScriptApiTest, ConversionsGiveTheCamerasOwnResults)
{
    for (const bool orthographic : {false, true})
    {
        Camera& native = MakeViewer("convert", orthographic);
        Managed::Ref<ManagedCamera> camera = Wrap(native);
        // Each point goes through every conversion, whichever space it would suit: small world
        // positions, the middle of the 800 × 600 screen in pixels, and a fraction of the viewport.
        for (const Vector3f& p : {Vector3f(1, 2, 3), Vector3f(-3, 0.5f, 20), Vector3f(400, 300, 5), Vector3f(0.2f, 0.9f, 7)})
        {
            const Vector3 m{p.x, p.y, p.z};
            ExpectSame(native.WorldToScreenPoint(p), camera->WorldToScreenPoint(m));
            ExpectSame(native.WorldToViewportPoint(p), camera->WorldToViewportPoint(m));
            ExpectSame(native.ViewportToWorldPoint(p), camera->ViewportToWorldPoint(m));
            ExpectSame(native.ScreenToWorldPoint(p), camera->ScreenToWorldPoint(m));
            ExpectSame(native.ScreenToViewportPoint(p), camera->ScreenToViewportPoint(m));
            const Ray ray = native.ScreenPointToRay(p);
            const VornaEngine::Ray managedRay = camera->ScreenPointToRay(m);
            ExpectSame(ray.origin, managedRay.origin);
            ExpectSame(ray.direction, managedRay.direction);
        }
        // The viewport centre at distance d lies on the centre ray.
        const Vector3 centre = camera->ViewportToWorldPoint(Vector3{0.5f, 0.5f, 6.0f});
        // The camera stands at z = -10 and looks along +z, so distance 6 ends at z = -4 in both
        // projections. The tolerance is absolute because x and y are expected to be zero, where a
        // relative one has next to no width.
        EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.z, -4.0f, 1e-4f);
        // Removes this pass's camera before the next pass makes its own.
        DestroyLast();
    }
}

TEST_F(CameraScriptApiTest, RaysAreParallelWhenOrthographicAndFallBackOnASingularMatrix)
{
    Camera& native = MakeViewer("rays", true);
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    const VornaEngine::Ray a = camera->ScreenPointToRay(Vector3{10.0f, 20.0f, 0.0f});
    const VornaEngine::Ray b = camera->ScreenPointToRay(Vector3{700.0f, 500.0f, 0.0f});
    EXPECT_FLOAT_EQ(a.direction.x, b.direction.x);
    EXPECT_FLOAT_EQ(a.direction.y, b.direction.y);
    EXPECT_FLOAT_EQ(a.direction.z, b.direction.z);
    // Parallel rays from different pixels differ in where they start, not in where they point.
    EXPECT_NE(a.origin.x, b.origin.x);

    Matrix4x4f singular;
    // A matrix of zeros has no inverse, so screen positions cannot be taken back to the world.
    for (float& element : singular.m_Data)
        element = 0.0f;
    native.SetProjectionMatrix(singular);
    const VornaEngine::Ray fallback = camera->ScreenPointToRay(Vector3{10.0f, 20.0f, 0.0f});
    // The fallback ray starts at the camera's own position and points along its forward axis,
    // whatever pixel was asked for.
    EXPECT_EQ(fallback.origin.z, -10.0f);
    EXPECT_EQ(fallback.direction.x, 0.0f);
    EXPECT_EQ(fallback.direction.y, 0.0f);
    EXPECT_EQ(fallback.direction.z, 1.0f);
    const Vector3 none = camera->ScreenToWorldPoint(Vector3{10.0f, 20.0f, 5.0f});
    // The point conversion falls back differently: it gives the zero vector, not the camera's
    // position.
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
}

TEST_F(CameraScriptApiTest, AllCamerasFillTheArrayAndRefuseNullOrShortOnes)
{
    // Counts are taken relative to this one, so cameras that already exist do not matter.
    const int32_t before = ManagedCamera::GetAllCamerasCount();
    Camera& low = MakeCamera("low", -1.0f);
    Camera& high = MakeCamera("high", 2.0f);
    // Applied before counting, so that both new cameras are included.
    GetRenderManager().ApplyPendingCameraChanges();
    const int32_t count = ManagedCamera::GetAllCamerasCount();
    ASSERT_EQ(count, before + 2);

    Managed::Ref<System::Array> longer = System::Array::NewOf<ManagedCamera>(count + 2);
    // Puts a camera in the first slot past the end. Finding null there afterwards proves that the
    // call clears the tail and does not merely leave it untouched.
    longer->SetRef(count, Wrap(low).Get());
    EXPECT_EQ(ManagedCamera::GetAllCameras(longer.Get()), count);
    bool sawLow = false, sawHigh = false;
    for (int32_t i = 0; i < count; ++i)
    {
        // Only presence is checked; the order of the cameras in the array is left open.
        sawLow = sawLow || longer->GetRef(i) == Wrap(low).Get();
        sawHigh = sawHigh || longer->GetRef(i) == Wrap(high).Get();
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(longer->GetRef(count), nullptr);
    EXPECT_EQ(longer->GetRef(count + 1), nullptr);

    // One slot too few. The array must still be all null after the exception, so the size is
    // checked before anything is written.
    Managed::Ref<System::Array> shorter = System::Array::NewOf<ManagedCamera>(count - 1);
    EXPECT_EQ(RaisedText<System::ArgumentException>([&] { ManagedCamera::GetAllCameras(shorter.Get()); }),
              "System.ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. Use "
              "Camera.allCamerasCount to get the needed size.");
    for (int32_t i = 0; i < count - 1; ++i)
        EXPECT_EQ(shorter->GetRef(i), nullptr);
    EXPECT_EQ(RaisedText<System::NullReferenceException>([] { ManagedCamera::GetAllCameras(nullptr); }),
              "System.NullReferenceException: (null)");
    EXPECT_EQ(ManagedCamera::GetAllCamerasArray()->GetLength(), count);
}

TEST_F(CameraScriptApiTest, MainIsTheEnabledTaggedCameraAndCurrentFollowsTheRenderManager)
{
    EXPECT_EQ(ManagedCamera::GetMain().Get(), nullptr);
    Camera& plain = MakeCamera("plain");
    Camera& tagged = MakeCamera("tagged");
    tagged.GetGameObject().SetTag(5);
    EXPECT_EQ(ManagedCamera::GetMain().Get(), Wrap(tagged).Get());
    // With the tagged camera disabled there is no main camera at all: the enabled but untagged one
    // does not stand in for it.
    tagged.SetEnabled(false);
    EXPECT_EQ(ManagedCamera::GetMain().Get(), nullptr);
    tagged.SetEnabled(true);

    EXPECT_EQ(ManagedCamera::GetCurrent().Get(), nullptr);
    GetRenderManager().SetCurrentCamera(&plain);
    EXPECT_EQ(ManagedCamera::GetCurrent().Get(), Wrap(plain).Get());
    // Reset so the render manager is not left pointing at a camera that the fixture destroys.
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(CameraScriptApiTest, ADestroyedCameraAndANullTargetTexture)
{
    Camera& native = MakeCamera("dead");
    Managed::Ref<ManagedCamera> camera = Wrap(native);
    camera->SetTargetTexture(nullptr);
    // A null texture is stored as instance ID 0 and reads back as null.
    EXPECT_EQ(native.GetTargetTextureInstanceID(), 0);
    EXPECT_EQ(camera->GetTargetTexture().Get(), nullptr);
    // The managed wrapper outlives its engine camera, and calls through it must raise an exception
    // instead of reaching the destroyed object.
    DestroyLast();
    // The text is the bare type name here, without the "(null)" that a null array gives above.
    EXPECT_EQ(RaisedText<System::NullReferenceException>([&] { camera->GetFieldOfView(); }), "System.NullReferenceException");
    EXPECT_EQ(RaisedText<System::NullReferenceException>([&] { camera->WorldToScreenPoint(Vector3{}); }),
              "System.NullReferenceException");
}

// The riding scenes' cameras beside the chase camera, read back from the game's own build on GLES
// on the player's virtual clock, with the ride button held as the player holds it: the run photo
// of Area1's photo spot holds the whole rider, and on the camera stretches of Area2 (a camera rig
// over its drop) and Area4 (a rider camera over its bowl) the view cuts from the chase camera to
// the trackside camera and back, one of the two drawing each frame, the rider framed by the one
// that draws. The rider is found in each picture by its pixels: the rider and bike alone drawn
// through the same camera at the same pose. Every picture is written as a PNG under frames/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Input/TouchInput.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Game/World/Cameras/CameraRig.h"
#include "Game/World/Cameras/CameraStretch.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Cameras/RiderCamera.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/GameSuiteForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingPhotoSpotContent.h"

namespace ridingcameras
{
namespace Cameras = GameNames::Cameras;
using ridingphotospot::kPhotoHeight;
using ridingphotospot::kPhotoWidth;

constexpr int32_t kWidth = 568;
constexpr int32_t kHeight = 320;
// The ride button, in the game's points (this screen's pixels halved).
constexpr ShellTouchPoint kRideButton{242.0, 125.0};
// The trick stick pushed each of eight ways from its centre: the photo catches the rider in
// whatever trick each push starts.
constexpr struct
{
    const char* name;
    ShellTouchPoint at;
} kTricks[] = {{"UpLeft", {30.0, 113.0}}, {"Up", {41.0, 110.0}},    {"UpRight", {52.0, 113.0}}, {"Right", {56.0, 125.0}},
               {"DownRight", {52.0, 137.0}}, {"Down", {41.0, 140.0}}, {"DownLeft", {30.0, 137.0}}, {"Left", {26.0, 125.0}}};
// A layer no scene uses: the rider's meshes alone are drawn on it.
constexpr int32_t kRiderAloneLayer = 31;
// The photo's frame box is this many of its 160 rows deep; the rider keeps clear of it by more,
// as much as the print's own frame covers of the photo on the results.
constexpr int32_t kPhotoFrameRows = 12;
constexpr int32_t kPhotoMarginRows = 16;
constexpr const ridingcourses::Layout& kArea1 = ridingcourses::kLayouts[0];
constexpr const ridingcourses::Piece& kArea1Launch = kArea1.pieces[4];
static_assert(kArea1Launch.kind == ridingcourses::PieceKind::kLaunch);

// Where the rider is in a picture: the rows and columns its pixels cover (from the bottom left).
struct Silhouette
{
    int32_t pixels = 0;
    int32_t left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
};

struct Picture
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Silhouette rider;
    bool taken = false;
};

// A stretch's ride: which camera drew in each frame, and the pictures on and after it.
struct StretchRide
{
    int32_t frames = 0, bothDrew = 0, noneDrew = 0, tracksideFrames = 0, handOvers = 0, handBacks = 0;
    float fromX = 0.0f, toX = 0.0f;
    bool movedApart = false;
    Picture firstOnStretch, midStretch, afterStretch;
};

::GameObject* Find(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
    return VornaEngine::Object::OperatorBool(found.Get())
               ? static_cast<::GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(found.Get())))
               : nullptr;
}

Managed::Ref<VornaEngine::Camera> CameraOf(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
    return VornaEngine::Object::OperatorBool(found.Get()) ? found->GetComponent<VornaEngine::Camera>() : Managed::Ref<VornaEngine::Camera>();
}

// The render texture's pixels as RGBA rows from the bottom.
std::vector<uint8_t> ReadTexture(VornaEngine::RenderTexture& texture, int32_t width, int32_t height)
{
    using VornaEngine::Texture2D;
    Managed::Ref<VornaEngine::RenderTexture> previous = VornaEngine::RenderTexture::GetActive();
    VornaEngine::RenderTexture::SetActive(&texture);
    Managed::Ref<Texture2D> readBack = Managed::New<Texture2D>();
    readBack->ConstructWithFormat(width, height, Texture2D::kDefaultFormat, false);
    readBack->ReadPixels(VornaEngine::Rect{0.0f, 0.0f, float(width), float(height)}, 0, 0);
    VornaEngine::RenderTexture::SetActive(previous.Get());
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const VornaEngine::Color c = readBack->GetPixel(x, y);
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(std::lround(c.r * 255.0f)), p[1] = uint8_t(std::lround(c.g * 255.0f)), p[2] = uint8_t(std::lround(c.b * 255.0f));
            p[3] = 255;
        }
    VornaEngine::Object::DestroyWithoutDelay(readBack.Get());
    return pixels;
}

// The objects under the transform that draw a mesh (the rider's body and the bike's parts).
void CollectMeshObjects(Transform& transform, std::vector<::GameObject*>& objects)
{
    ::GameObject& object = transform.GetGameObject();
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
    {
        Vorna::Component& component = object.GetComponentAtIndex(i);
        const std::string kind = component.GetClassName();
        if (component.IsDerivedFromClassID(Renderer::kClassID) && (kind == "MeshRenderer" || kind == "SkinnedMeshRenderer"))
        {
            objects.push_back(&object);
            break;
        }
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectMeshObjects(transform.GetChild(i), objects);
}

// The rider and bike alone, drawn through the camera at its pose now over magenta (their meshes
// moved to a layer of their own for the one render, the camera's settings kept and put back):
// the pixels that are not magenta.
Silhouette RiderSilhouette(VornaEngine::Camera& camera, int32_t width, int32_t height)
{
    std::vector<::GameObject*> parts;
    CollectMeshObjects(*Find(GameNames::Rider::kRiderObject)->QueryComponent<Transform>(), parts);
    std::vector<int32_t> layers;
    for (::GameObject* part : parts)
    {
        layers.push_back(part->GetLayer());
        part->SetLayer(kRiderAloneLayer);
    }
    Managed::Ref<VornaEngine::RenderTexture> target = VornaEngine::RenderTexture::GetTemporaryWithDepth(width, height, 24);
    Managed::Ref<VornaEngine::Object> previousTarget = camera.GetTargetTexture();
    const int32_t mask = camera.GetCullingMask(), clear = camera.GetClearFlags();
    const VornaEngine::Color background = camera.GetBackgroundColor();
    camera.SetTargetTexture(target.Get());
    camera.SetCullingMask(1 << kRiderAloneLayer);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(VornaEngine::Color{1.0f, 0.0f, 1.0f, 1.0f});
    camera.Render();
    const std::vector<uint8_t> pixels = ReadTexture(*target, width, height);
    camera.SetTargetTexture(previousTarget.Get());
    camera.SetCullingMask(mask);
    camera.SetClearFlags(clear);
    camera.SetBackgroundColor(background);
    VornaEngine::RenderTexture::ReleaseTemporary(target.Get());
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i]->SetLayer(layers[i]);
    Silhouette rider;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            if (std::abs(p[0] - 255) + p[1] + std::abs(p[2] - 255) < 60)
                continue;
            ++rider.pixels;
            rider.left = std::min(rider.left, x), rider.right = std::max(rider.right, x);
            rider.bottom = std::min(rider.bottom, y), rider.top = std::max(rider.top, y);
        }
    return rider;
}

class RidingCameras : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(litfixture::StartGameWithTouches(s_Suite, s_Touches, VORNA_CONTENT_BUILDER_PATH, kWidth, kHeight))
            << "the game's content could not be built";
        s_Log = std::make_unique<LogRecorderForTests>();
        for (const auto& trick : kTricks)
            s_Photos[trick.name] = TakeThePhoto(trick.at);
        s_Stretches[Cameras::kTracksideCameraRig] = RideTheStretch(GameNames::DataFolder::kAreaScenes[1], Cameras::kTracksideCameraRig);
        s_Stretches[Cameras::kTracksideRiderCamera] = RideTheStretch(GameNames::DataFolder::kAreaScenes[3], Cameras::kTracksideRiderCamera);
        for (const LoggedMessageForTests& entry : s_Log->entries)
            if (entry.type == kLogTypeError || entry.type == kLogTypeException || entry.type == kLogTypeAssert)
                s_Errors.push_back(entry.message);
        s_Log.reset();
    }
    static void TearDownTestSuite()
    {
        litfixture::StopGame(s_Suite);
        s_Photos.clear();
        s_Stretches.clear();
        s_Errors.clear();
    }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static void Touch(int64_t finger, int32_t phase, ShellTouchPoint at)
    {
        s_Touches.Report(finger, phase, at, ShellVirtualSeconds());
        s_Touches.Flush();
    }
    static void Frame(bool drawn) { litfixture::RunGameFrame(s_Suite, drawn); }
    static void Load(const char* scene)
    {
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(scene).Get());
        for (int32_t n = 0; n < 20; ++n)
            Frame(false);
    }
    static float RiderX() { return Find(GameNames::Rider::kRiderObject)->QueryComponent<Transform>()->GetPosition().x; }
    static RiderController& Rider()
    {
        return *VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get())->GetComponent<RiderController>();
    }
    // The frame just drawn, with the rider as the camera that drew it sees it.
    static Picture Keep(VornaEngine::Camera& drew)
    {
        Picture picture;
        picture.width = kWidth, picture.height = kHeight;
        s_Suite.Player().ReadBackBuffer(picture.pixels);
        picture.rider = RiderSilhouette(drew, kWidth, kHeight);
        picture.taken = true;
        return picture;
    }

    // Area1's photo spot as the player takes the photo: the ride button let go short of the launch
    // ramp, the stick pushed as the bike leaves its top. The photo camera draws the photo in the
    // frame's update, at the pose its framing gave it in the frame before, which the rider's
    // silhouette is drawn at.
    static Picture TakeThePhoto(ShellTouchPoint stick)
    {
        Picture photo;
        Load(GameNames::DataFolder::kAreaScenes[0]);
        Touch(0, kShellTouchBegan, kRideButton);
        for (int32_t n = 0; n < 1200 && RiderX() < kArea1Launch.x - 6.0f; ++n)
            Frame(false);
        Touch(0, kShellTouchEnded, kRideButton);
        for (int32_t n = 0; n < 600 && RiderX() < kArea1Launch.x + kArea1Launch.length - 1.0f; ++n)
            Frame(false);
        Touch(1, kShellTouchBegan, stick);
        Managed::Ref<VornaEngine::Camera> camera = CameraOf(GameNames::SceneScripts::kPhotoCameraObject);
        Managed::Ref<VornaEngine::Transform> pose = camera->GetTransform();
        VornaEngine::Vector3 position = pose->GetPosition();
        VornaEngine::Quaternion rotation = pose->GetRotation();
        for (int32_t n = 0; n < 120 && !Rider().get_StateFlag38(); ++n)
        {
            position = pose->GetPosition();
            rotation = pose->GetRotation();
            Frame(true);
        }
        Touch(1, kShellTouchEnded, stick);
        if (!Rider().get_StateFlag38())
            return photo;
        photo.width = kPhotoWidth, photo.height = kPhotoHeight;
        photo.pixels = ReadTexture(*Managed::Cast<VornaEngine::RenderTexture>(camera->GetTargetTexture().Get()), kPhotoWidth, kPhotoHeight);
        const VornaEngine::Vector3 framed = pose->GetPosition();
        const VornaEngine::Quaternion turned = pose->GetRotation();
        pose->SetPosition(position);
        pose->SetRotation(rotation);
        photo.rider = RiderSilhouette(*camera, kPhotoWidth, kPhotoHeight);
        pose->SetPosition(framed);
        pose->SetRotation(turned);
        photo.taken = true;
        return photo;
    }

    // The scene ridden with the ride button held from its start to a little past its camera
    // stretch: which of the chase camera's eye and the trackside camera drew in each frame, and
    // the frames drawn where the view cuts over, on the stretch's middle and after it.
    static StretchRide RideTheStretch(const char* scene, const char* trackside)
    {
        StretchRide ride;
        Load(scene);
        Managed::Ref<VornaEngine::Camera> chase = CameraOf(kMainCameraName);
        Managed::Ref<VornaEngine::Camera> view = CameraOf(trackside);
        if (!VornaEngine::Object::OperatorBool(chase.Get()) || !VornaEngine::Object::OperatorBool(view.Get()))
            return ride;
        Managed::Ref<CameraStretch> stretch = view->GetGameObject()->GetComponent<CameraStretch>();
        ride.fromX = stretch->fromX, ride.toX = stretch->toX;
        // Each script moves its own camera: the trackside one stands outside the chase camera's
        // rig, which carries no trackside script, and carries no chase camera itself.
        Managed::Ref<VornaEngine::GameObject> chaseRig = VornaEngine::GameObject::Find(System::String::New(GameNames::Bike::kChaseCameraObject).Get());
        ride.movedApart = !VornaEngine::Object::OperatorBool(view->GetTransform()->GetParent().Get()) &&
                          !VornaEngine::Object::OperatorBool(view->GetGameObject()->GetComponent<ChaseCamera>().Get()) &&
                          !VornaEngine::Object::OperatorBool(chaseRig->GetComponentInChildren<RiderCamera>(true).Get()) &&
                          !VornaEngine::Object::OperatorBool(chaseRig->GetComponentInChildren<CameraRig>(true).Get());
        const float middle = 0.5f * (ride.fromX + ride.toX), after = ride.toX + 4.0f;
        Touch(0, kShellTouchBegan, kRideButton);
        bool handed = false;
        for (int32_t n = 0; n < 2400 && RiderX() < after + 1.0f && !Rider().get_IsHalted(); ++n)
        {
            const float x = RiderX();
            const bool draw = (x > ride.fromX - 1.5f && !ride.firstOnStretch.taken) || (x > middle - 0.5f && !ride.midStretch.taken) ||
                              (x > after - 0.5f && !ride.afterStretch.taken);
            Frame(draw);
            ++ride.frames;
            const bool chaseDrew = chase->GetEnabled(), tracksideDrew = view->GetEnabled();
            ride.bothDrew += chaseDrew && tracksideDrew ? 1 : 0;
            ride.noneDrew += !chaseDrew && !tracksideDrew ? 1 : 0;
            ride.tracksideFrames += tracksideDrew ? 1 : 0;
            ride.handOvers += tracksideDrew && !handed ? 1 : 0;
            ride.handBacks += !tracksideDrew && handed ? 1 : 0;
            handed = tracksideDrew;
            if (!draw)
                continue;
            const float now = RiderX();
            if (tracksideDrew && !ride.firstOnStretch.taken)
                ride.firstOnStretch = Keep(*view);
            else if (tracksideDrew && now >= middle && !ride.midStretch.taken)
                ride.midStretch = Keep(*view);
            else if (chaseDrew && now >= after && !ride.afterStretch.taken)
                ride.afterStretch = Keep(*chase);
        }
        Touch(0, kShellTouchEnded, kRideButton);
        Frame(false);
        return ride;
    }

    static inline litfixture::FixtureSuite s_Suite;
    static inline ShellTouchTracker s_Touches;
    static inline std::unique_ptr<LogRecorderForTests> s_Log;
    static inline std::map<std::string, Picture> s_Photos;
    static inline std::map<std::string, StretchRide> s_Stretches;
    static inline std::vector<std::string> s_Errors;
};

// The silhouette lies inside the picture with the margin (a fraction of its height) on every side
// and is at least the fraction of its height tall.
void ExpectFramed(const Picture& picture, float margin, float minimumHeight, const std::string& name)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(picture.taken) << "never drawn";
    EXPECT_TRUE(WriteFramePNG(name, picture.width, picture.height, picture.pixels));
    const Silhouette& rider = picture.rider;
    ASSERT_GT(rider.pixels, 0) << "the rider is not in the picture";
    const int32_t edge = int32_t(margin * float(picture.height));
    EXPECT_GE(rider.bottom, edge) << "rows " << rider.bottom << " to " << rider.top << " of " << picture.height;
    EXPECT_LT(rider.top, picture.height - edge) << "rows " << rider.bottom << " to " << rider.top << " of " << picture.height;
    EXPECT_GE(rider.left, edge) << "columns " << rider.left << " to " << rider.right << " of " << picture.width;
    EXPECT_LT(rider.right, picture.width - edge) << "columns " << rider.left << " to " << rider.right << " of " << picture.width;
    EXPECT_GE(float(rider.top - rider.bottom), minimumHeight * float(picture.height));
}

// Whichever trick it catches, the run photo holds the whole rider, its head and its wheels clear
// of the photo's frame box, and the rider's rows in the photo are not the sky's blue alone (it is
// drawn there, not hidden).
TEST_F(RidingCameras, TheRunPhotoHoldsTheWholeRiderInsideItsFrameWhateverTheTrick)
{
    const float margin = float(kPhotoFrameRows + kPhotoMarginRows) / float(kPhotoHeight);
    for (const auto& trick : kTricks)
    {
        SCOPED_TRACE(trick.name);
        const Picture& photo = s_Photos[trick.name];
        ASSERT_TRUE(photo.taken) << "no photo within two seconds of the trick";
        ExpectFramed(photo, margin, 0.18f, std::string("RidingCamerasRunPhoto") + trick.name);
        const Silhouette& rider = photo.rider;
        int32_t shown = 0, rows = 0;
        for (int32_t y = rider.bottom; y <= rider.top; ++y, ++rows)
            for (int32_t x = rider.left; x <= rider.right; ++x)
            {
                const uint8_t* p = &photo.pixels[(size_t(y) * kPhotoWidth + x) * 4];
                if (!(p[2] > p[0] + 20 && p[2] > p[1]))
                {
                    ++shown;
                    break;
                }
            }
        EXPECT_EQ(rows, shown);
    }
}

// On each stretch the view cuts to the trackside camera once and back to the chase camera once;
// in every frame exactly one of them draws, and the trackside camera stands apart from the chase
// camera's rig, neither carrying the other's script (each moves only its own); the rider is framed in the first frame after the cut,
// on the stretch's middle and after the cut back.
TEST_F(RidingCameras, EachCameraStretchHandsTheViewOverAndBackWithTheRiderFramed)
{
    for (const char* trackside : {Cameras::kTracksideCameraRig, Cameras::kTracksideRiderCamera})
    {
        SCOPED_TRACE(trackside);
        const StretchRide& ride = s_Stretches[trackside];
        ASSERT_GT(ride.frames, 0) << "the scene has no trackside camera";
        EXPECT_TRUE(ride.movedApart);
        EXPECT_EQ(0, ride.bothDrew);
        EXPECT_EQ(0, ride.noneDrew);
        EXPECT_EQ(1, ride.handOvers);
        EXPECT_EQ(1, ride.handBacks);
        // Held through at about the bike's cruising speed, a stretch of 20 m or so takes over a second.
        EXPECT_GT(ride.tracksideFrames, 60);
        const std::string name = std::string("RidingCameras") + trackside;
        ExpectFramed(ride.firstOnStretch, 0.05f, 0.1f, name + "CutOver");
        ExpectFramed(ride.midStretch, 0.05f, 0.1f, name + "OnTheStretch");
        ExpectFramed(ride.afterStretch, 0.05f, 0.1f, name + "CutBack");
    }
}

TEST_F(RidingCameras, TheRidesLogNoErrorOrException)
{
    for (const std::string& error : s_Errors)
        ADD_FAILURE() << error;
}
} // namespace ridingcameras

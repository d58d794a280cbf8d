// The riding scenes as the player sees them, read back from the game's own build on GLES: scripted
// rides of Area1, and of every riding scene up to its first pieces, on the player's virtual clock
// (one frame every 1/60 s), with touches at the game's points as an events file gives them, seen
// through the scene's own chase camera and UI.
// Each of the two suites plays its rides once on a player of its own and keeps the frames of their
// checkpoints (RidingViewDraw the Area1 rides, RidingViewScenes every scene's; CTest runs them side
// by side); each test reads the ones it is about and writes them as PNGs under frames/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Classes/Input/TouchInput.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/EffectObjects/BatchScope.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LabelReadBackForTests.h"
#include "Tests/Tools/ContentBuilder/MeshBoundsForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/GameSuiteForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Assets/ThemeSceneryContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingPhotoSpotContent.h"
#include "Tools/ContentBuilder/Scenes/TrainingGuides.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace ridingview
{
// Half the game's screen: the UI and the view scale with its height.
constexpr int32_t kWidth = 568;
constexpr int32_t kHeight = 320;
// Points of this screen (its pixels halved) from the top left, as an events file gives them: the
// ride button, the trick stick's knob and a touch up and left of it (the stick's x-up), the pause
// button and the side panel's continue button.
constexpr ShellTouchPoint kRideButton{242.0, 125.0};
constexpr ShellTouchPoint kStickUpLeft{30.0, 113.0};
constexpr ShellTouchPoint kPauseButton{268.0, 14.5};
constexpr ShellTouchPoint kContinueButton{244.5, 90.0};
// The game screen's point (its pixels from the top left) on this screen, in points.
constexpr ShellTouchPoint PointOf(int32_t x, int32_t y)
{
    return ShellTouchPoint{double(x) / 4.0, double(y) / 4.0};
}
// The options beside the pause button, their back button (the photo view's too) and the run
// photo's print on the results.
constexpr ShellTouchPoint kOptionsButton = PointOf(GameNames::RunMenu::kOptionsButtonCentreX, GameNames::RunMenu::kHudButtonCentreY);
constexpr ShellTouchPoint kBackButton = PointOf(GameNames::RunMenu::kBackCentreX, GameNames::RunMenu::kBackCentreY);
constexpr ShellTouchPoint kPhotoPrint = PointOf(GameNames::RunMenu::kColumnCentreX, GameNames::RunMenu::kPhotoPrintCentreY);
// The photo view's back and share buttons.
constexpr ShellTouchPoint kPhotoBackButton = PointOf(GameNames::RunMenu::kPhotoBackCentreX, GameNames::RunMenu::kBackCentreY);
constexpr ShellTouchPoint kShareButton = PointOf(GameNames::RunMenu::kShareCentreX, GameNames::RunMenu::kBackCentreY);
// The results' retry button.
constexpr ShellTouchPoint kRetryButton = PointOf(GameNames::RunMenu::kColumnCentreX, GameNames::RunMenu::kRetryCentreY);
// A training scene's guide's button and its lesson panel's OK.
constexpr ShellTouchPoint kGuideButton{142.0, 140.0};
constexpr ShellTouchPoint kLessonOk{142.0, 87.0};
// The run score the results panel counts up to (a ride over Area1's small kickers lands no trick).
constexpr int32_t kRunScore = 4321;
// Area1's course: its quarter pipe, first kicker, rail and second kicker.
constexpr const ridingcourses::Layout& kArea1 = ridingcourses::kLayouts[0];
// Area1's launch ramp, under its photo spot, and the run photo's print on the results.
constexpr int32_t kArea1LaunchPiece = 4;
static_assert(kArea1.pieces[kArea1LaunchPiece].kind == ridingcourses::PieceKind::kLaunch);
constexpr const char kPhotoDisplay[] = "PhotoDisplay";
// How far before a mark the ride's frames are drawn: the rider moves a small part of it in a frame.
constexpr float kDrawnBeforeMark = 1.0f;
using ridingphotospot::kPhotoHeight;
using ridingphotospot::kPhotoWidth;

using labelreadback::LabelShot;
using labelreadback::Luminance;
using labelreadback::Rgb;

bool IsSky(const Rgb& c)
{
    return c.b > c.r + 20 && c.b > c.g;
}

// The sum of the channels' differences.
int32_t Distance(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The finish banners' chequers: their yellow and their near-black squares.
bool IsBanner(const Rgb& c)
{
    return (c.r > 180 && c.g > 140 && c.b < 80) || std::max({c.r, c.g, c.b}) < 50;
}

bool IsDirt(const Rgb& c)
{
    return c.r > c.g && c.g > c.b && c.r - c.b > 30;
}

// A quick double tap on the results' retry: the attempts it counted, and whether the pause
// controller's choices were open again once its restart was over.
struct RetryDoubleTap
{
    int32_t counted = -1;
    bool choicesOpen = false;
};

struct Shot
{
    int32_t frame = -1;
    std::vector<uint8_t> pixels;
    // The rider and bike's bounds through the chase camera (viewport fractions), and the point
    // under the wheels' lowest point (pixels).
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    bool inFront = false;
    int32_t underX = 0, underY = 0;
    bool grounded = false;
    std::vector<LabelShot> labels;
    std::string resultsScore;
    // How far above the horizon the top row's middle looks (the sine of its ray's elevation).
    float topRowElevation = 0.0f;
};

// The ride through Area1's photo spot.
struct PhotoSpotRide
{
    bool taken = false, flashShown = false, onTheResults = false;
    // The rider's place through the photo camera (viewport fractions, z its distance).
    Vector3f riderAt;
    std::vector<uint8_t> pixels;
    // The file the photo view's share button saved: its size, and its pixels (rows from the top).
    int32_t sharedWidth = 0, sharedHeight = 0;
    std::vector<uint8_t> shared;
};

GameObject* Find(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
    return VornaEngine::Object::OperatorBool(found.Get())
               ? static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(found.Get())))
               : nullptr;
}

Rgb PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    return labelreadback::PixelAt(pixels, kWidth, kHeight, x, y);
}

float LabelContrast(const Shot& shot, const LabelShot& label)
{
    return labelreadback::LabelContrast(shot.pixels, kWidth, kHeight, label);
}

// The game's build played in this process, and the rides the suites below play on it.
class RidingView : public testing::Test
{
protected:
    // False when the game's content could not be built.
    static bool StartTheGame()
    {
        return litfixture::StartGameWithTouches(s_Suite, s_Touches, VORNA_CONTENT_BUILDER_PATH, kWidth, kHeight);
    }
    // Stops the player and forgets what its rides kept, so that a suite played after another (or
    // again, in a repeated run) reads only its own rides.
    static void StopTheGame()
    {
        litfixture::StopGame(s_Suite);
        s_Shots.clear();
        s_AreaParticlesAtStart.clear();
        s_Unbatched.clear();
        s_RiderLooks.clear();
        s_PieceCounts.clear();
        s_BannerPictures = 0;
        s_Photo = PhotoSpotRide();
        s_FrozenUnderTheOptions = s_RidingAfterTheOptions = false;
        s_Retry = {};
    }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static void Touch(int64_t finger, int32_t phase, ShellTouchPoint at)
    {
        s_Touches.Report(finger, phase, at, ShellVirtualSeconds());
        s_Touches.Flush();
    }
    // A frame; one whose pixels nothing reads (drawn false) runs undrawn, the same frame on the
    // CPU with nothing rasterized.
    static void Frame(bool drawn = true)
    {
        litfixture::RunGameFrame(s_Suite, drawn);
        s_Drawn = drawn;
        ++s_Frame;
    }
    // Frames until the rider reaches the mark (or the count), the last few before it drawn.
    static void RideUpTo(float mark, int32_t count)
    {
        for (int32_t n = 0; n < count && RiderX() < mark; ++n)
            Frame(RiderX() >= mark - kDrawnBeforeMark);
    }
    // A tap, then the frames of the panel's slide.
    static void Tap(ShellTouchPoint at)
    {
        Touch(1, kShellTouchBegan, at);
        for (int32_t n = 0; n < 4; ++n)
            Frame(false);
        Touch(1, kShellTouchEnded, at);
        for (int32_t n = 0; n < 40; ++n)
            Frame(false);
    }
    static void LoadArea1() { LoadScene(GameNames::DataFolder::kAreaScenes[0]); }
    static void LoadScene(const char* name)
    {
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(name).Get());
        for (int32_t n = 0; n < 20; ++n)
        {
            // The rider's look once the scene has started.
            if (n == 1)
            {
                GameObject* mesh = Find(GameNames::Appearance::kRiderMeshObject);
                const Material* look = mesh != nullptr ? mesh->QueryComponent<SkinnedMeshRenderer>()->GetMaterials()[0].Get() : nullptr;
                s_RiderLooks[name] = look != nullptr ? look->GetName() : "";
            }
            Frame(false);
            // The first frame that shows the area's particle systems.
            GameObject* own = Find(GameNames::GameRider::kAreaParticles);
            GameObject* other = Find(GameNames::Effects::kTintedParticles);
            if (own != nullptr && other != nullptr && s_AreaParticlesAtStart.count(name) == 0)
                s_AreaParticlesAtStart[name] = {own->QueryComponent<ParticleSystem>()->GetParticles().GetParticleCount(),
                                                other->QueryComponent<ParticleSystem>()->GetParticles().GetParticleCount()};
        }
    }
    static float RiderX()
    {
        GameObject* rider = Find(GameNames::Rider::kRiderObject);
        return rider != nullptr ? rider->QueryComponent<Transform>()->GetPosition().x : -1.0f;
    }
    static Managed::Ref<UILabel> ResultsScoreLabel()
    {
        Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(GameNames::RunEnd::kScoreLabel).Get());
        return VornaEngine::Object::OperatorBool(object.Get()) ? object->GetComponent<UILabel>() : Managed::Ref<UILabel>();
    }
    // The frame as it is now, with the rider's bounds, the point under its wheels and the
    // labels under the named UI objects.
    static void Keep(const char* name, bool grounded, std::vector<const char*> labelRoots = {})
    {
        if (!s_Drawn)
            ADD_FAILURE() << name << ": the frame kept was not drawn";
        Shot shot;
        shot.frame = s_Frame;
        shot.grounded = grounded;
        s_Suite.Player().ReadBackBuffer(shot.pixels);
        GameObject* rider = Find(GameNames::Rider::kRiderObject);
        GameObject* eye = Find(kMainCameraName);
        AABB box;
        bool any = false;
        if (rider != nullptr)
            meshbounds::CollectMeshBounds(*rider->QueryComponent<Transform>(), box, any);
        if (any && eye != nullptr)
        {
            const Camera& camera = *eye->QueryComponent<Camera>();
            shot.left = shot.bottom = 1e9f;
            shot.right = shot.top = -1e9f;
            shot.inFront = true;
            for (int32_t k = 0; k < 8; ++k)
            {
                const Vector3f corner = box.m_Center + Vector3f((k & 1) ? box.m_Extent.x : -box.m_Extent.x,
                                                                   (k & 2) ? box.m_Extent.y : -box.m_Extent.y,
                                                                   (k & 4) ? box.m_Extent.z : -box.m_Extent.z);
                const Vector3f v = camera.WorldToViewportPoint(corner);
                shot.inFront = shot.inFront && v.z > 0.0f;
                shot.left = std::min(shot.left, v.x);
                shot.right = std::max(shot.right, v.x);
                shot.bottom = std::min(shot.bottom, v.y);
                shot.top = std::max(shot.top, v.y);
            }
            // The lowest point of the wheels, the bounds' bottom at their middle: the pixels just
            // below it on screen.
            const Vector3f under = camera.WorldToViewportPoint(Vector3f(box.m_Center.x, (box.m_Center.y - box.m_Extent.y), box.m_Center.z));
            shot.underX = int32_t(under.x * kWidth);
            shot.underY = int32_t(under.y * kHeight) - 3;
            const Ray ray = camera.ScreenPointToRay(Vector3f(float(kWidth / 2) + 0.5f, float(kHeight - 2) + 0.5f, 0.0f));
            shot.topRowElevation = ray.direction.y / std::sqrt(Dot(ray.direction, ray.direction));
        }
        for (const char* root : labelRoots)
        {
            Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(root).Get());
            if (VornaEngine::Object::OperatorBool(object.Get()))
                labelreadback::CollectLabels(*object->GetTransform(), shot.labels);
        }
        if (Managed::Ref<UILabel> score = ResultsScoreLabel(); VornaEngine::Object::OperatorBool(score.Get()) && score->GetText().Get())
            shot.resultsScore = System::String::ToUTF8(score->GetText().Get()).c_str();
        s_Shots[name] = std::move(shot);
    }

    // The ride button held from the start to the finish; frames kept as the rider passes the
    // course's marks; a pause after the second kicker, continued with the side panel's button
    // and the ride button pressed again; after the finish the results panel counting up.
    static void RideToTheResults()
    {
        namespace Course = GameNames::Course;
        LoadArea1();
        s_BannerPictures = 0;
        for (const char* name : Course::kFinishBanners)
            if (GameObject* banner = Find(name); banner != nullptr && banner->QueryComponent<MeshRenderer>() != nullptr)
            {
                Material* material = banner->QueryComponent<MeshRenderer>()->GetMaterials()[0].Get();
                s_BannerPictures += material != nullptr && material->GetTexture(ShaderPropertyName("_MainTex").id) != 0 ? 1 : 0;
            }
        Touch(0, kShellTouchBegan, kRideButton);
        const struct
        {
            const char* name;
            float x;
            bool grounded;
        } marks[] = {{"AtTheStart", Course::kRiderStartX + 3.0f, true},
                     {"OverTheFirstKicker", kArea1.pieces[1].x + kArea1.pieces[1].length + 2.0f, false},
                     {"OnTheRail", kArea1.pieces[2].x + kArea1.pieces[2].length * 0.5f, false},
                     {"OverTheSecondKicker", kArea1.pieces[3].x + kArea1.pieces[3].length + 2.0f, false},
                     {"Cruising", kArea1.pieces[3].x + 20.0f, true},
                     {"AtTheFinish", kArea1.finishX, true}};
        size_t next = 0;
        bool paused = false;
        for (int32_t n = 0; n < 1500 && next < std::size(marks); ++n)
        {
            Frame(RiderX() >= marks[next].x - kDrawnBeforeMark);
            if (RiderX() < marks[next].x)
                continue;
            Keep(marks[next].name, marks[next].grounded);
            // Between the second kicker and the finish: the pause menu.
            if (!paused && std::string(marks[next].name) == "Cruising")
            {
                paused = true;
                Pause();
            }
            ++next;
        }
        // The run's score as a landed trick would have banked it, before the results read it.
        Managed::Ref<VornaEngine::GameObject> rider = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
        rider->GetComponent<ScoreManager>()->runScore = kRunScore;
        const std::string target = std::to_string(kRunScore);
        // The count starts as the panel begins to pop in: the frame kept half a second later.
        int32_t countingFrom = -1;
        for (int32_t n = 0; n < 900; ++n)
        {
            Frame(countingFrom >= 0 && s_Frame + 1 == countingFrom + 30);
            Managed::Ref<UILabel> score = ResultsScoreLabel();
            const std::string text = VornaEngine::Object::OperatorBool(score.Get()) && score->GetText().Get()
                                         ? System::String::ToUTF8(score->GetText().Get()).c_str()
                                         : "";
            const int32_t shown = text.empty() ? 0 : std::atoi(text.c_str());
            if (countingFrom < 0 && shown > 0 && score->GetGameObject()->GetActiveInHierarchy())
                countingFrom = s_Frame;
            if (countingFrom >= 0 && s_Frame == countingFrom + 30 && shown < kRunScore)
                Keep("ResultsCountingUp", false);
            if (text == target)
            {
                // The panel's pop-in and the side panel's slide are over by then.
                for (int32_t k = 0; k < 60; ++k)
                    Frame(k == 59);
                Keep("Results", false, {"PauseOverlay", "SidePanel"});
                break;
            }
        }
        Touch(0, kShellTouchEnded, kRideButton);
        DoubleTapTheRetry();
    }

    // A quick double tap on the results' retry: two fingers let go in the same frame, before the
    // side panel has moved away under them.
    static void DoubleTapTheRetry()
    {
        Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(GameNames::Scoring::kUIObjectName).Get());
        UIController& ui = *object->GetComponent<UIController>();
        const int32_t before = ui.attempts;
        Touch(4, kShellTouchBegan, kRetryButton);
        Touch(5, kShellTouchBegan, kRetryButton);
        Frame(false);
        Touch(4, kShellTouchEnded, kRetryButton);
        Touch(5, kShellTouchEnded, kRetryButton);
        Frame(false);
        for (int32_t n = 0; n < 60; ++n)
            Frame(false);
        s_Retry.counted = ui.attempts - before;
        const PauseController& pause = *object->GetComponent<PauseController>();
        s_Retry.choicesOpen = !pause.paused && !pause.rideContinued;
    }

    static void Pause()
    {
        Touch(2, kShellTouchBegan, kPauseButton);
        Frame(false);
        Frame(false);
        Touch(2, kShellTouchEnded, kPauseButton);
        for (int32_t n = 0; n < 60; ++n)
            Frame(n == 59);
        Keep("PauseMenu", false, {"PauseOverlay", "SidePanel"});
        Touch(0, kShellTouchEnded, kRideButton);
        Touch(3, kShellTouchBegan, kContinueButton);
        Frame(false);
        Frame(false);
        Touch(3, kShellTouchEnded, kContinueButton);
        for (int32_t n = 0; n < 30; ++n)
            Frame(false);
        Touch(0, kShellTouchBegan, kRideButton);
    }

    // The options beside the pause button, over the rider waiting at the start: the clock stops
    // under them, and their back button lets it run again.
    static void OpenTheOptions()
    {
        Tap(kOptionsButton);
        Frame();
        Keep("Options", false, {"Options"});
        s_FrozenUnderTheOptions = VornaEngine::Time::GetTimeScale() == 0.0f;
        Tap(kBackButton);
        s_RidingAfterTheOptions = VornaEngine::Time::GetTimeScale() == 1.0f;
    }

    // Area1 again: the options opened and closed at the start, then the stick pushed up and left
    // as the rider leaves the first kicker, the trick and its points on screen while it runs.
    static void RideATrick()
    {
        LoadArea1();
        OpenTheOptions();
        Touch(0, kShellTouchBegan, kRideButton);
        const float lip = kArea1.pieces[1].x + kArea1.pieces[1].length - 1.0f;
        for (int32_t n = 0; n < 600 && RiderX() < lip; ++n)
            Frame(false);
        Touch(1, kShellTouchBegan, kStickUpLeft);
        // The trick starts once the bike leaves the lip; its popup shows a few frames later.
        auto shows = [](const char* name) {
            Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(name).Get());
            Managed::Ref<UILabel> label = object->GetComponent<UILabel>();
            return label->GetText().Get() != nullptr && label->GetText()->GetLength() > 0;
        };
        for (int32_t n = 0; n < 40 && !(shows(GameNames::UIManager::kTrickPopup) && shows(GameNames::UIManager::kScore)); ++n)
            Frame(false);
        Frame();
        Keep("DuringATrick", false, {"Hud"});
        Touch(1, kShellTouchEnded, kStickUpLeft);
        Touch(0, kShellTouchEnded, kRideButton);
        Frame(false);
    }

    // The run photo's pixels, read from the photo camera's render texture (rows from the bottom).
    static std::vector<uint8_t> ReadPhoto(VornaEngine::RenderTexture& target)
    {
        using VornaEngine::Texture2D;
        VornaEngine::RenderTexture::SetActive(&target);
        Managed::Ref<Texture2D> readBack = Managed::New<Texture2D>();
        readBack->ConstructWithFormat(kPhotoWidth, kPhotoHeight, Texture2D::kDefaultFormat, false);
        readBack->ReadPixels(VornaEngine::Rect{0.0f, 0.0f, float(kPhotoWidth), float(kPhotoHeight)}, 0, 0);
        VornaEngine::RenderTexture::SetActive(nullptr);
        std::vector<uint8_t> pixels(size_t(kPhotoWidth) * kPhotoHeight * 4);
        for (int32_t y = 0; y < kPhotoHeight; ++y)
            for (int32_t x = 0; x < kPhotoWidth; ++x)
            {
                const VornaEngine::Color c = readBack->GetPixel(x, y);
                uint8_t* p = &pixels[(size_t(y) * kPhotoWidth + x) * 4];
                p[0] = uint8_t(std::lround(c.r * 255.0f)), p[1] = uint8_t(std::lround(c.g * 255.0f)), p[2] = uint8_t(std::lround(c.b * 255.0f));
                p[3] = 255;
            }
        VornaEngine::Object::DestroyWithoutDelay(readBack.Get());
        return pixels;
    }

    // Area1 again, through the photo spot over its launch ramp: the ride button let go short of
    // the ramp, the stick pushed as the bike leaves its top, the trick in the zone takes the run's
    // photo (read from the photo camera's texture with the rider's place in it) and the flash
    // shows in the chase view; then the ride on to the finish, whose results show the photo.
    static void RideThroughThePhotoSpot()
    {
        namespace Scripts = GameNames::SceneScripts;
        LoadArea1();
        const ridingcourses::Piece& launch = kArea1.pieces[kArea1LaunchPiece];
        Touch(0, kShellTouchBegan, kRideButton);
        for (int32_t n = 0; n < 1200 && RiderX() < launch.x - 6.0f; ++n)
            Frame(false);
        Touch(0, kShellTouchEnded, kRideButton);
        for (int32_t n = 0; n < 600 && RiderX() < launch.x + launch.length - 1.0f; ++n)
            Frame(false);
        Touch(1, kShellTouchBegan, kStickUpLeft);
        Managed::Ref<RiderController> state =
            VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get())->GetComponent<RiderController>();
        // Drawn: the photo camera renders into its texture in the frame that takes the photo.
        for (int32_t n = 0; n < 120 && !state->get_StateFlag38(); ++n)
            Frame();
        s_Photo.taken = state->get_StateFlag38();
        Managed::Ref<VornaEngine::GameObject> photographer = VornaEngine::GameObject::Find(System::String::New(Scripts::kPhotoCameraObject).Get());
        Managed::Ref<VornaEngine::Camera> camera = photographer->GetComponent<VornaEngine::Camera>();
        const Vector3f at = Find(GameNames::Rider::kRiderObject)->QueryComponent<::Transform>()->GetPosition();
        const VornaEngine::Vector3 inPhoto = camera->WorldToViewportPoint(VornaEngine::Vector3{at.x, at.y, at.z});
        s_Photo.riderAt = Vector3f(inPhoto.x, inPhoto.y, inPhoto.z);
        s_Photo.pixels = ReadPhoto(*Managed::Cast<VornaEngine::RenderTexture>(camera->GetTargetTexture().Get()));
        WriteFramePNG("RidingViewPhoto", kPhotoWidth, kPhotoHeight, s_Photo.pixels);
        Touch(1, kShellTouchEnded, kStickUpLeft);
        Frame();
        Managed::Ref<VornaEngine::GameObject> flash = VornaEngine::GameObject::Find(System::String::New(Scripts::kFlashObject).Get());
        s_Photo.flashShown = flash->GetComponent<VornaEngine::Renderer>()->GetEnabled();
        Keep("PhotoFlash", false);
        Touch(0, kShellTouchBegan, kRideButton);
        Managed::Ref<VornaEngine::GameObject> print = VornaEngine::GameObject::Find(System::String::New(kPhotoDisplay).Get());
        for (int32_t n = 0; n < 1500 && !(VornaEngine::Object::OperatorBool(print.Get()) && print->GetActiveInHierarchy()); ++n)
        {
            Frame(false);
            if (!VornaEngine::Object::OperatorBool(print.Get()))
                print = VornaEngine::GameObject::Find(System::String::New(kPhotoDisplay).Get());
        }
        s_Photo.onTheResults = VornaEngine::Object::OperatorBool(print.Get()) && print->GetActiveInHierarchy();
        // The print's pop-in and the side panel's slide are over by then.
        for (int32_t n = 0; n < 90; ++n)
            Frame(n == 89);
        Keep("PhotoOnTheResults", false, {"PauseOverlay", "SidePanel"});
        Touch(0, kShellTouchEnded, kRideButton);
        // A tap on the print opens the photo view; its share button saves the photo (the file
        // read back), and its back button returns to the results.
        Tap(kPhotoPrint);
        Frame();
        Keep("PhotoView", false, {"PhotoView"});
        const std::string file = std::string(GetPersistentDataPath().c_str()) + GameNames::RunEnd::kPhotoFileName;
        std::remove(file.c_str());
        Tap(kShareButton);
        bool alpha = false;
        if (!DecodePNG(file, s_Photo.sharedWidth, s_Photo.sharedHeight, alpha, s_Photo.shared))
            s_Photo.sharedWidth = s_Photo.sharedHeight = 0;
        std::remove(file.c_str());
        Tap(kPhotoBackButton);
        Frame();
        Keep("BackFromThePhoto", false, {"PauseOverlay", "SidePanel"});
    }

    // Each riding scene ridden from its start to a few metres before its first piece that is not
    // a kicker (a course of kickers alone: its first kicker), which the frame kept there shows
    // ahead with the scene's sky, track and field.
    static void RideEachArea()
    {
        for (const ridingcourses::Layout& layout : ridingcourses::kLayouts)
        {
            // The last scene starts after the garage saved its third item.
            if (&layout == &ridingcourses::kLayouts[std::size(ridingcourses::kLayouts) - 1])
                VornaEngine::PlayerPrefs::SetIntChecked(System::String::New(GameNames::Garage::kSelectedPositionKey).Get(), 3);
            LoadScene(layout.scene);
            KeepBatching(layout.scene);
            // A training scene's lesson: both its texts, then the ride.
            if (trainingguides::FindGuide(layout.scene) != nullptr)
                for (ShellTouchPoint at : {kGuideButton, kLessonOk, kGuideButton, kLessonOk})
                    Tap(at);
            Touch(0, kShellTouchBegan, kRideButton);
            RideUpTo(CourseMark(layout), 900);
            Keep(layout.scene, true);
            Touch(0, kShellTouchEnded, kRideButton);
            Frame(false);
        }
        VornaEngine::PlayerPrefs::DeleteKey(System::String::New(GameNames::Garage::kSelectedPositionKey).Get());
    }
    // The names of the course's pieces that draw their own mesh instead of a slice of their
    // root's static batch, and how many pieces stand under the root.
    static void KeepBatching(const char* scene)
    {
        std::vector<std::string>& unbatched = s_Unbatched[scene];
        GameObject* root = Find(GameNames::Course::kPiecesRoot);
        Transform* transform = root != nullptr ? root->QueryComponent<Transform>() : nullptr;
        s_PieceCounts[scene] = transform != nullptr ? transform->GetChildrenCount() : 0;
        for (size_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
        {
            GameObject& piece = transform->GetChild(i).GetGameObject();
            const Mesh* mesh = piece.QueryComponent<MeshFilter>()->GetSharedMesh();
            const bool sliced = mesh != nullptr && std::string(mesh->GetName()).rfind("Static batch [", 0) == 0;
            if (!sliced || !piece.QueryComponent<MeshRenderer>()->IsStaticBatched())
                unbatched.push_back(piece.GetName());
        }
    }
    static float CourseMark(const ridingcourses::Layout& layout)
    {
        using ridingcourses::PieceKind;
        for (int32_t i = 1; i < layout.pieceCount; ++i)
            if (layout.pieces[i].kind != PieceKind::kKicker)
                return layout.pieces[i].x - 6.0f;
        return layout.pieces[1].x - 6.0f;
    }

    static const Shot& ShotOf(const char* name) { return litfixture::ShotNamed(s_Shots, name); }

    static inline litfixture::FixtureSuite s_Suite;
    static inline ShellTouchTracker s_Touches;
    static inline int32_t s_Frame = 0;
    static inline bool s_Drawn = false;
    static inline int32_t s_BannerPictures = 0;
    static inline std::map<std::string, Shot> s_Shots;
    static inline std::map<std::string, std::pair<size_t, size_t>> s_AreaParticlesAtStart;
    static inline std::map<std::string, std::vector<std::string>> s_Unbatched;
    static inline std::map<std::string, std::string> s_RiderLooks;
    static inline PhotoSpotRide s_Photo;
    static inline bool s_FrozenUnderTheOptions = false;
    static inline bool s_RidingAfterTheOptions = false;
    static inline RetryDoubleTap s_Retry;
    static inline std::map<std::string, size_t> s_PieceCounts;
};

// Area1's rides: to the results with a pause, a trick, and through the photo spot.
class RidingViewDraw : public RidingView
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartTheGame()) << "the game's content could not be built";
        RideToTheResults();
        RideATrick();
        RideThroughThePhotoSpot();
    }
    static void TearDownTestSuite() { StopTheGame(); }
};

// Every riding scene ridden up to its first pieces.
class RidingViewScenes : public RidingView
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartTheGame()) << "the game's content could not be built";
        RideEachArea();
    }
    static void TearDownTestSuite() { StopTheGame(); }
};

const char* const kRidingShots[] = {"AtTheStart", "OverTheFirstKicker", "OnTheRail", "OverTheSecondKicker", "Cruising", "AtTheFinish"};

// While riding, the chase camera holds the rider and bike in the middle third of the screen's
// width, whole, at least a sixth of its height tall; the pixel at their middle is not sky.
TEST_F(RidingViewDraw, TheChaseCameraHoldsTheRiderInTheMiddleThirdAtEveryMarkOfTheRide)
{
    for (const char* name : kRidingShots)
    {
        SCOPED_TRACE(name);
        const Shot& shot = ShotOf(name);
        ASSERT_GE(shot.frame, 0) << "the ride never reached the mark";
        EXPECT_TRUE(WriteFramePNG(std::string("RidingView") + name, kWidth, kHeight, shot.pixels));
        EXPECT_TRUE(shot.inFront);
        EXPECT_GE(shot.left, 1.0f / 3.0f) << "frame " << shot.frame;
        EXPECT_LE(shot.right, 2.0f / 3.0f) << "frame " << shot.frame;
        EXPECT_GE(shot.bottom, 0.0f) << "frame " << shot.frame;
        EXPECT_LE(shot.top, 1.0f) << "frame " << shot.frame;
        EXPECT_GE(shot.top - shot.bottom, 1.0f / 6.0f) << "frame " << shot.frame;
        const Rgb middle = PixelAt(shot.pixels, int32_t((shot.left + shot.right) * 0.5f * kWidth), int32_t((shot.bottom + shot.top) * 0.5f * kHeight));
        EXPECT_FALSE(IsSky(middle)) << middle.r << " " << middle.g << " " << middle.b;
    }
}

// The horizon stays level with the sky above it: the top rows are sky across the screen (but for
// the tip of a prop and the finish's banners overhead; the HUD starts lower); where the wheels are on the ground, the pixels just
// below them are the dirt track.
TEST_F(RidingViewDraw, TheTopRowsAreSkyAndTheTrackIsUnderTheWheels)
{
    for (const char* name : kRidingShots)
    {
        SCOPED_TRACE(name);
        const Shot& shot = ShotOf(name);
        ASSERT_GE(shot.frame, 0);
        for (int32_t y = kHeight - 3; y < kHeight; ++y)
        {
            int32_t sky = 0;
            for (int32_t x = 0; x < kWidth; ++x)
            {
                const Rgb pixel = PixelAt(shot.pixels, x, y);
                sky += IsSky(pixel) || IsBanner(pixel) ? 1 : 0;
            }
            EXPECT_GE(sky, kWidth * 95 / 100) << "row " << y << " of frame " << shot.frame;
        }
        if (!shot.grounded)
            continue;
        for (int32_t dx : {-2, 0, 2})
        {
            const Rgb under = PixelAt(shot.pixels, shot.underX + dx, shot.underY);
            EXPECT_TRUE(IsDirt(under)) << "at " << shot.underX + dx << ", " << shot.underY << ": " << under.r << " " << under.g << " " << under.b;
        }
    }
}

// The finish's two banners carry their chequered picture once the course has woken (a banner
// without one draws as a black box).
TEST_F(RidingViewDraw, TheFinishBannersWakeWithTheirPicture)
{
    EXPECT_EQ(2, s_BannerPictures);
}

// The area's two looping particle systems start prewarmed: from their first frame each holds a
// lifetime's particles (rate 6 over 4 s) around the rider.
TEST_F(RidingViewDraw, TheAreaParticlesAreFullFromTheirFirstFrame)
{
    const auto found = s_AreaParticlesAtStart.find(GameNames::DataFolder::kAreaScenes[0]);
    ASSERT_NE(found, s_AreaParticlesAtStart.end());
    EXPECT_NEAR(double(found->second.first), 24.0, 2.0);
    EXPECT_NEAR(double(found->second.second), 24.0, 2.0);
}

// The riding scene's lighting opens the game's one group of timed effect actions, all free.
TEST_F(RidingViewDraw, TheRidingSceneOpensOneGroupOfThirtyTwoFreeTimedActions)
{
    LoadArea1();
    const int32_t group = BatchScope::s_CurrentGroup;
    ASSERT_NE(-1, group);
    int32_t free = 0;
    for (BatchScopeNode* node = (*BatchScopeNode::s_FreeStarts)[group]->freeNext.Get(); Managed::As<BatchScope>(node) != nullptr;
         node = node->freeNext.Get())
        ++free;
    EXPECT_EQ(32, free);
    EXPECT_EQ((*BatchScopeNode::s_RunningEnds)[group].Get(), (*BatchScopeNode::s_RunningStarts)[group]->runningNext.Get()) << "none running";
}

// The menu's buttons on the frame: each of the texts a label drawn with its middle on the screen,
// and the absent one not drawn.
void ExpectMenu(const Shot& shot, const std::vector<std::string>& shown, const std::string& absent)
{
    std::vector<std::string> texts;
    for (const LabelShot& label : shot.labels)
        if ((label.x0 + label.x1) / 2 >= 0 && (label.x0 + label.x1) / 2 < kWidth && (label.y0 + label.y1) / 2 >= 0 && (label.y0 + label.y1) / 2 < kHeight)
            texts.push_back(label.text);
    for (const std::string& text : shown)
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), text)) << text;
    EXPECT_EQ(texts.end(), std::find(texts.begin(), texts.end(), absent)) << absent;
}

// After the finish the results panel pops in over the darkened ride and counts the run's score
// up; its dark panel fills the left part of the screen and every label on it, and the side panel
// column's buttons', reads at a contrast of at least 4.5:1.
TEST_F(RidingViewDraw, AfterTheFinishTheResultsPanelCountsTheScoreUpInReadableLabels)
{
    const Shot& counting = ShotOf("ResultsCountingUp");
    const Shot& results = ShotOf("Results");
    ASSERT_GE(counting.frame, 0) << "the results score never counted";
    ASSERT_GE(results.frame, 0) << "the results score never reached the run's";
    EXPECT_TRUE(WriteFramePNG("RidingViewResultsCountingUp", kWidth, kHeight, counting.pixels));
    EXPECT_TRUE(WriteFramePNG("RidingViewResults", kWidth, kHeight, results.pixels));
    EXPECT_LT(counting.frame, results.frame);
    EXPECT_GT(std::atoi(counting.resultsScore.c_str()), 0);
    EXPECT_LT(std::atoi(counting.resultsScore.c_str()), kRunScore);
    EXPECT_EQ(std::to_string(kRunScore), results.resultsScore);
    // The panel: dark and blue-tinted over a wide area left of the screen's middle.
    int32_t panel = 0, samples = 0;
    for (int32_t y = kHeight / 4; y < kHeight * 3 / 4; y += 4)
        for (int32_t x = kWidth / 8; x < kWidth / 2; x += 4, ++samples)
        {
            const Rgb c = PixelAt(results.pixels, x, y);
            panel += (c.b >= c.r && Luminance(c) < 0.05f) ? 1 : 0;
        }
    EXPECT_GT(panel, samples / 2) << panel << " of " << samples;
    std::vector<std::string> names;
    for (const LabelShot& label : results.labels)
    {
        names.push_back(label.name);
        EXPECT_GE(LabelContrast(results, label), 4.5f) << label.name << " \"" << label.text << "\"";
    }
    for (const char* name : {GameNames::RunEnd::kTitleLabel, GameNames::RunEnd::kScoreLabel, GameNames::RunEnd::kBestLabel,
                             GameNames::RunEnd::kGoalLabelA, GameNames::RunEnd::kChallengeLabels[0], "Label"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
    // The way on and the ways back: the retry in place of the continue button, the next level
    // (open: the finish saved the area's first run), the level list and the title.
    ExpectMenu(results, {"Retry", "Next level", "Levels", "Title"}, "Continue");
}

// The pause button opens the pause menu over the frozen ride: the level's box and the side panel's
// column, every label readable at 4.5:1; the continue button lets the ride go on to the finish.
TEST_F(RidingViewDraw, ThePauseButtonOpensAReadablePauseMenuWhoseContinueButtonRidesOn)
{
    const Shot& pause = ShotOf("PauseMenu");
    ASSERT_GE(pause.frame, 0);
    EXPECT_TRUE(WriteFramePNG("RidingViewPauseMenu", kWidth, kHeight, pause.pixels));
    for (const LabelShot& label : pause.labels)
        EXPECT_GE(LabelContrast(pause, label), 4.5f) << label.name << " \"" << label.text << "\"";
    // The run menu of the pause: the continue button (the retry stands in for it only after a
    // run), the next level (shut while the area's first run is not done), the level list and the
    // title.
    ExpectMenu(pause, {"Continue", "Next level", "Levels", "Title"}, "Retry");
    EXPECT_GE(ShotOf("AtTheFinish").frame, 0) << "the ride did not go on after the pause";
}

// Beside the pause button the options open over the frozen scene: the stick's tricks around its
// place under the three tabs, every label readable at 4.5:1, and the back button, which lets the
// clock run again.
TEST_F(RidingViewDraw, TheOptionsShowTheSticksTricksOverTheFrozenRideAndBackRidesOn)
{
    const Shot& options = ShotOf("Options");
    ASSERT_GE(options.frame, 0);
    EXPECT_TRUE(WriteFramePNG("RidingViewOptions", kWidth, kHeight, options.pixels));
    for (const LabelShot& label : options.labels)
        EXPECT_GE(LabelContrast(options, label), 4.5f) << label.name << " \"" << label.text << "\"";
    ExpectMenu(options, {"Stick", "Stick + A", "Stick + B", "Superman", "Back"}, "Continue");
    EXPECT_TRUE(s_FrozenUnderTheOptions);
    EXPECT_TRUE(s_RidingAfterTheOptions);
}

// The run photo's print on the results opens the photo view: the photo large (the course, not one
// flat colour) with the share button, which saves the photo as taken, and the back button, which
// returns to the results and their menu.
TEST_F(RidingViewDraw, ThePrintOpensThePhotoViewWhoseBackButtonReturnsToTheResults)
{
    const Shot& view = ShotOf("PhotoView");
    const Shot& back = ShotOf("BackFromThePhoto");
    ASSERT_GE(view.frame, 0);
    ASSERT_GE(back.frame, 0);
    EXPECT_TRUE(WriteFramePNG("RidingViewPhotoView", kWidth, kHeight, view.pixels));
    EXPECT_TRUE(WriteFramePNG("RidingViewBackFromThePhoto", kWidth, kHeight, back.pixels));
    ExpectMenu(view, {"Back", "Share"}, "Retry");
    int32_t differing = 0;
    const Rgb middle = PixelAt(view.pixels, kWidth / 2, kHeight / 2 + 10);
    for (int32_t y = kHeight / 2 - 60; y < kHeight / 2 + 70; y += 4)
        for (int32_t x = kWidth / 2 - 120; x < kWidth / 2 + 120; x += 4)
            differing += Distance(PixelAt(view.pixels, x, y), middle) > 60 ? 1 : 0;
    EXPECT_GT(differing, 100);
    // The share button saved the photo as the photo camera took it: the file's picture is the
    // texture's (rows from the top in the file, from the bottom in the texture).
    ASSERT_EQ(kPhotoWidth, s_Photo.sharedWidth) << "the share button saved no photo";
    ASSERT_EQ(kPhotoHeight, s_Photo.sharedHeight);
    int32_t unlike = 0;
    for (int32_t y = 0; y < kPhotoHeight; y += 3)
        for (int32_t x = 0; x < kPhotoWidth; x += 3)
        {
            const uint8_t* saved = &s_Photo.shared[(size_t(kPhotoHeight - 1 - y) * kPhotoWidth + x) * 4];
            unlike += Distance(Rgb{saved[0], saved[1], saved[2]}, labelreadback::PixelAt(s_Photo.pixels, kPhotoWidth, kPhotoHeight, x, y)) > 6 ? 1 : 0;
        }
    EXPECT_EQ(0, unlike);
    ExpectMenu(back, {"Retry", "Next level", "Levels", "Title"}, "Back");
}

// The first object of the name at or under the transform, switched-off ones too.
Managed::Ref<VornaEngine::GameObject> FindUnder(VornaEngine::Transform& transform, const char* name)
{
    if (transform.GetGameObject()->GetName()->Equals(name))
        return transform.GetGameObject();
    for (int32_t i = 0; i < transform.GetChildCount(); ++i)
        if (Managed::Ref<VornaEngine::GameObject> found = FindUnder(*transform.GetChild(i), name); VornaEngine::Object::OperatorBool(found.Get()))
            return found;
    return Managed::Ref<VornaEngine::GameObject>();
}

// A quick double tap on the results' retry restarts the run once: one attempt counted, and the
// choices open again once the restart is over.
TEST_F(RidingViewDraw, AQuickDoubleTapOnTheRetryCountsOneAttempt)
{
    EXPECT_EQ(1, s_Retry.counted);
    EXPECT_TRUE(s_Retry.choicesOpen);
}

// Every button of the riding scene's menus calls the pause controller's choices in its click
// list; the back buttons clear its one-shot guards after their choice, so that the next pause and
// the next run's choices are taken again (the restarts and the continue have the controller clear
// them once their action is over), and the ones that leave the scene do not (a double tap leaves
// once); the photo view's share button calls the UI manager's save of the photo.
TEST_F(RidingViewDraw, EveryMenuButtonCallsThePauseControllersChoicesByItsClickList)
{
    namespace Menu = GameNames::RunMenu;
    LoadArea1();
    Managed::Ref<VornaEngine::GameObject> ui = VornaEngine::GameObject::Find(System::String::New(GameNames::Scoring::kUIObjectName).Get());
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(ui.Get()));
    const struct
    {
        const char* button;
        std::vector<std::string> calls;
        // The calls' target: the pause controller, or the UI manager beside it.
        bool onTheUI = false;
    } rows[] = {
        {GameNames::Pause::kPauseButton, {"Resume"}},
        {GameNames::Pause::kMenuButtonA, {"ResumeFromMenu"}},
        {GameNames::Pause::kMenuButtonB, {"Pause"}},
        {"ContinueButton", {"ContinueRide"}},
        {"RetryButton", {"PauseNow"}},
        {Menu::kNextButton, {"NextOrRetry"}},
        {Menu::kLevelsButton, {"GoToMenuScene"}},
        {Menu::kTitleButton, {"QuitToTitle"}},
        {"PhotoFrame", {"OpenSecondPanel"}},
        {Menu::kOptionsBack, {"BackFromPanel", "ClearGuards"}},
        {Menu::kPhotoBack, {"BackFromPanel", "ClearGuards"}},
        {Menu::kPhotoShare, {"SaveScreenshot"}, true},
    };
    const VornaEngine::GameBehaviour* pause = ui->GetComponent<PauseController>().Get();
    const VornaEngine::GameBehaviour* manager = ui->GetComponent<UIController>().Get();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.button);
        Managed::Ref<VornaEngine::GameObject> object = FindUnder(*ui->GetTransform(), row.button);
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(object.Get()));
        Managed::Ref<UIButton> button = object->GetComponent<UIButton>();
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(button.Get()) && button->clickCallbacks.Get() != nullptr);
        std::vector<std::string> calls;
        for (int32_t i = 0; i < button->clickCallbacks->GetCount(); ++i)
        {
            const EventDelegate& call = *button->clickCallbacks->GetItem(i);
            EXPECT_EQ(row.onTheUI ? manager : pause, call.GetTarget().Get()) << i;
            calls.push_back(System::String::ToUTF8(call.GetMethodName().Get()).c_str());
        }
        EXPECT_EQ(row.calls, calls);
    }
}

// A trick: while it runs its name stands under the rider and the combo's points at the top, in
// outlined light text.
TEST_F(RidingViewDraw, ATrickShowsItsNameAndTheCombosPointsWhileItRuns)
{
    const Shot& shot = ShotOf("DuringATrick");
    ASSERT_GE(shot.frame, 0);
    EXPECT_TRUE(WriteFramePNG("RidingViewDuringATrick", kWidth, kHeight, shot.pixels));
    std::map<std::string, LabelShot> labels;
    std::string shown;
    for (const LabelShot& label : shot.labels)
    {
        labels[label.name] = label;
        shown += label.name + " \"" + label.text + "\" ";
    }
    SCOPED_TRACE(shown);
    ASSERT_EQ(1u, labels.count(GameNames::UIManager::kTrickPopup));
    ASSERT_EQ(1u, labels.count(GameNames::UIManager::kScore));
    EXPECT_NE(std::string::npos, labels[GameNames::UIManager::kTrickPopup].text.find("x up")) << labels[GameNames::UIManager::kTrickPopup].text;
    EXPECT_GT(std::atoi(labels[GameNames::UIManager::kScore].text.c_str()), 0) << labels[GameNames::UIManager::kScore].text;
    // Each is drawn: light strokes in a dark outline.
    for (const char* name : {GameNames::UIManager::kTrickPopup, GameNames::UIManager::kScore})
    {
        const LabelShot& label = labels[name];
        int32_t light = 0, dark = 0;
        for (int32_t y = std::max(label.y0, 0); y < std::min(label.y1, kHeight); ++y)
            for (int32_t x = std::max(label.x0, 0); x < std::min(label.x1, kWidth); ++x)
            {
                const float l = Luminance(PixelAt(shot.pixels, x, y));
                light += l > 0.6f ? 1 : 0;
                dark += l < 0.03f ? 1 : 0;
            }
        EXPECT_GT(light, 10) << name;
        EXPECT_GT(dark, 10) << name;
    }
}

// A riding scene's frame, written as a PNG: the rider in the middle third, and the top row's middle
// the scene's theme's sky as the sky shader samples its gradient there (nearer it than any other
// theme's).
void ExpectFramedUnderTheSkyOfItsTheme(const Shot& shot, const char* scene)
{
    EXPECT_TRUE(WriteFramePNG(std::string("RidingView") + scene, kWidth, kHeight, shot.pixels));
    EXPECT_GE(shot.left, 1.0f / 3.0f) << "frame " << shot.frame;
    EXPECT_LE(shot.right, 2.0f / 3.0f) << "frame " << shot.frame;
    ASSERT_GT(shot.topRowElevation, 0.0f) << "the top row looks above the horizon";
    const Rgb seen = PixelAt(shot.pixels, kWidth / 2, kHeight - 2);
    auto skyOf = [&](const ThemeLook& look) {
        const float v = shot.topRowElevation * 0.5f + 0.5f;
        const float t = std::clamp((v * float(kThemeSkyRows) - 0.5f) / float(kThemeSkyRows - 1), 0.0f, 1.0f);
        auto mix = [t](uint8_t from, uint8_t to) { return int32_t(std::lround(float(from) + (float(to) - float(from)) * t)); };
        return Rgb{mix(look.skyBottom.r, look.skyTop.r), mix(look.skyBottom.g, look.skyTop.g), mix(look.skyBottom.b, look.skyTop.b)};
    };
    int32_t nearest = -1, nearestDistance = 1 << 30;
    for (int32_t theme = 0; theme < int32_t(std::size(kThemeLooks)); ++theme)
        if (const int32_t d = Distance(seen, skyOf(kThemeLooks[theme])); d < nearestDistance)
            nearest = theme, nearestDistance = d;
    EXPECT_EQ(ridingcourses::FindLayout(scene)->theme - 1, nearest) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_LE(nearestDistance, 24) << seen.r << " " << seen.g << " " << seen.b;
}

// Each area through its own chase camera, a few metres before its first piece that is not a
// kicker: the rider framed on its track, the sky above the horizon its theme's gradient (nearer
// its own theme's than any other's), and its sky, track and field each another colour than every
// other area's.
TEST_F(RidingViewScenes, EachAreaShowsItsThemesSkyOverItsOwnTrackAndField)
{
    struct Colours
    {
        Rgb sky, track, field;
    };
    std::vector<Colours> areas;
    for (int32_t area = 0; area < 6; ++area)
    {
        const char* name = GameNames::DataFolder::kAreaScenes[area];
        SCOPED_TRACE(name);
        const Shot& shot = ShotOf(name);
        ASSERT_GE(shot.frame, 0) << "the ride never reached the mark";
        ExpectFramedUnderTheSkyOfItsTheme(shot, name);
        // The field between the stick and the buttons at the bottom's middle.
        const Colours seen = {PixelAt(shot.pixels, kWidth / 2, kHeight - 2), PixelAt(shot.pixels, shot.underX, shot.underY),
                              PixelAt(shot.pixels, kWidth / 2, 12)};
        areas.push_back(seen);
    }
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t k = i + 1; k < areas.size(); ++k)
        {
            EXPECT_GE(Distance(areas[i].sky, areas[k].sky), 30) << "Area" << i + 1 << " and Area" << k + 1;
            EXPECT_GE(Distance(areas[i].track, areas[k].track), 30) << "Area" << i + 1 << " and Area" << k + 1;
            EXPECT_GE(Distance(areas[i].field, areas[k].field), 30) << "Area" << i + 1 << " and Area" << k + 1;
        }
}

// Every course's pieces stand under its static-batching root, and from the scene's first frames
// each draws its slice of the root's merged meshes.
TEST_F(RidingViewScenes, EveryCoursesPiecesDrawFromTheirRootsStaticBatch)
{
    for (const ridingcourses::Layout& layout : ridingcourses::kLayouts)
    {
        EXPECT_GE(s_PieceCounts[layout.scene], size_t(layout.pieceCount)) << layout.scene;
        EXPECT_EQ(std::vector<std::string>{}, s_Unbatched[layout.scene]) << layout.scene;
    }
}

// As a riding scene starts, the rider wears the look of the garage's saved item: the first by
// default, the third in the scene started after the garage saved it.
TEST_F(RidingViewScenes, TheRiderWearsTheGaragesSavedLookInEveryRidingScene)
{
    namespace Setup = GameNames::GameDataSetup;
    for (const ridingcourses::Layout& layout : ridingcourses::kLayouts)
    {
        const bool last = &layout == &ridingcourses::kLayouts[std::size(ridingcourses::kLayouts) - 1];
        EXPECT_EQ(Setup::kGarageLooks[last ? 2 : 0].materialKey, s_RiderLooks[layout.scene]) << layout.scene;
    }
}

// A trick over Area1's launch ramp takes the run's photo: the rider in the middle of the picture
// inside its white frame, the flash in the chase view, and the photo's print on the results.
TEST_F(RidingViewDraw, ATrickOverTheLaunchRampTakesTheRunsPhotoThatTheResultsShow)
{
    ASSERT_TRUE(s_Photo.taken) << "no photo within two seconds of the trick";
    EXPECT_TRUE(s_Photo.flashShown);
    EXPECT_GT(s_Photo.riderAt.z, 0.0f);
    EXPECT_GT(s_Photo.riderAt.x, 0.2f);
    EXPECT_LT(s_Photo.riderAt.x, 0.8f);
    EXPECT_GT(s_Photo.riderAt.y, 0.2f);
    EXPECT_LT(s_Photo.riderAt.y, 0.85f);
    ASSERT_EQ(size_t(kPhotoWidth) * kPhotoHeight * 4, s_Photo.pixels.size());
    auto at = [](int32_t x, int32_t y) { return labelreadback::PixelAt(s_Photo.pixels, kPhotoWidth, kPhotoHeight, x, y); };
    // The frame's white band on all four edges; inside it the course, not one flat colour.
    for (const auto& [x, y] : {std::pair {kPhotoWidth / 2, 1}, {kPhotoWidth / 2, kPhotoHeight - 2}, {1, kPhotoHeight / 2}, {kPhotoWidth - 2, kPhotoHeight / 2}})
        EXPECT_GT(Luminance(at(x, y)), 0.85f) << x << "," << y;
    int32_t differing = 0;
    const Rgb middle = at(kPhotoWidth / 2, kPhotoHeight / 2);
    for (int32_t y = 10; y < kPhotoHeight - 10; y += 4)
        for (int32_t x = 10; x < kPhotoWidth - 10; x += 4)
            differing += Distance(at(x, y), middle) > 60 ? 1 : 0;
    EXPECT_GT(differing, 100);
    const Shot& flash = ShotOf("PhotoFlash");
    ASSERT_GE(flash.frame, 0);
    EXPECT_TRUE(WriteFramePNG("RidingViewPhotoFlash", kWidth, kHeight, flash.pixels));
    EXPECT_TRUE(s_Photo.onTheResults);
    const Shot& results = ShotOf("PhotoOnTheResults");
    ASSERT_GE(results.frame, 0);
    EXPECT_TRUE(WriteFramePNG("RidingViewPhotoOnTheResults", kWidth, kHeight, results.pixels));
}

// Each intro scene through its own chase camera, a few metres before its first piece that is not
// a kicker (or its first kicker): the rider framed on its track under its theme's sky.
TEST_F(RidingViewScenes, EachIntroSceneShowsTheRiderOnItsTrackUnderTheSky)
{
    for (const char* name : GameNames::DataFolder::kIntroScenes)
    {
        SCOPED_TRACE(name);
        const Shot& shot = ShotOf(name);
        ASSERT_GE(shot.frame, 0) << "the ride never reached the mark";
        ExpectFramedUnderTheSkyOfItsTheme(shot, name);
        EXPECT_TRUE(IsDirt(PixelAt(shot.pixels, shot.underX, shot.underY)));
    }
}
} // namespace ridingview

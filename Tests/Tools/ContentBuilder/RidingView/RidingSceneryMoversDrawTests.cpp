// The moving scenery of areas 1 to 5's first courses, read back from the game's own build on GLES
// on the player's virtual clock, with the ride button held as the player holds it: as the rider
// comes up to each mover, it stands in the chase camera's view, and between two drawn frames a
// third of a second apart it has moved (a part turned, risen, squashed or orbited, or the bunting's
// line swayed); the flags point at the rider and the camera banners face the camera drawn last. Both frames of each are written as PNGs under frames/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/Input/TouchInput.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/GameSuiteForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Scenes/RidingSceneryMoversContent.h"

namespace ridingscenerymovers
{
constexpr int32_t kWidth = 568;
constexpr int32_t kHeight = 320;
// The ride button, in the game's points (this screen's pixels halved).
constexpr ShellTouchPoint kRideButton{242.0, 125.0};
// A mover is looked at when the rider is this far short of it, and again this many frames later.
constexpr float kLookAhead = 13.0f;
constexpr int32_t kFramesApart = 20;
constexpr int32_t kMaxFrames = 4000;

::GameObject* Find(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
    return VornaEngine::Object::OperatorBool(found.Get())
               ? static_cast<::GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(found.Get())))
               : nullptr;
}

// Every pose under the transform, and the points of any line there, as one list of numbers.
void CollectPoses(Transform& transform, std::vector<float>& poses)
{
    const Vector3f p = transform.GetPosition();
    const Quaternionf q = transform.GetRotation();
    const Vector3f s = transform.GetLocalScale();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
    if (auto* line = transform.GetGameObject().QueryComponent<LineRenderer>())
        for (int32_t i = 0; i < line->GetPositionCount(); ++i)
            poses.insert(poses.end(), {line->GetPosition(i).x, line->GetPosition(i).y, line->GetPosition(i).z});
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectPoses(transform.GetChild(i), poses);
}

float LargestChange(const std::vector<float>& before, const std::vector<float>& after)
{
    if (before.size() != after.size())
        return 1e9f;
    float largest = 0.0f;
    for (size_t i = 0; i < before.size(); ++i)
        largest = std::max(largest, std::fabs(after[i] - before[i]));
    return largest;
}

// The child of the mover's root of that name, if any.
Transform* Child(::GameObject& mover, const char* name)
{
    Transform& root = *mover.QueryComponent<Transform>();
    for (size_t i = 0; i < root.GetChildrenCount(); ++i)
        if (std::string(root.GetChild(i).GetGameObject().GetName()) == name)
            return &root.GetChild(i);
    return nullptr;
}

// How nearly the part's forward points at the point (flattened to the part's height when level):
// 1 dead on.
float Aim(Transform& part, Vector3f at, bool level)
{
    const Vector3f from = part.GetPosition();
    if (level)
        at.y = from.y;
    return Dot(Normalize(at - from), RotateVectorByQuat(part.GetRotation(), Vector3f(0.0f, 0.0f, 1.0f)));
}

struct Look
{
    std::string name;
    bool reached = false;
    bool framed = false;
    float change = 0.0f;
    // A flag's aim at the rider, a camera banner's at the camera drawn last; 2 for the rest.
    float aim = 2.0f;
    bool cameraBanner = false;
    bool written = false;
};

class RidingSceneryMovers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(litfixture::StartGameWithTouches(s_Suite, s_Touches, VORNA_CONTENT_BUILDER_PATH, kWidth, kHeight))
            << "the game's content could not be built";
        LogRecorderForTests log;
        for (int32_t area = 0; area < 5; ++area)
            RideByTheMovers(GameNames::DataFolder::kAreaScenes[area]);
        for (const LoggedMessageForTests& entry : log.entries)
            if (entry.type == kLogTypeError || entry.type == kLogTypeException || entry.type == kLogTypeAssert)
                s_Errors.push_back(entry.message);
    }
    static void TearDownTestSuite()
    {
        litfixture::StopGame(s_Suite);
        s_Looks.clear();
        s_Errors.clear();
    }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static void Frame(bool drawn) { litfixture::RunGameFrame(s_Suite, drawn); }
    static float RiderX() { return Find(GameNames::Rider::kRiderObject)->QueryComponent<Transform>()->GetPosition().x; }

    // The highest centre of the mover's parts.
    static float Top(Transform& transform)
    {
        float top = transform.GetPosition().y;
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            top = std::max(top, Top(transform.GetChild(i)));
        return top;
    }
    // The mover in the main camera's view: its foot and the highest centre of its parts both on
    // screen.
    static bool Framed(::GameObject& mover)
    {
        Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetMain();
        Transform& root = *mover.QueryComponent<Transform>();
        const Vector3f foot = root.GetPosition();
        for (float y : {foot.y, Top(root)})
        {
            const VornaEngine::Vector3 at = camera->WorldToScreenPoint(VornaEngine::Vector3{foot.x, y, foot.z});
            if (at.z <= 0.0f || at.x < 0.0f || at.x > float(kWidth) || at.y < 0.0f || at.y > float(kHeight))
                return false;
        }
        return true;
    }

    static void RideByTheMovers(const char* scene)
    {
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(scene).Get());
        for (int32_t n = 0; n < 20; ++n)
            Frame(false);
        s_Touches.Report(0, kShellTouchBegan, kRideButton, ShellVirtualSeconds());
        s_Touches.Flush();
        int32_t frames = 0;
        for (int32_t number = 1;; ++number)
        {
            const std::string name = std::string(kSceneryMoverName) + std::to_string(number);
            ::GameObject* mover = Find(name.c_str());
            if (mover == nullptr)
                break;
            Look look;
            look.name = std::string(scene) + "-" + name;
            look.cameraBanner = Child(*mover, kCameraBannerName) != nullptr;
            const float markX = mover->QueryComponent<Transform>()->GetPosition().x - kLookAhead;
            while (RiderX() < markX && frames < kMaxFrames)
            {
                Frame(RiderX() >= markX - 0.5f);
                ++frames;
            }
            look.reached = RiderX() >= markX;
            Frame(true);
            std::vector<float> before;
            CollectPoses(*mover->QueryComponent<Transform>(), before);
            std::vector<uint8_t> first;
            s_Suite.Player().ReadBackBuffer(first);
            look.framed = Framed(*mover);
            for (int32_t n = 1; n <= kFramesApart; ++n)
                Frame(n >= kFramesApart - 1);
            frames += kFramesApart + 1;
            std::vector<float> after;
            CollectPoses(*mover->QueryComponent<Transform>(), after);
            std::vector<uint8_t> second;
            s_Suite.Player().ReadBackBuffer(second);
            look.framed = look.framed && Framed(*mover);
            look.change = LargestChange(before, after);
            if (Transform* arrow = Child(*mover, kFlagArrowName))
                look.aim = Aim(*arrow, Find(GameNames::Rider::kRiderObject)->QueryComponent<Transform>()->GetPosition(), false);
            Managed::Ref<VornaEngine::Camera> current = VornaEngine::Camera::GetCurrent();
            if (look.cameraBanner && VornaEngine::Object::OperatorBool(current.Get()))
            {
                const VornaEngine::Vector3 at = current->GetTransform()->GetPosition();
                look.aim = Aim(*Child(*mover, kCameraBannerName), Vector3f(at.x, at.y, at.z), true);
            }
            else if (look.cameraBanner)
                look.aim = -2.0f;
            look.written = WriteFramePNG("RidingSceneryMovers-" + look.name + "-a", kWidth, kHeight, first) &&
                           WriteFramePNG("RidingSceneryMovers-" + look.name + "-b", kWidth, kHeight, second);
            s_Looks.push_back(look);
        }
        s_Touches.Report(0, kShellTouchEnded, kRideButton, ShellVirtualSeconds());
        s_Touches.Flush();
    }

    static inline litfixture::FixtureSuite s_Suite;
    static inline ShellTouchTracker s_Touches;
    static inline std::vector<Look> s_Looks;
    static inline std::vector<std::string> s_Errors;
};

// Every area's movers, four or five each, stand in the view as the rider comes up to them and move
// between two frames; the flags aim at the rider.
TEST_F(RidingSceneryMovers, EachMoverIsFramedAsTheRiderComesUpAndMovesBetweenTwoFrames)
{
    EXPECT_EQ(21u, s_Looks.size());
    for (const Look& look : s_Looks)
    {
        SCOPED_TRACE(look.name);
        EXPECT_TRUE(look.reached);
        EXPECT_TRUE(look.framed);
        // The camera banner holds still while the camera it faces does.
        if (!look.cameraBanner)
            EXPECT_GT(look.change, 0.002f);
        EXPECT_GT(look.aim, 0.9f);
        EXPECT_TRUE(look.written);
    }
}

TEST_F(RidingSceneryMovers, TheRidesLogNoErrorOrException)
{
    for (const std::string& error : s_Errors)
        ADD_FAILURE() << error;
}
} // namespace ridingscenerymovers

// The menu demo's recorded runs as the built data folder holds them: both recordings in the
// streaming-assets folder fit the demo rig (its root and the tracked objects) at the builder's
// rate and length, and the run player loads each and snaps the rig onto its first samples, the
// rider leaving the ground where the ride jumps.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RunPlayer.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Files/LocalFileSystemHandler.h"
#include "Runtime/Files/LocalFileSystemPosix.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Assets/DemoRecordingContent.h"

namespace
{
namespace fs = std::filesystem;
namespace Recording = GameNames::Recording;

std::vector<std::string> s_Errors;
void RecordErrors(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError || type == kLogTypeException)
        s_Errors.push_back(message);
}

class DemoRecordingContentTest : public BuiltContentTest
{
protected:
    void SetUp() override
    {
        BuiltContentTest::SetUp();
        // The player reads the "Data" folder beside its program: here a folder whose "Data" is the build.
        m_Previous = GetFileSystem().GetLocalHandler()->GetApplicationPath().c_str();
        m_Program = fs::temp_directory_path() / ("demo-recordings-" + std::to_string(getpid()));
        fs::create_directories(m_Program);
        fs::create_directory_symlink(s_Folder, m_Program / "Data");
        LocalFileSystemPosix::SetApplicationPath((m_Program / "player").c_str());
        s_Errors.clear();
        RegisterLogMessageCallback(&RecordErrors);
    }
    void TearDown() override
    {
        UnregisterLogMessageCallback(&RecordErrors);
        DestroyManagedGameObjects(m_Objects);
        Managed::CollectGarbage();
        LocalFileSystemPosix::SetApplicationPath(m_Previous.c_str());
        std::error_code ignored;
        fs::remove_all(m_Program, ignored);
    }
    VornaEngine::GameObject& MakeObject(const char* name, VornaEngine::GameObject* parent)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New(name).Get());
        if (parent != nullptr)
            object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
        else
            m_Objects.push_back(object);
        return *object;
    }
    // The demo rig: its root, the tracked objects as a chain below it, the store and the target list.
    VornaEngine::GameObject& MakeDemoRig()
    {
        VornaEngine::GameObject& root = MakeObject("DemoRig", nullptr);
        VornaEngine::GameObject* parent = &root;
        for (const char* name : Recording::kTrackedObjects)
            parent = &MakeObject(name, parent);
        root.AddComponentOfType<RecordingStore>();
        root.AddComponentOfType<RunRecordTarget>();
        return root;
    }

    std::string m_Previous;
    fs::path m_Program;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
};

TEST_F(DemoRecordingContentTest, BothRecordingsFitTheDemoRigAndPlayThroughTheRunPlayer)
{
    const int32_t samples = int32_t(kDemoRecordingSeconds * float(kDemoRecordingRate)) + 1;
    const int32_t objects = int32_t(std::size(Recording::kTrackedObjects)) + 1;
    for (const char* name : Recording::kDemoRecordings)
    {
        const fs::path file = fs::path(s_Folder) / "Raw" / (std::string(name) + Recording::kExtension);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(fs::file_size(file), uintmax_t(12 + 14 * objects * samples)) << name;

        MainMenu& menu = *MakeObject(GameNames::Controls::kMenuObject, nullptr).AddComponentOfType<MainMenu>();
        VornaEngine::GameObject& rig = MakeDemoRig();
        RunPlayer& player = *rig.AddComponentOfType<RunPlayer>();
        player.recordings = System::Array::NewOf<Managed::Ref<System::String>>(1);
        player.recordings->At<Managed::Ref<System::String>>(0) = System::String::New(name);
        player.targets = rig.GetComponent<RunRecordTarget>()->Targets;
        player.store = rig.GetComponent<RecordingStore>();
        player.menu = &menu;
        ASSERT_TRUE(player.LoadRecording()) << name;
        EXPECT_EQ(player.rate, kDemoRecordingRate);
        EXPECT_EQ(player.frameCount, samples);
        EXPECT_EQ(player.store->Tracks->GetLength(), objects);

        // One step per sample: the rider root snaps onto each in turn and rises where the ride jumps.
        VornaEngine::Transform& rider = *player.targets->operator[](1);
        player.playing = true;
        float highest = 0.0f;
        for (int32_t step = 0; step < samples - 1; ++step)
        {
            player.PlaybackStep();
            const VornaEngine::Vector3 expected = (*player.store->Tracks->At<Managed::Ref<RecordingTrack>>(1)->Positions)[step].Unpack();
            EXPECT_EQ(rider.GetLocalPosition().z, expected.z) << name << " sample " << step;
            highest = std::max(highest, rider.GetLocalPosition().y);
        }
        EXPECT_LT((*player.store->Tracks->At<Managed::Ref<RecordingTrack>>(1)->Positions)[0].Unpack().z, -4.0f) << name;
        EXPECT_GT(highest, 0.5f) << name;
        // The rig's own root stays where the scene puts it.
        EXPECT_EQ(rig.GetTransform()->GetLocalPosition().y, 0.0f);
    }
    EXPECT_TRUE(s_Errors.empty()) << s_Errors.front();
}
}

// Demo runs: the packed values, the tracked objects, the recorder's sampling and file, and the
// player's snaps, approaches, hold and restart, on a 38-object rig run through the player loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RecordingTrack.h"
#include "Game/Rider/RunPlayer.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Game/Rider/RunRecorder.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/Rider/RiderTestRig.h"

using ridertest::AddScript;
using ridertest::ManagedObject;
namespace fs = std::filesystem;

namespace
{
// The rig root plus the 37 named objects below it.
constexpr int kTracks = 38;

// A file that cannot be opened gives an empty vector, so a missing recording shows up as a failed
// size check.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads little-endian whatever the host's byte order: 1E 00 00 00 gives 30. The bytes are widened
// to unsigned first, so shifting the top byte by 24 cannot overflow a signed int. The caller must
// make sure that at + 3 lies inside the vector.
int32_t Int32At(const std::vector<unsigned char>& bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
}

// The cast back to a signed type restores negative values: D3 FF is 0xFFD3, which reads as -45.
int16_t Int16At(const std::vector<unsigned char>& bytes, size_t at)
{
    return int16_t(uint16_t(bytes[at] | bytes[at + 1] << 8));
}

// A file of the format: every object's samples are the rows (px, py, pz, qw, qx, qy, qz).
void WriteRecordingFile(const std::string& path, int32_t objects, int32_t rate, const std::vector<std::vector<int16_t>>& samples)
{
    // A 12-byte header holds the object count, the rate and the sample count. Then come all
    // samples of object 0, all of object 1 and so on, 14 bytes per seven-value row. With n
    // samples, sample j of object o starts at 12 + 14 * (o * n + j).
    std::vector<unsigned char> bytes;
    auto put32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(uint32_t(v) >> (8 * i)));
    };
    put32(objects);
    put32(rate);
    put32(int32_t(samples.size()));
    for (int32_t o = 0; o < objects; ++o)
        for (const std::vector<int16_t>& row : samples)
            for (int16_t v : row)
                for (int i = 0; i < 2; ++i)
                    bytes.push_back(static_cast<unsigned char>(uint16_t(v) >> (8 * i)));
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and a player can read it right away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
}

// Adds files to the rider scene: a private home folder, a streaming-assets folder for recordings
// to play, and helpers that build the tracked rig with a recorder or a player on it. It notes what
// it had to create itself, so that TearDown removes that and leaves alone what was there before.
class RunRecordingTest : public RiderSceneTest
{
protected:
    void SetUp() override
    {
        RiderSceneTest::SetUp();
        const char* home = getenv("HOME");
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        m_SavedHome = home != nullptr ? home : "";
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_Home = fs::temp_directory_path() / ("run-recording-" + std::to_string(getpid()));
        fs::create_directories(m_Home);
        setenv("HOME", m_Home.c_str(), 1);
        m_OwnFileSystem = !IsFileSystemCreated();
        if (m_OwnFileSystem)
            CreateFileSystem();
        m_Streaming = GetStreamingAssetsPath().c_str();
        // Asked before the next line, which creates missing parent folders too and could bring the
        // data folder into being.
        m_MadeDataFolder = !fs::exists(GetDataFolder().c_str());
        fs::create_directories(m_Streaming);
    }
    void TearDown() override
    {
        // Removing a file that does not exist is no error, so a listed recording that was never
        // written does no harm here.
        for (const std::string& file : m_Written)
            fs::remove(file);
        // One case sets the target frame rate to 60; this returns it to the engine default for the
        // cases that follow.
        SetTargetFrameRate(-1);
        setenv("HOME", m_SavedHome.c_str(), 1);
        fs::remove_all(m_Home);
        // Deleted only if this fixture caused it to exist; otherwise just the files listed in
        // m_Written go.
        if (m_MadeDataFolder)
            fs::remove_all(GetDataFolder().c_str());
        if (m_OwnFileSystem)
            DestroyFileSystem();
        RiderSceneTest::TearDown();
    }

    // The rig root with the 37 tracked objects as a chain below it (pre-order is then list order).
    GameObject& MakeTrackedRig()
    {
        // Only the root is listed for destruction, as the chain below it goes with it.
        GameObject* root = CreateGameObject("DemoRig");
        m_Objects.push_back(root);
        GameObject* parent = root;
        for (const char* name : GameNames::Recording::kTrackedObjects)
        {
            GameObject* child = CreateGameObject(name);
            child->GetTransform()->SetParent(parent->GetTransform(), false);
            parent = child;
        }
        // Added once the chain is complete, because the record target looks up its objects when it
        // wakes. The recorder or player comes later, so that it finds both scripts on its object.
        AddScript<RecordingStore>(*root);
        AddScript<RunRecordTarget>(*root);
        return *root;
    }
    RunRecorder& MakeRecorder(const char* fileName)
    {
        GameObject& rig = MakeTrackedRig();
        m_Rig = &rig;
        RunRecorder& recorder = *AddScript<RunRecorder>(rig);
        // The name must be in place before the first frame, which runs the recorder's start-up.
        // The path noted below becomes the last entry of m_Written, and the cases read the result
        // back from there.
        recorder.fileName = System::String::New(fileName);
        m_Written.push_back(std::string(GetPersistentDataPath().c_str()) + "/" + fileName + ".rec");
        RunFrames(1);
        return recorder;
    }
    MainMenu& MakeMenu()
    {
        GameObject* menu = CreateGameObject(GameNames::Controls::kMenuObject);
        m_Objects.push_back(menu);
        return *AddScript<MainMenu>(*menu);
    }
    // A player on a new rig given one recording (written into the streaming-assets folder).
    RunPlayer& MakePlayer(const char* name, int32_t objects, int32_t rate, const std::vector<std::vector<int16_t>>& samples)
    {
        // The file and the menu exist before the player is added, and the player's fields are
        // filled before the single frame that runs its start-up. After that frame the interval and
        // the sample count can be read.
        const std::string path = m_Streaming + "/" + name + ".rec";
        WriteRecordingFile(path, objects, rate, samples);
        m_Written.push_back(path);
        m_Menu = &MakeMenu();
        m_Rig = &MakeTrackedRig();
        RunPlayer& player = *AddScript<RunPlayer>(*m_Rig);
        // With one name in the list there is only one recording to pick, so a reload at the end of
        // the run brings the same data back.
        player.recordings = System::Array::NewOf<Managed::Ref<System::String>>(1);
        player.recordings->At<Managed::Ref<System::String>>(0) = System::String::New(name);
        player.startDelay = 0;
        RunFrames(1);
        return player;
    }
    ::Transform& Tracked(int index)
    {
        ::Transform* t = m_Rig->GetTransform();
        // Each step goes to the first child, which works because the rig is a single chain. Index
        // 0 is the root and 37 the deepest object; the number matches the object's place in the
        // target list.
        for (int i = 0; i < index; ++i)
            t = &t->GetChild(0);
        return *t;
    }

    std::string m_SavedHome;
    fs::path m_Home;
    std::string m_Streaming;
    bool m_OwnFileSystem = false;
    bool m_MadeDataFolder = false;
    // Full paths of the recordings a case writes or expects a recorder to write.
    std::vector<std::string> m_Written;
    // The rig that Tracked walks. MakeRecorder and MakePlayer set it; calling MakeTrackedRig
    // directly does not.
    GameObject* m_Rig = nullptr;
    // Null until MakePlayer has run. Its view decides whether playback moves.
    MainMenu* m_Menu = nullptr;
};

// Packing multiplies by 90 and drops the fraction: 0.0149 gives 1.341 and packs as 1, while
// -0.0149 packs as -1, where rounding down would give -2. 364 gives 32760 and still fits 16 bits;
// 400 gives 36000 and is clamped to 32767 with the flag set.
TEST_F(RunRecordingTest, PackingTruncatesTowardZeroAndStoresTheScalarFirst)
{
    struct Case
    {
        float value;
        int16_t packed;
        bool clamped;
    };
    for (const Case& c : {Case{1.0f, 90, false}, Case{-0.5f, -45, false}, Case{0.0149f, 1, false}, Case{-0.0149f, -1, false},
                          Case{364.0f, 32760, false}, Case{400.0f, 32767, true}, Case{-400.0f, -32768, true}})
    {
        // Starts at false for each case, so a flag raised by an earlier value cannot leak into the
        // next check.
        bool clamped = false;
        const PackedPosition p = PackedPosition::Pack({c.value, 0.0f, 0.0f}, clamped);
        EXPECT_EQ(p.x, c.packed) << c.value;
        EXPECT_EQ(clamped, c.clamped) << c.value;
    }
    // The input order is x, y, z, w, but the packed form starts with w. 0.7071 * 90 is 63.6, which
    // packs as 63 and comes back as 63 / 90 = 0.7, so the round trip loses some precision.
    const PackedRotation q = PackedRotation::Pack({0.0f, 0.7071f, 0.0f, 0.7071f});
    EXPECT_EQ((std::vector<int>{q.w, q.x, q.y, q.z}), (std::vector<int>{63, 0, 63, 0}));
    const VornaEngine::Quaternion back = q.Unpack();
    EXPECT_FLOAT_EQ(back.w, 0.7f);
    EXPECT_FLOAT_EQ(back.y, 0.7f);
    EXPECT_FLOAT_EQ((PackedPosition{90, 0, 0}.Unpack().x), 1.0f);
}

TEST_F(RunRecordingTest, TargetsAreTheRootThenTheNamedObjectsFoundPreOrder)
{
    GameObject& rig = MakeTrackedRig();
    RunRecordTarget& target = *ManagedObject(rig).GetComponent<RunRecordTarget>();
    // No frame has run yet, so the list must have been filled when the script woke.
    ASSERT_EQ(target.Targets->GetCount(), kTracks);
    EXPECT_EQ((*target.Targets)[0].Get(), ManagedObject(rig).GetTransform().Get());
    // The root takes slot 0, which shifts the names by one: slot 1 holds the first name.
    for (int i = 1; i < kTracks; ++i)
        EXPECT_TRUE((*target.Targets)[i]->GetName()->Equals(GameNames::Recording::kTrackedObjects[i - 1])) << i;

    // Pre-order: a deeper match in the first branch wins over a shallower one in a later branch.
    GameObject* root = CreateGameObject("Root");
    m_Objects.push_back(root);
    GameObject* a = CreateGameObject("A");
    a->GetTransform()->SetParent(root->GetTransform(), false);
    GameObject* deep = CreateGameObject("Wanted");
    deep->GetTransform()->SetParent(a->GetTransform(), false);
    GameObject* shallow = CreateGameObject("Wanted");
    shallow->GetTransform()->SetParent(root->GetTransform(), false);
    VornaEngine::Transform* managedRoot = ManagedObject(*root).GetTransform().Get();
    // The search goes all the way down A before it looks at the root's second child, so the match
    // two levels down is returned and the one a level higher is not.
    EXPECT_EQ(RunRecordTarget::FindDeep(managedRoot, System::String::New("Wanted").Get()).Get(), ManagedObject(*deep).GetTransform().Get());
    // The search includes the object it starts from. The line after shows that case matters and
    // that a miss gives null.
    EXPECT_EQ(RunRecordTarget::FindDeep(managedRoot, System::String::New("Root").Get()).Get(), managedRoot);
    EXPECT_EQ(RunRecordTarget::FindDeep(managedRoot, System::String::New("wanted").Get()).Get(), nullptr);
}

TEST_F(RunRecordingTest, RateThirtySamplesEveryOtherFrameAndWritesTheFile)
{
    RunRecorder& recorder = MakeRecorder("run-rate30");
    EXPECT_EQ(recorder.framesPerSample, 2);
    // The recording state is set by hand so that SampleFrame works without the key press and the
    // wait. With an interval of 2 and the counter at 1, the first call takes a sample, the second
    // skips, and so on.
    recorder.recordingEnabled = true;
    recorder.waiting = false;
    recorder.frameCounter = 1;
    for (int frame = 1; frame <= 6; ++frame)
    {
        Tracked(0).SetLocalPosition(Vector3f(float(frame), 0.0f, 0.0f));
        recorder.SampleFrame();
    }
    ASSERT_EQ(recorder.sampleCount, 3);
    recorder.WriteRecording();
    const std::vector<unsigned char> bytes = ReadBytes(m_Written.back());
    // The header plus three 14-byte samples for each of 38 objects: 12 + 14 * 38 * 3 = 1608 bytes.
    ASSERT_EQ(bytes.size(), size_t(12 + 14 * kTracks * 3));
    EXPECT_EQ(Int32At(bytes, 0), kTracks);
    EXPECT_EQ(Int32At(bytes, 4), 30);
    EXPECT_EQ(Int32At(bytes, 8), 3);
    // Frames 1, 3 and 5 of the root; each sample's rotation is the identity, w first.
    for (int j = 0; j < 3; ++j)
    {
        // The root is object 0, so its samples directly follow the header, 14 bytes apart.
        // Positions 1, 3 and 5 become 90, 270 and 450. The rotation starts 6 bytes into a sample,
        // after the three position values, and a w of 1 packs as 90.
        EXPECT_EQ(Int16At(bytes, 12 + 14 * j), 90 * (1 + 2 * j)) << j;
        EXPECT_EQ(Int16At(bytes, 12 + 14 * j + 6), 90) << j;
        EXPECT_EQ(Int16At(bytes, 12 + 14 * j + 8), 0) << j;
    }
}

TEST_F(RunRecordingTest, KeyZeroWritesTheHeaderEvenBeforeAnySample)
{
    RunRecorder& recorder = MakeRecorder("run-empty");
    EXPECT_FALSE(recorder.recordingEnabled);
    // 48 is the character code of the digit 0. The key is held for one full frame so that the
    // recorder's per-frame check sees it.
    GetInputManager().SetKeyState(48, true);
    RunFrames(1);
    // The input manager is shared between cases, so the key is released and a frame is run to let
    // that take effect.
    GetInputManager().SetKeyState(48, false);
    RunFrames(1);
    const std::vector<unsigned char> bytes = ReadBytes(m_Written.back());
    // Just the three header fields: the object count is already right and the sample count is
    // zero.
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(Int32At(bytes, 0), kTracks);
    EXPECT_EQ(Int32At(bytes, 8), 0);
}

TEST_F(RunRecordingTest, RateZeroStillSamplesEveryFrame)
{
    GameObject& rig = MakeTrackedRig();
    RunRecorder& recorder = *AddScript<RunRecorder>(rig);
    // Set before the first frame, in which the interval is worked out from the rate. A rate of
    // zero has no usable quotient, and the interval must come out as 1 so that each call samples.
    recorder.rate = 0;
    RunFrames(1);
    EXPECT_EQ(recorder.framesPerSample, 1);
    recorder.recordingEnabled = true;
    recorder.waiting = false;
    for (int i = 0; i < 3; ++i)
        recorder.SampleFrame();
    EXPECT_EQ(recorder.sampleCount, 3);
}

TEST_F(RunRecordingTest, PlayerSnapsOnSamplesAndApproachesHalfwayBetween)
{
    // Has to precede MakePlayer, whose frame works out the interval: 60 frames a second over 30
    // samples a second gives 2 steps per sample.
    SetTargetFrameRate(60);
    RunPlayer& player = MakePlayer("play-halves", kTracks, 30, {{0, 0, 0, 90, 0, 0, 0}, {90, 0, 0, 90, 0, 0, 0}, {270, 0, 0, 90, 0, 0, 0}});
    ASSERT_EQ(player.framesPerSample, 2);
    ASSERT_EQ(player.frameCount, 3);
    // Switched off so that playback moves only through the direct PlaybackStep calls, one per
    // simulated frame.
    player.SetEnabled(false);
    player.playing = true;
    // A pose far from the recording shows that the first step jumps to the sample and does not
    // ease towards it.
    Tracked(5).SetLocalPosition(Vector3f(9.0f, 0.0f, 0.0f));
    player.PlaybackStep();  // snap onto sample 0
    EXPECT_FLOAT_EQ(Tracked(5).GetLocalPosition().x, 0.0f);
    // Every object was given the same rows, so any index shows the same motion: from 0 towards 90
    // / 90 = 1, half the way is 0.5.
    player.PlaybackStep();  // halfway from the pose toward sample 1
    EXPECT_FLOAT_EQ(Tracked(5).GetLocalPosition().x, 0.5f);
    player.PlaybackStep();  // snap onto sample 1
    EXPECT_FLOAT_EQ(Tracked(0).GetLocalPosition().x, 1.0f);
    EXPECT_EQ(player.sampleIndex, 1);
    EXPECT_EQ(player.stepCounter, 2);

    // Another menu screen holds the pose and the counters.
    m_Menu->view = 3;
    player.PlaybackStep();
    EXPECT_FLOAT_EQ(Tracked(0).GetLocalPosition().x, 1.0f);
    EXPECT_EQ(player.stepCounter, 2);
    m_Menu->view = 0;
    // Playback picks up where it stopped: halfway from 1 to sample 2 at 270 / 90 = 3 is 2.
    player.PlaybackStep();
    EXPECT_FLOAT_EQ(Tracked(0).GetLocalPosition().x, 2.0f);

    // The end of the run reloads and goes on from sample 2 after the wait.
    player.PlaybackStep();
    EXPECT_EQ(player.sampleIndex, 2);
    player.PlaybackStep();
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.sampleIndex, 2);
    EXPECT_EQ(player.stepCounter, 1);
}

TEST_F(RunRecordingTest, TheEngineDefaultFrameRateStillAdvancesEveryFrame)
{
    // No target frame rate is set here, so the rate is the engine default and not a positive
    // number to divide by 30. The interval must still be 1: each step then snaps to the next
    // sample, and the second one lands on sample 1.
    RunPlayer& player = MakePlayer("play-default-rate", kTracks, 30, {{0, 0, 0, 90, 0, 0, 0}, {90, 0, 0, 90, 0, 0, 0}, {180, 0, 0, 90, 0, 0, 0}});
    EXPECT_EQ(player.framesPerSample, 1);
    player.SetEnabled(false);
    player.playing = true;
    player.PlaybackStep();
    player.PlaybackStep();
    EXPECT_FLOAT_EQ(Tracked(0).GetLocalPosition().x, 1.0f);
}

TEST_F(RunRecordingTest, AnEmptyRecordingEndsTheRunAtOnce)
{
    // The file has a valid header and no rows. The first step already ends the run, and the index
    // is set to 2 even though no such sample exists.
    RunPlayer& player = MakePlayer("play-empty", kTracks, 30, {});
    player.SetEnabled(false);
    player.playing = true;
    player.PlaybackStep();
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.sampleIndex, 2);
}

TEST_F(RunRecordingTest, AFileThatDoesNotFitTheRigOrItsLengthIsNotPlayed)
{
    // Wrong object count.
    RunPlayer& wrongCount = MakePlayer("play-wrong-count", kTracks - 1, 30, {{0, 0, 0, 90, 0, 0, 0}});
    // Three frames with no start delay give playback time to begin, so a player that is still idle
    // has turned the file down.
    RunFrames(3);
    EXPECT_FALSE(wrongCount.playing);
    EXPECT_EQ(wrongCount.store->Tracks.Get(), nullptr);

    // A header that claims more samples than the file holds.
    const std::string path = m_Streaming + "/play-short.rec";
    // Written as a valid one-sample file first, so that the sample count patched in below is its
    // one defect.
    WriteRecordingFile(path, kTracks, 30, {{0, 0, 0, 90, 0, 0, 0}});
    m_Written.push_back(path);
    {
        // Opening for both reading and writing keeps the contents; writing alone would truncate
        // the file. The inner block closes the stream before the player reads it.
        std::fstream patch(path, std::ios::binary | std::ios::in | std::ios::out);
        // Byte 8 is the sample count, after the object count and the rate. The bytes are
        // 0x7FFFFFFF in little-endian order, the largest signed 32-bit value, so a size worked out
        // from it in 32 bits would overflow.
        patch.seekp(8);
        const unsigned char huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
        patch.write(reinterpret_cast<const char*>(huge), 4);
    }
    // A second rig beside the first one. Its player is checked through its own fields, since
    // Tracked still walks the first rig.
    GameObject& rig = MakeTrackedRig();
    RunPlayer& shortFile = *AddScript<RunPlayer>(rig);
    shortFile.recordings = System::Array::NewOf<Managed::Ref<System::String>>(1);
    shortFile.recordings->At<Managed::Ref<System::String>>(0) = System::String::New("play-short");
    shortFile.startDelay = 0;
    RunFrames(3);
    EXPECT_FALSE(shortFile.playing);
    EXPECT_EQ(shortFile.frameCount, 0);
}

// Needs no scene and so no fixture, but it does rely on the managed runtime that the global
// environment starts.
TEST(SystemIOTest, BinaryWriterAndReaderRoundTripLittleEndianThroughMemory)
{
    Managed::Ref<System::IO::MemoryStream> memory = Managed::New<System::IO::MemoryStream>();
    Managed::Ref<System::IO::BinaryWriter> writer = Managed::New<System::IO::BinaryWriter>();
    writer->ConstructWith(memory.Get());
    writer->WriteInt32(-2);
    writer->WriteInt16(0x1234);
    Managed::Ref<System::Array> bytes = memory->ToArray();
    ASSERT_EQ(bytes->GetLength(), 6);
    // -2 is stored as FE FF FF FF, lowest byte first, and 0x1234 follows as 34 12 in bytes 4 and
    // 5.
    EXPECT_EQ(bytes->At<uint8_t>(0), 0xFE);
    EXPECT_EQ(bytes->At<uint8_t>(3), 0xFF);
    EXPECT_EQ(bytes->At<uint8_t>(4), 0x34);

    // Writing left the position at the end, so the stream is rewound before the reader starts.
    memory->SetPosition(0);
    Managed::Ref<System::IO::BinaryReader> reader = Managed::New<System::IO::BinaryReader>();
    reader->ConstructWith(memory.Get());
    EXPECT_EQ(reader->ReadInt32(), -2);
    EXPECT_EQ(reader->ReadInt16(), 0x1234);
    // A value the stream ends inside of raises; so does a null stream.
    memory->SetPosition(5);
    // From position 5 a single byte remains, and a 16-bit read needs two.
    EXPECT_THROW(reader->ReadInt16(), Managed::ManagedException);
    EXPECT_THROW(Managed::New<System::IO::BinaryReader>()->ConstructWith(nullptr), Managed::ManagedException);
    EXPECT_THROW(System::IO::File::OpenRead(System::String::New("/nonexistent/none.rec").Get()), Managed::ManagedException);
}

#include "Platform/FMOD/FMODResult.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace FMOD;

namespace
{
TEST(FMODResultText, TableAndOutOfRange)
{
    // The last two rows expect the fallback text, one of them for a negative code, which could not
    // serve as a table index as it stands.
    const struct
    {
        Result result;
        const char* text;
    } cases[] = {
        {0, "No errors."},
        {19, "Error loading file."},
        {20, "Couldn't perform seek operation. The medium or the file format does not allow it."},
        {22, "End of file unexpectedly reached while trying to read essential data (truncated data?)."},
        {23, "File not found."},
        {35, "Value passed in was a NaN, Inf or denormalized float."},
        {36, "An invalid object handle was used."},
        {37, "An invalid parameter was passed to this function."},
        {54, "Operation could not be performed because specified sound/DSP connection is not ready."},
        {60, "Error initializing output device."},
        {80, "A command issued was not supported by this object. Possibly a plugin without certain callbacks specified."},
        {96, "Unknown error."},
        {-1, "Unknown error."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetErrorText(c.result), c.text) << c.result;
    // The rows above are only samples. This loop covers the codes from 0 to kResultCount - 1, so
    // an empty text between two sampled codes is caught as well.
    for (Result r = 0; r < kResultCount; ++r)
        EXPECT_GT(std::strlen(GetErrorText(r)), 0u);
}

TEST(FMODSystemSettings, SpeakerModesAboveTheMaximumAreRefused)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kResultOK);
    system->SetMaximumSpeakerModeForTests(kSpeakerModeStereo);
    // Any error will do for a mode above the maximum, but a mode equal to the maximum must pass:
    // the limit is inclusive.
    EXPECT_NE(system->setSpeakerMode(kSpeakerMode5Point1), kResultOK);
    EXPECT_EQ(system->setSpeakerMode(kSpeakerModeStereo), kResultOK);
    int32_t mode = 0;
    system->getSpeakerMode(&mode);
    EXPECT_EQ(mode, kSpeakerModeStereo);
    system->release();
}

TEST(FMODSystemSettings, NoSoundOutputRunsOnItsOwnClock)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kResultOK);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kResultOK);
    ASSERT_EQ(system->init(16, 0, nullptr), kResultOK);
    // With this output the caller cannot pull blocks by hand, as it could from an output that
    // waits to be rendered, so the request is refused with its own error code even though init
    // succeeded.
    EXPECT_EQ(system->renderBlocks(1, nullptr), kErrUnsupported);
    EXPECT_EQ(system->close(), kResultOK);
    system->release();
}

class FMODSoundCreation : public testing::Test
{
protected:
    void SetUp() override
    {
        m_System = CreateLoopbackSystem();
        ASSERT_NE(m_System, nullptr);
    }
    void TearDown() override { m_System->release(); }

    // In memory mode the name argument carries the address of the data instead of a path. The
    // bytes have no terminator, so their size has to travel in info.length.
    Result CreateFromMemory(const std::vector<uint8_t>& bytes, int32_t suggested, Sound** sound)
    {
        CreateSoundExInfo info;
        info.length = uint32_t(bytes.size());
        info.suggestedSoundType = suggested;
        return m_System->createSound(reinterpret_cast<const char*>(bytes.data()), kModeOpenMemory, &info, sound);
    }

    System* m_System = nullptr;
};

TEST_F(FMODSoundCreation, SuggestedDefaultTypeIsRefusedSoCallersRetryDetection)
{
    const std::vector<uint8_t> wav = MakeSineWav(2, 44100, 440.0f, 0.5f, 1000);
    Sound* sound = nullptr;
    // A wrong suggestion is not corrected by detection: WAV bytes offered as FSB fail, and the
    // sound pointer stays null. The caller has to ask again with the unknown type, as the next
    // call does.
    EXPECT_EQ(CreateFromMemory(wav, kSoundTypeFSB, &sound), kErrFormat);
    EXPECT_EQ(sound, nullptr);
    ASSERT_EQ(CreateFromMemory(wav, kSoundTypeUnknown, &sound), kResultOK);
    int32_t type = 0;
    int channels = 0;
    sound->getFormat(&type, nullptr, &channels, nullptr);
    EXPECT_EQ(type, kSoundTypeWAV);
    EXPECT_EQ(channels, 2);
    uint32_t length = 0;
    sound->getLength(&length, kTimeUnitPCM);
    // Length in PCM units counts frames, not samples or bytes: 1000 stereo frames of 16 bits take
    // 4000 data bytes and still report 1000.
    EXPECT_EQ(length, 1000u);
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 44100.0f);
    sound->release();
}

TEST_F(FMODSoundCreation, CorruptOrTruncatedDataIsRefusedOrPlaysWhatIsThere)
{
    std::vector<uint8_t> wav = MakeSineWav(1, 48000, 440.0f, 0.5f, 1000);
    Sound* sound = nullptr;
    // Twenty bytes end right after the size of the "fmt " chunk (12 for RIFF/WAVE, 8 for the chunk
    // header), so none of the format fields are there to read.
    std::vector<uint8_t> header(wav.begin(), wav.begin() + 20);
    EXPECT_EQ(CreateFromMemory(header, 0, &sound), kErrFormat);
    std::vector<uint8_t> garbage(200, 0x5A);
    EXPECT_EQ(CreateFromMemory(garbage, 0, &sound), kErrFormat);
    // Keeps the 44 header bytes and 200 of the 2000 data bytes. The header still announces 2000,
    // but the length must follow what is present: 200 bytes / 2 per mono frame = 100 frames.
    std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 44 + 200);
    ASSERT_EQ(CreateFromMemory(truncated, 0, &sound), kResultOK);
    uint32_t length = 0;
    sound->getLength(&length, kTimeUnitPCM);
    EXPECT_EQ(length, 100u);
    sound->release();
}

int s_FileOpens = 0;
int s_FileReads = 0;

// Counts the call and forwards it unchanged to the standard reader, so the file is really opened
// while the test sees that the system went through its callback.
Result CountingOpen(const char* name, int unicode, uint32_t* size, void** handle, void** userData)
{
    ++s_FileOpens;
    return SoundReaderStdOpen(name, unicode, size, handle, userData);
}

Result CountingRead(void* handle, void* buffer, uint32_t bytes, uint32_t* read, void* userData)
{
    ++s_FileReads;
    return SoundReaderStdRead(handle, buffer, bytes, read, userData);
}

TEST_F(FMODSoundCreation, FilesAreReadThroughTheSystemCallbacksAtTheirOffset)
{
    const std::vector<uint8_t> wav = MakeSineWav(1, 22050, 440.0f, 0.5f, 300);
    const std::string path = testing::TempDir() + "fmod_offset_test.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Eight bytes of padding put the WAV at offset 8. A reader that ignored fileOffset would meet
    // "PAD!" where "RIFF" has to be.
    std::fwrite("PAD!PAD!", 1, 8, file);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
    s_FileOpens = s_FileReads = 0;
    ASSERT_EQ(m_System->setFileSystem(CountingOpen, SoundReaderStdClose, CountingRead, SoundReaderStdSeek, -1), kResultOK);
    CreateSoundExInfo info;
    info.fileOffset = 8;
    // The length covers the WAV alone, without the padding: 44 + 300 * 2 = 644 bytes of a 652-byte
    // file.
    info.length = uint32_t(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(m_System->createSound(path.c_str(), kModeDefault, &info, &sound), kResultOK);
    EXPECT_EQ(s_FileOpens, 1);
    // The number of reads depends on how the reader splits its work, so only their presence is
    // checked; the open has to happen exactly once.
    EXPECT_GT(s_FileReads, 0);
    uint32_t length = 0;
    sound->getLength(&length, kTimeUnitPCM);
    EXPECT_EQ(length, 300u);
    sound->release();
    EXPECT_EQ(m_System->createSound((path + ".missing").c_str(), kModeDefault, nullptr, &sound), kErrFileNotFound);
    m_System->setFileSystem(nullptr, nullptr, nullptr, nullptr, -1);
    std::remove(path.c_str());
}
} // namespace

namespace
{
int s_DriverListChanges = 0;
// Counts only events of type 0, the type the driver list cases wait for, so other system events
// cannot disturb the expected totals.
Result CountingSystemCallback(System*, int32_t type, void*, void*)
{
    if (type == 0)
        ++s_DriverListChanges;
    return kResultOK;
}

TEST(FMODSystemCallbacks, DriverListChangeReachesTheCallbackInsideUpdate)
{
    System* system = CreateLoopbackSystem();
    ASSERT_NE(system, nullptr);
    s_DriverListChanges = 0;
    system->setCallback(CountingSystemCallback);
    system->NotifyDriversChanged();
    // The notification alone must not run the callback. It is held until update, so the callback
    // runs inside a call the host makes itself, and the second update shows that it is delivered
    // once.
    EXPECT_EQ(s_DriverListChanges, 0);
    system->update();
    EXPECT_EQ(s_DriverListChanges, 1);
    system->update();
    EXPECT_EQ(s_DriverListChanges, 1);
    system->release();
}

// The poll function takes no arguments, so a test hands it the device list through this variable
// and changes the list between updates.
std::vector<std::string> s_PolledDevices;
std::vector<std::string> EnumerateTestDevices()
{
    return s_PolledDevices;
}

TEST(FMODSystemCallbacks, PolledDeviceListChangesReachTheCallbackOnce)
{
    System* system = CreateLoopbackSystem();
    ASSERT_NE(system, nullptr);
    s_DriverListChanges = 0;
    s_PolledDevices = {"Speakers"};
    system->setCallback(CountingSystemCallback);
    system->SetDevicePollForTests(EnumerateTestDevices);
    system->update(); // the first poll only learns the list
    system->update();
    EXPECT_EQ(s_DriverListChanges, 0);
    s_PolledDevices = {"Speakers", "Headset"};
    system->update();
    EXPECT_EQ(s_DriverListChanges, 1);
    system->update();
    EXPECT_EQ(s_DriverListChanges, 1);
    // Losing a device counts just like gaining one, which raises the total from 1 to 2. The
    // unchanged poll before it added nothing.
    s_PolledDevices = {"Headset"};
    system->update();
    EXPECT_EQ(s_DriverListChanges, 2);
    system->release();
}
} // namespace

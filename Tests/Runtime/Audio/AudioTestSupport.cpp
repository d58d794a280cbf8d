#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
std::vector<std::string> s_AudioLog;
void RecordAudioLog(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError || type == kLogTypeWarning)
        s_AudioLog.push_back(message);
}
bool QuietAudioConsole(int, const char*, va_list)
{
    return false;
}
} // namespace

const std::vector<std::string>& GetAudioTestLog()
{
    return s_AudioLog;
}

void AudioManagerTest::SetUp()
{
    s_AudioLog.clear();
    RegisterLogMessageCallback(&RecordAudioLog);
    SetPrintConsoleHook(&QuietAudioConsole);
    AudioManager::SetInitialOutput(FMOD::kOutputLoopback);
    m_Previous = GetManagerFromContext(kAudioManagerSlot);
    SetManagerInContext(kAudioManagerSlot, &m_Manager);
}

void AudioManagerTest::TearDown()
{
    m_Manager.CleanupBeforeDestroy();
    SetManagerInContext(kAudioManagerSlot, m_Previous);
    AudioManager::SetInitialOutput(0);
    AudioManager::SetMaximumSpeakerModeForTests(0);
    UnregisterLogMessageCallback(&RecordAudioLog);
    SetPrintConsoleHook(nullptr);
}

bool AudioManagerTest::LogContains(const char* text) const
{
    return LogCount(text) > 0;
}

int AudioManagerTest::LogCount(const char* text) const
{
    int count = 0;
    for (const std::string& line : s_AudioLog)
        count += line.find(text) != std::string::npos;
    return count;
}

bool AudioManagerTest::Start()
{
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    return m_Manager.IsStarted();
}

void AudioManagerTest::Render(uint32_t blocks, std::vector<float>* samples)
{
    ASSERT_EQ(m_Manager.m_FMODSystem->renderBlocks(blocks, samples), FMOD::kResultOK);
}

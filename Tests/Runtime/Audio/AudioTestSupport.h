// A manager in slot 3 that starts on the loopback output, with the warnings and errors it logs;
// everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"

class AudioManagerTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    bool LogContains(const char* text) const;
    int LogCount(const char* text) const;
    // Starts the manager on the loopback output; false when it did not start.
    bool Start();
    // Renders `blocks` blocks of the loopback output; the interleaved samples when asked.
    void Render(uint32_t blocks, std::vector<float>* samples = nullptr);

    AudioManager m_Manager{kMemManager, kCreateObjectDefault};
    Object* m_Previous = nullptr;
};

const std::vector<std::string>& GetAudioTestLog();

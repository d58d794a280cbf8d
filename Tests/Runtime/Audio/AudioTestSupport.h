// A manager in slot 3 that starts on the loopback output, with the warnings and errors it logs;
// everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"

class AudioClip;
class GameObject;
class TimeManager;
namespace Vorna
{
class Component;
}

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
    // The largest absolute sample of `blocks` blocks rendered.
    float Peak(uint32_t blocks);

    AudioManager m_Manager{kMemManager, kCreateObjectDefault};
    Object* m_Previous = nullptr;
};

// As AudioManagerTest, with a time manager, game objects the test makes and a tone clip on disk.
class AudioSceneTest : public AudioManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A new active game object with a transform.
    GameObject& MakeObject(const char* name);
    // A component added to the game object, which is left inactive: the test sets the component up,
    // then activates the game object.
    Vorna::Component& AddDormant(GameObject& gameObject, int32_t classID);
    // A decompressed clip of `frames` frames of a tone (440 Hz unless asked) at half amplitude.
    AudioClip& MakeToneClip(int frames = 44100, float frequency = 440.0f);
    // A decompressed 44.1 kHz mono clip of a WAV image.
    AudioClip& MakeClipFromWav(const std::vector<uint8_t>& wav);

    TimeManager* m_Time = nullptr;
    Object* m_PreviousTime = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<AudioClip*> m_Clips;
    std::vector<std::string> m_Files;
};

const std::vector<std::string>& GetAudioTestLog();

// The classes an audio test program needs, over the virtual file system; `registerMore` adds the
// program's own classes before they are set up.
void SetUpAudioTestClasses(void (*registerMore)() = nullptr);
void TearDownAudioTestClasses();

// The main-thread audio update of a frame (the audio manager's update with every live source's
// 3D update, then the sound manager's) for 100 sources with 3 channels each (a looping main
// channel and two one-shots) heard by one listener, against the same per-channel vector math over
// plain arrays in the same run: movement, distance, pan level, spread, reverb send, Doppler
// factor and rolloff. "speedup" is the baseline time over the update's.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/Audio/AudioBenchmarkEngine.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioSource3DMath.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Transform/Transform.h"
#include "Tools/ContentBuilder/Fixtures/AudioContent.h"

namespace
{
constexpr int kBenchSources = 100;
constexpr int kBenchChannelsPerSource = 3;

// What the update computes for one channel, over plain arrays.
struct PlainChannel
{
    Vector3f position;
    Vector3f lastPosition;
    Vector3f velocity;
    float panLevel;
    float spread;
    int32_t reverb;
    float doppler;
    float attenuation;
};

void PlainChannelUpdate(std::vector<PlainChannel>& channels, const Vector3f& listener, float invDelta)
{
    for (PlainChannel& channel : channels)
    {
        channel.velocity = (channel.position - channel.lastPosition) * invDelta;
        const float distance = Magnitude(channel.position - listener);
        channel.panLevel = std::fmin(std::fmax(1.0f, 0.0f), 1.0f);
        channel.spread = AudioSourceSpreadDegrees(0.0f);
        channel.reverb = AudioSourceReverbLevel(1.0f);
        channel.doppler = AudioSourceDopplerFactor(channel.position, channel.velocity, listener, Vector3f(0.0f, 0.0f, 0.0f),
            channel.panLevel, 1.0f, 1.0f);
        channel.attenuation = std::fmin(1.0f, 1.0f / std::fmax(distance, 0.000001f));
        channel.lastPosition = channel.position;
    }
}

void BM_AudioSourcesFrameUpdate(benchmark::State& state)
{
    AudioManager* manager = StartBenchmarkAudio();
    SoundManager* sounds = manager ? manager->GetSoundManager() : nullptr;
    if (!sounds)
    {
        state.SkipWithError("the audio system did not start");
        return;
    }
    const std::string path = "/tmp/vorna-source-bench-" + std::to_string(getpid()) + ".resource";
    const std::vector<uint8_t> wav = MakeToneWav(48000, 440.0f, 0.25f, 48000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    auto* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->m_Resource.m_Source = path.c_str();
    clip->m_Resource.m_Size = wav.size();
    clip->m_Frequency = 48000;
    clip->m_Channels = 1;

    std::vector<GameObject*> objects;
    GameObject* ears = CreateGameObject("ears");
    AddComponentByClassID(*ears, AudioListener::kClassID);
    objects.push_back(ears);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kBenchSources; ++i)
    {
        GameObject* gameObject = CreateGameObject("source");
        gameObject->SetActive(false);
        auto* source = static_cast<AudioSource*>(AddComponentByClassID(*gameObject, AudioSource::kClassID));
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        source->SetAudioClip(clip);
        gameObject->GetTransform()->SetPosition(Vector3f(float(i % 10), 0.0f, float(i / 10)));
        gameObject->SetActive(true);
        source->Play(0.0);
        for (int shot = 1; shot < kBenchChannelsPerSource; ++shot)
            source->PlayOneShot(*clip, 0.5f);
        objects.push_back(gameObject);
        sources.push_back(source);
    }
    // The first update starts the scheduled plays.
    manager->Update();
    sounds->Update();

    std::vector<PlainChannel> plain(kBenchSources * kBenchChannelsPerSource);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i].position = Vector3f(float(i % 10), 0.0f, float(i / 30));
    const float invDelta = 50.0f;
    auto update = [&] {
        manager->Update();
        sounds->Update();
    };
    auto baseline = [&] {
        PlainChannelUpdate(plain, Vector3f(0.0f, 0.0f, 0.0f), invDelta);
        benchmark::DoNotOptimize(plain.data());
    };
    for (auto _ : state)
        update();
    ReportSpeedup(state, update, baseline, 500);

    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
    DestroySingleObject(clip);
    sounds->Update();
    std::remove(path.c_str());
}
BENCHMARK(BM_AudioSourcesFrameUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

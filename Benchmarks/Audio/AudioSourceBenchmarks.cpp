// The main-thread audio update of a frame (the audio manager's update with every live source's
// 3D update, then the sound manager's) for 100 sources with 3 channels each (a looping main
// channel and two one-shots) heard by one listener, against the same per-channel vector math over
// plain arrays in the same run: movement, distance, pan level, spread, reverb send, Doppler
// factor and rolloff, each channel's results then handed to the mixer as the update must, in the
// eleven calls it makes per channel (volumes of the channel, the pan, frequency, 3D attributes,
// pan level, spread, the reverb read and write, the playing check), each under the lock shared
// with the mixer's thread (the baseline once kept its results to itself). That lock is the audio
// layer's recursive one (the mixer thread re-enters it), so the baseline takes a recursive lock
// too (it once took a plain one). "speedup" is the baseline time over the update's.
#include <cmath>
#include <mutex>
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

// The mixer's side of a channel, written under the lock the mixer's thread reads it under.
struct PlainMixerChannel
{
    float volume, pan, frequency, panLevel, spread, reverb, doppler;
    Vector3f position, velocity;
    bool playing = true;
};

struct PlainLockedMixer
{
    std::recursive_mutex lock;
    std::vector<PlainMixerChannel> channels;
    template<class Store>
    void Call(Store&& store)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        store();
    }
};

void PlainChannelUpdate(std::vector<PlainChannel>& channels, PlainLockedMixer& mixer, const Vector3f& listener, float invDelta)
{
    for (size_t i = 0; i < channels.size(); ++i)
    {
        PlainChannel& channel = channels[i];
        PlainMixerChannel& out = mixer.channels[i];
        channel.velocity = (channel.position - channel.lastPosition) * invDelta;
        const float distance = Magnitude(channel.position - listener);
        channel.panLevel = std::fmin(std::fmax(1.0f, 0.0f), 1.0f);
        channel.spread = AudioSourceSpreadDegrees(0.0f);
        channel.reverb = AudioSourceReverbLevel(1.0f);
        channel.doppler = AudioSourceDopplerFactor(channel.position, channel.velocity, listener, Vector3f(0.0f, 0.0f, 0.0f),
            channel.panLevel, 1.0f, 1.0f);
        channel.attenuation = std::fmin(1.0f, 1.0f / std::fmax(distance, 0.000001f));
        channel.lastPosition = channel.position;
        bool playing = false;
        mixer.Call([&] { playing = out.playing; });
        if (!playing)
            continue;
        mixer.Call([&] { out.volume = channel.attenuation; });
        mixer.Call([&] { out.volume *= 1.0f; });
        mixer.Call([&] { out.volume *= channel.doppler > 0.0f ? 1.0f : 0.0f; });
        mixer.Call([&] { out.pan = 0.0f; });
        mixer.Call([&] { out.frequency = 48000.0f * channel.doppler; });
        mixer.Call([&] {
            out.position = channel.position;
            out.velocity = channel.velocity;
        });
        mixer.Call([&] { out.panLevel = channel.panLevel; });
        mixer.Call([&] { out.spread = channel.spread; });
        float reverb = 0.0f;
        mixer.Call([&] { reverb = out.reverb; });
        mixer.Call([&] { out.reverb = reverb + float(channel.reverb) * 0.0f + float(channel.reverb); });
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
    PlainLockedMixer mixer;
    mixer.channels.resize(plain.size());
    auto baseline = [&] {
        PlainChannelUpdate(plain, mixer, Vector3f(0.0f, 0.0f, 0.0f), invDelta);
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

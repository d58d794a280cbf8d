/*
 * Synthesises a tone, stores its bytes in the scene's resource file and describes them in a clip,
 * then makes a listener and a looping source for it. The clip joins the shared assets before the
 * source is made, and the two hierarchies go to the scene last.
 */
#include "Tools/ContentBuilder/Fixtures/AudioContent.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/ToneFilter.h"

bool AddToneClip(SceneContent& scene)
{
    const std::vector<uint8_t> wav = MakeToneWav(kToneClipRate, 880.0f, 0.5f, kToneClipFrames);
    core::string resourceFile = scene.GetSharedAssetsFile();
    // Only the last extension is replaced: "level.assets" would become "level.resource".
    resourceFile = resourceFile.substr(0, resourceFile.rfind('.')) + ".resource";
    AudioClip& clip = ProduceContentObject<AudioClip>();
    clip.SetName(kToneClipName);
    clip.m_Resource = scene.GetBuild().AddResourceData(resourceFile.c_str(), wav.data(), wav.size());
    clip.m_LoadType = AudioClip::kDecompressOnLoad;
    clip.m_CompressionFormat = 0;
    clip.m_PreloadAudioData = true;
    // Channels, rate and sample size are set by hand, so they have to agree with the data
    // MakeToneWav produced.
    clip.m_Channels = 1;
    clip.m_Frequency = kToneClipRate;
    clip.m_BitsPerSample = 16;
    // 11025 frames at 44100 per second give 0.25 seconds; without the casts the integer division
    // would give 0.
    clip.m_Length = float(kToneClipFrames) / float(kToneClipRate);
    if (!scene.AddSharedAsset(clip))
        return false;

    GameObject& ears = scene.CreateGameObject("Ears", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    AddComponentByClassID(ears, AudioListener::kClassID);
    GameObject& tone = scene.CreateGameObject("Tone Source", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    AudioSource* source = AddWaitingAudioSource(tone, &clip);
    if (source == nullptr || AddContentScriptComponent(scene.GetBuild(), tone, &BmxSamples::ToneFilter::StaticClass()) == nullptr)
    {
        ErrorString("The tone source could not be made.");
        return false;
    }
    // 2D: heard the same wherever the listener is.
    const Keyframe flat(0.0f, 0.0f);
    // The two pointers bound a range of one key, so the curve has the single value 0.
    source->GetPanLevelCustomCurve().Assign(&flat, &flat + 1);
    source->SetLoop(true);
    // It plays as the loaded scene wakes (in the builder it woke silent).
    source->SetPlayOnAwake(true);
    return scene.AddHierarchy(ears) && scene.AddHierarchy(tone);
}

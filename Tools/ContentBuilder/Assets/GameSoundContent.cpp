/*
 * Turns sound recipes into stored clips: the samples of a recipe are synthesised, encoded as Ogg
 * Vorbis, handed to the build as resource data, and described by an AudioClip that points at that
 * data. AddGameSounds walks the recipe table in order and stops at the first failure, so clips
 * made before it stay in the build and in the output list.
 */
#include "Tools/ContentBuilder/Assets/GameSoundContent.h"

#include "Game/GameNames.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Assets/GameSoundSynth.h"
#include "Tools/ContentBuilder/Builder/OggVorbisEncoder.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"

namespace gamesoundcontent
{
const char* const kAssetsFile = "globalgamemanagers.assets";
constexpr int32_t kRate = GameNames::Sounds::kSampleRate;
constexpr float kQuality = 0.3f;

AudioClip* MakeClip(ContentBuild& build, const GameSoundRecipe& recipe)
{
    const std::vector<float> samples = SynthesizeGameSound(recipe);
    const std::vector<uint8_t> ogg = EncodeOggVorbis(samples, kRate, kQuality);
    // An empty stream means the encoding failed; leaving here, before the clip is produced, avoids
    // a clip object without data.
    if (ogg.empty())
        return nullptr;
    AudioClip& clip = ProduceContentObject<AudioClip>();
    clip.SetName(recipe.name);
    clip.m_Resource = build.AddResourceData(kGameSoundResourceFile, ogg.data(), ogg.size());
    // The music stays compressed while it loops; the short sounds are decoded once.
    clip.m_LoadType = recipe.kind == GameSoundKind::Music ? AudioClip::kCompressedInMemory : AudioClip::kDecompressOnLoad;
    clip.m_CompressionFormat = kGameSoundVorbisFormat;
    clip.m_PreloadAudioData = true;
    clip.m_Channels = 1;
    clip.m_Frequency = kRate;
    clip.m_BitsPerSample = 16;
    // The length comes from the samples really made, not from the recipe's seconds, which are
    // rounded to whole frames. With one channel, samples and frames are the same count.
    clip.m_Length = float(samples.size()) / float(kRate);
    // The music is loaded by its path.
    const bool placed = recipe.kind == GameSoundKind::Music ? AddResource(build, recipe.name, clip) : build.Add(kAssetsFile, clip);
    return placed ? &clip : nullptr;
}
}

bool AddGameSounds(ContentBuild& build, std::vector<std::pair<const char*, AudioClip*>>& outClips)
{
    size_t count = 0;
    const GameSoundRecipe* recipes = GetGameSoundRecipes(count);
    for (size_t i = 0; i < count; ++i)
    {
        AudioClip* clip = gamesoundcontent::MakeClip(build, recipes[i]);
        if (clip == nullptr)
        {
            ErrorString(FormatString("The game's sound '%s' could not be made.", recipes[i].name).c_str());
            return false;
        }
        outClips.emplace_back(recipes[i].name, clip);
    }
    return true;
}

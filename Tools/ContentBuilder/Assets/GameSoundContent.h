// The game's sound clips: every recipe of GameSoundSynth synthesised, encoded as mono Ogg Vorbis
// at GameNames::Sounds::kSampleRate and stored in one resource file beside the global managers'
// assets, where each clip asset lies under its recipe's name. The music clips, which the game
// loads by path, are listed in the resources under their names.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class AudioClip;
class ContentBuild;

constexpr const char* kGameSoundResourceFile = "gamesounds.resource";
// The Vorbis code of the clips' compression format.
constexpr int32_t kGameSoundVorbisFormat = 1;

// The clips by name; false after a logged error.
bool AddGameSounds(ContentBuild& build, std::vector<std::pair<const char*, AudioClip*>>& outClips);

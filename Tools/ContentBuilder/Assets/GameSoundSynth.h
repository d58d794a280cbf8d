// The game's sounds synthesised from a recipe each: the menu and area music loops, the bike's
// rolling, scraping and freewheel loops, its one-shots (start, impact, trick, switch) and the
// menus' and the riding scene's short cues. Mono samples in [-1, 1] at GameNames::Sounds::kSampleRate.
#pragma once

#include <cstddef>
#include <vector>

enum class GameSoundKind
{
    Music,
    Rolling,
    Scrape,
    Freewheel,
    Rise,
    Thump,
    Whoosh,
    Click,
    Chime,
    Blip,
    Clunk,
    Shutter,
};

struct GameSoundRecipe
{
    // The clip's name, which is also its resource path.
    const char* name;
    GameSoundKind kind;
    float seconds;
    // Tells the music tracks apart (key and tempo); the other kinds ignore it.
    int variant;
};

// Every sound of the game: the music of GameNames::Music and the clips of GameNames::Sounds.
const GameSoundRecipe* GetGameSoundRecipes(size_t& outCount);

std::vector<float> SynthesizeGameSound(const GameSoundRecipe& recipe);

/*
 * Computes sounds sample by sample from formulas. Synthesize runs one loop over time and switches
 * on the recipe's kind, passing music on to MusicSample. The noise source and the two filters are
 * created afresh for a call and carry state from one sample to the next, so samples must be
 * computed in order, and the same recipe gives the same sound again.
 */
#include "Tools/ContentBuilder/Assets/GameSoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "Game/GameNames.h"

namespace gamesoundsynth
{
namespace Music = GameNames::Music;
namespace Sounds = GameNames::Sounds;
using Kind = GameSoundKind;

constexpr float kRate = float(Sounds::kSampleRate);
constexpr double kTau = 6.283185307179586;
// Music: 120 beats a minute, four bars of four beats, one chord a bar.
constexpr float kMusicSeconds = 8.0f;
constexpr float kBeat = 0.5f;
// The six areas use variants 0 to 11, two layers each, so 12 is the next free number and 12 / 2 =
// 6 picks the last entry of the keys in MusicSample.
constexpr int kMenuVariant = 12;

// The variant of a music row encodes area * 2 + layer, with 0 for the lead and 1 for the delayed
// track: area index 3 has 6 and 7. MusicSample takes the number apart again, so a new area needs a
// key there too.
const GameSoundRecipe kRecipes[] = {
    {Music::kMenuTrack, Kind::Music, kMusicSeconds, kMenuVariant},
    {Music::kAreaTracks[0].lead, Kind::Music, kMusicSeconds, 0},
    {Music::kAreaTracks[0].delayed, Kind::Music, kMusicSeconds, 1},
    {Music::kAreaTracks[1].lead, Kind::Music, kMusicSeconds, 2},
    {Music::kAreaTracks[1].delayed, Kind::Music, kMusicSeconds, 3},
    {Music::kAreaTracks[2].lead, Kind::Music, kMusicSeconds, 4},
    {Music::kAreaTracks[2].delayed, Kind::Music, kMusicSeconds, 5},
    {Music::kAreaTracks[3].lead, Kind::Music, kMusicSeconds, 6},
    {Music::kAreaTracks[3].delayed, Kind::Music, kMusicSeconds, 7},
    {Music::kAreaTracks[4].lead, Kind::Music, kMusicSeconds, 8},
    {Music::kAreaTracks[4].delayed, Kind::Music, kMusicSeconds, 9},
    {Music::kAreaTracks[5].lead, Kind::Music, kMusicSeconds, 10},
    {Music::kAreaTracks[5].delayed, Kind::Music, kMusicSeconds, 11},
    {Sounds::kBikeRolling, Kind::Rolling, 1.0f, 0},
    {Sounds::kBodyScrape, Kind::Scrape, 1.0f, 0},
    {Sounds::kWheelSpin, Kind::Freewheel, 1.0f, 0},
    {Sounds::kBikeStart, Kind::Rise, 0.4f, 0},
    {Sounds::kBikeImpact, Kind::Thump, 0.35f, 0},
    {Sounds::kTrickWhoosh, Kind::Whoosh, 0.45f, 0},
    {Sounds::kBikeSwitch, Kind::Click, 0.06f, 0},
    {Sounds::kUnlockChime, Kind::Chime, 0.8f, 0},
    {Sounds::kResultsReveal, Kind::Blip, 0.12f, 0},
    {Sounds::kMenuTap, Kind::Click, 0.05f, 1},
    {Sounds::kPropHit, Kind::Clunk, 0.3f, 0},
    {Sounds::kCameraShutter, Kind::Shutter, 0.2f, 0},
};

// A repeatable white noise in [-1, 1].
class Noise
{
public:
    float Next()
    {
        // A linear congruential step; the unsigned product is meant to wrap modulo 2^32. Read as
        // signed, the state spans -2^31 to 2^31 - 1, and the division brings that to [-1, 1].
        m_State = m_State * 1664525u + 1013904223u;
        return float(int32_t(m_State)) / 2147483648.0f;
    }

private:
    // The fixed seed restarts the same sequence for a new Noise, which keeps a rebuilt clip
    // identical.
    uint32_t m_State = 0x2545F491u;
};

// A one-pole low-pass filter of the cut-off frequency.
class LowPass
{
public:
    // The factor lies between 0 and 1 for a positive cut-off, so the value moves part of the way
    // to the input and never overshoots it. A call advances the filter by one sample.
    explicit LowPass(float cutoff) : m_Factor(1.0f - std::exp(float(-kTau) * cutoff / kRate)) {}
    float operator()(float input) { return m_Value += m_Factor * (input - m_Value); }

private:
    float m_Factor;
    float m_Value = 0.0f;
};

float Sine(double frequency, float t)
{
    return float(std::sin(kTau * frequency * t));
}

// Starts at its peak: phase 0 gives 1, phase 0.25 gives 0 and phase 0.5 gives -1.
float Triangle(double frequency, float t)
{
    const double phase = frequency * t - std::floor(frequency * t);
    return float(4.0 * std::fabs(phase - 0.5) - 1.0);
}

double Semitones(double base, int steps)
{
    return base * std::pow(2.0, steps / 12.0);
}

// The music: the lead layer (even variants) plays a bass line and an arpeggio, the main layer
// (odd variants) a soft chord pad with a kick and a hi-hat; the menu track a slower arpeggio on
// the pad. Each area has its own key; every track loops on its four bars.
float MusicSample(int variant, float t, Noise& noise)
{
    // Semitones above A2: areas 1 to 6, then the menu.
    const int keys[] = {0, 3, 5, 7, -2, 2, -4};
    // Seven keys times two layers make 14, which is kMenuVariant + 2; adding an area without
    // moving the menu's variant stops the build here.
    static_assert(std::size(keys) * 2 == kMenuVariant + 2);
    const int area = variant / 2;
    const double root = Semitones(110.0, keys[area]);
    const int progression[] = {0, 9, 5, 7};
    // A bar lasts 4 * 0.5 = 2 seconds, so t = 5 falls in bar 2. The minimum keeps the index inside
    // the four chords if t reaches the end.
    const int bar = std::min(int(t / (4.0f * kBeat)), 3);
    const double chord = Semitones(root, progression[bar]);
    const float beat = std::fmod(t, kBeat);
    // Counts eighth notes of 0.25 seconds: t = 1.3 is step 5. Eight steps fill a bar, so the
    // lead's arpeggio starts over with each chord.
    const int step = int(t / (kBeat * 0.5f));
    const float eighth = std::fmod(t, kBeat * 0.5f);
    const int arpeggio[] = {0, 4, 7, 12, 7, 4, 0, 7};
    const float pad = (Sine(chord * 2.0, t) + Sine(Semitones(chord * 2.0, 4), t) + Sine(Semitones(chord * 2.0, 7), t)) / 3.0f;
    if (variant == kMenuVariant)
    {
        // Halving the step makes quarter notes, so the pattern takes two bars here: at t = 1.3,
        // step 5 becomes note 2, which is 7 semitones up.
        const float note = Triangle(Semitones(chord * 4.0, arpeggio[(step / 2) % 8]), t) * std::exp(-3.0f * std::fmod(t, kBeat));
        return 0.35f * pad + 0.3f * note;
    }
    if (variant % 2 == 0)
    {
        const float bass = Sine(chord, t) * std::exp(-4.0f * beat);
        const float note = Triangle(Semitones(chord * 4.0, arpeggio[step % 8]), t) * std::exp(-8.0f * eighth);
        return 0.45f * bass + 0.3f * note;
    }
    // Using the time since the beat as the sine's time restarts the kick at phase zero; its
    // frequency term falls from 140 towards 50 Hz.
    const float kick = Sine(50.0 + 90.0 * std::exp(-30.0f * beat), beat) * std::exp(-10.0f * beat);
    // Odd steps are the off-beats; noise is drawn on those alone.
    const float hat = step % 2 == 1 ? noise.Next() * std::exp(-60.0f * eighth) : 0.0f;
    return 0.3f * pad + 0.5f * kick + 0.12f * hat;
}

// The shape of a one-shot: a quick attack, then an exponential fall at the rate.
float Decay(float t, float rate)
{
    // The attack takes 1 / 400 s = 2.5 ms and starts from 0, which avoids a jump at the onset. A
    // negative t would give a growing negative level, so delayed notes must check their start time
    // first.
    return std::min(1.0f, t * 400.0f) * std::exp(-rate * t);
}

std::vector<float> Synthesize(const GameSoundRecipe& recipe)
{
    const int frames = int(std::lround(recipe.seconds * kRate));
    std::vector<float> samples(size_t(frames), 0.0f);
    Noise noise;
    // Noise through a bright and a dull low-pass; their difference is a band of it.
    LowPass bright(recipe.kind == Kind::Rolling ? 300.0f : 1800.0f);
    LowPass dull(recipe.kind == Kind::Scrape ? 500.0f : 120.0f);
    for (int i = 0; i < frames; ++i)
    {
        const float t = float(i) / kRate;
        const float progress = t / recipe.seconds;
        float value = 0.0f;
        switch (recipe.kind)
        {
            case Kind::Music:
                value = MusicSample(recipe.variant, t, noise);
                break;
            case Kind::Rolling:
                value = 2.0f * bright(noise.Next()) * (0.8f + 0.2f * Sine(7.0, t));
                break;
            case Kind::Scrape:
            {
                // Rasping at 23 Hz.
                const float n = noise.Next();
                // Both filters get the same n, because their shared low part has to cancel; two
                // separate draws would not leave a band.
                value = 1.5f * (bright(n) - dull(n)) * (0.6f + 0.4f * std::fabs(Sine(23.0, t)));
                break;
            }
            case Kind::Freewheel:
            {
                // The hub's pawls tick twelve times a second.
                const float sinceTick = std::fmod(t, 1.0f / 12.0f);
                value = 2.5f * bright(noise.Next()) * std::exp(-400.0f * sinceTick) + 0.15f * Sine(900.0, t) * std::exp(-200.0f * sinceTick);
                break;
            }
            case Kind::Rise:
                // The rising frequency multiplies the whole elapsed time, so the pitch heard
                // climbs at twice the written slope, from 300 to 1300 Hz.
                value = 0.6f * Sine(300.0 + 500.0 * progress, t) * Decay(t, 4.0f);
                break;
            case Kind::Thump:
                value = (0.8f * Sine(60.0, t) + 0.4f * bright(noise.Next())) * Decay(t, 12.0f);
                break;
            case Kind::Whoosh:
            {
                const float n = noise.Next();
                // Half a sine over the clip's length: silent at the start, loudest in the middle,
                // fading to the end.
                value = 3.0f * (bright(n) - 0.5f * dull(n)) * std::sin(float(kTau / 2.0) * progress);
                break;
            }
            case Kind::Click:
                value = (0.6f * Sine(recipe.variant == 0 ? 2400.0 : 1500.0, t) + 0.3f * noise.Next()) * Decay(t, 90.0f);
                break;
            case Kind::Chime:
                // The second note enters at 0.15 s over the tail of the first.
                value = 0.4f * Sine(880.0, t) * Decay(t, 5.0f) + (t > 0.15f ? 0.4f * Sine(1318.5, t) * Decay(t - 0.15f, 5.0f) : 0.0f);
                break;
            case Kind::Blip:
                value = 0.5f * (Sine(1046.5, t) + 0.3f * Sine(2093.0, t)) * Decay(t, 25.0f);
                break;
            case Kind::Clunk:
                value = (0.5f * Sine(180.0, t) + 0.35f * Sine(420.0, t) + 0.2f * noise.Next()) * Decay(t, 18.0f);
                break;
            case Kind::Shutter:
                value = 0.7f * noise.Next() * (Decay(t, 120.0f) + (t > 0.09f ? Decay(t - 0.09f, 120.0f) : 0.0f));
                break;
        }
        // Filtered noise is amplified up to three times above, so peaks may pass 1 and are cut to
        // the range callers expect.
        samples[size_t(i)] = std::clamp(value, -1.0f, 1.0f);
    }
    return samples;
}
}

const GameSoundRecipe* GetGameSoundRecipes(size_t& outCount)
{
    outCount = sizeof(gamesoundsynth::kRecipes) / sizeof(gamesoundsynth::kRecipes[0]);
    return gamesoundsynth::kRecipes;
}

std::vector<float> SynthesizeGameSound(const GameSoundRecipe& recipe)
{
    return gamesoundsynth::Synthesize(recipe);
}

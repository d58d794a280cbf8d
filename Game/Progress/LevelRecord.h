// The designer-set record of one level (sixty of them in the game data manager) and the items
// the progress count unlocks.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace System
{
class Array;
class String;
}

class LevelRecord : public System::Object
{
    VORNA_CLASS(LevelRecord, System::Object)
public:
    static constexpr int32_t kChallengeCount = 4;

    // The defaults: empty texts, area 1, level 1, four zero thresholds of each kind, four empty
    // challenge slots.
    void Construct();

    Managed::Ref<System::String> title;
    Managed::Ref<System::String> sceneName;
    int32_t areaNumber;
    int32_t levelNumber;
    // Four ascending thresholds each (int32 arrays).
    Managed::Ref<System::Array> scoreTiers;
    Managed::Ref<System::Array> secondTiers;
    // LevelChallenge references: challenges 1–4.
    Managed::Ref<System::Array> challenges;
};

class UnlockEntry : public System::Object
{
    VORNA_CLASS(UnlockEntry, System::Object)
public:
    // The preference key of the item's unlocked flag (for the special levels their scene's name).
    Managed::Ref<System::String> key;
    int32_t requiredCount;
    Managed::Ref<System::String> titleTerm;
    Managed::Ref<System::String> textTerm;
};

// The menus' nine colours; colour number n is field n.
class MenuColorSet : public System::Object
{
    VORNA_CLASS(MenuColorSet, System::Object)
public:
    // Colour n (1–9); out of range raises IndexOutOfRangeException.
    VornaEngine::Color GetColor(int32_t number) const;

    VornaEngine::Color color1, color2, color3, color4, color5, color6, color7, color8, color9;
};

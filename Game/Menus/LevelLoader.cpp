/*
 * Drives an area button from saved flags. Start gathers the child widgets and the area's level
 * keys, then takes one of two paths: ShowLocked, or ShowProgress, which turns the set flags into a
 * fraction and hands it to two coroutines, one for the bar and one for the label. OnClick leaves
 * its choice in the shared GameDataManager before it asks for the loading scene. Both paths use
 * references that Start fills, so neither can run before it.
 */
#include "Game/Menus/LevelLoader.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace Buttons = GameNames::LevelButtons;
namespace ProgressNames = GameNames::Progress;

namespace
{
// A flag counts only when it reads exactly 1; any other stored value is treated as not set.
bool FlagSet(const core::string& key)
{
    return CloudPrefs::GetInt(System::String::New(key).Get()) == 1;
}

// The finished flag, then per digit 1–3 the second-tier, score-tier and third-kind flags.
int32_t CountDone(const core::string& level)
{
    // One finished flag and three stems for each of three digits make at most 1 + 3 * 3 = 10, the
    // figure ShowProgress divides by. A flag added here needs that divisor changed too.
    int32_t done = FlagSet(level + Buttons::kFinishedSuffix) ? 1 : 0;
    for (int digit = 1; digit <= 3; ++digit)
    {
        const core::string number = std::to_string(digit).c_str();
        for (const char* stem : {ProgressNames::kSecondTierStem, ProgressNames::kScoreTierStem, Buttons::kThirdKindText})
            done += FlagSet(level + stem + number) ? 1 : 0;
    }
    return done;
}

Managed::Ref<System::String> PercentText(float fraction)
{
    // The cast cuts the decimals off instead of rounding: 0.375 becomes 37.5 and shows as 37.
    return System::String::New((std::to_string(int32_t(fraction * 100.0f)) + Buttons::kPercentSuffix).c_str());
}
}

const char* LevelLoader::UnlockKey() const
{
    // Area 2 maps to index 0 and area 5 to index 3. Null means that the area has no lock, so Start
    // treats it as open.
    return areaNumber >= 2 && areaNumber <= 5 ? GameNames::SelectScreens::kAreaUnlockKeys[areaNumber - 2] : nullptr;
}

void LevelLoader::Start()
{
    markers = System::Array::NewOf<UISprite>(kMarkerCount);
    for (int32_t i = 0; i < kMarkerCount; ++i)
        markers->SetRef(i, gamefind::ChildComponent<UISprite>(*this, Buttons::kMarkerChildren[i]).Get());
    progressBar = gamefind::ChildComponent<UIProgressBar>(*this, Buttons::kBarChild);
    countLabel = gamefind::ChildComponent<UILabel>(*this, Buttons::kCountChild);
    buttonCollider = GetComponent<VornaEngine::Collider>();
    // The keys have to be in place before ShowProgress below, which reads them from this field.
    levels = Require(GameDataManager::GetInstance()).GetLevelList(areaNumber);
    // Area 3 lights the first three markers. A number outside 1 to 5 lights none, which also keeps
    // the index inside the array.
    if (areaNumber >= 1 && areaNumber <= kMarkerCount)
        for (int32_t i = 0; i < areaNumber; ++i)
            Require(Managed::Cast<UISprite>(markers->GetRef(i))).SetSpriteName(System::String::New(Buttons::kLitMarkerSprite).Get());
    const char* unlockKey = UnlockKey();
    if (unlockKey != nullptr && !FlagSet(unlockKey))
        ShowLocked();
    else
        ShowProgress();
}

void LevelLoader::ShowProgress()
{
    System::Array& keys = Require(levels);
    int32_t done = 0;
    for (int32_t i = 0; i < keys.GetLength(); ++i)
        done += CountDone(System::String::ToUTF8(Managed::Cast<System::String>(keys.GetRef(i))));
    // With nothing done the bar is emptied and no coroutine starts. This also covers an empty
    // level list, whose length would otherwise be the divisor, and keeps a fraction of 0 from the
    // routines, whose loops could not pass it.
    if (done == 0)
    {
        Require(progressBar).SetValue(0.0f);
        return;
    }
    // With 10 levels and 25 set flags this is 25 / 100 = 0.25.
    const float fraction = float(done) / float(keys.GetLength() * 10);
    StartCoroutine(System::String::New(Buttons::kFillRoutine).Get(), Managed::Box(fraction).Get());
    StartCoroutine(System::String::New(Buttons::kCountRoutine).Get(), Managed::Box(fraction).Get());
}

// Both rise by the fraction over 60 frames of the first frame's length, whatever the later ones.
Managed::Enumerator LevelLoader::FillBarRoutine(float fraction)
{
    // At 60 frames a second step is 1 and the bar gains a sixtieth of the fraction per frame; at
    // 30 it is 2 and the gain a thirtieth. Either way the rise takes about a second if the frame
    // rate holds.
    const float step = VornaEngine::Time::GetDeltaTime() * 60.0f;
    co_yield VornaEngine::WaitForSeconds(0.7f);
    float shown = 0.0f;
    while (fraction >= shown)
    {
        Require(progressBar).SetValue(shown);
        co_yield nullptr;
        shown += fraction / (60.0f / step);
    }
    // The loop ends once shown has gone past the fraction, so the last value drawn may lie short
    // of it; this sets the exact end.
    Require(progressBar).SetValue(fraction);
}

Managed::Enumerator LevelLoader::CountPercentRoutine(float fraction)
{
    const float step = VornaEngine::Time::GetDeltaTime() * 60.0f;
    // The label starts a tenth of a second after the bar, which waits 0.7 s.
    co_yield VornaEngine::WaitForSeconds(0.8f);
    float shown = 0.0f;
    while (fraction >= shown)
    {
        Require(countLabel).SetText(PercentText(shown).Get());
        co_yield nullptr;
        shown += fraction / (60.0f / step);
    }
    Require(countLabel).SetText(PercentText(fraction).Get());
}

void LevelLoader::ShowLocked()
{
    Require(buttonCollider).SetEnabled(false);
    const char* unlockKey = UnlockKey();
    // Start comes here only with a key; the null case covers a call for an area without a lock and
    // gives 0.
    const int32_t needed = unlockKey != nullptr ? GameDataManager::CountStillNeeded(System::String::New(unlockKey).Get()) : 0;
    UILabel& label = Require(countLabel);
    label.SetColor(VornaEngine::Color{1.0f, 0.6666667f, 0.0f, 1.0f});
    // Only a count of 1 takes the singular text; 0 takes the plural.
    label.SetText(System::String::New((std::to_string(needed) + (needed == 1 ? Buttons::kNeededSingular : Buttons::kNeededPlural)).c_str()).Get());
}

void LevelLoader::OnClick()
{
    GameDataManager& data = Require(GameDataManager::GetInstance());
    // The active scene's name is read before the load below is requested, while this menu is still
    // the active scene.
    data.returnSceneName = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    data.SelectedLevel = System::String::New(GameNames::Scenes::kLevelList);
    data.SelectedArea = areaNumber;
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

VORNA_CLASS_BEGIN(LevelLoader, "", "LevelLoader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(areaNumber).Public();
    VORNA_FIELD(markers);
    VORNA_FIELD(progressBar);
    VORNA_FIELD(countLabel);
    VORNA_FIELD(buttonCollider);
    VORNA_FIELD(levels);
    VORNA_METHOD(Start);
    VORNA_METHOD(ShowProgress);
    VORNA_METHOD(ShowLocked);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(FillBarRoutine);
    VORNA_METHOD(CountPercentRoutine);
VORNA_CLASS_END

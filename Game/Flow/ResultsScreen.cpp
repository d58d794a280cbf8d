/*
 * Shows one level's results: title, best score, challenges and two tracks of medals, and after a
 * run counts up the score and reveals what was newly earned. SetUp finds the widgets by name;
 * ShowResults must follow, because it sets the level key and record that the later steps read.
 * Progress is stored as one integer per level key and suffix. FinishRun reads those flags before
 * and after saving and passes the differences to RevealProgress, which plays them one after
 * another. Both medal tracks go through the same code, told apart by the Track handed to it.
 */
#include "Game/Flow/ResultsScreen.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ScoreManager.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

using Managed::Ref;
using System::String;
namespace RunEndNames = GameNames::RunEnd;

namespace resultsscreen
{
// A step lasts two fixed updates, so a full count-up takes 240 of them.
constexpr int32_t kCountUpSteps = 120;
constexpr int32_t kBestColour = 9;
constexpr int32_t kNewBestColour = 4;


template<class T>
Ref<T> FindComponent(const char* objectName)
{
    return gamefind::FindObject(objectName)->GetComponent<T>();
}

// The array takes its length from the name list, and element i belongs to name i, so the order of
// the names decides which widget a tier or challenge index reaches.
template<class T, size_t N>
Ref<System::Array> FindComponents(const char* const (&names)[N])
{
    Ref<System::Array> found = System::Array::NewOf<Ref<T>>(N);
    for (size_t i = 0; i < N; ++i)
        found->SetRef(int32_t(i), FindComponent<T>(names[i]).Get());
    return found;
}

// The cast is unchecked: T has to be the element type the array was made with, and the index has
// to hold an object.
template<class T>
T& At(const Ref<System::Array>& array, int32_t index)
{
    return *static_cast<T*>(array->GetRef(index));
}

// Tiers are numbered from 1, so tier 1 is element 0.
int32_t Tier(System::Array* tiers, int32_t number)
{
    return tiers->At<int32_t>(number - 1);
}

// Reads any integer stored under the level's key plus a suffix; the best score comes through here
// as well as the 0 or 1 flags.
int32_t LevelFlag(const String* key, const char* suffix)
{
    return CloudPrefs::GetInt(gametext::Join(key, suffix).Get());
}
}

using namespace resultsscreen;

// One goal track: its label, term, thresholds, step and medals.
struct ResultsScreen::Track
{
    // Borrowed pointers into the screen's fields and the current level record, so a Track is built
    // for one call and not kept.
    UILabel* label;
    const char* term;
    System::Array* tiers;
    int32_t* step;
    System::Array* tweens;
    System::Array* medals;
};

// Both goal steps start at tier 1, the goal a level without medals shows first.
void ResultsScreen::Construct()
{
    bestScore = 0;
    revealStepDelay = 0.5f;
    goalStepA = 1;
    goalStepB = 1;
}

void ResultsScreen::SetUp()
{
    titleLabel = FindComponent<UILabel>(RunEndNames::kTitleLabel);
    bestLabel = FindComponent<UILabel>(RunEndNames::kBestLabel);
    // The score label may be absent from a scene, so it is looked up with a test, and ShowResults
    // tests it again before clearing it. The other widgets are used without one.
    if (Ref<VornaEngine::GameObject> scoreObject = gamefind::FindObject(RunEndNames::kScoreLabel))
        scoreLabel = scoreObject->GetComponent<UILabel>();
    Ref<VornaEngine::GameObject> bestObject = gamefind::FindObject(RunEndNames::kBestButton);
    bestButton = bestObject->GetComponent<UIButton>();
    bestTween = bestObject->GetComponent<UITweenBase>();
    scoreMedalTweens = FindComponents<UITweenBase>(RunEndNames::kScoreMedals);
    secondMedalTweens = FindComponents<UITweenBase>(RunEndNames::kSecondMedals);
    challengeSprites = FindComponents<UISprite>(RunEndNames::kChallengeSprites);
    goalLabelA = FindComponent<UILabel>(RunEndNames::kGoalLabelA);
    goalLabelB = FindComponent<UILabel>(RunEndNames::kGoalLabelB);
    challengeLabels = FindComponents<UILabel>(RunEndNames::kChallengeLabels);
    bestScore = LevelFlag(GameDataManager::Instance().ActiveLevelKey.Get(), GameNames::Scoring::kBestScoreSuffix);
    // In the level list the rider is not looked up, so scoreManager and challenges stay unset
    // there. RunScore and FinishRun use them unchecked and therefore belong to the level scenes.
    if (String::ToUTF8(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get()) != GameNames::Scenes::kLevelList)
    {
        Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
        scoreManager = riderObject->GetComponent<ScoreManager>();
        challenges = riderObject->GetComponent<ChallengeManager>();
    }
}

// levelRecord must be set before either track is built, since the thresholds are read from it; the
// goal buttons test for that first.
ResultsScreen::Track ResultsScreen::ScoreTrack()
{
    return Track{goalLabelA.Get(), RunEndNames::kScoreGoalTerm, levelRecord->scoreTiers.Get(), &goalStepA, scoreMedalTweens.Get(),
                 scoreMedals.Get()};
}

ResultsScreen::Track ResultsScreen::SecondTrack()
{
    return Track{goalLabelB.Get(), RunEndNames::kSecondGoalTerm, levelRecord->secondTiers.Get(), &goalStepB,
                 secondMedalTweens.Get(), secondMedals.Get()};
}

void ResultsScreen::ShowResults(String* key, bool withChallenges)
{
    // Puts the best button back to its plain colour and stops its tween, undoing the new-best look
    // FinishRun may have given it.
    bestButton->SetNormalColor(GameDataManager::Instance().menuColors->GetColor(kBestColour));
    bestTween->ResetToStart();
    bestTween->SetEnabled(false);
    // Ends count-ups and reveals still running for the level shown before, which would otherwise
    // go on writing their numbers and medals over this one.
    StopAllCoroutines();
    if (VornaEngine::Object::OperatorBool(scoreLabel.Get()))
        scoreLabel->SetText(String::New("").Get());
    GameDataManager::Instance().SetCurrentLevel(key);
    levelRecord = GameDataManager::Instance().FindLevelRecord(key);
    // Stored even when no record was found. The null record then makes the goal buttons do
    // nothing, and the title, medals and challenges keep what they showed before.
    levelKey = key;
    if (levelRecord == nullptr)
    {
        VornaEngine::Debug::LogMessage(String::New(core::string(RunEndNames::kUnknownLevel) + String::ToUTF8(key)).Get());
        return;
    }
    // Area and level number form the translation terms: for area 2, level 5, the title term is the
    // prefix, 2, the separator, 5 and the suffix. The challenge terms are built the same way, with
    // a suffix of their own for each challenge.
    const std::string level = std::to_string(levelRecord->areaNumber);
    const std::string number = std::to_string(levelRecord->levelNumber);
    const std::string title = RunEndNames::kTitlePrefix + level + RunEndNames::kTitleSeparator + number + RunEndNames::kTitleSuffix;
    titleLabel->SetText(gametext::UpperCase(TermLocalizer::GetTranslation(String::New(title.c_str()).Get()).Get()).Get());
    SetBestText(LevelFlag(key, GameNames::Scoring::kBestScoreSuffix));
    if (withChallenges)
    {
        for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
        {
            const std::string term = RunEndNames::kChallengePrefix + level + RunEndNames::kChallengeSeparator + number + RunEndNames::kChallengeSuffixes[i];
            At<UILabel>(challengeLabels, i).SetText(TermLocalizer::GetTranslationRtl(String::New(term.c_str()).Get()).Get());
        }
        // Has to follow the loop that sets the texts, because the layout measures their printed
        // size.
        LayOutChallengeLabels();
    }
    for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
    {
        // The flag suffixes run in one sequence: 0 to 3 for the score tiers, 4 to 7 for the second
        // track and from 8 on for the challenges. The second challenge, i = 1, therefore reads
        // suffix 9. A value other than 0 or 1 leaves the sprite unchanged.
        const int32_t done = LevelFlag(key, GameDataManager::FlagSuffix(2 * kTierCount + i).c_str());
        if (done == 1 || done == 0)
            At<UISprite>(challengeSprites, i).SetSpriteName(String::New(done == 1 ? RunEndNames::kMarkDoneSprite : RunEndNames::kMarkOpenSprite).Get());
    }
    // Step 0 hides the medals and shows the first goal; each earned tier then shows its medal and
    // moves the goal on. With tiers 1 and 2 earned, the track ends with two medals and the label
    // on tier 3.
    SetScoreTierTrack(0, false);
    for (int32_t i = 1; i <= kTierCount; ++i)
        if (LevelFlag(key, GameDataManager::FlagSuffix(i - 1).c_str()) == 1)
            SetScoreTierTrack(i, false);
    SetSecondTierTrack(0, false);
    for (int32_t i = 1; i <= kTierCount; ++i)
        if (LevelFlag(key, GameDataManager::FlagSuffix(kTierCount + i - 1).c_str()) == 1)
            SetSecondTierTrack(i, false);
}

// Fits the labels into a fixed column in two passes: first each takes its printed height, then the
// height left over is shared out and the labels are stacked.
void ResultsScreen::LayOutChallengeLabels()
{
    int32_t total = 0;
    for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
    {
        UILabel& label = At<UILabel>(challengeLabels, i);
        label.SetHeight(int32_t(label.GetPrintedSize().y));
        total += label.GetHeight();
    }
    // Whole-number division: 42 units left among four labels give 10 each, and 2 stay unused. If
    // the texts are taller than the column, the share is negative and the labels shrink instead.
    const int32_t spare = (RunEndNames::kChallengeColumnHeight - total) / LevelRecord::kChallengeCount;
    for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
    {
        UILabel& label = At<UILabel>(challengeLabels, i);
        label.SetHeight(label.GetHeight() + spare);
        if (i == 0)
            continue;
        UILabel& previous = At<UILabel>(challengeLabels, i - 1);
        Ref<VornaEngine::Transform> transform = label.GetTransform();
        VornaEngine::Vector3 position = transform->GetLocalPosition();
        // Placed from the label above, which already has its final height and position in this
        // pass, so the loop must run from the top down. With the previous label at -100 and 60
        // high, this one goes to -160 less the gap. The gaps are not taken from the shared height,
        // so the stack is longer than the column by three of them.
        position.y = previous.GetTransform()->GetLocalPosition().y - float(previous.GetHeight()) - float(RunEndNames::kChallengeGap);
        transform->SetLocalPosition(position);
    }
}

void ResultsScreen::SetBestText(int32_t value)
{
    bestLabel->SetText(gametext::ReplaceToken(TermLocalizer::GetTranslation(String::New(RunEndNames::kBestTerm).Get()).Get(),
                                                RunEndNames::kScorePlaceholder, std::to_string(value))
                           .Get());
}

void ResultsScreen::SetScoreTierTrack(int32_t step, bool animated)
{
    SetTierTrack(ScoreTrack(), step, animated);
}

void ResultsScreen::SetSecondTierTrack(int32_t step, bool animated)
{
    SetTierTrack(SecondTrack(), step, animated);
}

namespace resultsscreen
{
// The term, the step's text, the threshold and the closing text.
Ref<String> GoalText(const char* term, System::Array* tiers, int32_t threshold)
{
    // The step texts count from 0 while thresholds count from 1, hence the minus 1; threshold must
    // be at least 1.
    const core::string text = String::ToUTF8(TermLocalizer::GetTranslation(String::New(term).Get()).Get()) +
                              RunEndNames::kGoalStepTexts[threshold - 1] + std::to_string(Tier(tiers, threshold)) + RunEndNames::kGoalClosing;
    return String::New(text);
}
}

// Here step is the highest tier earned, and the label shows the goal after it. Step 2 shows the
// medal at index 1, writes tier 3's threshold and stores 3 as the goal on display. Steps outside 0
// to kTierCount are ignored.
void ResultsScreen::SetTierTrack(const Track& track, int32_t step, bool animated)
{
    if (step < 0 || step > kTierCount)
        return;
    // With the last tier earned there is no goal left, so the term stands alone and the stored
    // step becomes 0, which makes ShowNextGoal ignore further presses.
    if (step == kTierCount)
        track.label->SetText(TermLocalizer::GetTranslation(String::New(track.term).Get()).Get());
    else
        track.label->SetText(GoalText(track.term, track.tiers, step + 1).Get());
    *track.step = step == kTierCount ? 0 : step + 1;
    // Clears the whole track: an animated call rewinds the tweens, a plain one sets the medals'
    // scale to zero.
    if (step == 0)
    {
        for (int32_t i = 0; i < kTierCount; ++i)
        {
            UITweenBase& tween = *static_cast<UITweenBase*>(track.tweens->GetRef(i));
            if (animated)
                tween.ResetToStart();
            else
                tween.GetTransform()->SetLocalScale(VornaEngine::Vector3{0.0f, 0.0f, 0.0f});
        }
        return;
    }
    UITweenBase& tween = *static_cast<UITweenBase*>(track.tweens->GetRef(step - 1));
    // The animated way plays the tween and activates the medal object; the plain way jumps to full
    // scale, so a level opened from storage shows its medals at once.
    if (animated)
    {
        tween.PlayForward();
        RevealObject(static_cast<VornaEngine::GameObject*>(track.medals->GetRef(step - 1)));
    }
    else
        tween.GetTransform()->SetLocalScale(VornaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

void ResultsScreen::ShowNextGoal(const Track& track)
{
    const int32_t step = *track.step;
    if (step < 1 || step > kTierCount)
        return;
    // Walks the goals in a ring: 1, 2, 3, 4 and back to 1. Only the label and the stored step
    // change, so browsing does not touch the medals.
    const int32_t next = step == kTierCount ? 1 : step + 1;
    track.label->SetText(GoalText(track.term, track.tiers, next).Get());
    *track.step = next;
}

// The goal buttons step through a shown level's tiers; before any level is shown there are none.
void ResultsScreen::ShowNextStat()
{
    if (levelRecord.Get() != nullptr)
        ShowNextGoal(SecondTrack());
}

void ResultsScreen::ShowNextScoreStat()
{
    if (levelRecord.Get() != nullptr)
        ShowNextGoal(ScoreTrack());
}

// The revealed medal's widgets land on whole pixels before they show.
void ResultsScreen::RevealObject(VornaEngine::GameObject* object)
{
    gamerequire::Require(object).SetActive(true);
    XeloTools::SnapHierarchyToPixels(object->GetTransform().Get());
}

// Hands the shown level over to the game data and loads the loading scene, not the level; the
// level's own scene name is left in SelectedLevel. The current scene is noted first as the one to
// return to.
void ResultsScreen::StartLevel()
{
    GameDataManager& data = GameDataManager::Instance();
    data.AuxLevelText = levelKey;
    data.returnSceneName = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    data.CurrentLevelData = data.MakeLevelRecord(levelKey.Get());
    data.ActiveLevelKey = levelKey;
    data.SelectedLevel = data.CurrentLevelData->sceneName;
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(String::New(GameNames::Scenes::kLoading).Get());
}

int32_t ResultsScreen::RunScore()
{
    return scoreManager->get_RunScore();
}

void ResultsScreen::FinishRun()
{
    // Read before the score is submitted, since submitting may store the new best and the
    // comparison below would then find nothing to beat.
    bestScore = LevelFlag(levelKey.Get(), GameNames::Scoring::kBestScoreSuffix);
    scoreManager->SubmitHighScore();
    // If one of these keys reads 1, the method ends here: the high score has been submitted, but
    // no count-up runs and neither the finished flag nor the challenges are saved.
    for (const char* key : RunEndNames::kResultsOffKeys)
        if (VornaEngine::PlayerPrefs::GetIntOrZero(String::New(key).Get()) == 1)
            return;
    // Strictly less, so equalling the best score is not shown as a new one.
    if (bestScore < RunScore())
    {
        bestButton->SetNormalColor(GameDataManager::Instance().menuColors->GetColor(kNewBestColour));
        bestTween->PlayForward();
        StartCoroutineByName(String::New(RunEndNames::kCountUpBest).Get());
    }
    StartCoroutineByName(String::New(RunEndNames::kCountUpScore).Get());

    // The finished flag first, then B1–B4, A1–A4 and C1–C4.
    auto readFlags = [this](int32_t* values) {
        values[0] = LevelFlag(levelKey.Get(), RunEndNames::kFinishedSuffix);
        // Adding 4 and wrapping at 8 swaps the two groups: i = 0 reads suffix 4 and i = 4 reads
        // suffix 0. The second track so comes first in the values, the order RevealProgress
        // expects.
        for (int32_t i = 0; i < 2 * kTierCount; ++i)
            values[1 + i] = LevelFlag(levelKey.Get(), GameDataManager::FlagSuffix((i + kTierCount) % (2 * kTierCount)).c_str());
        for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
            values[1 + 2 * kTierCount + i] = LevelFlag(levelKey.Get(), GameDataManager::FlagSuffix(2 * kTierCount + i).c_str());
    };
    int32_t before[kComparedFlags];
    int32_t after[kComparedFlags];
    // Must come before the saves below; read after them, both sets would be equal and nothing
    // would be revealed.
    readFlags(before);
    // A finished run opens the level's successor and, in areas 1–4, the rest of the area's list.
    CloudPrefs::SetInt(gametext::Join(levelKey.Get(), RunEndNames::kFinishedSuffix).Get(), 1);
    if (levelRecord && levelRecord->areaNumber >= 1 && levelRecord->areaNumber <= 4)
        CloudPrefs::SetInt(String::New(RunEndNames::kAreaKeyPrefix + std::to_string(levelRecord->areaNumber)).Get(), 1);
    challenges->SaveChallengeProgress();
    readFlags(after);
    // One shorter than the compared flags, because the finished flag in front has nothing to
    // reveal. Flag i lands at i - 1, so the second track starts at index 0.
    Ref<System::Array> changed = System::Array::NewOf<bool>(kComparedFlags - 1);
    for (int32_t i = 1; i < kComparedFlags; ++i)
        changed->At<bool>(i - 1) = before[i] != after[i];
    StartCoroutine(String::New(RunEndNames::kRevealProgress).Get(), changed.Get());
}

// Counts from near zero up to the run's score, read once at the start. With a score of 1000, step
// 30 of 120 shows 250, and the last step shows the full 1000.
Managed::Enumerator ResultsScreen::CountUpBest()
{
    const int32_t target = RunScore();
    for (int32_t n = 1; n <= kCountUpSteps; ++n)
    {
        SetBestText(int32_t(float(n) / float(kCountUpSteps) * float(target)));
        co_yield VornaEngine::WaitForFixedUpdate();
        co_yield VornaEngine::WaitForFixedUpdate();
    }
}

// Uses the same steps and waits as CountUpBest, so on a new best the two numbers climb together.
Managed::Enumerator ResultsScreen::CountUpScore()
{
    const int32_t target = RunScore();
    for (int32_t n = 1; n <= kCountUpSteps; ++n)
    {
        scoreLabel->SetText(String::New(std::to_string(int32_t(float(n) / float(kCountUpSteps) * float(target)))).Get());
        co_yield VornaEngine::WaitForFixedUpdate();
        co_yield VornaEngine::WaitForFixedUpdate();
    }
}

void ResultsScreen::PlayRevealSound(int32_t index)
{
    At<VornaEngine::AudioSource>(revealSounds, index).PlayNoDelay();
}

Managed::Enumerator ResultsScreen::RevealProgress(System::Array* changed)
{
    // Held for the routine's life: the caller's reference ends with its call.
    Ref<System::Array> flags = changed;
    // These capture flags by reference, which holds across the waits because flags and the lambdas
    // live in the coroutine's frame. The layout is 0 to 3 for the second track, 4 to 7 for the
    // score track and 8 onwards for the challenges.
    auto second = [&](int32_t g) { return flags->At<bool>(g); };
    auto score = [&](int32_t g) { return flags->At<bool>(kTierCount + g); };
    for (int32_t g = 0; g < kTierCount; ++g)
    {
        // A tier without a change costs no delay. When both tracks gained the same tier, they
        // share one delay and appear together.
        if (!second(g) && !score(g))
            continue;
        co_yield VornaEngine::WaitForSeconds(revealStepDelay);
        if (second(g))
        {
            PlayRevealSound(g);
            // g counts from 0 and track steps from 1, so g = 2 reveals the third medal; the same
            // call moves the goal label on.
            SetSecondTierTrack(g + 1, true);
        }
        if (score(g))
        {
            PlayRevealSound(g);
            SetScoreTierTrack(g + 1, true);
        }
    }
    for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
    {
        if (!flags->At<bool>(2 * kTierCount + i))
            continue;
        co_yield VornaEngine::WaitForSeconds(revealStepDelay);
        // The challenges share one sound, the entry at the last challenge's index, whichever
        // challenge was met.
        PlayRevealSound(LevelRecord::kChallengeCount - 1);
        At<UISprite>(challengeSprites, i).SetSpriteName(String::New(RunEndNames::kMarkDoneSprite).Get());
        RevealObject(static_cast<VornaEngine::GameObject*>(challengeMarks->GetRef(i)));
    }
}

VORNA_CLASS_BEGIN(ResultsScreen, "", "ResultsScreen", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(titleLabel);
    VORNA_FIELD(bestLabel);
    VORNA_FIELD(scoreLabel);
    VORNA_FIELD(bestButton);
    VORNA_FIELD(bestTween);
    // The array fields are declared as plain System::Array, so the element type has to be given to
    // the runtime here. It must match the type the code casts the elements to.
    VORNA_FIELD(scoreMedalTweens).Type(Managed::ClassOf<UITweenBase>::Get().GetArrayClass());
    VORNA_FIELD(secondMedalTweens).Type(Managed::ClassOf<UITweenBase>::Get().GetArrayClass());
    VORNA_FIELD(challengeSprites).Type(Managed::ClassOf<UISprite>::Get().GetArrayClass());
    VORNA_FIELD(goalLabelA);
    VORNA_FIELD(goalLabelB);
    VORNA_FIELD(challengeLabels).Type(Managed::ClassOf<UILabel>::Get().GetArrayClass());
    VORNA_FIELD(scoreManager);
    VORNA_FIELD(challenges);
    VORNA_FIELD(revealSounds).Public().Type(Managed::ClassOf<VornaEngine::AudioSource>::Get().GetArrayClass());
    VORNA_FIELD(scoreMedals).Public().Type(Managed::ClassOf<VornaEngine::GameObject>::Get().GetArrayClass());
    VORNA_FIELD(secondMedals).Public().Type(Managed::ClassOf<VornaEngine::GameObject>::Get().GetArrayClass());
    VORNA_FIELD(challengeMarks).Public().Type(Managed::ClassOf<VornaEngine::GameObject>::Get().GetArrayClass());
    VORNA_FIELD(levelRecord);
    VORNA_FIELD(levelKey);
    VORNA_FIELD(bestScore);
    VORNA_FIELD(revealStepDelay);
    VORNA_FIELD(goalStepA);
    VORNA_FIELD(goalStepB);
    // Construct is registered as the constructor, which is how the starting step, delay and score
    // values get set.
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(ShowResults);
    VORNA_METHOD(FinishRun);
    VORNA_METHOD(ShowNextStat);
    VORNA_METHOD(ShowNextScoreStat);
    VORNA_METHOD(StartLevel);
    VORNA_METHOD(SetScoreTierTrack);
    VORNA_METHOD(SetSecondTierTrack);
    VORNA_METHOD(RevealObject);
    VORNA_METHOD(CountUpBest);
    VORNA_METHOD(CountUpScore);
    VORNA_METHOD(RevealProgress);
VORNA_CLASS_END

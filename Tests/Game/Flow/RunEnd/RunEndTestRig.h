// The run-end tests' level: the scoring level (a rider with its score and challenge managers, the
// UI manager, sixty level records, "lvl_1_2" active) with the results panel's named objects and
// its scene-set parts (reveal sounds, medals and challenge marks, all inactive), the level flow
// on the rider and the UI manager's run-end parts. The menu colours 4 and 9 are told apart by red.
// Log lines are collected.
#pragma once

#include <string>
#include <vector>

#include "Game/Flow/LevelSelect.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/Scoring/ScoringTestRig.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

namespace RunEnd = GameNames::RunEnd;

inline std::vector<std::string>& RunEndLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

class RunEndTest : public ScoringTest
{
protected:
    static void CollectLog(const char* message, const char*, LogType, bool) { RunEndLog().push_back(message); }

    void SetUp() override
    {
        ScoringTest::SetUp();
        RunEndLog().clear();
        RegisterLogMessageCallback(&CollectLog);
        m_Data->menuColors = Managed::New<MenuColorSet>();
        m_Data->menuColors->color4 = VornaEngine::Color{0.4f, 0.0f, 0.0f, 1.0f};
        m_Data->menuColors->color9 = VornaEngine::Color{0.9f, 0.0f, 0.0f, 1.0f};
        LevelRecord& record = *m_Data->CurrentLevelData;
        for (int32_t k = 0; k < 4; ++k)
        {
            record.scoreTiers->At<int32_t>(k) = 100 * (k + 1);
            record.secondTiers->At<int32_t>(k) = 10 * (k + 1);
        }
        for (const char* name : {RunEnd::kTitleLabel, RunEnd::kBestLabel, RunEnd::kScoreLabel, RunEnd::kGoalLabelA, RunEnd::kGoalLabelB})
            Make(name).AddComponentOfType<UILabel>()->SetEnabled(false);
        for (const char* name : RunEnd::kChallengeLabels)
            Make(name).AddComponentOfType<UILabel>()->SetEnabled(false);
        VornaEngine::GameObject& best = Make(RunEnd::kBestButton);
        best.AddComponentOfType<UIButton>();
        best.AddComponentOfType<TweenScale>()->SetEnabled(false);
        for (const char* const* names : {RunEnd::kScoreMedals, RunEnd::kSecondMedals})
            for (int32_t k = 0; k < 4; ++k)
                Make(names[k]).AddComponentOfType<TweenScale>()->SetEnabled(false);
        for (const char* name : RunEnd::kChallengeSprites)
            Make(name).AddComponentOfType<UISprite>()->SetEnabled(false);
        VornaEngine::GameObject& panel = Make(GameNames::ResultsScreenTexts::kResultsObject);
        m_Results = panel.AddComponentOfType<ResultsScreen>().Get();
        m_Results->revealSounds = System::Array::NewOf<Managed::Ref<VornaEngine::AudioSource>>(4);
        for (int32_t k = 0; k < 4; ++k)
            m_Results->revealSounds->SetRef(k, Make("RevealSound").AddComponentOfType<VornaEngine::AudioSource>().Get());
        m_Results->scoreMedals = Inactive("MedalA");
        m_Results->secondMedals = Inactive("MedalB");
        m_Results->challengeMarks = Inactive("Mark");
    }
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Made);
        UnregisterLogMessageCallback(&CollectLog);
        ScoringTest::TearDown();
    }
    VornaEngine::GameObject& Make(const char* name) { return MakeManagedGameObject(m_Made, name); }
    Managed::Ref<System::Array> Inactive(const char* name)
    {
        Managed::Ref<System::Array> objects = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(4);
        for (int32_t k = 0; k < 4; ++k)
        {
            VornaEngine::GameObject& object = Make(name);
            object.SetActive(false);
            objects->SetRef(k, &object);
        }
        return objects;
    }
    static std::string TextOf(const UILabel* label) { return System::String::ToUTF8(label->GetText().Get()); }
    static VornaEngine::GameObject& At(System::Array* objects, int32_t index)
    {
        return *static_cast<VornaEngine::GameObject*>(objects->GetRef(index));
    }
    static float MedalScale(System::Array* tweens, int32_t index)
    {
        return static_cast<UITweenBase*>(tweens->GetRef(index))->GetTransform()->GetLocalScale().x;
    }
    static void SetFlag(const std::string& key, int32_t value) { CloudPrefs::SetInt(Text(key).Get(), value); }
    static int32_t Flag(const std::string& key) { return CloudPrefs::GetInt(Text(key).Get()); }
    static std::string Key(const char* suffix) { return std::string(kLevelKey) + suffix; }

    ResultsScreen* m_Results = nullptr;
    ManagedGameObjects m_Made;
};

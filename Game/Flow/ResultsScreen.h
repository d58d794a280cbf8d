// ResultsScreen: the level details and run results panel. Here only its score-tier goal label,
// which ShowNextScoreStat cycles through the level's four thresholds without changing medals.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class LevelRecord;
class UILabel;

class ResultsScreen : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ResultsScreen, VornaEngine::GameBehaviour)
public:
    // From step s (1-4) the label names threshold s + 1 (threshold 1 after 4) and the step
    // follows; with every goal reached (step 0) nothing changes.
    void ShowNextScoreStat();

    Managed::Ref<LevelRecord> levelRecord;
    Managed::Ref<UILabel> goalLabelA;
    int32_t goalStepA = 1;
};

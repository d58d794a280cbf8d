// ResultsStatButton: steps the level list's results panel to its next statistic.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ResultsScreen;

class ResultsStatButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ResultsStatButton, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnClick();

    Managed::Ref<ResultsScreen> results;
};

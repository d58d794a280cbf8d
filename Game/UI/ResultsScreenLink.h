// ResultsScreenLink: a scene binding to the results panel: its action shows the panel's next
// score goal.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ResultsScreen;

class ResultsScreenLink : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ResultsScreenLink, VornaEngine::GameBehaviour)
public:
    // The results panel on its named object; a scene without it raises NullReferenceException.
    void Start();
    void OnClick();

    Managed::Ref<ResultsScreen> results;
};

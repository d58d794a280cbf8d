// ScreenLayoutScaler: on tablets (by device generation, or the reduced-quality device flag) a
// menu takes its taller layout: its own widget becomes 800 × 1400 in place, and the linked widget
// grows by 250 and moves 125 down.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIWidget;

class ScreenLayoutScaler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScreenLayoutScaler, VornaEngine::GameBehaviour)
public:
    void Start();
    static bool TabletLayout();

    Managed::Ref<UIWidget> widget;
    Managed::Ref<UIWidget> linkedWidget;
};

// UISliderColors: tints a widget along the value of the progress bar on its object (or, without
// a bar, the fill amount of its sprite), blending between evenly spaced colour stops. The
// widget's own alpha is kept.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UIProgressBar;
class UISpriteBase;
class UIWidget;

class UISliderColors : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UISliderColors, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    Managed::Ref<UIWidget> tintTarget;
    Managed::Ref<System::Array> colors;
    Managed::Ref<UIProgressBar> bar;
    Managed::Ref<UISpriteBase> sprite;
};

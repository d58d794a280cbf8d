// UICenterScrollViewOnClick: sits on a scroll view's item and centres the view on it when it is
// clicked, through the centring component above it when there is one.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UICenterScrollViewOnClick : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UICenterScrollViewOnClick, VornaEngine::GameBehaviour)
public:
    void OnClick();
};

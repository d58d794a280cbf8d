// The wide-screen adjusters: on a screen more than twice as wide as it is high, each changes its
// object's layout once at start (an anchor's offset, the anchor shifted left, the widget's bottom
// edge, or the scale). Otherwise they do nothing.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

class WideScreenAdjuster
{
public:
    // The screen's width over its height is above 2.
    static bool IsWideScreen();
};

// Gives the object's anchor `offset` as its relative offset and enables it.
class WideScreenAnchorOffset : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WideScreenAnchorOffset, VornaEngine::GameBehaviour)
public:
    void Start();

    VornaEngine::Vector2 offset;
};

// Moves the object's anchor a tenth of the screen to the left and enables it.
class WideScreenAnchorShift : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WideScreenAnchorShift, VornaEngine::GameBehaviour)
public:
    void Start();
};

// Ties the widget's bottom edge to the middle of its target, 1100 below.
class WideScreenBottomAnchor : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WideScreenBottomAnchor, VornaEngine::GameBehaviour)
public:
    void Start();
};

class WideScreenScale : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WideScreenScale, VornaEngine::GameBehaviour)
public:
    void Start();

    float scale;
};

// The riding-scene UI fixture's one script: at start it makes the game data and the achievement
// service the UI manager needs, the toolkit's UI tree (root, UI camera, panel) and the riding
// scene's UI under its panel, whose score label it gives the built-in font, an area at the
// screen's centre and the front depth; the UI manager's own start-up follows in the next frame.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace BmxSamples
{
class RidingUIFixture : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RidingUIFixture, VornaEngine::GameBehaviour)
public:
    // The score label's area in virtual pixels around the root panel's centre (x0, y0, x1, y1).
    static constexpr VornaEngine::Vector4 kScoreArea{-120.0f, -40.0f, 120.0f, 40.0f};
    static constexpr int32_t kScoreFontSize = 60;

    void Start();
};
}

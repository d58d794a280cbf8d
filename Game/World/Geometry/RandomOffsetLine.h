// RandomOffsetLine: a two-point line between two objects, both ends moved by one random offset
// (each end scaled by its own factor) whenever RandomOffset is called, laid again on the next
// frame. Its colours take the alpha its own clip animates, every frame.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Animation;
class LineRenderer;
}

class RandomOffsetLine : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RandomOffsetLine, VornaEngine::GameBehaviour)
public:
    void Construct();
    // Takes the line and the animation and sets the clip's speed.
    void Start();
    // Draws x, y and z in that order, each within ± its range.
    void RandomOffset();
    void Update();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> firstEnd;
    Managed::Ref<VornaEngine::GameObject> secondEnd;
    VornaEngine::Color startColour;
    VornaEngine::Color endColour;
    float xRange;
    float yRange;
    float zRange;
    float startWidth;
    float endWidth;
    float firstEndOffsetScale;
    float secondEndOffsetScale;
    Managed::Ref<VornaEngine::LineRenderer> line;
    Managed::Ref<VornaEngine::Animation> animation;
    bool dirty;
    VornaEngine::Vector3 offset;
    float alpha;
    float animationSpeed;
};

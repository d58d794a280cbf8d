/*
 * Choosing an offset and drawing it are separate steps: RandomOffset stores the offset and raises
 * dirty, and the next Update reads both end positions, lays the two points and lowers dirty.
 * Colours go to the renderer on every Update, outside the dirty test, because alpha changes
 * between layings. Start has to run before Update, as it fetches the line renderer that Update
 * needs.
 */
#include "Game/World/Geometry/RandomOffsetLine.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/LineRenderer.h"

using gamerequire::Require;
using VornaEngine::Vector3;

void RandomOffsetLine::Construct()
{
    startColour = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    endColour = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    startWidth = 1.0f;
    endWidth = 1.0f;
    firstEndOffsetScale = 1.0f;
    secondEndOffsetScale = 1.0f;
    // Starts raised so the first Update lays the line even if RandomOffset has not been called.
    dirty = true;
    animationSpeed = 1.0f;
}

void RandomOffsetLine::Start()
{
    line = GetComponent<VornaEngine::LineRenderer>();
    animation = GetComponent<VornaEngine::Animation>();
    // The speed is applied once, so a change to animationSpeed after Start does not reach the
    // clip.
    Require(Require(animation).GetState(System::String::New(GameNames::OffsetLine::kClip).Get())).SetSpeed(animationSpeed);
}

// A range of 2 gives −2 to 2, and a range of 0 leaves that axis unmoved. Of two calls before the
// next Update only the later offset is drawn.
void RandomOffsetLine::RandomOffset()
{
    const float x = VornaEngine::Random::Range(-xRange, xRange);
    const float y = VornaEngine::Random::Range(-yRange, yRange);
    const float z = VornaEngine::Random::Range(-zRange, zRange);
    offset = Vector3{x, y, z};
    dirty = true;
}

void RandomOffsetLine::Update()
{
    VornaEngine::LineRenderer& renderer = Require(line);
    if (dirty)
    {
        dirty = false;
        // The ends are read only while dirty, so an object that moves afterwards does not take the
        // line with it until the next RandomOffset.
        const Vector3 first = Require(Require(firstEnd).GetTransform()).GetPosition();
        const Vector3 second = Require(Require(secondEnd).GetTransform()).GetPosition();
        // With the end at (10, 0, 0), an offset of (2, 0, −1) and a scale of 0.5, the point lands
        // at (11, 0, −0.5).
        renderer.SetPosition(0, first + offset * firstEndOffsetScale);
        renderer.SetPosition(1, second + offset * secondEndOffsetScale);
        renderer.SetWidth(startWidth, endWidth);
    }
    // The alpha members of startColour and endColour are ignored; the alpha field replaces both.
    renderer.SetColors(VornaEngine::Color{startColour.r, startColour.g, startColour.b, alpha},
                       VornaEngine::Color{endColour.r, endColour.g, endColour.b, alpha});
}

VORNA_CLASS_BEGIN(RandomOffsetLine, "", "RandomOffsetLine", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(firstEnd).Public();
    VORNA_FIELD(secondEnd).Public();
    VORNA_FIELD(startColour).Public();
    VORNA_FIELD(endColour).Public();
    VORNA_FIELD(xRange).Public();
    VORNA_FIELD(yRange).Public();
    VORNA_FIELD(zRange).Public();
    VORNA_FIELD(startWidth).Public();
    VORNA_FIELD(endWidth).Public();
    VORNA_FIELD(firstEndOffsetScale).Public();
    VORNA_FIELD(secondEndOffsetScale).Public();
    VORNA_FIELD(line);
    VORNA_FIELD(animation);
    VORNA_FIELD(dirty);
    VORNA_FIELD(offset);
    VORNA_FIELD(alpha).Public();
    VORNA_FIELD(animationSpeed).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(RandomOffset);
    VORNA_METHOD(Update);
VORNA_CLASS_END

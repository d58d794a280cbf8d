// CurveAnimator: drives one float property of its image's material along an animation curve
// over a set duration (a timed fade or wipe), in game time or real time. A play raises
// onStarted, pushes the curve's value each frame (the value at the very end is not pushed) and
// raises onFinished; with pingPong the curve flips and plays again without events; with
// reverseAfterPlay it flips for the next play. `inverted` records that the curve is the flipped
// form of the authored one (flipped: 1 − value, tangents negated).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class AnimationCurve;
class Texture;
namespace Events
{
class PersistentEvent;
}
}
class CurveAnimatorImage;
namespace VornaEngine
{
class Material;
struct Color;
}
namespace VornaEngine::UI
{
class RawImage;
}

class CurveAnimator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CurveAnimator, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnEnable() { Refresh(); }
    void OnValidate();

    void Play();
    void SetSource(VornaEngine::Texture* texture);
    void SetColor(float r, float g, float b, float a);
    void SetTexture(VornaEngine::Texture* texture);
    void InvertCurve() { curve = Flipped(curve.Get()); }
    // The material's integer, texture and float properties from the fields.
    void Refresh();
    Managed::Enumerator Animate();

    // A new curve: each key at its time with value 1 − value and both tangents negated.
    static Managed::Ref<VornaEngine::AnimationCurve> Flipped(VornaEngine::AnimationCurve* curve);

    Managed::Ref<VornaEngine::Texture> get_SourceTexture() { return sourceTexture; }
    void set_SourceTexture(VornaEngine::Texture* texture) { SetSource(texture); }
    float get_Duration() const { return duration; }
    bool get_PlayOnStart() const { return playOnStart; }
    void set_PlayOnStart(bool value) { playOnStart = value; }
    bool get_ReverseAfterPlay() const { return reverseAfterPlay; }
    void set_ReverseAfterPlay(bool value) { reverseAfterPlay = value; }
    bool get_Inverted() const { return inverted; }
    void set_Inverted(bool value) { inverted = value; }
    bool get_MaterialToggle() const { return materialToggle; }
    void set_MaterialToggle(bool value) { materialToggle = value; }
    bool get_UseRealtime() const { return useRealtime; }
    void set_UseRealtime(bool value) { useRealtime = value; }
    Managed::Ref<VornaEngine::AnimationCurve> get_Curve() { return curve; }
    void set_Curve(VornaEngine::AnimationCurve* value) { curve = value; }
    float get_Value() const { return value; }
    void set_Value(float newValue) { value = newValue; }

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Texture> sourceTexture;
    float duration;
    bool playOnStart;
    bool reverseAfterPlay;
    bool inverted;
    bool materialToggle;
    bool useRealtime;
    bool pingPong;
    Managed::Ref<VornaEngine::AnimationCurve> curve;
    float value;
    Managed::Ref<VornaEngine::Events::PersistentEvent> onStarted;
    Managed::Ref<VornaEngine::Events::PersistentEvent> onFinished;

private:
    // The raw image on the object; null on a renderer-drawn banner, whose CurveAnimatorImage
    // stands in for it.
    Managed::Ref<VornaEngine::UI::RawImage> Image();
    // The image's material, colour and texture, of the raw image, else of the stand-in (none of
    // either raises NullReferenceException).
    Managed::Ref<VornaEngine::Material> ImageMaterial();
    void SetImageColor(const VornaEngine::Color& color);
    void SetImageTexture(VornaEngine::Texture* texture);
    float Now() const;
    void FlipCurve();
};

/*
 * Plays a curve into a material property by coroutine. Play sets the starting value and starts
 * Animate, which samples the curve against the elapsed share of the duration and writes each
 * sample to the material. The curve, its inverted flag and the current value outlive a play, so a
 * flip at the end of one play shapes the next. Material, colour and texture requests go through
 * helpers that use the raw image when there is one and CurveAnimatorImage otherwise, so the
 * playing code is the same for both.
 */
#include "Game/World/Movers/CurveAnimator.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/World/Movers/CurveAnimatorImage.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

using Managed::Ref;
namespace CurveNames = GameNames::World;

// Both events are created here because Play and Animate invoke them without a null check.
void CurveAnimator::Construct()
{
    duration = 1.0f;
    playOnStart = true;
    onStarted = Managed::New<VornaEngine::Events::PersistentEvent>();
    onStarted->Construct();
    onFinished = Managed::New<VornaEngine::Events::PersistentEvent>();
    onFinished->Construct();
}

// Builds a new curve and leaves the source untouched. A key at time 0.25 with value 0.2 and slopes
// of 3 becomes value 0.8 with slopes of -3 at the same time. Negating the slopes keeps the shape a
// true mirror; with the values alone mirrored, the curve would bend the wrong way between keys.
Ref<VornaEngine::AnimationCurve> CurveAnimator::Flipped(VornaEngine::AnimationCurve* source)
{
    const int32_t count = source->GetLength();
    Ref<System::Array> keys = System::Array::NewOf<VornaEngine::Keyframe>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const VornaEngine::Keyframe key = source->GetKey_Internal(i);
        keys->At<VornaEngine::Keyframe>(i) = VornaEngine::Keyframe{key.time, 1.0f - key.value, -key.inSlope, -key.outSlope};
    }
    Ref<VornaEngine::AnimationCurve> flipped = Managed::New<VornaEngine::AnimationCurve>();
    flipped->ConstructWithKeys(keys.Get());
    return flipped;
}

// Flag and curve change together so that the flag keeps telling which form the curve is in; a
// second call brings both back.
void CurveAnimator::FlipCurve()
{
    inverted = !inverted;
    curve = Flipped(curve.Get());
}

void CurveAnimator::Start()
{
    // The stored curve is the authored one; a stored inverted flag asks for its flipped form.
    if (inverted)
        curve = Flipped(curve.Get());
    // The flip above has to come first, because Play samples the curve straight away.
    if (playOnStart)
        Play();
}

// Refresh calls this as well, so a negative duration is also raised to zero when the component is
// enabled.
void CurveAnimator::OnValidate()
{
    if (duration < 0.0f)
        duration = 0.0f;
}

void CurveAnimator::Play()
{
    // The starting value is rounded to an end of the range: a curve that begins at 0.8 gives 1,
    // one that begins at 0.3 or exactly 0.5 gives 0. It goes into the field only; the material is
    // written by Animate or Refresh.
    value = curve->Evaluate(0.0f) > 0.5f ? 1.0f : 0.0f;
    if (!pingPong)
        onStarted->Invoke();
    StartCoroutineFromEnumerator(Managed::AsObject(Animate().Get()));
}

Managed::Enumerator CurveAnimator::Animate()
{
    // Material and property name are fetched once and kept for the whole play, so a material
    // swapped in midway is not picked up until the next one.
    Ref<VornaEngine::Material> material = ImageMaterial();
    Ref<System::String> property = System::String::New(CurveNames::kCurveFloatProperty);
    // Elapsed time is a difference of two clock readings, so useRealtime must not change during a
    // play: the readings would come from different clocks.
    const float start = Now();
    for (float elapsed = Now() - start; elapsed < duration; elapsed = Now() - start)
    {
        // With a duration of 2, an elapsed time of 0.5 samples the curve at 0.25. The loop
        // condition keeps the sample point below 1 and also keeps a zero duration from reaching
        // this division.
        value = curve->Evaluate(elapsed / duration);
        material->SetFloatByName(property.Get(), value);
        co_yield nullptr;
    }
    // Each leg is a coroutine of its own: this one flips the curve, starts the next and ends. The
    // return means that reverseAfterPlay and onFinished have no effect while pingPong is set.
    if (pingPong)
    {
        FlipCurve();
        Play();
        co_return;
    }
    // Flipping before the event lets a listener that calls Play from onFinished get the reversed
    // curve.
    if (reverseAfterPlay)
        FlipCurve();
    onFinished->Invoke();
}

// The texture is kept in the field as well as written to the material, so that a later Refresh
// writes the same one again.
void CurveAnimator::SetSource(VornaEngine::Texture* texture)
{
    sourceTexture = texture;
    ImageMaterial()->SetTextureByName(System::String::New(CurveNames::kCurveTextureProperty).Get(), texture);
}

void CurveAnimator::SetColor(float r, float g, float b, float a)
{
    SetImageColor(VornaEngine::Color{r, g, b, a});
}

// Changes the image's own texture and leaves sourceTexture alone, unlike SetSource.
void CurveAnimator::SetTexture(VornaEngine::Texture* texture)
{
    SetImageTexture(texture);
}

// Writes the stored state to the material in one go, which brings it back in step after fields
// were set directly, as most of the setters do.
void CurveAnimator::Refresh()
{
    Ref<VornaEngine::Material> material = ImageMaterial();
    material->SetIntAsFloatByName(System::String::New(CurveNames::kCurveToggleProperty).Get(), materialToggle ? 1 : 0);
    material->SetTextureByName(System::String::New(CurveNames::kCurveTextureProperty).Get(), sourceTexture.Get());
    material->SetFloatByName(System::String::New(CurveNames::kCurveFloatProperty).Get(), value);
    OnValidate();
}

Ref<VornaEngine::UI::RawImage> CurveAnimator::Image()
{
    return GetComponent<VornaEngine::UI::RawImage>();
}

Ref<VornaEngine::Material> CurveAnimator::ImageMaterial()
{
    if (Ref<VornaEngine::UI::RawImage> image = Image())
        return image->GetDrawMaterial();
    return GetComponent<CurveAnimatorImage>()->GetMaterial();
}

void CurveAnimator::SetImageColor(const VornaEngine::Color& color)
{
    if (Ref<VornaEngine::UI::RawImage> image = Image())
        image->SetTintColor(color);
    else
        GetComponent<CurveAnimatorImage>()->SetColor(color);
}

void CurveAnimator::SetImageTexture(VornaEngine::Texture* texture)
{
    if (Ref<VornaEngine::UI::RawImage> image = Image())
        image->SetTexture(texture);
    else
        GetComponent<CurveAnimatorImage>()->SetTexture(texture);
}

float CurveAnimator::Now() const
{
    return useRealtime ? VornaEngine::Time::GetRealtimeSinceStartup() : VornaEngine::Time::GetTime();
}

VORNA_CLASS_BEGIN(CurveAnimator, "", "CurveAnimator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(sourceTexture).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(playOnStart).Public();
    VORNA_FIELD(reverseAfterPlay).Public();
    VORNA_FIELD(inverted).Public();
    VORNA_FIELD(materialToggle).Public();
    VORNA_FIELD(useRealtime).Public();
    VORNA_FIELD(pingPong).Public();
    VORNA_FIELD(curve).Public();
    VORNA_FIELD(value).Public();
    VORNA_FIELD(onStarted).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnValidate);
    VORNA_METHOD(Play);
    VORNA_METHOD(SetSource);
    VORNA_METHOD(SetColor);
    VORNA_METHOD(SetTexture);
    VORNA_METHOD(InvertCurve);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(Animate);
    VORNA_METHOD(get_SourceTexture);
    VORNA_METHOD(set_SourceTexture);
    VORNA_METHOD(get_Duration);
    VORNA_METHOD(get_PlayOnStart);
    VORNA_METHOD(set_PlayOnStart);
    VORNA_METHOD(get_ReverseAfterPlay);
    VORNA_METHOD(set_ReverseAfterPlay);
    VORNA_METHOD(get_Inverted);
    VORNA_METHOD(set_Inverted);
    VORNA_METHOD(get_MaterialToggle);
    VORNA_METHOD(set_MaterialToggle);
    VORNA_METHOD(get_UseRealtime);
    VORNA_METHOD(set_UseRealtime);
    VORNA_METHOD(get_Curve);
    VORNA_METHOD(set_Curve);
    VORNA_METHOD(get_Value);
    VORNA_METHOD(set_Value);
VORNA_CLASS_END

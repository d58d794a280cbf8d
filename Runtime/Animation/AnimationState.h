// The play head of one clip inside one legacy Animation component: local time, speed, wrap
// mode, layer and weight, fades, the stop at the end of a non-looping clip, and the clip's
// events fired as the time passes them. Not an engine object: the component owns its states
// and scripts reach them through a managed handle object.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class Animation;
class AnimationClip;

class AnimationState
{
public:
    enum : uint16_t
    {
        kFading = 0x0001,
        kEnabled = 0x0002,
        kStopWhenFaded = 0x0004,
        kAutoCleanup = 0x0008,
        kOwnsCurves = 0x0010,
        kAutoFadeOutStarted = 0x0020,
        kMarkedForDeletion = 0x0040,
        kHasEvents = 0x0080,
        kIsClone = 0x0100,
        // The event cursor, two bits.
        kCursorMask = 0x0600,
        kCursorSearch = 0x0200,
        kCursorNoEventAhead = 0x0400,
        kCursorParked = 0x0600,
    };
    enum : uint32_t
    {
        kDirtyBindings = 1,
        kDirtySort = 2,
    };
    enum WrapMode : int32_t
    {
        kWrapDefault = 0,
        kWrapOnce = 1,
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampForever = 8,
    };
    // The weight a state gets for the last sample after it stopped: just above the sampler's
    // threshold of 0.0001.
    static constexpr float kFinalSampleWeight = 0.0001001f;

    AnimationState();
    // Unlinks from the clip, frees an owned curve array and releases the managed handle (whose
    // native pointer is cleared, so later script access fails cleanly).
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const char* name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime);
    void SetTime(double time);
    void SetSpeed(float speed);
    void SetWrapMode(int32_t wrapMode);
    void SetEnabled(bool enabled);
    void Stop();
    void SetupFade(bool stopWhenFaded, float target, float length);
    void SetWeightImmediate(bool stopWhenFaded, float weight);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    void SetLayer(int32_t layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kDirtySort;
    }
    void SetBlendMode(int32_t blendMode) { m_BlendMode = blendMode; }
    void SetWeight(float weight) { m_Weight = weight; }

    // Advances an enabled state; true when a fade finished and stopped it during this call.
    bool UpdateAnimationState(double globalTime, Animation& animation);

    void BeginFinalSample();
    void EndFinalSample();

    // The clip's clean-up and reload hook: the range and the event bit follow the clip.
    void ClipChanged(AnimationClip* clip);

    static float WrapTime(float start, float stop, int32_t wrapMode, float time);

    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetWeight() const { return m_Weight; }
    float GetSpeed() const { return m_Speed; }
    int32_t GetLayer() const { return m_Layer; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeStop() const { return m_RangeStop; }
    float GetStopTime() const { return m_StopTime; }
    AnimationClip* GetClip() const { return m_Clip; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const core::string& name) { m_ParentName = name; }
    uint16_t GetFlags() const { return m_Flags; }
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool IsMarkedForDeletion() const { return (m_Flags & kMarkedForDeletion) != 0; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }
    void SetFlags(uint16_t bits) { m_Flags |= bits; }
    int32_t GetNextEvent() const { return m_NextEvent; }
    uint16_t GetCursorState() const { return m_Flags & kCursorMask; }
    // Change bits for the owning component, taken (read and cleared) by it.
    uint32_t TakeDirtyMask()
    {
        const uint32_t mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    ScriptingGCHandle& GetScriptHandle() { return m_ScriptHandle; }

    // The per-bound-curve array the sampler fills: entry k is the clip curve animating bound
    // curve k, or null. A clone shares its parent's array without owning it.
    const void** GetCurves() const { return m_Curves; }
    void SetCurves(const void** curves, bool owned);

private:
    void SetCursorState(uint16_t state) { m_Flags = static_cast<uint16_t>((m_Flags & ~kCursorMask) | state); }
    void UpdateStopTime();
    void FreeCurves();
    bool UpdateFading(bool force, float deltaTime);
    bool UpdateAutoFadeOut(float deltaTime);
    // False when an event handler took control of the time.
    bool FireEvents(bool forward, float to, float base, float baseTime, bool reversed, float wrappedBefore, Animation& animation);
    int32_t EventCount() const;

    ScriptingGCHandle m_ScriptHandle;
    const void** m_Curves;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastGlobalTime;
    int32_t m_Layer;
    float m_Speed;
    float m_EffectiveSpeed;
    float m_StopTime;
    float m_FadeOutLength;
    float m_FadeTarget;
    uint16_t m_Flags;
    int32_t m_NextEvent;
    uint32_t m_DirtyMask;
    int32_t m_WrapMode;
    int32_t m_BlendMode;
    float m_FadeSpeed;
    float m_SavedTime;
    float m_SavedWeight;
    float m_RangeStart;
    float m_RangeStop;
    AnimationClip* m_Clip;
    ListNode<AnimationState> m_ClipLink;
    core::string m_Name;
    core::string m_ParentName;
};

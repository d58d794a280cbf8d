// VornaEngine.Experimental.Director.CustomAnimationPlayable: the base of script-written animation
// playables. The engine creates every instance and gives it its handle through SetHandle (by
// that name); a script constructing one raises InvalidOperationException. The handle calls and
// the input-list management go to the director's playable calls on the handle.
#pragma once

#include "ScriptingAPI/Director/FrameData.h"
#include "ScriptingAPI/Director/Playable.h"

namespace VornaEngine
{
namespace Experimental
{
namespace Director
{
class CustomAnimationPlayable : public ScriptPlayable
{
    VORNA_CLASS(CustomAnimationPlayable, ScriptPlayable)
public:
    void Construct();
    void SetHandle(int32_t version, intptr_t node);
    void Destroy();

    // What the director calls each frame and on a time change; empty unless overridden.
    virtual void PrepareFrame(FrameData) {}
    virtual void ProcessFrame(FrameData, System::Object*) {}
    virtual void OnSetTime(float) {}

    int32_t GetInputCount() const { return handle.GetInputCount(); }
    Playable GetInput(int32_t index) const { return handle.GetInput(index); }
    int32_t GetOutputCount() const { return handle.GetOutputCount(); }
    Playable GetOutput(int32_t index) const { return handle.GetOutput(index); }
    float GetInputWeight(int32_t index) const { return handle.GetInputWeight(index); }
    bool SetInputWeight(int32_t index, float weight) const { return handle.SetInputWeight(index, weight); }
    PlayState GetPlayState() const { return handle.GetPlayState(); }
    void SetPlayState(PlayState state) const { handle.SetPlayState(state); }
    double GetTime() const { return handle.GetTime(); }
    void SetTime(double time) const { handle.SetTime(time); }
    double GetDuration() const { return handle.GetDuration(); }
    void SetDuration(double duration) const { handle.SetDuration(duration); }

    int32_t AppendInput(Playable source) const { return AnimationPlayable{handle}.AppendInput(source); }
    bool ReplaceInput(Playable source, int32_t index) const { return AnimationPlayable{handle}.ReplaceInput(source, index); }
    bool ReplaceAllInputs(System::Object* sources) const { return AnimationPlayable{handle}.ReplaceAllInputs(sources); }
    bool DisconnectInputAt(int32_t index) const { return AnimationPlayable{handle}.DisconnectInputAt(index); }
    bool DisconnectAllInputs() const { return AnimationPlayable{handle}.DisconnectAllInputs(); }

    // The handle; NullReferenceException for a null instance.
    static Playable ToPlayable(CustomAnimationPlayable* playable);
    static AnimationPlayable ToAnimationPlayable(CustomAnimationPlayable* playable);

    Playable handle;
};
}
}
}

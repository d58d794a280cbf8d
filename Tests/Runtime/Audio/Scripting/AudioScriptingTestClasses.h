// Scripts of the audio scripting tests: filters that halve, throw, generate or count, and the
// fixture that puts them on game objects beside sources and listeners.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "ScriptingAPI/Audio/SingleArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace AudioScriptingTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

class HalvingFilter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(HalvingFilter, VornaEngine::GameBehaviour)
public:
    void OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t channels);
};

class ThrowingFilter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ThrowingFilter, VornaEngine::GameBehaviour)
public:
    void OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t channels);
};

// Writes a quarter into every sample: heard only when it is the sound itself.
class ConstantFilter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ConstantFilter, VornaEngine::GameBehaviour)
public:
    void OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t channels);
};

// What the handlers and delegates of the tests were told, in order.
std::vector<int32_t>& Calls();

// A handler and sample reader that notes its tag.
class Recorder : public System::Object
{
    VORNA_CLASS(Recorder, System::Object)
public:
    // Notes tag × 10 + deviceWasChanged.
    void OnChanged(bool deviceWasChanged);
    // Adds the tag to the first sample and notes it.
    void Read(VornaEngine::SingleArray* data);
    // Notes the position.
    void Seek(int32_t position);
    // Fills the block with a tenth of the tag.
    void Fill(VornaEngine::SingleArray* data);
    int32_t m_Tag;
};
}

class AudioScriptTest : public AudioSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    GameBehaviour& AddScript(GameObject& gameObject, const char* className, bool enabled = true);
    // A source of the clip (or none) on a new game object, not playing on awake.
    AudioSource& MakeSource(const char* name, AudioClip* clip, const char* filterClass = nullptr);

    AudioModule m_Module{""};
    IAudio* m_PreviousModule = nullptr;
};

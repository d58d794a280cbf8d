/*
 * Implements the managed test scripts and the fixture that attaches them to game objects. The
 * filters change a sample block in place, while Recorder's methods change a block, append to the
 * list behind Calls(), or both. The class tables near the end make the scripts and their methods
 * known to the managed runtime, where AddScript looks classes up by name. The fixture swaps its
 * own audio module in before the sound system starts and puts the previous one back after the base
 * teardown.
 */
#include "Tests/Runtime/Audio/Scripting/AudioScriptingTestClasses.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/ScriptComponentsForTests.h"

namespace AudioScriptingTests
{
VORNA_ASSEMBLY(TestAssembly, "AudioScriptingTests.dll")

std::vector<int32_t>& Calls()
{
    // Created at the first call and shared by all recorders, so entries stay until somebody clears
    // them.
    static std::vector<int32_t> s_Calls;
    return s_Calls;
}

void HalvingFilter::OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t)
{
    float* samples = VornaEngine::SingleArray::Samples(data);
    // Covers the whole length of the array, so the channel count is not needed.
    for (int32_t i = 0; i < data->GetLength(); ++i)
        samples[i] *= 0.5f;
}

void ThrowingFilter::OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t)
{
    // Writes before raising, so that the block is already changed when the exception leaves the
    // filter.
    VornaEngine::SingleArray::Samples(data)[0] = 7.0f;
    Managed::Raise<System::InvalidOperationException>("the filter failed");
}

void Recorder::OnChanged(bool deviceWasChanged)
{
    // Tag 2 with a changed device gives 21, without one 20. Tags have to differ for the entries to
    // tell recorders apart.
    Calls().push_back(m_Tag * 10 + (deviceWasChanged ? 1 : 0));
}

void Recorder::Read(VornaEngine::SingleArray* data)
{
    // Adds instead of assigning, so that several readers in one chain all show in the sum.
    VornaEngine::SingleArray::Samples(data)[0] += float(m_Tag);
    Calls().push_back(m_Tag);
}

void Recorder::Seek(int32_t position)
{
    Calls().push_back(position);
}

void Recorder::Fill(VornaEngine::SingleArray* data)
{
    float* samples = VornaEngine::SingleArray::Samples(data);
    for (int32_t i = 0; i < data->GetLength(); ++i)
        samples[i] = float(m_Tag) / 10.0f;
}

void ConstantFilter::OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t)
{
    float* samples = VornaEngine::SingleArray::Samples(data);
    for (int32_t i = 0; i < data->GetLength(); ++i)
        samples[i] = 0.25f;
}
}

VORNA_CLASS_BEGIN(AudioScriptingTests::HalvingFilter, "AudioScriptingTests", "HalvingFilter", AudioScriptingTests::TestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnAudioFilterRead);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AudioScriptingTests::ThrowingFilter, "AudioScriptingTests", "ThrowingFilter", AudioScriptingTests::TestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnAudioFilterRead);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AudioScriptingTests::ConstantFilter, "AudioScriptingTests", "ConstantFilter", AudioScriptingTests::TestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnAudioFilterRead);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AudioScriptingTests::Recorder, "AudioScriptingTests", "Recorder", AudioScriptingTests::TestAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(m_Tag);
    // Delegates find these methods by name, so a Recorder method used by a test needs its entry
    // here.
    VORNA_METHOD(OnChanged);
    VORNA_METHOD(Read);
    VORNA_METHOD(Seek);
    VORNA_METHOD(Fill);
VORNA_CLASS_END

void AudioScriptTest::SetUp()
{
    AudioSceneTest::SetUp();
    // The list outlives a single test, so entries of the previous one are dropped here.
    AudioScriptingTests::Calls().clear();
    m_PreviousModule = GetAudioModule();
    // The module has to be in place before Start, and the old pointer must be saved before it is
    // replaced.
    SetAudioModule(&m_Module);
    ASSERT_TRUE(Start());
}

void AudioScriptTest::TearDown()
{
    // The base teardown still runs with m_Module installed. Only then is the old module restored,
    // since m_Module dies with the fixture.
    AudioSceneTest::TearDown();
    SetAudioModule(m_PreviousModule);
}

GameBehaviour& AudioScriptTest::AddScript(GameObject& gameObject, const char* className, bool enabled)
{
    ScriptingClassPtr klass = ScriptingManager::FindClassInContext("AudioScriptingTests.dll", "AudioScriptingTests", className);
    EXPECT_NE(klass, nullptr) << className;
    GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, nullptr), enabled);
    gameObject.AddComponentEntry(*behaviour);
    return *behaviour;
}

AudioSource& AudioScriptTest::MakeSource(const char* name, AudioClip* clip, const char* filterClass)
{
    GameObject& gameObject = MakeObject(name);
    AudioSource& source = static_cast<AudioSource&>(AddDormant(gameObject, AudioSource::kClassID));
    // Set while the object is still dormant. Once it is active, waking could already start the
    // sound.
    source.SetPlayOnAwake(false);
    source.SetAudioClip(clip);
    if (filterClass)
        AddScript(gameObject, filterClass);
    // Comes last, so that source, clip and filter script wake together.
    gameObject.SetActive(true);
    return source;
}

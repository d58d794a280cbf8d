// The post-effects' rig: the image effects' GLES rig with the device's capability record faked
// per test (and put back after), the post-effects' shaders and a log recorder.
#pragma once

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Game/ImageEffects/ImageEffectRig.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"

namespace posteffecttest
{
using namespace imageeffecttest;
namespace PostNames = GameNames::PostEffects;

inline const ShaderTemplate& PostShaderTemplate(const char* name)
{
    for (const ShaderTemplate* shader : GetPostEffectShaders())
        if (std::string(shader->name) == name)
            return *shader;
    ADD_FAILURE() << "no shader " << name;
    return *GetPostEffectShaders().front();
}

class PostLogRecorder
{
public:
    PostLogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~PostLogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    bool Has(const std::string& text) const
    {
        for (const std::string& message : messages)
            if (message.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> messages;

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<PostLogRecorder*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

class PostEffectGLESTest : public ImageEffectGLESTest
{
protected:
    void SetUp() override
    {
        ImageEffectGLESTest::SetUp();
        m_SavedCaps = Caps();
    }
    void TearDown() override
    {
        Caps() = m_SavedCaps;
        ImageEffectGLESTest::TearDown();
    }
    static DeviceCapabilities& Caps() { return CurrentGfxDevice()->GetMutableCapabilities(); }

    VornaEngine::Shader* PostShader(const char* name) { return Wrap<VornaEngine::Shader>(ShaderOf(PostShaderTemplate(name))); }
    // A shader the device cannot run: it has no program.
    VornaEngine::Shader* UnsupportedShader()
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(shader);
        return Wrap<VornaEngine::Shader>(*shader);
    }
    // The effect on a camera's game object of its own.
    template<class Effect>
    Effect& MakePostEffect()
    {
        VornaEngine::GameObject& object = NewEffectObject();
        object.AddComponentOfType<VornaEngine::Camera>();
        return *object.AddComponentOfType<Effect>();
    }
    VornaEngine::Camera& CameraOf(VornaEngine::Component& effect) { return *effect.GetComponent<VornaEngine::Camera>(); }

    DeviceCapabilities m_SavedCaps;
};
} // namespace posteffecttest

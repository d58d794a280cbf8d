// What the post-effect benchmarks share: the rendering runtime with a GLES device and forward
// loop with the engine's copy for plain blits, a scene that owns what they make, and the
// post-effects' shaders compiled from their templates for that device.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

struct PostEffectBenchmarkScene
{
    PostEffectBenchmarkScene() : scene(objects, assets)
    {
        InvokeGraphicsClassRegistrations();
        StartRenderingBenchmarkRuntime("GamePostEffectBenchmarks");
        // One device for every fixture of the program, and one copy shader for its plain blits.
        static const bool s_DeviceStarted = [this] {
            renderloopbenchmarks::StartGLESDeviceAndForwardLoop();
            auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            SetManagerInContext(kScriptMapperSlot, mapper);
            static const ShaderTemplate s_Copy{"Hidden/BlitCopy", "", {shadercontent::ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);")}};
            mapper->AddShader(&Compile(s_Copy), "Hidden/BlitCopy");
            return true;
        }();
        (void)s_DeviceStarted;
    }

    // One frame's drawing, then the device's frame boundary (measured and baseline frames alike).
    template<class Draw>
    static auto InDeviceFrame(Draw draw)
    {
        return [draw] {
            draw();
            renderloopbenchmarks::EndAndBeginDeviceFrame();
        };
    }

    VornaEngine::Shader* ShaderOf(const char* name)
    {
        const ShaderTemplate* found = GetPostEffectShaders().front();
        for (const ShaderTemplate* shader : GetPostEffectShaders())
            if (std::string(shader->name) == name)
                found = shader;
        return static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(&Compile(*found)));
    }

    // Every pass as a full-screen pass of a new shader.
    Shader& Compile(const ShaderTemplate& shader)
    {
        std::vector<forwardlooptest::PassDescription> passes;
        for (const ShaderTemplatePass& pass : shader.passes)
        {
            sources.push_back(MakeGlesProgramText(pass, {}));
            forwardlooptest::PassDescription description{sources.back().c_str(), Lumisyn::kLightModeAlways, false};
            description.fullScreen = true;
            passes.push_back(description);
        }
        return scene.NewShader(passes);
    }

    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    std::deque<std::string> sources;
    forwardlooptest::ForwardLoopScene scene;
};

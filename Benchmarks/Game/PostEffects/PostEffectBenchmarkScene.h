// What the post-effect benchmarks share: the rendering runtime with a GLES device and forward
// loop, a scene that owns what they make, and the post-effects' shaders compiled from their
// templates for that device.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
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
        // One device for every fixture of the program.
        static const bool s_DeviceStarted = (renderloopbenchmarks::StartGLESDeviceAndForwardLoop(), true);
        (void)s_DeviceStarted;
    }

    VornaEngine::Shader* ShaderOf(const char* name)
    {
        const ShaderTemplate* found = GetPostEffectShaders().front();
        for (const ShaderTemplate* shader : GetPostEffectShaders())
            if (std::string(shader->name) == name)
                found = shader;
        std::vector<forwardlooptest::PassDescription> passes;
        for (const ShaderTemplatePass& pass : found->passes)
        {
            sources.push_back(MakeGlesProgramText(pass, {}));
            forwardlooptest::PassDescription description{sources.back().c_str(), Lumisyn::kLightModeAlways, false};
            description.fullScreen = true;
            passes.push_back(description);
        }
        return static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(&scene.NewShader(passes)));
    }

    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    std::deque<std::string> sources;
    forwardlooptest::ForwardLoopScene scene;
};

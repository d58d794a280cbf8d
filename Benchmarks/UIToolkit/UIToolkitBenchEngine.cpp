/*
 * Brings up the class registrations, the scripting runtime and the managers once per process, then
 * hands out game objects and materials built on them. The startup call has to come first, because
 * objects need the runtime and materials look their shaders up in the mapper it installs. Two
 * file-level values stand in for the clock: scripts read them through registered internal calls,
 * and benchmarks write them through the references returned here.
 */
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"

#include <string>

#include "Benchmarks/Shaders/BenchShaderText.h"
#include "Classes/InternalCallRegistrations.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
// Nothing in this file advances the count. It stays at 1 until a caller writes through the
// reference, so work that depends on a new frame needs that write first.
int32_t s_UIToolkitBenchFrame = 1;

float s_UIToolkitBenchUnscaledDelta = 0.0f;

// Reached only by its address, which is registered under the script getter's name. The cast to a
// plain pointer there drops the signature, so the compiler won't catch a changed return type or an
// added parameter.
int32_t UIToolkitBenchFrameCount()
{
    return s_UIToolkitBenchFrame;
}

float UIToolkitBenchUnscaledDeltaTime()
{
    return s_UIToolkitBenchUnscaledDelta;
}

// A one-pass shader of that name with a main texture, parsed from a short text.
::Shader* UIToolkitBenchShader(const char* shaderName)
{
    ::Shader* shader = static_cast<::Shader*>(Object::Produce(::Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The name is put between the quotes unescaped, so it must not contain a quote itself.
    const std::string text = std::string("Shader \"") + shaderName +
                             "\" { Properties { _MainTex (\"t\", 2D) = \"white\" { } } SubShader { Pass { "
                             "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }";
    AdoptBenchShaderText(*shader, text);
    return shader;
}

// The toolkit's coloured shader and the clip variants its draw calls look up, listed by name in
// the script mapper as the game's content lists them, so that the panels find their shaders as
// they do in the game.
void MapUIToolkitBenchShaders()
{
    auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mapper->Reset();
    // Installed in its slot before the shaders are added; later lookups by name go through this
    // one mapper.
    GetManagerContext().managers[kScriptMapperSlot] = mapper;
    const std::string colored = kUIColoredShaderName;
    mapper->AddShader(UIToolkitBenchShader(colored.c_str()), colored);
    // Levels count from 1 up to and including the last. The plain name without a number is the
    // unclipped shader added above, so level 2 is listed as the hidden prefix, the coloured name,
    // a space and "2".
    for (int32_t levels = 1; levels <= kUIColoredClipLevels; ++levels)
    {
        const std::string clipped = UIDrawCall::kHiddenPrefix + colored + " " + std::to_string(levels);
        mapper->AddShader(UIToolkitBenchShader(clipped.c_str()), clipped);
    }
    // This name is listed exactly as the constant spells it, with no prefix or level added.
    mapper->AddShader(UIToolkitBenchShader(kUIColoredTextureClipShaderName), kUIColoredTextureClipShaderName);
}
}

// Refers to the same variable the registered getter returns, so a write shows at the next script
// read and lasts into later benchmarks until it is reset.
float& UIToolkitBenchUnscaledDelta()
{
    return s_UIToolkitBenchUnscaledDelta;
}

int32_t& UIToolkitBenchFrame()
{
    return s_UIToolkitBenchFrame;
}

void StartUIToolkitBenchEngine()
{
    // The initialiser of a function-local static runs once, on the first call. Every benchmark can
    // therefore call this at its start, and repeat calls do nothing more.
    static const bool s_Started = [] {
        RegisterScriptedClassesForTests();
        // The text engine's benchmarks print with a dynamic font.
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeMeshClassRegistrations();
        // The panels' draw calls draw through mesh renderers.
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        // Key navigation finds only objects whose colliders are on.
        InvokePhysicsClassRegistrations();
        Font::StaticRegisterClassID();
        // The event camera finds widgets through their box colliders.
        InvokePhysicsClassRegistrations();
        // The engine classes used below are registered before this point, and objects are produced
        // only after it.
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureUIToolkitClasses();
        // Set before the runtime is initialised, while the two clock getters are registered after
        // it.
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"UIToolkitBenchmarks"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        RegisterInternalCall("VornaEngine.Time::get_frameCount", reinterpret_cast<const void*>(&UIToolkitBenchFrameCount));
        RegisterInternalCall("VornaEngine.Time::get_unscaledDeltaTime", reinterpret_cast<const void*>(&UIToolkitBenchUnscaledDeltaTime));
        GameScriptManager* scripts =
            static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = scripts;
        // The assembly names are filled in before the manager awakes.
        scripts->GetAssemblyNames() = {"VornaEngine.dll", "UIToolkit.dll"};
        scripts->AwakeFromLoad(kAwakeFromLoadDefault);
        // Destroys of draw-call materials wait for the frame's delayed calls.
        GetManagerContext().managers[kDelayedCallManagerSlot] =
            Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        PhysicsManager* physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        GetManagerContext().managers[kPhysicsManagerSlot] = physics;
        physics->AwakeFromLoad(kAwakeFromLoadDefault);
        // Comes last because it produces shader and mapper objects, which need their classes
        // registered and started.
        MapUIToolkitBenchShaders();
        return true;
    }();
    (void)s_Started;
}

// A null parent leaves the object at the root. Nothing here keeps track of what was made, so
// callers destroy their own objects when a benchmark ends.
Managed::Ref<VornaEngine::GameObject> UIToolkitBenchObject(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("benchmark object").Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}

Managed::Ref<VornaEngine::Material> UIToolkitBenchMaterial(const char* shaderName)
{
    // The game's materials are on the shaders its content lists.
    ::Shader* native = GetScriptMapper()->FindShader(shaderName);
    // A shader made here is not added to the mapper, so asking twice for the same unlisted name
    // parses two separate shaders. Listed names share the mapper's one.
    if (native == nullptr)
        native = UIToolkitBenchShader(shaderName);
    Managed::Ref<VornaEngine::Material> material = Managed::New<VornaEngine::Material>();
    material->ConstructWithShader(static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(native)));
    // Each call makes its own texture and material, so changing one result leaves the others as
    // they were.
    Managed::Ref<VornaEngine::Texture2D> texture = Managed::New<VornaEngine::Texture2D>();
    texture->ConstructWithFormat(16, 16, VornaEngine::Texture2D::kDefaultFormat, false);
    material->SetMainTexture(texture.Get());
    return material;
}

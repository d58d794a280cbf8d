/*
 * Runs the class registration of each linked engine module, then makes sure the script-facing
 * classes and their bindings exist. The sequence is part of the contract: Core goes first, the
 * other engine modules build on it, and the script classes come last. A new module needs both its
 * include and its call here, placed after the modules it depends on.
 */
#include "Classes/ModuleClassRegistrations.h"

#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/ScriptBindings/ParticleSystemBindings.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Player/PlayerClassRegistrations.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

void InvokeModuleClassRegistrations()
{
    // A later module may rely on classes registered by an earlier one, so moving a call up can
    // make it run before the classes it needs.
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeInputClassRegistrations();
    InvokeMeshClassRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeCameraClassRegistrations();
    InvokeAnimationClassRegistrations();
    InvokeAudioClassRegistrations();
    InvokePhysicsClassRegistrations();
    InvokePhysics2DClassRegistrations();
    InvokeParticleSystemClassRegistrations();
    InvokePlayerClassRegistrations();
    InvokeSceneManagerClassRegistrations();
    InvokeResourcesClassRegistrations();
    InvokeScriptingClassRegistrations();
    InvokeGameScriptsClassRegistrations();
    InvokeShadersClassRegistrations();
    // The scripting API's managed classes and the engine side of their internal calls.
    EnsureScriptingAPIClasses();
    EnsureScriptBindings();
    // The particle system's bindings have their own entry point in that module's folder, so they
    // are named separately from the general bindings above.
    EnsureParticleSystemBindings();
    // The game's script classes, written as managed code: registered before main, kept by this call.
    EnsureSampleScriptClasses();
}

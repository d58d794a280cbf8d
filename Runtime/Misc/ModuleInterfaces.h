// One pointer per optional module interface. A module's start-up callback installs its
// implementation and its clean-up callback deletes it and stores null; every caller asks here
// each time and treats null as "module missing", so nothing links against a module's classes.
#pragma once

#include <cstdint>

class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPaused(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void Shutdown() = 0;
    virtual void RenderUpdate() = 0;
};

// Interfaces whose operations belong to their modules; the base is only the handle type.
class ModuleInterfaceNonCopyable
{
public:
    ModuleInterfaceNonCopyable() = default;
    virtual ~ModuleInterfaceNonCopyable() = default;
    ModuleInterfaceNonCopyable(const ModuleInterfaceNonCopyable&) = delete;
    ModuleInterfaceNonCopyable& operator=(const ModuleInterfaceNonCopyable&) = delete;
};

class IPhysics : public ModuleInterfaceNonCopyable {};
class IRaycast : public ModuleInterfaceNonCopyable {};
class IIMGUI : public ModuleInterfaceNonCopyable {};
class IAnimation : public ModuleInterfaceNonCopyable {};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
};
class Animation;
// One legacy animation state as networked objects exchange it.
struct AnimationStateNetworkRecord
{
    uint8_t enabled;
    float weight;
    float time;
};
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    virtual int32_t GetStateCount(Animation& animation) = 0;
    // count comes from GetStateCount on both sides.
    virtual void SerializeStates(Animation& animation, AnimationStateNetworkRecord* records, int32_t count) = 0;
    virtual void DeserializeStates(Animation& animation, const AnimationStateNetworkRecord* records, int32_t count) = 0;
};
namespace TextRendering
{
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
};
}
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Completes the particle jobs (before renderers are prepared).
    virtual void SyncAll() = 0;
};
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
};

// Interfaces read by the engine but never installed in this system.
class IVRDevice;
class IHostInterface;
class IFramePreludeInterface;
class ICullingExtensionInterface;
class IRenderLoopExtensionInterface;

IAudio* GetAudioModule();
void SetAudioModule(IAudio* module);
IPhysics* GetPhysicsModule();
void SetPhysicsModule(IPhysics* module);
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* module);
IPhysics2D* GetPhysics2DManager();
void SetPhysics2DManager(IPhysics2D* module);
IAnimation* GetKinetraAnimationModule();
void SetKinetraAnimationModule(IAnimation* module);
IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module);
TextRendering::ITextRendering* GetTextRenderingModule();
void SetTextRenderingModule(TextRendering::ITextRendering* module);
IIMGUI* GetIMGUIModule();
void SetIMGUIModule(IIMGUI* module);
IParticleSystem* GetParticlesModule();
void SetParticlesModule(IParticleSystem* module);
IEnlighten* GetEnlightenRuntimeManager();
void SetEnlightenRuntimeManager(IEnlighten* module);

IVRDevice* GetVRDevice();
IHostInterface* GetHostInterface();
IFramePreludeInterface* GetFramePreludeInterface();
ICullingExtensionInterface* GetCullingExtensionInterface();
IRenderLoopExtensionInterface* GetRenderLoopExtensionInterface();

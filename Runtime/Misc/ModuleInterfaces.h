// One pointer per optional module interface. A module's start-up callback installs its
// implementation and its clean-up callback deletes it and stores null; every caller asks here
// each time and treats null as "module missing", so nothing links against a module's classes.
#pragma once

#include <cstdint>
#include <vector>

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

class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
struct CollisionReport;
struct RaycastHit;
struct Vector3f;
namespace System
{
class Object;
}

// A body's pose and velocities, as the network state synchronisation reads and writes them.
struct RigidbodyState;

// The 3D physics for modules that must run without it.
class IPhysics : public ModuleInterfaceNonCopyable
{
public:
    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual void SetCapsuleHeight(CapsuleCollider& capsule, float height) = 0;
    // The script-facing collision object of the report as its current side reads it; null while
    // the physics scripting layer provides none.
    virtual System::Object* ConvertCollisionReport(const CollisionReport& report) = 0;
    virtual int32_t GetColliderMaterialID(Collider& collider) = 0;
};

// Scene ray casts for modules that must run without physics. Distances of +infinity act as the
// largest float; trigger mode 0 follows the physics settings, 1 ignores triggers, 2 hits them.
class IRaycast : public ModuleInterfaceNonCopyable
{
public:
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                         RaycastHit& outHit) = 0;
    // Every hit, unsorted.
    virtual void RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                            std::vector<RaycastHit>& outHits) = 0;
    // The game object of the hit collider's body, else of the collider; null without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit& hit) = 0;
};
class IIMGUI : public ModuleInterfaceNonCopyable {};
class IAnimation : public ModuleInterfaceNonCopyable {};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
};
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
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

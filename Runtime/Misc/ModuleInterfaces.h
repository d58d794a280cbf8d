// One pointer per optional module interface. A module's start-up callback installs its
// implementation and its clean-up callback deletes it and stores null; every caller asks here
// each time and treats null as "module missing", so nothing links against a module's classes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

class AudioClip;
class AudioCustomFilter;
class GameBehaviour;
class WWW;
namespace FMOD
{
class DSP;
struct GUID;
}

// How the player loop, the script host and the web layer reach audio.
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetListenerPause(bool pause) = 0;
    virtual void SetPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void UpdateMediaPlayers() = 0;
    virtual void PauseMediaPlayers() = 0;
    virtual void StopMediaPlayers() = 0;
    virtual void ResumeMediaPlayers() = 0;
    virtual void ResetMediaPlayers() = 0;
    virtual AudioClip* CreateAudioClipFromWWW(WWW& www, bool stream, bool compressed, int32_t audioType) = 0;
    virtual bool IsFormatSupportedByExtension(const char* extension) = 0;
    virtual FMOD::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(GameBehaviour* behaviour) = 0;
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual FMOD::DSP* GetFilterDSP(AudioCustomFilter* filter) = 0;
    virtual int32_t SetDSPBypass(FMOD::DSP* dsp, bool bypass) = 0;
    virtual void AwakeAudioManager(int32_t awakeMode) = 0;
    virtual bool SetOutputDevice(const FMOD::GUID* guid) = 0;
    virtual void SetRequestedOutputDevice(const FMOD::GUID* guid) = 0;
    virtual int GetNumOutputDrivers() = 0;
    virtual bool IsAudioDisabled() = 0;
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
class Cloth;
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
    // A skinned mesh renderer's frame for its cloth: the skinned positions (and normals, or
    // null) at the stride, one per mesh vertex; the cloth takes them as its targets and, with
    // readBack, writes its output over them at once.
    virtual void UpdateClothFromSkin(Cloth& cloth, float* positions, float* normals, uint32_t stride, bool readBack) = 0;
};

// A particle's move over one step, as particle collision hands it to the ray-cast service.
struct ParticleSegment
{
    float start[3];
    float end[3];
    float radius;
};

// Where a particle's sweep first met a collider: the contact point and the surface normal, the
// collider's instance ID and that of its body (the collider's own without one).
struct ParticleSweepHit
{
    int32_t particleIndex;
    float point[3];
    float normal[3];
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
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
    // Each particle's sphere swept along its segment against the colliders in the particles'
    // bounds (at most colliderCapacity of them, dynamic ones when asked), triggers left out: at
    // most one hit per particle into outHits (room for count). With sweepMode a particle that
    // starts inside a collider hits it too. Answers the number of hits written.
    virtual int32_t SweepParticles(const ParticleSegment* particles, int32_t count, ParticleSweepHit* outHits, int32_t layerMask,
                                   int32_t triggerMode, int32_t colliderCapacity, bool includeDynamic, bool sweepMode) = 0;
    // results[i] becomes 1 when particle i's sweep touches one of the given colliders, else 0.
    virtual void TestParticlesInColliders(const ParticleSegment* particles, uint8_t* results, int32_t count, Collider* const* colliders,
                                          int32_t colliderCount) = 0;
};
class GUIOwnerState;
class Behaviour;
template<class T>
struct ListNode;
namespace Managed
{
class Class;
class Method;
}
// The immediate-mode GUI for the behaviour code, which lives below it; the operations keep
// their slot order.
class IIMGUI : public ModuleInterfaceNonCopyable
{
public:
    // Runs one behaviour's OnGUI on the display for the current event; true when the event
    // ended as used. heldByHandle: the component's strong handle holds the instance as the call
    // starts, so the call needs no count of its own on it.
    virtual bool DoBehaviourGUI(int32_t display, GUIOwnerState& ownerState, int32_t layoutFlag, int32_t skinMode,
                                System::Object* instance, const Managed::Method* onGUI, int32_t instanceID, bool heldByHandle) = 0;
    // Links the behaviour's node at the end of the GUI list (unlinking it first).
    virtual void AddGUIBehaviour(ListNode<Behaviour>& node) = 0;
    // The managed GUIStyle class (null without it), for the script-field serializer.
    virtual const Managed::Class* GetGUIStyleClass() = 0;
    virtual void ReservedOperation4(int32_t) = 0;
    virtual void ReservedOperation5(int32_t) = 0;
    virtual bool ReservedOperation6() = 0;
    // Bit d set: the class's OnGUI runs for display d (1 when the class says nothing usable).
    virtual int32_t GetGUITargetDisplayMask(const Managed::Class* scriptClass) = 0;
};
class IAnimationBinding;
class Object;
class ThreadSharedObject;
struct JobFence;
class Matrix4x4f;
class IAnimation : public ModuleInterfaceNonCopyable
{
public:
    // The skeleton node of each bone name hash of an animator whose hierarchy is optimized away;
    // false with a hierarchy, without a skeleton, or (with an error naming the avatar) when a
    // bone is not found: the nodes before it and its 0xFFFF are written.
    virtual bool GetSkeletonBoneIndices(Object& animator, const uint32_t* hashes, int32_t count, uint16_t* indices) = 0;
    // Hands a module's custom binding to the animation system for the class under the index.
    virtual void RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler) = 0;
    // Drops the index when it still holds this handler.
    virtual void UnregisterBindingHandler(int32_t handlerIndex, const IAnimationBinding* handler) = 0;
    // The fence of the last job that reads the animator's pose: a skinning job depends on it and
    // stores its own fence here, which the animator waits on before its pose changes.
    virtual JobFence* GetPoseFence(Object& animator) = 0;
};

// What a skinned mesh renderer hands the animator's skinning job (allocated with "TempJobAlloc",
// freed by the job): the bone matrices of an optimized animator's pose, relative to the root
// bone's node (or in world space), times the bind poses when given.
struct AnimatorSkinningJobData
{
    Object* animator;
    const uint16_t* boneIndices;
    int32_t rootBone;
    int32_t boneCount;
    // One matrix per bone; the owner is released ("VertexData") when the job ends.
    const Matrix4x4f* bindPoses;
    ThreadSharedObject* bindPoseOwner;
    bool worldSpace;
    Matrix4x4f* output;
};
using AnimatorSkinningJobFunction = void (*)(void* data);
// The animation module installs the job function.
void SetAnimatorSkinningJob(AnimatorSkinningJobFunction function);
AnimatorSkinningJobFunction GetAnimatorSkinningJob();

class Collider2D;
struct ContactRecord2D;
struct Ray;
struct RaycastHit2D;

// A particle's 2D move as particle collision hands it to the circle cast.
struct Particle2DCastRay
{
    int32_t particleIndex;
    float start[3];
    float end[3];
    float radius;
};

// A particle as the 2D trigger test reads it; inside is set to 1 when a collider holds it.
struct Particle2DTriggerRecord
{
    int32_t index;
    float previous[3];
    float current[3];
    float radius;
    uint8_t inside;
};

// The 2D physics for the player loop, the script host, the camera's 2D pick and particles.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    virtual void FixedUpdate() = 0;
    virtual void Interpolate() = 0;
    // A new script-facing Collision2D of the record as its current side reads it; null while the
    // 2D scripting classes are missing.
    virtual System::Object* CreateCollision2DObject(const ContactRecord2D& record) = 0;
    // The nearest 2D collider along the 3D ray, through the stacked layers.
    virtual bool GetRayIntersection(const Ray& ray, RaycastHit2D& outHit, uint32_t layerMask, float distance) = 0;
    // The hit collider's body's game object, else the collider's own; null without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit2D& hit) = 0;
    // One result per hitting ray, in ray order; stops after the result of index limit.
    virtual int32_t BatchCircleCast(const Particle2DCastRay* rays, int32_t rayCount, ParticleSweepHit* results, uint32_t layerMask,
                                    int32_t limit) = 0;
    // The first 2D collider on each loaded object's game object; returns how many were added.
    virtual int32_t GetCollidersFromInstanceIDs(const int32_t* instanceIDs, int32_t count, std::vector<Collider2D*>& outColliders) = 0;
    virtual void MarkParticlesInColliders(Particle2DTriggerRecord* particles, int32_t particleCount, Collider2D* const* colliders,
                                          int32_t colliderCount) = 0;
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
class TextMeshGenerator;
struct TextGeneratorRequest;
struct Rectf;
struct Vector2f;
namespace TextRenderingPrivate
{
class Font;
}
namespace TextRendering
{
// Text services for the immediate-mode GUI and engine shutdown.
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
    // The text generator cache's generator for the text and its layout settings.
    virtual TextMeshGenerator* GetTextGenerator(const TextGeneratorRequest& request) = 0;
    virtual Vector2f GetCursorPosition(TextMeshGenerator& generator, const Rectf& rect, int32_t index) = 0;
    virtual int32_t GetCursorIndexAtPosition(TextMeshGenerator& generator, const Rectf& rect, const Vector2f& position) = 0;
    virtual void FlushTextGeneratorCache() = 0;
    virtual int32_t GetCharacterCountThatFits(TextRenderingPrivate::Font& font, const uint16_t* text, int32_t length,
                                              int32_t size, int32_t style, float width) = 0;
};
}
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Completes the particle jobs (before renderers are prepared).
    virtual void SyncAll() = 0;
};
class Renderer;
struct ColorRGBAf;
// Realtime global illumination, for the renderers, the lightmap settings' scene handlers and the
// material animation binding.
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // An animated "_EmissionColor" of a renderer in a GI system; true when an update was queued.
    virtual bool SetRendererEmissiveColor(Renderer* renderer, const ColorRGBAf& color) = 0;
    // True when the renderer belongs to a system, whose materials are then rendered again.
    virtual bool UpdateRendererMaterials(int32_t rendererInstanceID) = 0;
    virtual void LoadSceneData(int32_t scene) = 0;
    // The systems of the loaded scenes, their data read from the folder (empty after an unload).
    virtual void SyncSystems(const core::string& dataFolder) = 0;
    virtual void UpdateAllMaterials() = 0;
};

// A virtual-reality device driven by a VR module (the engine installs none of its own).
class IVRDevice
{
public:
    virtual ~IVRDevice() = default;
    // The device's native handle, as VR plug-ins ask for it.
    virtual void* GetDeviceHandle() = 0;
    // In use now: the device reports name only an active device.
    virtual bool IsActive() = 0;
    virtual core::string GetDeviceName() = 0;
    virtual core::string GetDeviceModel() = 0;
};

// Interfaces read by the engine but never installed in this system.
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
void SetVRDevice(IVRDevice* device);
IHostInterface* GetHostInterface();
IFramePreludeInterface* GetFramePreludeInterface();
ICullingExtensionInterface* GetCullingExtensionInterface();
IRenderLoopExtensionInterface* GetRenderLoopExtensionInterface();

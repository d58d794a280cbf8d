// The base of the mesh effect objects: a behaviour that registers itself by object name, sets up
// its hierarchy once (baking its scale into its mesh and collider, adding itself to children),
// shows up to two overlay materials inside its renderer or on a combined child object, keeps
// fifteen named shader properties as records written through one shared property block, switches
// its mesh between UV frame sets and its renderer between two material sets, and makes trigger
// volumes. The timed actions animate it through the slot setters; a pool recycles instances.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

class CombinerPool;
namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class Collider;
class GameObject;
class Material;
class MaterialPropertyBlock;
class Mesh;
class MeshFilter;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
}

class MaterialPropertyRecord : public System::Object
{
    VORNA_CLASS(MaterialPropertyRecord, System::Object)
public:
    static constexpr int32_t kFloat = 0;
    static constexpr int32_t kVector = 1;

    Managed::Ref<System::String> name;
    int32_t id;
    int32_t kind;
    float floatValue;
    VornaEngine::Vector4 vectorValue;
};

class MeshGroupCombiner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MeshGroupCombiner, VornaEngine::GameBehaviour)
public:
    using RecordRef = Managed::Ref<MaterialPropertyRecord>;
    using RecordList = System::Collections::Generic::List<RecordRef>;
    using FrameList = System::Collections::Generic::List<Managed::Ref<System::Array>>;
    static constexpr int32_t kOverlayQueue = 2449;
    static constexpr float kScaleTolerance = 0.0001f;
    static constexpr int32_t kSentinelHideFlags = 3;
    static constexpr int32_t kRecordCapacity = 32;
    static constexpr int32_t kSlotCount = 15;

    void Construct();
    void Awake();
    void OnDestroy();

    // The registry and set-up.
    static void SetUpRegistry();
    static Managed::Ref<MeshGroupCombiner> FindByName(System::String* name);
    static Managed::Ref<MeshGroupCombiner> AddTo(VornaEngine::GameObject* target, bool bake, bool addToChildren, VornaEngine::Material* overlayA,
                                                 VornaEngine::Material* overlayB);
    static bool HasPendingBakingAncestor(VornaEngine::Transform* transform);
    static Managed::Ref<VornaEngine::GameObject> CloneWithSharedMaterial(VornaEngine::Component* source);
    // One new mesh of the filters' shared meshes merged into one sub-mesh, each placed by its
    // object's local-to-world matrix.
    static Managed::Ref<VornaEngine::Mesh> CombineFilters(System::Array* filters);
    static void SetRenderQueue(System::Array* materials, int32_t queue);
    static float Ratio(float a, float b) { return a / b; }
    // Into [0, 1) by one step at most: above 1 loses 1, then below 0 gains 1.
    static float WrapOnce(float value)
    {
        if (value > 1.0f)
            value -= 1.0f;
        if (value < 0.0f)
            value += 1.0f;
        return value;
    }
    static float PixelsToU(VornaEngine::Material* material, float pixels);
    static float PixelsToV(VornaEngine::Material* material, float pixels);
    bool Initialize(VornaEngine::GameObject* target, bool bake, bool addToChildren, bool active, bool rendererEnabled);
    void EnsureMesh();
    void BakeScale();
    void InitializeDescendants(VornaEngine::GameObject* parent);

    // Overlays, material sets, visibility and trigger volumes.
    void BuildOverlayObject();
    void SetOverlayVisible(bool visible);
    void AssignRenderQueues(System::Array* materials, int32_t queue);
    void SetOverlayColorA(const VornaEngine::Color& colour);
    void SetOverlayColorB(const VornaEngine::Color& colour);
    void SetRendererEnabled(bool enabled, bool recursive);
    void ToggleMaterialSet();
    void SetActive(bool active);
    Managed::Ref<MeshGroupCombiner> CreateTriggerVolume(VornaEngine::Material* material, float sizeFactor);

    // The pool: joining one deactivates the object and adds it to the free list (out of any
    // list it was on first); `Release` hands it back. The spawner calls `OnPooled` once an
    // instance has joined, for subclasses to ready their pooled copies; the base has nothing to do.
    void SetPool(CombinerPool* owningPool);
    void Release();
    virtual void OnPooled() {}

    // UV frames.
    void AddUvFrame(float du, float dv);
    void AddUvFrameGrid(int32_t columns, int32_t count, float du, float dv);
    void AddUvFramesAlongU(int32_t count, float width);
    void AddUvFramesAlongV(int32_t count, float height);
    void AddUvFramesCentred(int32_t columns, int32_t rows, float margin);
    void SetUvFrame(int32_t index);

    // Property records and their slots; setters write the records, `ApplyPropertyBlock` the renderer.
    void CollectPropertyRecords(System::Array* materials);
    Managed::Ref<MaterialPropertyRecord> FindOrAddRecord(VornaEngine::Material* material, System::String* name);
    Managed::Ref<MaterialPropertyRecord> AddFloatRecord(VornaEngine::Material* material, System::String* name);
    Managed::Ref<MaterialPropertyRecord> AddVectorRecord(VornaEngine::Material* material, System::String* name);
    void ApplyPropertyBlock();
    void SetVectorProperty0(const VornaEngine::Color& colour);
    VornaEngine::Vector4 GetVectorProperty2();
    void SetVectorProperty8ZW(float z, float w);
    void SetFrameOffset(int32_t frame, int32_t columns, int32_t which, float du, float dv);
    VornaEngine::Vector4 SetWrappedVector(bool alternate, float x, float y, float z, float w);
    void SetVectorProperty1(float x, float y, float z, float w);
    void SetVectorProperty2(float x, float y, float z, float w);
    void SetVectorProperty8XY(float x, float y);
    void SetFloatProperty0(float value);
    void SetFloatProperty1(float value);
    void SetChannelFloat(int32_t channel, float value);
    void ClearChannelVector(int32_t channel);
    void SetChannelPosition(int32_t channel, const VornaEngine::Vector3& position);

    bool initialized;
    Managed::Ref<RecordList> propertyRecords;
    RecordRef vectorProperty0, vectorProperty1, vectorProperty2;
    RecordRef floatProperty0, floatProperty1, floatProperty2, floatProperty3, floatProperty4, floatProperty5;
    RecordRef vectorProperty3, vectorProperty4, vectorProperty5, vectorProperty6, vectorProperty7, vectorProperty8;
    Managed::Ref<MeshGroupCombiner> registryNext;
    Managed::Ref<MeshGroupCombiner> registryPrevious;
    VornaEngine::Vector3 unbakedScale;
    Managed::Ref<FrameList> uvFrames;
    bool hasOverlay;
    bool inUse;
    Managed::Ref<MeshGroupCombiner> dirtyNext;
    bool dirtyQueued;
    Managed::Ref<System::Array> childCombiners;
    int32_t childCombinerCount;
    int32_t uvFrameCount;
    Managed::Ref<VornaEngine::Mesh> overlayMesh;
    Managed::Ref<MeshGroupCombiner> owner;
    Managed::Ref<System::Array> baseMaterials;
    Managed::Ref<System::Array> overlayMaterials;
    int32_t overlayIndexA;
    int32_t overlayIndexB;
    Managed::Ref<VornaEngine::SkinnedMeshRenderer> skinnedRenderer;
    Managed::Ref<VornaEngine::Renderer> targetRenderer;
    Managed::Ref<VornaEngine::GameObject> overlayObject;
    Managed::Ref<MeshGroupCombiner> poolNext;
    Managed::Ref<MeshGroupCombiner> poolPrevious;
    Managed::Ref<CombinerPool> pool;
    int32_t renderQueue;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    int32_t vertexCount;
    Managed::Ref<VornaEngine::MeshFilter> meshFilter;
    Managed::Ref<VornaEngine::Mesh> mesh;
    int32_t alternateShown;
    Managed::Ref<System::Array> primaryMaterials;
    Managed::Ref<System::Array> alternateMaterials;
    bool activeOnInit;
    bool rendererEnabledOnInit;
    bool bakeScale;
    bool addToChildren;
    Managed::Ref<VornaEngine::Material> overlayMaterialA;
    VornaEngine::Color overlayColorA;
    Managed::Ref<VornaEngine::Material> overlayMaterialB;
    VornaEngine::Color overlayColorB;
    bool applyToChildren;
    bool overlayOnInit;
    Managed::Ref<VornaEngine::Collider> attachedCollider;
    Managed::Ref<VornaEngine::Renderer> overlayRenderer;

    static inline Managed::Ref<MeshGroupCombiner> s_RegistryHead;
    static inline Managed::Ref<MeshGroupCombiner> s_RegistryTail;
    static inline int32_t s_InitDepth = 0;
    static inline bool s_RegistryReady = false;
    static inline Managed::Ref<VornaEngine::MaterialPropertyBlock> s_SharedPropertyBlock;

protected:
    static bool Alive(const VornaEngine::Object* object) { return VornaEngine::Object::OperatorBool(object); }

private:
    struct Slot
    {
        RecordRef MeshGroupCombiner::*record;
        int32_t kind;
        const char* name;
    };
    static const Slot kCollectionOrder[kSlotCount];
    RecordRef& ChannelFloatSlot(int32_t channel);
    RecordRef& ChannelVectorSlot(int32_t channel);
    void InitializeChild(VornaEngine::Transform& child, bool bake, bool addChildren, bool active, bool rendererEnabled);
    void ShowOverlayOn(VornaEngine::Renderer& renderer);
    void SetOverlayColour(int32_t index, const VornaEngine::Color& colour);
};

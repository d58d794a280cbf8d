// Renderers and render settings through their managed classes: material instancing and
// reference setters, property blocks copied once per content, sorting in 16 bits and by layer
// name, lightmap data, and fog and ambient values that reach the shaders at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"
#include "ScriptingAPI/Graphics/LineRenderer.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "ScriptingAPI/Graphics/TrailRenderer.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Camera/ScriptBindings/ScriptedRendererClassesForTests.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/ScriptHostForTests.h"

namespace
{
using Managed::Ref;

// Where the device's parameter block keeps the fog parameters and the ambient sky colour.
constexpr int32_t kRendererTestFogParams = 83;
// An index into the device's built-in vector values, which the render settings test reads
// directly. It has to follow that block's layout if the layout changes.
constexpr int32_t kRendererTestAmbientSky = 94;

// The "Standard" shader that default materials use, kept for the whole run because the engine
// keeps its default material.
Shader* s_Standard = nullptr;

// Work that is done once for the whole test program and not per test: the scripted classes, the
// script host and the shared shader.
class RendererBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedRendererClassesForTests();
        m_Host.Start("RendererBindingsTests", {});
        s_Standard = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        const std::string text =
            "Shader \"Standard\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) } SubShader { Pass { "
            "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }";
        dynamic_array<int32_t> dependencies(kMemShader);
        Lumisyn::ShaderErrors errors;
        // The parse hands back two things with separate owners. The shader adopts the returned
        // runtime shader, while this parsed form stays with the caller and is destroyed right
        // after.
        Lumisyn::ParsedShader* parsed = nullptr;
        s_Standard->AdoptParsedRuntimeShader(
            Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, 4, nullptr));
        Lumisyn::DestroyParsedShader(parsed);
        // Comes after the adoption, since until then the shader has no content to finish loading.
        s_Standard->PostLoad();
    }

    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

// Registered while static objects are initialised, so it is in place before the tests start.
// GoogleTest takes ownership of the environment and deletes it; this pointer merely gives the
// registration somewhere to happen.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new RendererBindingsEnvironment);

// Turns a property name into the ID that sheets and blocks are keyed by. The same name has to give
// the same ID on each call, as the property block test looks values up again by name.
int32_t Id(const char* name)
{
    int32_t id = -1;
    ShaderPropertyName::Init(&id, name);
    return id;
}

// A script mapper that knows "Standard", a tag manager with one extra sorting layer and the
// scene's render settings, each put in its manager slot and taken out again.
class RendererBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The previous managers are saved in this order, and TearDown restores them by position,
        // so its own list of slots must stay in the same order.
        for (int32_t slot : {int32_t(kScriptMapperSlot), int32_t(kTagManagerSlot), int32_t(kRenderSettingsSlot)})
            m_Previous.push_back(GetManagerFromContext(slot));
        ScriptMapper* mapper = Produce<ScriptMapper>();
        mapper->AddShader(s_Standard, "Standard");
        SetManagerInContext(kScriptMapperSlot, mapper);
        TagManager* tags = Produce<TagManager>();
        dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
        layers.push_back(SortingLayerEntry{"Default", 0});
        layers.push_back(SortingLayerEntry{"Front", 77});
        tags->SetSortingLayers(layers);
        SetManagerInContext(kTagManagerSlot, tags);
        m_Settings = Produce<RenderSettings>();
        SetManagerInContext(kRenderSettingsSlot, m_Settings);
    }

    // The order matters. Game objects go first, while the test's managers are still in their
    // slots, then the pending renderer changes are run through. The old managers are put back
    // next, and the test's own objects are destroyed last, when no slot points at them any more.
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        RendererScene::ForEachDirty(true);
        const int32_t slots[] = {kScriptMapperSlot, kTagManagerSlot, kRenderSettingsSlot};
        for (size_t i = 0; i < 3; ++i)
            SetManagerInContext(slots[i], m_Previous[i]);
        for (Object* made : m_Made)
            DestroySingleObject(made);
    }

    template<class T>
    T* Produce()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Put in front, so TearDown destroys the newest objects first and whatever was made later
        // can still rely on what was there before it.
        m_Made.insert(m_Made.begin(), object);
        return object;
    }

    Material& NewMaterial(const char* name)
    {
        // Built on the shared shader. The material belongs to the test and is released through the
        // same list as the produced objects.
        Material* material = Material::NewForShader(s_Standard, 0);
        material->SetName(name);
        m_Made.insert(m_Made.begin(), material);
        return *material;
    }

    // A mesh renderer with the given number of empty slots.
    MeshRenderer& MakeRenderer(int32_t slots)
    {
        GameObject* gameObject = CreateGameObject("r");
        m_GameObjects.push_back(gameObject);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        // The count is set first so that the slots exist, then each is set to instance ID 0, which
        // stands for no material.
        renderer.SetMaterialCount(slots);
        for (int32_t i = 0; i < slots; ++i)
            renderer.SetMaterial(i, 0);
        return renderer;
    }

    // The component belongs to its game object, so recording the object is enough to have both
    // released in TearDown.
    template<class T>
    T& AddToNewObject()
    {
        GameObject* gameObject = CreateGameObject("r");
        m_GameObjects.push_back(gameObject);
        return *static_cast<T*>(AddComponentByClassID(*gameObject, T::kClassID));
    }

    // The caller names the managed type and the cast does not check it, so it has to match the
    // native object's class or a base of it. Repeated calls for one object give the same wrapper,
    // which lets tests compare wrappers by address.
    template<class T>
    static T* Wrapper(Object& native)
    {
        return static_cast<T*>(GetOrCreateScriptingWrapper(&native));
    }

    // Instances the engine made for a renderer are destroyed with the test.
    void Adopt(Material* instance)
    {
        // The same instance may be offered more than once, or be one the test made itself, and a
        // second entry would have it destroyed twice. Null is ignored, so callers can adopt first
        // and assert afterwards.
        if (instance != nullptr && std::find(m_Made.begin(), m_Made.end(), instance) == m_Made.end())
            m_Made.insert(m_Made.begin(), instance);
    }

    ScopedShaderTestDevice m_Device;
    RenderSettings* m_Settings = nullptr;
    std::vector<Object*> m_Previous;
    std::vector<Object*> m_Made;
    std::vector<GameObject*> m_GameObjects;
    LogCapture m_Log;
};

Material* NativeMaterial(VornaEngine::Material* managed)
{
    // The cached pointer is taken as an Object before it is cast down to Material, the reverse of
    // how a wrapper is made from a native Object.
    return managed != nullptr ? static_cast<Material*>(static_cast<Object*>(managed->GetCachedPtr())) : nullptr;
}

TEST_F(RendererBindingsTest, TheMaterialGetterMakesOneInstanceAndTheSettersStoreReferences)
{
    MeshRenderer& native = MakeRenderer(3);
    Material& shared = NewMaterial("Paint");
    native.SetMaterial(0, shared.GetInstanceID());
    Ref<VornaEngine::Renderer> renderer = Wrapper<VornaEngine::Renderer>(native);

    // The first read copies the shared material, names the copy with the suffix "(Instance)" and
    // puts it in slot 0. Reading a material through this getter therefore changes the renderer.
    Ref<VornaEngine::Material> first = renderer->GetMaterial();
    Material* instance = NativeMaterial(first.Get());
    Adopt(instance);
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(&shared, instance);
    EXPECT_STREQ("Paint (Instance)", instance->GetName());
    // The slot now holds the instance, so a second read returns it without making another copy,
    // and the shared getter returns it as well.
    EXPECT_EQ(first.Get(), renderer->GetMaterial().Get());
    EXPECT_EQ(first.Get(), renderer->GetSharedMaterial().Get());

    // Setting stores the reference itself and keeps the list's length.
    renderer->SetMaterial(nullptr);
    EXPECT_EQ(3, native.GetMaterialCount());
    EXPECT_EQ(0, native.GetMaterialID(0));
    renderer->SetSharedMaterial(Wrapper<VornaEngine::Material>(shared));
    EXPECT_EQ(shared.GetInstanceID(), native.GetMaterialID(0));

    // Two elements for a renderer with three slots, the second left null. Setting the whole list
    // replaces its length as well, so the count drops to 2 and the null is stored as ID 0.
    Ref<System::Array> list = System::Array::New(VornaEngine::Material::StaticClass(), 2);
    list->SetRef(0, Wrapper<VornaEngine::Material>(shared));
    renderer->SetSharedMaterials(list.Get());
    EXPECT_EQ(2, native.GetMaterialCount());
    EXPECT_EQ(shared.GetInstanceID(), native.GetMaterialID(0));
    EXPECT_EQ(0, native.GetMaterialID(1));
    Ref<System::Array> sharedList = renderer->GetSharedMaterials();
    ASSERT_EQ(2, sharedList->GetLength());
    EXPECT_EQ(Wrapper<VornaEngine::Material>(shared), sharedList->GetRef(0));
    EXPECT_EQ(nullptr, sharedList->GetRef(1));
    // A null array is refused with its own text, and the count checked next shows that the
    // existing list was left alone.
    EXPECT_EQ("material array is null", MessageRaisedBy<System::NullReferenceException>([&] { renderer->SetMaterials(nullptr); }));
    EXPECT_EQ(2, native.GetMaterialCount());

    // The instance getter over the list: an empty slot gets an instance of the default material.
    Ref<System::Array> instances = renderer->GetMaterials();
    ASSERT_EQ(2, instances->GetLength());
    Material* second = NativeMaterial(static_cast<VornaEngine::Material*>(instances->GetRef(1)));
    // Slot 0 held the shared material, so this getter may have made an instance for it too, and
    // that one also has to be released with the test.
    Adopt(NativeMaterial(static_cast<VornaEngine::Material*>(instances->GetRef(0))));
    Adopt(second);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(s_Standard, second->GetShader());
    // The new instance is written back into the slot that was empty, not just returned to the
    // script.
    EXPECT_EQ(second->GetInstanceID(), native.GetMaterialID(1));
}

TEST_F(RendererBindingsTest, AnEmptyListHasNoSharedMaterialAndGetsAStandardInstance)
{
    MeshRenderer& native = MakeRenderer(0);
    Ref<VornaEngine::Renderer> renderer = Wrapper<VornaEngine::Renderer>(native);
    // The shared getter only looks: on an empty list it returns null and adds no slot.
    EXPECT_EQ(nullptr, renderer->GetSharedMaterial().Get());
    Material* instance = NativeMaterial(renderer->GetMaterial().Get());
    Adopt(instance);
    ASSERT_NE(nullptr, instance);
    // The instance getter has to store its result somewhere, so it grows the empty list to one
    // slot and puts the default material's instance there.
    EXPECT_EQ(1, native.GetMaterialCount());
    EXPECT_EQ(instance->GetInstanceID(), native.GetMaterialID(0));
    EXPECT_EQ(s_Standard, instance->GetShader());
}

TEST_F(RendererBindingsTest, SubsetsSortingLightmapsAndEnabling)
{
    MeshRenderer& native = MakeRenderer(2);
    Ref<VornaEngine::Renderer> renderer = Wrapper<VornaEngine::Renderer>(native);
    // Slot 4 lies past the two that exist, so the list grows to index plus one, which is 5, before
    // the subset is stored.
    renderer->SetSubsetIndex(4, 1);
    EXPECT_EQ(5, native.GetMaterialCount());
    EXPECT_EQ(1, native.GetSubsetIndex(4));

    // The order is kept in 16 signed bits and wraps without being clamped: 40000 - 65536 is
    // -25536, and 65536 becomes 0. Values from -32768 to 32767 come back unchanged.
    const struct
    {
        int32_t order;
        int32_t stored;
    } orders[] = {{40000, -25536}, {-5, -5}, {32767, 32767}, {65536, 0}};
    for (const auto& o : orders)
    {
        renderer->SetSortingOrder(o.order);
        EXPECT_EQ(o.stored, renderer->GetSortingOrder()) << o.order;
    }

    EXPECT_EQ("Default", renderer->GetSortingLayerName()->ToUTF8());
    renderer->SetSortingLayerName(System::String::New("Front").Get());
    EXPECT_EQ(77, renderer->GetSortingLayerID());
    EXPECT_EQ("Front", renderer->GetSortingLayerName()->ToUTF8());
    // An unknown name falls back to the default layer, ID 0, instead of keeping "Front" or raising
    // an error.
    renderer->SetSortingLayerName(System::String::New("Nowhere").Get());
    EXPECT_EQ(0, renderer->GetSortingLayerID());
    // An ID the tag manager no longer knows.
    static_cast<TagManager*>(GetManagerFromContext(kTagManagerSlot))->SetSortingLayers(dynamic_array<SortingLayerEntry>(kMemTempAlloc));
    // The name that gave 77 above is looked up again after the list was emptied and now gives 0,
    // so names are resolved against the tag manager's current layers.
    renderer->SetSortingLayerName(System::String::New("Front").Get());
    EXPECT_EQ(0, renderer->GetSortingLayerID());

    // A renderer that has been given no lightmap reports -1.
    EXPECT_EQ(-1, renderer->GetLightmapIndex());
    native.SetLightmapIndex(0, 3);
    EXPECT_EQ(3, renderer->GetLightmapIndex());
    // Written straight into the native render data, with four different numbers so that a mixed-up
    // component would show. The realtime scale is a separate value and still reads 1 afterwards.
    native.m_RenderData.lightmapScaleOffset = Vector4f(2.0f, 3.0f, 0.5f, 0.25f);
    const VornaEngine::Vector4 st = renderer->GetLightmapScaleOffset();
    EXPECT_EQ(2.0f, st.x);
    EXPECT_EQ(0.25f, st.w);
    EXPECT_EQ(1.0f, renderer->GetRealtimeLightmapScaleOffset().x);

    EXPECT_TRUE(renderer->GetEnabled());
    renderer->SetEnabled(false);
    EXPECT_FALSE(native.GetEnabled());
    // Null is accepted here and does not throw; the renderer is simply left without a batch root.
    renderer->SetStaticBatchRootTransform(nullptr);
    EXPECT_EQ(0, renderer->GetStaticBatchIndex());
}

TEST_F(RendererBindingsTest, APropertyBlockIsCopiedOncePerContentAndNullClears)
{
    MeshRenderer& native = MakeRenderer(1);
    Ref<VornaEngine::Renderer> renderer = Wrapper<VornaEngine::Renderer>(native);
    Ref<VornaEngine::MaterialPropertyBlock> block = Managed::New<VornaEngine::MaterialPropertyBlock>();
    block->SetFloat(Id("_Tint"), 0.5f);
    renderer->SetPropertyBlock(block.Get());
    ShaderPropertySheet* copy = native.GetPropertySheet();
    ASSERT_NE(nullptr, copy);
    // The renderer has a sheet of its own, so later writes to the block do not reach it until the
    // block is set again.
    EXPECT_NE(block->GetNativeSheet(), copy);
    EXPECT_EQ(0.5f, copy->GetFloat(copy->FindIndex(kShaderPropFloat, Id("_Tint"))));
    // The same content again: the renderer's sheet is left as it is (a change made to it shows
    // that no second copy came).
    copy->SetFloat(Id("_Marker"), 1.0f);
    renderer->SetPropertyBlock(block.Get());
    // FindIndex gives a negative number for a property the sheet lacks, so zero or more means that
    // the marker is still there.
    EXPECT_GE(native.GetPropertySheet()->FindIndex(kShaderPropFloat, Id("_Marker")), 0);
    // Changing a value in the block makes its content new, so the next call copies it over the
    // renderer's sheet. The marker was never in the block and disappears, which proves the copy.
    block->SetFloat(Id("_Tint"), 0.75f);
    renderer->SetPropertyBlock(block.Get());
    EXPECT_LT(native.GetPropertySheet()->FindIndex(kShaderPropFloat, Id("_Marker")), 0);
    renderer->SetPropertyBlock(nullptr);
    EXPECT_EQ(nullptr, native.GetPropertySheet());
}

TEST_F(RendererBindingsTest, ADestroyedRendererThrowsWithoutText)
{
    MeshRenderer& native = MakeRenderer(1);
    // The wrapper is fetched and held while the renderer is alive; after the destruction below it
    // is the wrapper's empty link that makes the calls throw.
    Ref<VornaEngine::Renderer> renderer = Wrapper<VornaEngine::Renderer>(native);
    DestroyObjectHighLevel(m_GameObjects.back());
    // Taken off the list because the object is already destroyed and TearDown would destroy it
    // again.
    m_GameObjects.pop_back();
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { renderer->GetMaterial(); }));
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { renderer->SetSortingOrder(1); }));
}

TEST_F(RendererBindingsTest, RenderSettingsSettersReachTheShadersAtOnce)
{
    // Four different channels compared byte for byte, so the colour must come back exactly, alpha
    // included, with no conversion or rounding on the way.
    const VornaEngine::Color fog{0.1f, 0.2f, 0.3f, 0.4f};
    VornaEngine::RenderSettings::SetFogColor(fog);
    const VornaEngine::Color back = VornaEngine::RenderSettings::GetFogColor();
    EXPECT_EQ(0, std::memcmp(&fog, &back, sizeof(fog)));
    VornaEngine::RenderSettings::SetFog(true);
    VornaEngine::RenderSettings::SetFogMode(VornaEngine::RenderSettings::kFogExponential);
    VornaEngine::RenderSettings::SetFogDensity(0.5f);
    EXPECT_TRUE(VornaEngine::RenderSettings::GetFog());
    EXPECT_EQ(0.5f, VornaEngine::RenderSettings::GetFogDensity());
    EXPECT_EQ(int32_t(RenderSettings::kFogExponential), m_Settings->GetFogMode());
    // A reference to the device's live values, not a copy. The ambient check further down reads
    // through it again and sees the new colour without fetching it anew.
    const BuiltinShaderParamValues& values = m_Device.device.GetBuiltinParamValues();
    // The exact number depends on how the density is encoded, so the test asks just that fog of
    // density 0.5 has reached the parameter without any frame being drawn.
    EXPECT_NE(0.0f, values.vectors[kRendererTestFogParams].y);

    VornaEngine::RenderSettings::SetAmbientLight(VornaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(0.75f, VornaEngine::RenderSettings::GetAmbientLight().b);
    // The y component carries green, so the 0.5 passed as the second channel is what has to
    // arrive.
    EXPECT_EQ(0.5f, values.vectors[kRendererTestAmbientSky].y);

    // The settings keep the skybox as an instance ID, and a null material is stored as 0.
    Material& sky = NewMaterial("Sky");
    VornaEngine::RenderSettings::SetSkybox(Wrapper<VornaEngine::Material>(sky));
    EXPECT_EQ(sky.GetInstanceID(), m_Settings->GetSkyboxMaterialInstanceID());
    VornaEngine::RenderSettings::SetSkybox(nullptr);
    EXPECT_EQ(0, m_Settings->GetSkyboxMaterialInstanceID());
}
}

TEST_F(RendererBindingsTest, LineAndTrailCallsReachTheirRenderers)
{
    LineRenderer& line = AddToNewObject<LineRenderer>();
    Ref<VornaEngine::LineRenderer> managedLine = Wrapper<VornaEngine::LineRenderer>(line);
    managedLine->SetWidth(0.5f, 2.0f);
    managedLine->SetColors(VornaEngine::Color{1, 0.5f, 0, 1}, VornaEngine::Color{0, 0, 1, 0});
    // Index 1 is accepted and index 2 is refused below, so a new line renderer starts with two
    // positions.
    managedLine->SetPosition(1, VornaEngine::Vector3{1, 2, 3});
    EXPECT_EQ(0.5f, line.GetParameters().startWidth);
    EXPECT_EQ(2.0f, line.GetParameters().endWidth);
    // Colours are stored in bytes with rounding: 0.5 times 255 is 127.5, which becomes 128.
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 255), line.GetParameters().m_StartColor);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 0), line.GetParameters().m_EndColor);
    EXPECT_EQ(Vector3f(1, 2, 3), line.GetPosition(1));
    // Errors are logged, not raised.
    managedLine->SetPosition(2, VornaEngine::Vector3{0, 0, 0});
    // Read from the fixture's own capture, which has run since the test began, so exactly one such
    // message shows that the valid call logged none.
    EXPECT_EQ(1, std::count(m_Log.messages.begin(), m_Log.messages.end(), "LineRenderer.SetPosition index out of bounds!"));

    TrailRenderer& trail = AddToNewObject<TrailRenderer>();
    Ref<VornaEngine::TrailRenderer> managedTrail = Wrapper<VornaEngine::TrailRenderer>(trail);
    // A new trail lasts 5 until a script changes it.
    EXPECT_EQ(5.0f, managedTrail->GetTime());
    // Plain fields: no clamping.
    managedTrail->SetTime(-1.0f);
    managedTrail->SetStartWidth(3.0f);
    managedTrail->SetEndWidth(0.25f);
    EXPECT_EQ(-1.0f, trail.GetTime());
    EXPECT_EQ(3.0f, managedTrail->GetStartWidth());
    EXPECT_EQ(0.25f, managedTrail->GetEndWidth());
}

TEST_F(RendererBindingsTest, SpriteRendererCallsReachTheirRenderer)
{
    SpriteRenderer& native = AddToNewObject<SpriteRenderer>();
    Ref<VornaEngine::SpriteRenderer> renderer = Wrapper<VornaEngine::SpriteRenderer>(native);
    // A renderer without a sprite gives null and does not throw.
    EXPECT_EQ(nullptr, renderer->GetSpriteProperty().Get());
    // Kept out of the fixture's list: the test destroys the sprite itself once the renderer has
    // let go of it.
    auto* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->SetSpriteProperty(Wrapper<VornaEngine::Sprite>(*sprite));
    EXPECT_EQ(sprite->GetInstanceID(), native.GetSpriteID());
    // The renderer keeps the sprite twice, as an ID and as a cached pointer, and the setter has to
    // update both together.
    EXPECT_EQ(sprite, native.GetCachedSprite());
    EXPECT_EQ(Wrapper<VornaEngine::Sprite>(*sprite), renderer->GetSpriteProperty().Get());
    // Null clears the sprite.
    renderer->SetSpriteProperty(nullptr);
    EXPECT_EQ(0, native.GetSpriteID());
    // The cached pointer has to be cleared along with the ID, because the sprite is destroyed next
    // and the renderer lives on until TearDown.
    EXPECT_EQ(nullptr, native.GetCachedSprite());
    DestroySingleObject(sprite);

    EXPECT_EQ(1.0f, renderer->GetColor().a);
    // Different values for each channel, all exact in binary, so they can be compared for equality
    // and a swapped channel would be noticed.
    renderer->SetColor(VornaEngine::Color{0.25f, 0.5f, 0.75f, 0.125f});
    EXPECT_EQ(0.25f, native.GetColor().r);
    EXPECT_EQ(0.125f, native.GetColor().a);
    const VornaEngine::Color back = renderer->GetColor();
    EXPECT_EQ(0.75f, back.b);
}

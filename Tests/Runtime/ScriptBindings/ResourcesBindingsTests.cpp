// Resources, TextAsset and Hash128 through their managed members over the real bindings: a
// resource container made by the test stands in for the build's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Hash128.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Runtime/ScriptBindings/SceneFixture.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
// Returns an owning reference, so a call can take `.Get()` from the temporary: the temporary lives
// until the end of the full expression, which covers the call it is passed to.
Managed::Ref<System::String> ResourcesText(const char* text)
{
    return System::String::New(text);
}

// A container of text assets and one game object with a Ramp, installed for one test.
class ResourcesBindingsTest : public SceneFixture
{
protected:
    // Installs the test's own manager in the context slot, then lists one game object in it. The
    // base set-up runs first because MakeObject and AddScript use the fixture's state.
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_Manager = static_cast<ResourceManager*>(Object::Produce(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The slot is shared by the whole process, so its present occupant is kept and put back in
        // TearDown; otherwise later tests would find this test's manager there.
        m_Previous = GetManagerFromContext(kResourceManagerSlot);
        SetManagerInContext(kResourceManagerSlot, m_Manager);
        m_Ramp = &MakeObject("Ramp");
        AddScript(*m_Ramp, "Ramp");
        // Keys are stored in lower case with forward slashes, the form that requests are folded
        // to. The entry holds an instance ID, not a pointer.
        m_Manager->m_Container.emplace("props/ramp", PPtr<Object>(m_Ramp->GetInstanceID()));
    }
    void TearDown() override
    {
        // The slot is restored before the manager is destroyed, so the context never points to a
        // destroyed object.
        SetManagerInContext(kResourceManagerSlot, m_Previous);
        DestroyObjectHighLevel(m_Manager);
        // Assets are tracked by ID because a test may free them itself, as the unload test does. A
        // freed ID resolves to null and is skipped, where a stored pointer would dangle.
        for (int32_t id : m_Assets)
            if (Object* asset = Object::IDToPointer(id))
                DestroyObjectHighLevel(asset);
        SceneFixture::TearDown();
    }

    ::TextAsset& AddText(const char* key, const std::string& text)
    {
        auto* asset = static_cast<::TextAsset*>(Object::Produce(::TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The length is passed explicitly so that zero bytes inside the text survive: "ab\0cd"
        // arrives as five bytes, not two.
        asset->SetScriptText(core::string(text.data(), text.size()));
        // The asset is named after its key, which lets tests compare the result of Names directly
        // with container keys.
        asset->SetName(key);
        m_Assets.push_back(asset->GetInstanceID());
        m_Manager->m_Container.emplace(key, PPtr<Object>(asset->GetInstanceID()));
        return *asset;
    }

    // Keeps the array's order, so comparing the result also checks the order of loading. A null
    // array reads as no names, but each element must be non-null because its name is fetched
    // straight away.
    static std::vector<std::string> Names(System::Array* objects)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; objects != nullptr && i < objects->GetLength(); ++i)
            names.push_back(static_cast<VornaEngine::Object*>(objects->GetRef(i))->GetName()->ToUTF8());
        return names;
    }

    ResourceManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
    GameObject* m_Ramp = nullptr;
    std::vector<int32_t> m_Assets;
};
}

TEST_F(ResourcesBindingsTest, LoadFoldsCaseAndBackslashesAndFindsComponentsOfGameObjectEntries)
{
    ::TextAsset& intro = AddText("levels/intro", "first line\nsecond");
    System::Type* textType = VornaEngine::TextAsset::StaticClass().GetTypeObject();

    // Both foldings are needed here: `Levels\INTRO` becomes `levels/intro`, the key that was
    // stored.
    Managed::Ref<VornaEngine::Object> loaded = VornaEngine::Resources::Load(ResourcesText("Levels\\INTRO").Get(), textType);
    ASSERT_NE(loaded.Get(), nullptr);
    // Identity is checked through the native pointer behind the wrapper, which shows that the
    // listed asset itself came back and not a copy.
    EXPECT_EQ(loaded->GetCachedPtr(), &intro);
    EXPECT_EQ(VornaEngine::Resources::LoadOf<VornaEngine::TextAsset>(ResourcesText("levels/intro").Get())->GetCachedPtr(), &intro);
    EXPECT_EQ(VornaEngine::Resources::LoadAnyType(ResourcesText("LEVELS/intro").Get())->GetCachedPtr(), &intro);

    // A game-object entry answers with the component asked for, or with itself.
    Managed::Ref<VornaEngine::Object> transform =
        VornaEngine::Resources::Load(ResourcesText("props/ramp").Get(), VornaEngine::Transform::StaticClass().GetTypeObject());
    ASSERT_NE(transform.Get(), nullptr);
    // The transform has no entry of its own; it is reached through the game object listed under
    // the key.
    EXPECT_EQ(transform->GetCachedPtr(), m_Ramp->GetTransform<::Transform>());
    Managed::Ref<VornaEngine::Object> script =
        VornaEngine::Resources::Load(ResourcesText("props/ramp").Get(), ScriptClass("Ramp")->GetTypeObject());
    ASSERT_NE(script.Get(), nullptr);
    EXPECT_EQ(&script->GetClass(), ScriptClass("Ramp"));
    // Two different misses give the same null without raising: here the key exists but the game
    // object has no text asset, and on the next line the key does not exist.
    EXPECT_EQ(VornaEngine::Resources::Load(ResourcesText("props/ramp").Get(), textType).Get(), nullptr);
    EXPECT_EQ(VornaEngine::Resources::Load(ResourcesText("levels/outro").Get(), textType).Get(), nullptr);

    // A null type raises even though the path is a valid key, unlike a miss, which returns null.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(
                  [&] { VornaEngine::Resources::Load(ResourcesText("levels/intro").Get(), nullptr); }),
              "(null)");
}

TEST_F(ResourcesBindingsTest, LoadAllMatchesWholeFolderNamesUnlessThePathEndsInASlash)
{
    // "a/bc" shares the characters of "a/b" without lying in that folder, so a plain prefix
    // comparison would wrongly return it for "a/b".
    for (const char* key : {"a/b", "a/b/c", "a/bc", "a/b/x/y"})
        AddText(key, key);
    System::Type* textType = VornaEngine::TextAsset::StaticClass().GetTypeObject();
    struct Case
    {
        const char* path;
        std::vector<std::string> names;
    };
    // "a/b" gives the entry itself and what lies below it. `A\B/` folds to "a/b/", which the entry
    // "a/b" does not start with, so that one drops out. The row with all four names expects key
    // order, not insertion order: "a/b/x/y" was added last but comes before "a/bc", because a
    // slash sorts before "c".
    const Case cases[] = {
        {"a/b", {"a/b", "a/b/c", "a/b/x/y"}},
        {"A\\B/", {"a/b/c", "a/b/x/y"}},
        {"a/bc", {"a/bc"}},
        {"", {"a/b", "a/b/c", "a/b/x/y", "a/bc"}},
        {"nothing", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        Managed::Ref<System::Array> all = VornaEngine::Resources::LoadAll(ResourcesText(c.path).Get(), textType);
        // A path that matches nothing still gives an array, of length zero, so callers can loop
        // without a null check.
        ASSERT_NE(all.Get(), nullptr);
        // The untyped call returns an array of the base object class even when a narrower type was
        // asked for; LoadAllOf below gives the narrower element class.
        EXPECT_EQ(&all->GetElementClass(), &VornaEngine::Object::StaticClass());
        EXPECT_EQ(Names(all.Get()), c.names);
    }
    Managed::Ref<System::Array> typed = VornaEngine::Resources::LoadAllOf<VornaEngine::TextAsset>(ResourcesText("a/b").Get());
    EXPECT_EQ(&typed->GetElementClass(), &VornaEngine::TextAsset::StaticClass());
    EXPECT_EQ(typed->GetLength(), 3);

    // The two null arguments raise different exceptions: a null path has its own message, a null
    // type ends as a null reference.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { VornaEngine::Resources::LoadAll(nullptr, textType); }),
              "Input path is null.");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { VornaEngine::Resources::LoadAll(ResourcesText("a").Get(), nullptr); }),
              "(null)");
}

TEST_F(ResourcesBindingsTest, CastObjectArrayKeepsNullsAndRefusesOtherClasses)
{
    ::TextAsset& asset = AddText("notes", "n");
    // Slot 1 is left null on purpose: first it shows that nulls pass through the cast, later it
    // takes the object that must be refused.
    Managed::Ref<System::Array> mixed = System::Array::New(VornaEngine::Object::StaticClass(), 2);
    mixed->SetRef(0, GetWrapper(&asset));
    Managed::Ref<System::Array> cast = VornaEngine::Resources::CastObjectArray<VornaEngine::TextAsset>(mixed.Get());
    EXPECT_EQ(cast->GetLength(), 2);
    EXPECT_EQ(cast->GetRef(1), nullptr);
    EXPECT_EQ(VornaEngine::Resources::CastObjectArray<VornaEngine::TextAsset>(nullptr).Get(), nullptr);
    // One element of a foreign class is enough to fail the whole cast, although slot 0 still holds
    // a valid text asset.
    mixed->SetRef(1, GetWrapper(m_Ramp));
    EXPECT_THROW(VornaEngine::Resources::CastObjectArray<VornaEngine::TextAsset>(mixed.Get()),
                 Managed::Thrown<System::InvalidCastException>);
}

TEST_F(ResourcesBindingsTest, FindObjectsOfTypeAllAndBuiltinResourceArgumentChecks)
{
    ::TextAsset& asset = AddText("found", "f");
    Managed::Ref<System::Array> all = VornaEngine::Resources::FindObjectsOfTypeAll(VornaEngine::TextAsset::StaticClass().GetTypeObject());
    ASSERT_NE(all.Get(), nullptr);
    // Only presence is checked, not the length, because other text assets may be alive in the
    // process.
    bool seen = false;
    for (int32_t i = 0; i < all->GetLength(); ++i)
        seen = seen || static_cast<VornaEngine::Object*>(all->GetRef(i))->GetCachedPtr() == &asset;
    EXPECT_TRUE(seen);

    // Each check spoils one argument and keeps the other usable, so the exception can be traced to
    // that argument.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(
                  [&] { VornaEngine::Resources::GetBuiltinResource(nullptr, ResourcesText("Cube.fbx").Get()); }),
              "(null)");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>(
                  [&] { VornaEngine::Resources::GetBuiltinResource(VornaEngine::TextAsset::StaticClass().GetTypeObject(), ResourcesText("").Get()); }),
              "Invalid path");
}

TEST_F(ResourcesBindingsTest, TextStopsAtTheFirstZeroByteWhileBytesAreAllOfThem)
{
    ::TextAsset& asset = AddText("binary", std::string("ab\0cd", 5));
    auto* managed = Wrap<VornaEngine::TextAsset>(&asset);
    EXPECT_EQ(managed->GetText()->ToUTF8(), "ab");
    Managed::Ref<System::Array> bytes = managed->GetBytes();
    ASSERT_EQ(bytes->GetLength(), 5);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes->GetElementAddress(0, 1)), 5), std::string("ab\0cd", 5));
    EXPECT_EQ(Wrap<VornaEngine::TextAsset>(&AddText("empty", ""))->GetBytes()->GetLength(), 0);

    // The null receiver goes to the registered function directly, since calling a C++ member on a
    // null pointer would be undefined before the binding could check it.
    auto* getText = RegisteredCall<ScriptingStringPtr(ScriptingObjectPtr)>("VornaEngine.TextAsset::get_text");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { getText(nullptr); }), "");
}

TEST(Hash128Api, TextEqualityAndHashCode)
{
    // Each 32-bit word is written lowest byte first, so the word 1 gives "01000000" and the other
    // three words give 24 more zeros.
    const VornaEngine::Hash128 one{1, 0, 0, 0};
    EXPECT_EQ(one.FormatDigits()->ToUTF8(), "01" + std::string(30, '0'));
    // The bytes of 0x04030201, lowest first, are 01 02 03 04; the four words together therefore
    // count from 01 to 10 in hexadecimal.
    const VornaEngine::Hash128 words{0x04030201u, 0x08070605u, 0x0c0b0a09u, 0x100f0e0du};
    EXPECT_EQ(words.FormatDigits()->ToUTF8(), "0102030405060708090a0b0c0d0e0f10");

    EXPECT_TRUE(one.EqualsObject(Managed::Box(one).Get()));
    // Only the last word differs, so a comparison that stopped early would fail here.
    EXPECT_FALSE(one.EqualsObject(Managed::Box(VornaEngine::Hash128{1, 0, 0, 1}).Get()));
    EXPECT_FALSE(one.EqualsObject(nullptr));
    // A boxed value of another type is never equal.
    EXPECT_FALSE((VornaEngine::Hash128{1, 0, 0, 0}.EqualsObject(Managed::Box(VornaEngine::LayerMask{1}).Get())));
    EXPECT_TRUE(VornaEngine::Hash128::OperatorEquals(words, VornaEngine::Hash128{0x04030201u, 0x08070605u, 0x0c0b0a09u, 0x100f0e0du}));
    // The hash is the exclusive or of the four words. The three lower bytes cancel out and the top
    // bytes 04, 08, 0c and 10 leave 10, so the value is 0x10000000.
    EXPECT_EQ(words.HashValue(), static_cast<int32_t>(0x04030201u ^ 0x08070605u ^ 0x0c0b0a09u ^ 0x100f0e0du));
}

// With a persistent manager, as the player has one: the operation completes through the preload
// manager; scene content stays, and assets nothing in the scene refers to are freed, those the
// resources container lists too (the container does not keep its assets loaded).
TEST_F(ResourcesBindingsTest, UnloadUnusedAssetsCompletesAndFreesWhatTheSceneDoesNotReach)
{
    // A manager is created only when none exists, and only that one is destroyed at the end; one
    // that was already there belongs to someone else.
    const bool ownsPersistentManager = GetPersistentManagerPtr() == nullptr;
    if (ownsPersistentManager)
        CreatePersistentManager();
    // Only the ID is kept, because the asset is expected to be freed and a reference to it would
    // dangle.
    const int32_t listed = AddText("texts/listed", "listed").GetInstanceID();
    auto* loose = static_cast<::TextAsset*>(Object::Produce(::TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    loose->SetName("loose");
    const int32_t looseID = loose->GetInstanceID();
    // Registered for TearDown as well, so the asset is still cleaned up if the unload leaves it
    // alive.
    m_Assets.push_back(looseID);

    Managed::Ref<VornaEngine::AsyncOperation> operation = VornaEngine::Resources::UnloadUnusedAssets();
    ASSERT_NE(nullptr, operation.Get());
    // Blocks until the queued work has finished; the checks below read its results and would
    // otherwise depend on timing.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(operation->GetIsDone());
    EXPECT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(nullptr, Object::IDToPointer(listed));
    EXPECT_EQ(nullptr, Object::IDToPointer(looseID));
    EXPECT_NE(nullptr, Object::IDToPointer(m_Ramp->GetInstanceID()));
    // Releases the operation while the persistent manager still exists, before the test takes down
    // the one it made.
    operation = nullptr;
    if (ownsPersistentManager)
        DestroyPersistentManager();
}

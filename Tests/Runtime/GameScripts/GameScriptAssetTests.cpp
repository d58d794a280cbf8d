// Script and text assets: their stored form, class resolution on load and at run time, and
// the runtime script set.
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"

namespace
{
// Makes a T by its class ID and hands ownership to the caller, which ends each object with
// DestroySingleObject. The cast is unchecked, so T::kClassID has to be the ID of T itself.
// AwakeFromLoad is not called here, which lets a test choose when, and with which flag, the class
// is resolved.
template<class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Serializes the object into a byte array. The sink writes into bytes through the writer's cache,
// so CompleteWriting has to come before the array is returned. Tests look at the last byte and at
// the size modulo 4, and so depend on the array ending exactly where the data ends.
dynamic_array<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    object.TransferWrite(write);
    write.GetWriter().CompleteWriting();
    return bytes;
}

// Fills the object from bytes made by Write. No type tree is passed, so the bytes must be in the
// layout the object's own transfer expects; data in an older layout goes through ConvertOldScript
// instead.
void Read(Object& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    object.TransferRead(read);
}

// A script asset as version 1 stored it: the assembly by identifier.
struct StoredOldScript
{
    core::string name = "OldRider";
    core::string className = "Rider";
    core::string nameSpace = "Bmx";
    core::string identifier;

    // One function describes the old layout to both the type tree builder and the writer, so the
    // tree and the bytes can't disagree. The order of the calls and the Align steps are the stored
    // format, and the quoted names are what the converting read has to match fields by.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(className, "m_ClassName");
        transfer.Align();
        transfer.Transfer(nameSpace, "m_Namespace");
        transfer.Align();
        transfer.Transfer(identifier, "m_AssemblyIdentifier");
        transfer.Align();
    }
};

// Puts a stored old asset into a present-day script in three steps: build the type tree of the old
// layout, write the old bytes, then read them back with that tree as the guide. Both TransferRoot
// calls must get the same structure, or the tree would describe other bytes than those written.
void ConvertOldScript(StoredOldScript& stored, GameScript& script)
{
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(stored, "GameScript");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(stored, "GameScript");
    write.GetWriter().CompleteWriting();
    MemoryCacheReader source(bytes);
    ConvertingReadTransfer read;
    // The reader needs the old tree and the byte count before it starts on the data, since the
    // tree tells it which fields the bytes hold.
    read.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    script.TransferSafeRead(read);
}

using GameScriptAssetTest = ScriptTest;

// An identifier can change the namespace as well as the assembly. Each case stores the namespace
// "Bmx": "Vorna Engine Special" turns it into "VornaEngine", while "Tricks" leaves it alone and
// only gives the assembly "Assembly - Tricks.dll".
TEST_F(GameScriptAssetTest, OldAssemblyIdentifiersTranslateToAssemblyAndNamespace)
{
    struct Case
    {
        const char* identifier;
        const char* assembly;
        const char* nameSpace;
    };
    const Case cases[] = {
        {"Vorna Engine Special", "VornaEngine.dll", "VornaEngine"},
        {"Vorna Editor Special", "VornaEditor.dll", "VornaEditor"},
        {"Tricks", "Assembly - Tricks.dll", "Bmx"},
    };
    for (const Case& c : cases)
    {
        StoredOldScript stored;
        stored.identifier = c.identifier;
        GameScript* script = Produce<GameScript>();
        ConvertOldScript(stored, *script);
        EXPECT_EQ(script->GetAssemblyName(), c.assembly) << c.identifier;
        EXPECT_EQ(script->GetNameSpace(), c.nameSpace) << c.identifier;
        EXPECT_EQ(script->GetScriptClassName(), "Rider");
        EXPECT_STREQ(script->GetName(), "OldRider");
        DestroySingleObject(script);
    }
}

TEST_F(GameScriptAssetTest, ScriptAssetRoundTripsItsFieldsWithTheFlagAsLastByte)
{
    GameScript* script = Produce<GameScript>();
    // The first argument is script text, which a script asset drops; the copy is checked for an
    // empty text further down.
    script->Init("ignored text", "Rider", "Bmx", "Game.dll", true);
    script->SetExecutionOrder(-25);
    script->SetPropertiesHash(Hash128(0x0123456789abcdefull, 0xfedcba9876543210ull));
    const dynamic_array<uint8_t> bytes = Write(*script);
    // name, order, hash, three aligned strings, then the flag with no padding after it.
    ASSERT_FALSE(bytes.empty());
    // Init was given true for the editor flag, so the final byte has to be 1.
    EXPECT_EQ(bytes.back(), 1);
    // Everything before the flag ends on a four-byte boundary, so one unpadded byte leaves a
    // remainder of 1. Padding after the flag would make it 0 and change the stored format.
    EXPECT_EQ(bytes.size() % 4, 1u);

    GameScript* copy = Produce<GameScript>();
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetExecutionOrder(), -25);
    EXPECT_EQ(copy->GetPropertiesHash(), script->GetPropertiesHash());
    EXPECT_EQ(copy->GetScriptClassName(), "Rider");
    EXPECT_EQ(copy->GetNameSpace(), "Bmx");
    EXPECT_EQ(copy->GetAssemblyName(), "Game.dll");
    EXPECT_TRUE(copy->IsEditorScript());
    // Script assets keep no text.
    EXPECT_EQ(copy->GetScript(), "");
    DestroySingleObject(script);
    DestroySingleObject(copy);
}

// Five characters of text need three bytes of padding and the fifteen of the path need one, so
// that each string ends on a four-byte boundary. A text asset also answers GetScriptClassName,
// with an empty string.
TEST_F(GameScriptAssetTest, TextAssetStoresTextAndPathAligned)
{
    TextAsset* text = Produce<TextAsset>();
    text->SetScriptText("abcde");
    text->SetPathName("Data/tricks.txt");
    const dynamic_array<uint8_t> bytes = Write(*text);
    EXPECT_EQ(bytes.size() % 4, 0u);
    TextAsset* copy = Produce<TextAsset>();
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetScript(), "abcde");
    EXPECT_EQ(copy->GetPathName(), "Data/tricks.txt");
    EXPECT_EQ(copy->GetScriptClassName(), "");
    DestroySingleObject(text);
    DestroySingleObject(copy);
}

TEST_F(GameScriptAssetTest, FullClassNameHasNoLeadingDotWithoutNamespace)
{
    GameScript* script = Produce<GameScript>();
    script->Init("", "Rider", "", "Game.dll", false);
    EXPECT_EQ(script->GetScriptFullClassName(), "Rider");
    // A second Init on the same object replaces the earlier names. The dots inside the namespace
    // stay, and one more joins it to the class name.
    script->Init("", "Rider", "Bmx.Riders", "Game.dll", false);
    EXPECT_EQ(script->GetScriptFullClassName(), "Bmx.Riders.Rider");
    DestroySingleObject(script);
}

TEST_F(GameScriptAssetTest, LoadResolvesTheClassUnlessAskedNotTo)
{
    GameScript* script = Produce<GameScript>();
    script->Init("", "Ticker", "GameScriptsTests", "GameScriptsTests.dll", false);
    // With the skip flag the names set by Init stay plain text: there is no cache, and the script
    // type stays negative.
    script->AwakeFromLoad(GameScript::kAwakeSkipClassResolution);
    EXPECT_EQ(script->GetScriptCache(), nullptr);
    EXPECT_EQ(script->GetScriptType(), -1);
    // The same object can be woken again. This time the assembly, namespace and class name from
    // Init lead to the managed class and its cache.
    script->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(script->GetScriptClass(), ScriptClass("Ticker"));
    EXPECT_EQ(script->GetScriptType(), GameScriptCache::kBehaviourScript);
    DestroySingleObject(script);
}

TEST_F(GameScriptAssetTest, CreatedScriptIsFoundInTheRuntimeSetUntilDestroyed)
{
    ScriptingClassPtr klass = ScriptClass("PlainStart");
    GameScript* script = CreateGameScript(klass);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClass(), klass);
    EXPECT_EQ(script->GetAssemblyName(), "GameScriptsTests.dll");
    EXPECT_EQ(FindRuntimeScriptByClass(klass), script);
    // The lookup by name takes the bare class name, without the namespace.
    EXPECT_EQ(FindRuntimeScriptByClassName("PlainStart"), script);
    DestroySingleObject(script);
    // Destroying the script must also drop it from the runtime set, or this lookup would hand out
    // a pointer to a dead object.
    EXPECT_EQ(FindRuntimeScriptByClass(klass), nullptr);
}

TEST_F(GameScriptAssetTest, ScriptsOfOneClassShareOneCacheThatGoesWithTheLastUser)
{
    // A class no other test keeps a script asset of.
    ScriptingClassPtr klass = ScriptClass("CacheProbe");
    GameScript* first = Produce<GameScript>();
    GameScript* second = Produce<GameScript>();
    first->SetScriptCache(klass);
    second->SetScriptCache(klass);
    ASSERT_EQ(first->GetScriptCache(), second->GetScriptCache());
    // The registry's reference and one per user.
    EXPECT_EQ(first->GetScriptCache()->GetRefCount(), 3);
    // Counted while the shared cache is still registered, so the drop can be measured without
    // knowing how many caches other scripts hold.
    const size_t registered = GetScriptingManagerUntyped()->GetScriptCacheCount();
    DestroySingleObject(first);
    // One of the two users is gone: 3 - 1 leaves the registry's reference and that of the second
    // script.
    EXPECT_EQ(second->GetScriptCache()->GetRefCount(), 2);
    DestroySingleObject(second);
    // When the last user goes, the registry gives up its own reference too, so the cache does not
    // linger with a count of 1.
    EXPECT_EQ(GetScriptingManagerUntyped()->GetScriptCacheCount(), registered - 1);
}
}

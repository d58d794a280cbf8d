// Scene data of event triggers: their entries are written and read as script fields, also from
// data that stored the list under its former name "delegates".
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;

namespace UIFrameworkSerializationTests
{
VORNA_DECLARE_ASSEMBLY(SerializationTestAssembly)
VORNA_ASSEMBLY(SerializationTestAssembly, "UIFrameworkSerializationTests.dll")

// A trigger as older data stored it.
class OldTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(OldTrigger, VornaEngine::GameBehaviour)
public:
    Managed::Ref<EventTrigger::EntryList> delegates;
};
}

VORNA_CLASS_BEGIN(UIFrameworkSerializationTests::OldTrigger, "UIFrameworkSerializationTests", "OldTrigger",
                  UIFrameworkSerializationTests::SerializationTestAssembly, Managed::kClassPublic)
    VORNA_FIELD(delegates).Public();
VORNA_CLASS_END

namespace
{
Managed::Ref<EventTrigger::EntryList> Entries(std::initializer_list<ReceiverKind> kinds)
{
    Managed::Ref<EventTrigger::EntryList> entries = Managed::New<EventTrigger::EntryList>();
    for (ReceiverKind kind : kinds)
    {
        Managed::Ref<EventTrigger::TriggerEntry> entry = Managed::New<EventTrigger::TriggerEntry>();
        entry->triggerKind = TriggerKind(kind);
        entries->Add(entry);
    }
    return entries;
}

void BuildTree(TypeTree& tree, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TypeTreeBuildTransfer transfer(tree, 0);
    int32_t root = 0;
    transfer.BeginTransfer("Base", "MonoBehaviour", &root, 0);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
}

std::vector<uint8_t> Write(ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    TransferScriptFields(transfer, instance, klass);
    transfer.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

void ConvertingRead(const TypeTree& stored, const std::vector<uint8_t>& bytes, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    transfer.SetupReadTypeTree(stored.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
    transfer.GetReader().End();
}

std::vector<int32_t> KindsOf(EventTrigger& trigger)
{
    std::vector<int32_t> kinds;
    EventTrigger::EntryList& entries = *trigger.GetTriggers();
    for (int32_t i = 0; i < entries.GetCount(); ++i)
        kinds.push_back(entries[i]->triggerKind);
    return kinds;
}

class EventTriggerSerializationTest : public UIFrameworkScene
{
protected:
    template<class T>
    Managed::Ref<T> NewFields()
    {
        return Managed::Ref<T>(reinterpret_cast<T*>(NewConstructedScriptObject(&T::StaticClass())));
    }
};
}

TEST_F(EventTriggerSerializationTest, EntriesReadBackAlsoFromTheFormerFieldName)
{
    Managed::Ref<EventTrigger> stored = NewFields<EventTrigger>();
    stored->SetTriggers(Entries({kPressKind, kDropKind}).Get());
    TypeTree tree;
    BuildTree(tree, stored.Get(), &EventTrigger::StaticClass());
    Managed::Ref<EventTrigger> read = NewFields<EventTrigger>();
    ConvertingRead(tree, Write(stored.Get(), &EventTrigger::StaticClass()), read.Get(), &EventTrigger::StaticClass());
    EXPECT_EQ(KindsOf(*read), (std::vector<int32_t>{kPressKind, kDropKind}));

    Managed::Ref<UIFrameworkSerializationTests::OldTrigger> old = NewFields<UIFrameworkSerializationTests::OldTrigger>();
    old->delegates = Entries({kCancelKind});
    TypeTree oldTree;
    BuildTree(oldTree, old.Get(), &UIFrameworkSerializationTests::OldTrigger::StaticClass());
    Managed::Ref<EventTrigger> upgraded = NewFields<EventTrigger>();
    ConvertingRead(oldTree, Write(old.Get(), &UIFrameworkSerializationTests::OldTrigger::StaticClass()), upgraded.Get(),
                   &EventTrigger::StaticClass());
    EXPECT_EQ(KindsOf(*upgraded), (std::vector<int32_t>{kCancelKind}));
    ASSERT_TRUE((*upgraded->GetTriggers())[0]->response);
}

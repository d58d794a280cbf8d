// Scene data of event triggers: their entries are written and read as script fields, also from
// data that stored the list under its former name "delegates".
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "Tests/ScriptingAPI/UI/ScriptFieldRoundTrip.h"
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
};
}

TEST_F(EventTriggerSerializationTest, EntriesReadBackAlsoFromTheFormerFieldName)
{
    using UIFrameworkTests::NewFieldsOf;
    Managed::Ref<EventTrigger> stored = NewFieldsOf<EventTrigger>();
    stored->SetTriggers(Entries({kPressKind, kDropKind}).Get());
    Managed::Ref<EventTrigger> read = NewFieldsOf<EventTrigger>();
    UIFrameworkTests::RoundTrip(*stored, *read);
    EXPECT_EQ(KindsOf(*read), (std::vector<int32_t>{kPressKind, kDropKind}));

    Managed::Ref<UIFrameworkSerializationTests::OldTrigger> old = NewFieldsOf<UIFrameworkSerializationTests::OldTrigger>();
    old->delegates = Entries({kCancelKind});
    Managed::Ref<EventTrigger> upgraded = NewFieldsOf<EventTrigger>();
    UIFrameworkTests::RoundTrip(*old, *upgraded);
    EXPECT_EQ(KindsOf(*upgraded), (std::vector<int32_t>{kCancelKind}));
    ASSERT_TRUE((*upgraded->GetTriggers())[0]->response);
}

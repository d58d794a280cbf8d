// Property binding: members found once among a class's public fields and get/set pairs (private
// ones never), the value conversions with their logged failures, both-ways binding where the
// changed side wins, the update moments, and member references' equality and text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/MemberReference.h"
#include "UIToolkit/Internal/PropertyBinding.h"

using Managed::Ref;
using System::String;

namespace PropertyBindingTests
{
VORNA_DECLARE_ASSEMBLY(PropertyBindingTestAssembly)
VORNA_ASSEMBLY(PropertyBindingTestAssembly, "UIToolkitInternalTests.dll")

class Holder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Holder, VornaEngine::GameBehaviour)
public:
    int32_t GetLevel() const { return level; }
    void SetLevel(int32_t value)
    {
        // Every call counts, even one that stores the value already there, which lets the flow
        // test detect a redundant write.
        level = value;
        ++levelWrites;
    }
    float GetReadOnly() const { return 1.5f; }

    int32_t count = 0;
    float amount = 0.0f;
    Ref<String> text;
    // Registered below without Public, so a reference to it must fail to resolve even though it is
    // public in C++.
    int32_t secret = 0;
    int32_t level = 0;
    int32_t levelWrites = 0;
};
}

VORNA_CLASS_BEGIN(PropertyBindingTests::Holder, "PropertyBindingTests", "Holder", PropertyBindingTests::PropertyBindingTestAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(count).Public();
    VORNA_FIELD(amount).Public();
    VORNA_FIELD(text).Public();
    VORNA_FIELD(secret);
    // The get_ and set_ prefixes make this pair reachable as the member "level". The C++ field of
    // that name is not registered, so access by reference goes through the accessors.
    VORNA_NAMED_METHOD("get_level", GetLevel);
    VORNA_NAMED_METHOD("set_level", SetLevel);
    // Without a matching set_ method, "readOnly" can be read but refuses SetValue.
    VORNA_NAMED_METHOD("get_readOnly", GetReadOnly);
VORNA_CLASS_END

namespace
{
using PropertyBindingTests::Holder;

// Collects error messages for as long as it is in scope. The object's address identifies the
// registration, so the destructor must pass the same pair to unregister, or the log would keep
// calling into a dead object.
class ErrorLog
{
public:
    ErrorLog() { RegisterLogMessageCallback(&Record, this); }
    ~ErrorLog() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<std::string> errors;

private:
    // Static so that it fits a plain callback; self is the pointer given at registration. Casting
    // away const is valid because the ErrorLog objects themselves are not const.
    static void Record(const void* self, const char* message, const char*, LogType type, bool)
    {
        if (type == kLogTypeError)
            static_cast<ErrorLog*>(const_cast<void*>(self))->errors.push_back(message);
    }
};

// Creates holders and bindings on real game objects and remembers each object, so that none
// outlives its test.
class PropertyBindingTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The engine's own validity test decides which objects are still alive, and those are
        // destroyed at once so that nothing carries over into the next test.
        for (Ref<VornaEngine::GameObject>& object : m_Objects)
            if (VornaEngine::Object::OperatorBool(object.Get()))
                VornaEngine::Object::DestroyImmediate(object.Get(), false);
    }
    // A component needs a game object to live on, so each holder gets its own. The object goes
    // into m_Objects for TearDown, while the caller receives only the component.
    Ref<Holder> MakeHolder()
    {
        Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(String::New("holder").Get());
        m_Objects.push_back(object);
        return object->AddComponentOfType<Holder>();
    }
    // Accepts a null component or an unknown name; tests use both to check how an invalid
    // reference behaves.
    static Ref<MemberReference> Member(VornaEngine::Component* component, const char* name)
    {
        Ref<MemberReference> reference = Managed::New<MemberReference>();
        reference->ConstructWith(component, String::New(name).Get());
        return reference;
    }
    // The binding is added to the source holder's game object and so is destroyed along with it.
    // The update moment stays at its default, which is why tests call Propagate directly or set
    // the moment themselves.
    Ref<PropertyBinding> Bind(Holder& from, const char* fromName, Holder& to, const char* toName, int32_t flow)
    {
        Ref<PropertyBinding> binding = from.GetGameObject()->AddComponentOfType<PropertyBinding>();
        binding->source = Member(&from, fromName);
        binding->target = Member(&to, toName);
        binding->flow = flow;
        return binding;
    }
    std::vector<Ref<VornaEngine::GameObject>> m_Objects;
};
}

TEST_F(PropertyBindingTest, PublicFieldsAndPropertiesAreFoundOnceAndPrivateOnesNever)
{
    Ref<Holder> holder = MakeHolder();
    Ref<MemberReference> field = Member(holder.Get(), "count");
    Ref<MemberReference> property = Member(holder.Get(), "level");
    EXPECT_TRUE(field->Resolve());
    EXPECT_TRUE(property->Resolve());
    EXPECT_FALSE(Member(holder.Get(), "secret")->Resolve());
    EXPECT_FALSE(Member(holder.Get(), "missing")->Resolve());
    EXPECT_FALSE(Member(nullptr, "count")->GetIsValid());
    // A property's class is that of its value, here int32_t, not that of its accessor methods.
    EXPECT_EQ(&Managed::ClassOf<int32_t>::Get(), &property->MemberClass());

    // Checked on the holder itself and again through Get, so a write and a read that were wrong in
    // the same way would still be caught.
    EXPECT_TRUE(field->SetValue(Managed::Box(int32_t(7)).Get()));
    EXPECT_EQ(7, holder->count);
    EXPECT_EQ(7, Managed::UnboxAs<int32_t>(field->Get().Get()));
    EXPECT_TRUE(property->SetValue(Managed::Box(int32_t(3)).Get()));
    EXPECT_EQ(3, holder->level);
    EXPECT_EQ(3, Managed::UnboxAs<int32_t>(property->Get().Get()));
    // A missing member reads as none and takes nothing; a property without setter takes nothing.
    Ref<MemberReference> missing = Member(holder.Get(), "missing");
    EXPECT_FALSE(missing->Get());
    EXPECT_FALSE(missing->SetValue(Managed::Box(int32_t(1)).Get()));
    EXPECT_FALSE(Member(holder.Get(), "readOnly")->SetValue(Managed::Box(2.5f).Get()));
    // The name setter drops the cache; Set keeps it.
    field->Set(holder.Get(), String::New("amount").Get());
    // The reference now names "amount", yet it still reports the integer class cached from
    // "count".
    EXPECT_EQ(&Managed::ClassOf<int32_t>::Get(), &field->MemberClass());
    // The name is unchanged by this call, so the switch to float comes purely from dropping the
    // cached lookup.
    field->SetMemberName(String::New("amount").Get());
    EXPECT_EQ(&Managed::ClassOf<float>::Get(), &field->MemberClass());
}

TEST_F(PropertyBindingTest, ValuesConvertToTextIntegersAndFloatsAndTheRestIsLoggedAndNotWritten)
{
    Ref<Holder> holder = MakeHolder();
    // Values no row writes, so an unexpected reset to zero would be noticed.
    holder->count = 99;
    holder->amount = 9.0f;
    struct Case
    {
        const char* member;
        Ref<System::Object> value;
        bool written;
        int32_t count;
        float amount;
        const char* text;
    };
    // Rows share one holder and depend on their order: each lists the state of all three members
    // after it, including what earlier rows left. Halves round to the even neighbour, so 2.5
    // becomes 2 and 3.5 becomes 4. Text must parse as the member's type, so "12.5" leaves the
    // integer at 12. An integer is refused by a float member, and null is accepted by text but not
    // by a number.
    const Case cases[] = {
        {"count", Managed::Box(2.5f), true, 2, 9.0f, nullptr},
        {"count", Managed::Box(3.5f), true, 4, 9.0f, nullptr},
        {"count", String::New("12"), true, 12, 9.0f, nullptr},
        {"count", String::New("12.5"), false, 12, 9.0f, nullptr},
        {"amount", String::New("0.25"), true, 12, 0.25f, nullptr},
        {"amount", Managed::Box(int32_t(4)), false, 12, 0.25f, nullptr},
        {"text", Managed::Box(int32_t(4)), true, 12, 0.25f, "4"},
        {"text", Managed::Box(1.5f), true, 12, 0.25f, "1.5"},
        {"count", nullptr, false, 12, 0.25f, "1.5"},
        {"text", nullptr, true, 12, 0.25f, nullptr},
    };
    for (const Case& c : cases)
    {
        // A fresh log for each row keeps the error count at the end to that row's own write.
        ErrorLog log;
        EXPECT_EQ(c.written, Member(holder.Get(), c.member)->SetValue(c.value.Get())) << c.member;
        EXPECT_EQ(c.count, holder->count) << c.member;
        EXPECT_EQ(c.amount, holder->amount) << c.member;
        // A null expected text is replaced by an empty string because std::string cannot be built
        // from a null pointer.
        EXPECT_EQ(std::string(c.text != nullptr ? c.text : ""), String::ToUTF8(holder->text.Get())) << c.member;
        // What is not written is logged, a null for a number too.
        EXPECT_EQ(c.written ? 0u : 1u, log.errors.size()) << c.member;
    }
}

TEST_F(PropertyBindingTest, FlowsCopyOneWayAndBothWaysTheChangedSideWins)
{
    Ref<Holder> a = MakeHolder(), b = MakeHolder();
    a->amount = 2.5f;
    Ref<PropertyBinding> binding = Bind(*a, "amount", *b, "count", PropertyBinding::SourceToTarget);
    binding->Propagate();
    // The float 2.5 is rounded half to even on its way into the integer member.
    EXPECT_EQ(2, b->count);
    binding->flow = PropertyBinding::TargetToSource;
    b->count = 6;
    // Now b's count of 6 would have to enter a's float, which is refused, so a keeps 2.5.
    binding->Propagate();
    // An integer does not become a float.
    EXPECT_EQ(2.5f, a->amount);

    // Both ways with members of different types never propagates.
    binding->flow = PropertyBinding::BothWays;
    b->count = 8;
    // Source is still a float and target an integer. Neither side moves, although float to integer
    // worked one way above.
    binding->Propagate();
    EXPECT_EQ(2.5f, a->amount);
    EXPECT_EQ(8, b->count);

    a->count = 1;
    // With both ends now integers, the two-way flow can run. On this first pass the source's 1
    // replaces the target's 8.
    binding->source = Member(a.Get(), "count");
    binding->Propagate();
    EXPECT_EQ(1, b->count);
    // The target changed from outside: copied back to the source.
    b->count = 5;
    // The source still holds the 1 last propagated while the target moved to 5, so the target is
    // seen as the changed side.
    binding->Propagate();
    EXPECT_EQ(5, a->count);
    // Both changed: the source wins.
    a->count = 10;
    b->count = 20;
    binding->Propagate();
    EXPECT_EQ(10, b->count);
    // Nothing changed: nothing is written.
    Ref<PropertyBinding> levels = Bind(*a, "level", *b, "level", PropertyBinding::BothWays);
    // The first pass may write while the pair settles, so the count is taken after it; the second
    // pass must add nothing.
    levels->Propagate();
    const int32_t writes = b->levelWrites;
    levels->Propagate();
    EXPECT_EQ(writes, b->levelWrites);
}

TEST_F(PropertyBindingTest, EachMomentPropagatesInItsOwnPhaseAndAtStartOnlyOnce)
{
    Ref<Holder> a = MakeHolder(), b = MakeHolder();
    Ref<PropertyBinding> binding = Bind(*a, "count", *b, "count", PropertyBinding::SourceToTarget);
    struct Case
    {
        int32_t moment;
        // A pointer to the phase method lets the loops call every phase under every moment.
        void (PropertyBinding::*phase)();
    };
    const Case cases[] = {{PropertyBinding::EachUpdate, &PropertyBinding::Update},
                          {PropertyBinding::EachLateUpdate, &PropertyBinding::LateUpdate},
                          {PropertyBinding::EachFixedUpdate, &PropertyBinding::FixedUpdate}};
    int32_t value = 0;
    for (const Case& c : cases)
    {
        binding->updateMoment = c.moment;
        // Each moment is tried against all three phases, nine calls in total, so a copy in the
        // wrong phase fails as surely as a missing one.
        for (const Case& other : cases)
        {
            // A new number each time means b can match only if this very call copied it. With
            // EachUpdate, Update copies 1; LateUpdate then sees a at 2 and must leave b at 1.
            a->count = ++value;
            (binding.Get()->*other.phase)();
            EXPECT_EQ(other.moment == c.moment, b->count == value) << c.moment << " in phase " << other.moment;
        }
    }
    binding->updateMoment = PropertyBinding::AtStart;
    a->count = 100;
    // Start copies once and then disables the component, which is what keeps it from running
    // again.
    binding->Start();
    EXPECT_EQ(100, b->count);
    EXPECT_FALSE(binding->GetEnabled());
}

TEST_F(PropertyBindingTest, ReferencesToTheSameMemberAreEqualAndShowTheirTypeAndName)
{
    Ref<Holder> holder = MakeHolder();
    Ref<MemberReference> a = Member(holder.Get(), "count"), b = Member(holder.Get(), "count");
    // Only one of the two is resolved, so equality and hash must rest on the component and the
    // name, not on the cached lookup.
    a->Resolve();
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(Member(holder.Get(), "amount").Get()));
    EXPECT_FALSE(a->Equals(nullptr));
    // A reference without a component counts as equal to null, whatever its name.
    EXPECT_TRUE(Member(nullptr, "count")->Equals(nullptr));
    EXPECT_EQ(std::string("Holder.count"), String::ToUTF8(a->ToString().Get()));
    // An empty name is replaced by a placeholder, and the class appears without its namespace.
    EXPECT_EQ(std::string("Holder.[no member]"), String::ToUTF8(Member(holder.Get(), "")->ToString().Get()));
    // With no component there is no class to show, so the text itself is null.
    EXPECT_FALSE(Member(nullptr, "count")->ToString());
}

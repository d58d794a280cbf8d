/*
 * Reads and writes a public field or property of a component that is known only by its name.
 * Resolve turns the target and member name into cached field, getter and setter descriptions, and
 * Get, SetValue and MemberClass fetch them through ResolveWhenMissing on first use. A write first
 * passes through ConvertValue, which adapts the value to the member's type, and then goes to the
 * setter or straight into the field's memory. A property takes precedence over a field of the same
 * name throughout. The cache belongs to one class and one name, so it is valid only for the pair
 * it was resolved from.
 */
#include "UIToolkit/Internal/MemberReference.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

using Managed::Ref;
using System::String;

namespace
{
bool MemberNameEmpty(const String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// The public instance method of that name and parameter count, on the class or a base.
const Managed::Method* MemberPublicMethod(const Managed::Class& klass, const core::string& name, int32_t paramCount)
{
    // The search starts at the object's own class, so a method declared there wins over one of the
    // same name in a base class.
    for (const Managed::Class* level = &klass; level != nullptr; level = level->GetParent())
        for (const Managed::Method* candidate : level->GetMethods())
            if (!candidate->IsStatic() && candidate->GetParamCount() == paramCount &&
                (candidate->GetFlags() & 0x7) == Managed::kMethodPublic && name == candidate->GetName())
                return candidate;
    return nullptr;
}

const Managed::Class& MemberTextClass()
{
    return String::StaticClass();
}

// The whole text as a number in the invariant form (surrounding blanks allowed), else false.
bool MemberParseInteger(const core::string& text, int32_t& result)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    // Parsing into a wider type lets the range check see values that do not fit: "3000000000" is
    // read in full and then refused. "12 " gives 12, while "12a" is refused because text is left
    // after the number.
    const long long value = std::strtoll(start, &end, 10);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == start || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return false;
    result = int32_t(value);
    return true;
}

bool MemberParseFloat(const core::string& text, float& result)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(start, &end);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    // A number outside the range of float, such as "1e50", is reported through errno, which is why
    // it is reset before the call.
    if (end == start || *end != '\0' || errno == ERANGE)
        return false;
    result = value;
    return true;
}

Ref<String> MemberTextOf(System::Object* value)
{
    if (value == nullptr)
        return String::New(XeloToolkitTexts::kMemberNullText);
    // Composite formatting produces the text, so numbers and other boxed values need no cases of
    // their own here.
    Ref<System::Array> arguments = System::Array::NewOf<Ref<System::Object>>(1);
    arguments->SetRef(0, value);
    return String::Format(String::New("{0}").Get(), arguments.Get());
}
}

void MemberReference::ConstructWith(VornaEngine::Component* component, String* name)
{
    target = component;
    memberName = name;
}

void MemberReference::SetTarget(VornaEngine::Component* value)
{
    target = value;
    // The cached descriptions were found on the old target's class, and a field offset from there
    // would point to the wrong place in an object of another class.
    ClearCache();
}

void MemberReference::SetMemberName(String* value)
{
    memberName = value;
    ClearCache();
}

bool MemberReference::GetIsValid() const
{
    // Tells only that the target is alive and a name is given. Whether the class has such a member
    // is known after Resolve.
    return VornaEngine::Object::OperatorBool(target.Get()) && !MemberNameEmpty(memberName.Get());
}

bool MemberReference::GetIsEnabled() const
{
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return false;
    auto* behaviour = Managed::As<VornaEngine::Behaviour>(target.Get());
    // Components that are not behaviours have no enabled state and count as enabled.
    return behaviour == nullptr || behaviour->GetEnabled();
}

void MemberReference::Set(VornaEngine::Component* component, String* name)
{
    target = component;
    memberName = name;
}

void MemberReference::Clear()
{
    target = nullptr;
    memberName = nullptr;
}

void MemberReference::ClearCache()
{
    fieldInfo = nullptr;
    getterInfo = nullptr;
    setterInfo = nullptr;
}

bool MemberReference::Resolve()
{
    // Clearing first means that a failed search leaves no description of an earlier member behind.
    ClearCache();
    if (!VornaEngine::Object::OperatorBool(target.Get()) || MemberNameEmpty(memberName.Get()))
        return false;
    const Managed::Class& klass = target->GetClass();
    const core::string name = String::ToUTF8(memberName.Get());
    const Managed::Field* field = klass.GetFieldByName(name.c_str());
    // For the name "alpha" this looks for a public instance field alpha, and the next two lines
    // look for get_alpha and set_alpha. One of the three is enough, so properties that can only be
    // read or only be written resolve too.
    fieldInfo = field != nullptr && field->IsPublic() && !field->IsStatic() ? field : nullptr;
    getterInfo = MemberPublicMethod(klass, "get_" + name, 0);
    setterInfo = MemberPublicMethod(klass, "set_" + name, 1);
    return fieldInfo != nullptr || getterInfo != nullptr || setterInfo != nullptr;
}

bool MemberReference::ResolveWhenMissing()
{
    // Only a successful search is remembered. A name that matches no member is searched again on
    // each call.
    const bool cached = fieldInfo != nullptr || getterInfo != nullptr || setterInfo != nullptr;
    if (!cached && GetIsValid())
        Resolve();
    return fieldInfo != nullptr || getterInfo != nullptr || setterInfo != nullptr;
}

const Managed::Class& MemberReference::MemberClass()
{
    ResolveWhenMissing();
    // Follows the same precedence as Get and SetValue, property before field, so that a value is
    // converted to the type that will receive it. Without any member the result is the void class,
    // so callers always get a valid reference.
    if (getterInfo != nullptr)
        return *getterInfo->GetReturnType();
    if (setterInfo != nullptr)
        return *setterInfo->GetParamType(0);
    if (fieldInfo != nullptr)
        return *fieldInfo->GetType();
    return Managed::ClassOf<void>::Get();
}

Ref<System::Type> MemberReference::GetMemberType()
{
    return MemberClass().GetTypeObject();
}

Ref<System::Object> MemberReference::Get()
{
    ResolveWhenMissing();
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return nullptr;
    // A property that can only be written gives null here, even if a field of the same name
    // exists.
    if (getterInfo != nullptr || setterInfo != nullptr)
        return getterInfo != nullptr ? Ref<System::Object>(Managed::InvokeOrThrow(*getterInfo, target.Get(), nullptr)) : nullptr;
    if (fieldInfo == nullptr)
        return nullptr;
    // The field's offset counts from the start of the object. A value type lies there in place and
    // is boxed into a new object, so changing the result does not change the field. For a
    // reference type the address holds the pointer to return.
    void* address = reinterpret_cast<unsigned char*>(target.Get()) + fieldInfo->GetOffset();
    const Managed::Class& type = *fieldInfo->GetType();
    if (type.IsValueType())
        return Ref<System::Object>(Managed::BoxValue(type, address));
    return *static_cast<System::Object**>(address);
}

bool MemberReference::SetValue(System::Object* value)
{
    if (!ResolveWhenMissing() || !VornaEngine::Object::OperatorBool(target.Get()))
        return false;
    const bool hasProperty = getterInfo != nullptr || setterInfo != nullptr;
    // Null for a value type does not enter this branch. It goes on to ConvertValue, which refuses
    // it, and the failure is logged.
    if (value == nullptr && !MemberClass().IsValueType())
    {
        // Null goes to a reference member as it is; an error raised by the write gives false.
        try
        {
            if (!hasProperty)
                Managed::StoreReference(reinterpret_cast<System::Object**>(reinterpret_cast<unsigned char*>(target.Get()) + fieldInfo->GetOffset()),
                                        nullptr);
            else if (setterInfo != nullptr)
            {
                void* arguments[] = {nullptr};
                Managed::InvokeOrThrow(*setterInfo, target.Get(), arguments);
            }
            else
                return false;
        }
        catch (const Managed::ManagedException&)
        {
            return false;
        }
        return true;
    }
    // The conversion works on a local reference and may replace it with a new object; the caller's
    // value stays as it is.
    Ref<System::Object> converted = value;
    if (!ConvertValue(converted))
    {
        const char* from = value != nullptr ? value->GetClass().GetName() : XeloToolkitTexts::kMemberNullText;
        core::string message = core::string(XeloToolkitTexts::kMemberUnconvertible) + from + XeloToolkitTexts::kMemberUnconvertibleTo +
                               MemberClass().GetName();
        VornaEngine::Debug::LogErrorMessage(String::New(message).Get());
        return false;
    }
    const Managed::Class& type = MemberClass();
    // The invocation expects the address of the raw data for a value type but the object pointer
    // itself for a reference type. The field write below uses the same address as the source of
    // its copy.
    void* valueAddress = type.IsValueType() ? Managed::Unbox(converted.Get()) : converted.Get();
    if (!hasProperty)
    {
        void* address = reinterpret_cast<unsigned char*>(target.Get()) + fieldInfo->GetOffset();
        if (type.IsValueType())
            std::memcpy(address, valueAddress, type.GetValueSize());
        else
            Managed::StoreReference(static_cast<System::Object**>(address), converted.Get());
        return true;
    }
    if (setterInfo == nullptr)
        return false;
    void* arguments[] = {valueAddress};
    // Unlike in the null case above, an exception raised by the setter reaches the caller.
    Managed::InvokeOrThrow(*setterInfo, target.Get(), arguments);
    return true;
}

bool MemberReference::ConvertValue(Ref<System::Object>& value)
{
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return false;
    const Managed::Class& to = MemberClass();
    if (!value && to.IsValueType())
        return false;
    // A null that gets this far is meant for a reference member and is treated as being of the
    // member's own type.
    return Convert(value, value ? value->GetClass() : to, to);
}

bool MemberReference::Convert(Ref<System::Object>& value, const Managed::Class& from, const Managed::Class& to)
{
    // A value that already fits is passed on unchanged, which must come before the text case so
    // that strings are not formatted again.
    if (from.IsSubclassOf(to))
        return true;
    // Any value can become text, null included, so this case stands before the null check. Classes
    // are compared by address, as each type has one description.
    if (&to == &MemberTextClass())
    {
        value = MemberTextOf(value.Get());
        return true;
    }
    if (!value)
        return false;
    if (&to == &Managed::ClassOf<int32_t>::Get())
    {
        int32_t number = 0;
        if (&from == &MemberTextClass())
        {
            if (!MemberParseInteger(String::ToUTF8(static_cast<String*>(value.Get())), number))
                return false;
        }
        else if (&from == &Managed::ClassOf<float>::Get())
            number = VornaEngine::Mathf::RoundToInteger(*static_cast<float*>(Managed::Unbox(value.Get())));
        else
            return false;
        value = Managed::Box(number);
        return true;
    }
    // Text is the only source converted for a float member. Pairs not handled above, such as an
    // integer for a float member, end in false.
    if (&to == &Managed::ClassOf<float>::Get() && &from == &MemberTextClass())
    {
        float number = 0.0f;
        if (!MemberParseFloat(String::ToUTF8(static_cast<String*>(value.Get())), number))
            return false;
        value = Managed::Box(number);
        return true;
    }
    return false;
}

bool MemberReference::Equals(const System::Object* other) const
{
    // A reference without a live target or without a name counts as equal to null.
    if (other == nullptr)
        return !GetIsValid();
    const auto* reference = Managed::As<MemberReference>(const_cast<System::Object*>(other));
    if (reference == nullptr)
        return false;
    // The pointer comparison covers the same string object and two missing names; otherwise the
    // contents decide.
    const bool sameName = memberName.Get() == reference->memberName.Get() ||
                          (memberName && reference->memberName && memberName->Equals(reference->memberName.Get()));
    return VornaEngine::Object::OperatorEquals(target.Get(), reference->target.Get()) && sameName;
}

int32_t MemberReference::GetHashCode() const
{
    // All references share one hash code. Target and name can change during an object's life, and
    // a constant keeps equal references on equal codes, at the price of linear searches in hashed
    // collections.
    static const int32_t s_HashSeed = String::New(XeloToolkitTexts::kMemberHashSeedText)->GetHashCode();
    return s_HashSeed;
}

Ref<String> MemberReference::ToString()
{
    return ToStringOf(target.Get(), memberName.Get());
}

Ref<String> MemberReference::ToStringOf(VornaEngine::Component* component, String* name)
{
    if (!VornaEngine::Object::OperatorBool(component))
        return nullptr;
    // The run-time type's name after its last dot, unless that dot starts the name.
    core::string typeName = component->GetClass().GetFullName();
    // "Game.UI.Slot" becomes "Slot", and a name without a dot is kept whole.
    const size_t dot = typeName.rfind('.');
    if (dot != core::string::npos && dot > 0)
        typeName = typeName.substr(dot + 1);
    if (MemberNameEmpty(name))
        return String::New(typeName + XeloToolkitTexts::kMemberNoName);
    return String::New(typeName + XeloToolkitTexts::kMemberSeparator + String::ToUTF8(name));
}

VORNA_CLASS_BEGIN(MemberReference, "", "MemberReference", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Attribute<VornaEngine::SerializeField>();
    // Only the target and the name are declared as fields. The cached descriptions are not, so
    // they are looked up again after loading.
    VORNA_FIELD(memberName).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_NAMED_METHOD("get_target", GetTarget);
    VORNA_NAMED_METHOD("set_target", SetTarget);
    VORNA_NAMED_METHOD("get_name", GetMemberName);
    VORNA_NAMED_METHOD("set_name", SetMemberName);
    VORNA_NAMED_METHOD("get_isValid", GetIsValid);
    VORNA_NAMED_METHOD("get_isEnabled", GetIsEnabled);
    VORNA_METHOD(Set);
    VORNA_METHOD(Clear);
    VORNA_METHOD(ClearCache);
    VORNA_METHOD(Resolve);
    VORNA_METHOD(GetMemberType);
    VORNA_METHOD(Get);
    // Shares the managed name Set with the method that takes a component and a name; the
    // parameters tell them apart.
    VORNA_NAMED_METHOD("Set", SetValue);
    VORNA_METHOD(ToString);
    VORNA_NAMED_METHOD("ToString", ToStringOf);
VORNA_CLASS_END

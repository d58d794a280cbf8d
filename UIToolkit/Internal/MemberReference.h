// MemberReference: one named public field or property of a component, looked up once through
// the class metadata (a property is its get_/set_ method pair) and cached until the component
// or the name changes. Values are read boxed and written with a few conversions: anything to
// text, text and float to integer, text to float. Only members the class registered as public
// are reached, so names from scene data reach nothing else.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Core/Component.h"

namespace Managed
{
class Class;
class Field;
class Method;
}

namespace System
{
class String;
class Type;
}

class MemberReference : public System::Object
{
    VORNA_CLASS(MemberReference, System::Object)
public:
    void ConstructWith(VornaEngine::Component* component, System::String* name);

    Managed::Ref<VornaEngine::Component> GetTarget() const { return target; }
    void SetTarget(VornaEngine::Component* value);
    Managed::Ref<System::String> GetMemberName() const { return memberName; }
    void SetMemberName(System::String* value);
    bool GetIsValid() const;
    bool GetIsEnabled() const;
    // Both stored; the cache is kept.
    void Set(VornaEngine::Component* component, System::String* name);
    void Clear();
    void ClearCache();
    bool Resolve();
    // The property's type, else the field's; void without either.
    const Managed::Class& MemberClass();
    Managed::Ref<System::Type> GetMemberType();
    Managed::Ref<System::Object> Get();
    // False when nothing was written; a value that cannot be converted is logged.
    bool SetValue(System::Object* value);
    // The value converted to the member's type in place.
    bool ConvertValue(Managed::Ref<System::Object>& value);
    static bool Convert(Managed::Ref<System::Object>& value, const Managed::Class& from, const Managed::Class& to);

    bool Equals(const System::Object* other) const override;
    int32_t GetHashCode() const override;
    Managed::Ref<System::String> ToString();
    static Managed::Ref<System::String> ToStringOf(VornaEngine::Component* component, System::String* name);

    Managed::Ref<VornaEngine::Component> target;
    Managed::Ref<System::String> memberName;

private:
    bool ResolveWhenMissing();

    const Managed::Field* fieldInfo = nullptr;
    const Managed::Method* getterInfo = nullptr;
    const Managed::Method* setterInfo = nullptr;
};

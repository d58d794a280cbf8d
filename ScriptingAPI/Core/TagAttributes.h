// Attributes that annotate script code with a value for tools to read: a text tag, and a float
// over the intermediate base that property attributes of the engine's API share.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class StringTagAttribute : public System::Object
{
    VORNA_CLASS(StringTagAttribute, System::Object)
public:
    void Construct(System::String* tag) { m_Tag = tag; }
    Managed::Ref<System::String> GetTag() const { return m_Tag; }

private:
    Managed::Ref<System::String> m_Tag;
};

class PropertyAttribute : public System::Object
{
    VORNA_CLASS(PropertyAttribute, System::Object)
public:
    void Construct() {}
};

class FloatPropertyAttribute : public PropertyAttribute
{
    VORNA_CLASS(FloatPropertyAttribute, PropertyAttribute)
public:
    static constexpr float kDefaultValue = 8.0f;

    void ConstructDefault() { m_Value = kDefaultValue; }
    void Construct(float value) { m_Value = value; }
    float GetValue() const { return m_Value; }

private:
    float m_Value;
};
}

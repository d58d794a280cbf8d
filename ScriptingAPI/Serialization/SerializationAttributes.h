// The metadata-only attribute classes the engine reads by class name: which fields the
// script-field serialization stores (SerializeField, SerializePrivateVariables), which it
// hides from the inspector, the inspector's group headers, the image-effect markers, and the former name a renamed field
// still loads from (VornaEngine.Serialization.FormerlySerializedAsAttribute).
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class HideInInspector : public System::Object
{
    VORNA_CLASS(HideInInspector, System::Object)
};

// Written next to the first field of an inspector group as .Attribute<HeaderAttribute>("Title").
class HeaderAttribute : public System::Object
{
    VORNA_CLASS(HeaderAttribute, System::Object)
public:
    void Construct(System::String* header);
    Managed::Ref<System::String> GetHeader() const { return m_Header; }

private:
    Managed::Ref<System::String> m_Header;
};

// The inspector's hover text of a field: .Attribute<TooltipAttribute>("Text").
class TooltipAttribute : public System::Object
{
    VORNA_CLASS(TooltipAttribute, System::Object)
public:
    void Construct(System::String* tooltip);
    Managed::Ref<System::String> GetTooltip() const { return m_Tooltip; }

private:
    Managed::Ref<System::String> m_Tooltip;
};

class SerializeField : public System::Object
{
    VORNA_CLASS(SerializeField, System::Object)
};

class SerializePrivateVariables : public System::Object
{
    VORNA_CLASS(SerializePrivateVariables, System::Object)
};

class ImageEffectOpaque : public System::Object
{
    VORNA_CLASS(ImageEffectOpaque, System::Object)
};

class ImageEffectTransformsToLDR : public System::Object
{
    VORNA_CLASS(ImageEffectTransformsToLDR, System::Object)
};
}

namespace VornaEngine::Serialization
{
// Written next to a field as .Attribute<FormerlySerializedAsAttribute>("oldName"); the
// serializer reads the registered text argument.
class FormerlySerializedAsAttribute : public System::Object
{
    VORNA_CLASS(FormerlySerializedAsAttribute, System::Object)
public:
    void Construct(System::String* oldName);
    Managed::Ref<System::String> GetOldName() const { return m_OldName; }

private:
    Managed::Ref<System::String> m_OldName;
};
}

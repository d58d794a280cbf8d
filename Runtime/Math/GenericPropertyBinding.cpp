/*
 * Ties animation curves to registered float accessors through the CRC-32 of the property name.
 * AddProperty fills parallel arrays, GenerateBinding turns a name into its hash, and BindValue
 * turns that hash into an array index stored in the bound curve. GetFloatValue and SetFloatValue
 * then reach the accessor by that index without another search. A property has to be added before
 * a curve can bind to it, and because AddProperty only appends, an index handed out earlier keeps
 * its meaning.
 */
#include "Runtime/Math/GenericPropertyBinding.h"

#include <cstring>
#include <zlib.h>

#include "Runtime/Utilities/Logging.h"

uint32_t ComputePropertyNameHash(const char* name, size_t length)
{
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(length)));
}

bool GenericPropertyBinding::AddProperty(const char* name, int32_t typeCode, Getter getter, Setter setter)
{
    if (m_Count >= kMaxProperties)
    {
        ErrorString(FormatString("Cannot register animated property '%s': a generic property binding holds at most %d properties",
                                 name, static_cast<int>(kMaxProperties)).c_str());
        return false;
    }
    m_NameHashes[m_Count] = ComputePropertyNameHash(name, std::strlen(name));
    m_TypeCodes[m_Count] = typeCode;
    m_Getters[m_Count] = getter;
    m_Setters[m_Count] = setter;
    ++m_Count;
    return true;
}

// Linear search in order of registration. AddProperty does not reject a hash that is already
// present, so of two equal hashes the first one added is found.
int GenericPropertyBinding::FindProperty(uint32_t hash) const
{
    for (int i = 0; i < m_Count; ++i)
        if (m_NameHashes[i] == hash)
            return i;
    return -1;
}

int GenericPropertyBinding::BoundIndex(const BoundCurve& bound) const
{
    // targetPtr carries a small integer here, not an address, so it is range-checked and not
    // dereferenced.
    intptr_t index = reinterpret_cast<intptr_t>(bound.targetPtr);
    return index >= 0 && index < m_Count ? static_cast<int>(index) : -1;
}

float GenericPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    int index = BoundIndex(bound);
    return index < 0 ? 0.0f : m_Getters[index](bound.targetObject, bound);
}

void GenericPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    int index = BoundIndex(bound);
    if (index >= 0)
        m_Setters[index](bound.targetObject, bound, value);
}

bool GenericPropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    uint32_t hash = ComputePropertyNameHash(attribute.data(), attribute.size());
    if (isPPtrCurve || FindProperty(hash) < 0)
        return false;
    outBinding.attribute = hash;
    return true;
}

int32_t GenericPropertyBinding::BindValue(Object&, const GenericBinding& binding, BoundCurve& outBound) const
{
    if (binding.isPPtrCurve)
        return kUnboundValue;
    int index = FindProperty(binding.attribute);
    if (index < 0)
        return kUnboundValue;
    outBound.targetPtr = reinterpret_cast<void*>(static_cast<intptr_t>(index));
    return m_TypeCodes[index];
}

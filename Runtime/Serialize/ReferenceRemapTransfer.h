// Visits only the object references of a field list: each goes to the functor with the meta
// flags of its enclosing fields (a stack whose top is the OR of all pushed flags); in
// write-back mode the functor's answer replaces the reference.
#pragma once

#include <vector>

#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"

class ReferenceRemapTransfer : public TransferBase
{
public:
    ReferenceRemapTransfer(uint32_t flags, bool writeBack) : TransferBase(flags, kMemDefault), m_WriteBack(writeBack)
    {
        m_MetaStack.push_back(0);
    }

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsRemapPPtrTransfer() const { return true; }
    bool IsReadingPPtr() const { return m_WriteBack; }
    bool IsWritingPPtr() const { return true; }
    uint32_t GetMetaFlags() const { return m_MetaStack.back(); }

    void PushMetaFlag(uint32_t flags) { m_MetaStack.push_back(flags | m_MetaStack.back()); }
    void PopMetaFlag() { m_MetaStack.pop_back(); }

    template<class T>
    void TransferRoot(T& object, const char*)
    {
        object.Transfer(*this);
    }

    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t metaFlags = 0)
    {
        if constexpr (PrimitiveField<T> || StringField<T> || BulkSequence<T>)
        {
        }
        else
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            if constexpr (PPtrField<T>)
            {
                const int32_t answer = m_Functor->Remap(data.GetInstanceID(), GetMetaFlags());
                if (m_WriteBack)
                    data.SetInstanceID(answer);
            }
            else if constexpr (ContainerField<T>)
            {
                using Element = typename ContainerTraits<T>::Element;
                if constexpr (ContainerTraits<T>::kIsSequence)
                {
                    for (Element& element : data)
                        Transfer(element, "data");
                }
                else if (m_WriteBack)
                {
                    // The elements of sets and maps are their keys: remap copies and rebuild,
                    // so the container stays ordered and duplicates collapse.
                    std::vector<Element> elements(data.begin(), data.end());
                    for (Element& element : elements)
                        Transfer(element, "data");
                    data.clear();
                    for (Element& element : elements)
                        data.insert(std::move(element));
                }
                else
                {
                    // Nothing is written back, so the keys stay as they are.
                    for (auto& element : data)
                        Transfer(const_cast<Element&>(reinterpret_cast<const Element&>(element)), "data");
                }
            }
            else if constexpr (PairField<T>)
            {
                Transfer(data.first, "first");
                Transfer(data.second, "second");
            }
            else
            {
                data.Transfer(*this);
            }
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    void Align() {}
    void TransferTypelessDataHeader(int32_t&, const char* = nullptr, uint32_t = 0) {}
    void TransferTypelessData(uint32_t, const void*) {}

private:
    GenerateIDFunctor* m_Functor = nullptr;
    dynamic_array<uint32_t> m_MetaStack{kMemSerialization};
    bool m_WriteBack;
};

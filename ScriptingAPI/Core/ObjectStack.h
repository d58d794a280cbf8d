// VornaEngine.ObjectStack: a last-in-first-out stack of objects (initial capacity 16), for the
// immediate-mode GUI's open scroll views and layout groups. Popping or peeking an empty stack
// raises InvalidOperationException "Stack empty.".
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"

namespace VornaEngine
{
class ObjectStack : public System::Object
{
    VORNA_CLASS(ObjectStack, System::Object)
public:
    void Construct();
    int32_t GetCount() const { return m_Items ? m_Items->GetCount() : 0; }
    int32_t GetCapacity() const { return m_Items ? m_Items->GetCapacity() : 0; }
    void Push(System::Object* item);
    Managed::Ref<System::Object> Pop();
    System::Object* Peek() const;
    void Clear();
    // True when the stack holds item alone.
    bool HoldsOnly(const System::Object* item) const { return m_Items && m_Items->HoldsOnly(item); }
    // Clear and Push of the item the stack holds alone (HoldsOnly), which it keeps throughout.
    void ClearAndPushHeldOnly() { m_Items->ClearAndAddHeldOnly(); }

private:
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::Object>>> m_Items;
};
}

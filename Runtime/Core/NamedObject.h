// The base of every asset class that carries a name.
#pragma once

#include "Runtime/Core/Object.h"
#include "Runtime/Utilities/ConstantString.h"
#include "Runtime/Utilities/EngineString.h"

class NamedObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(NamedObject, EditorExtension, 130)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Interns the text anew under the object's label unless it equals the current name.
    void SetName(const char* name) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        core::string name(m_Name.c_str());
        transfer.Transfer(name, "m_Name");
        if (transfer.IsReading())
            m_Name.Assign(name.c_str(), kMemString);
    }

private:
    ConstantString m_Name;
};

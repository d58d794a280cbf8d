// A text or byte blob loaded from a data file; also the base of script assets.
#pragma once

#include "Runtime/Core/NamedObject.h"
#include "Runtime/Utilities/EngineString.h"

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject, 49)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode);
    ~TextAsset() override;

    void AwakeFromLoad(AwakeFromLoadMode) override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Script, "m_Script");
        transfer.Align();
        transfer.Transfer(m_PathName, "m_PathName");
        transfer.Align();
    }

    // Operations text assets add, in table order. Assets deriving from this one (shaders)
    // override SetScript and store their text through the non-virtual SetScriptText.
    virtual bool SetScript(const core::string& text) { return SetScriptText(text); }
    virtual const core::string& GetScriptClassName() const;

    bool SetScriptText(const core::string& text);
    const core::string& GetScript() const { return m_Script; }
    const core::string& GetPathName() const { return m_PathName; }
    void SetPathName(const core::string& path) { m_PathName = path; }

private:
    core::string m_Script;
    core::string m_PathName;
};

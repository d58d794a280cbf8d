// The global manager that maps shader names to the shader assets the build included, the
// legacy names retried under their current ones, and the lookup the parser uses while a shader
// is converted.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Shader;

enum : uint32_t
{
    // A transfer with this flag leaves the name map alone unless shaders are preloaded.
    kTransferScriptMapperKeepsNames = 1u << 25,
};

class ScriptMapper : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager, 94)
public:
    using ObjectToName = std::map<PPtr<Shader>, core::string>;
    using NameToObject = std::multimap<core::string, PPtr<Shader>>;

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The shader of that exact name; among several, a later one replaces the taken one unless
    // its hide flags hold all of 61.
    Shader* FindShader(const core::string& name) const;
    // FindShader, then under the current name of a legacy name.
    Shader* LookupShaderByName(const core::string& name) const;

    // Replaces any entry of the shader.
    void AddShader(Shader* shader, const core::string& name);
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

private:
    void RebuildNameIndex();

    bool m_PreloadShaders = false;
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

// The manager in slot 4, or null.
ScriptMapper* GetScriptMapper();

// The current name of a legacy shader name, or null when the name is not one.
const char* FindLegacyShaderName(const core::string& name);

// The resolution the converter uses: with baked set only the listed shaders (parsed as needed)
// are searched; otherwise the script mapper, and the result is appended to the list.
Shader* FindShaderByName(const core::string& name, dynamic_array<int32_t>& shaders, bool baked);

// The stored name map (type "NameToObjectMap" holding "m_ObjectToName").
struct ScriptMapperNameMap
{
    ScriptMapper::ObjectToName* map;
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*map, "m_ObjectToName");
    }
};

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetFlags() & kTransferScriptMapperKeepsNames) == 0 || m_PreloadShaders)
    {
        ScriptMapperNameMap names{&m_ObjectToName};
        if (transfer.IsReading())
            m_ObjectToName.clear();
        transfer.Transfer(names, "m_Shaders");
        if (transfer.IsReading() || transfer.IsReadingPPtr())
            RebuildNameIndex();
    }
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
    transfer.Align();
}

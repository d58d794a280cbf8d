/*
 * Finds shaders by name for scripts and for the shader converter. The map from shader to name is
 * the stored one; the index from name to shader is derived from it and must be rebuilt after each
 * change. References are resolved at lookup time, so entries whose shader is gone are passed over.
 * Lookups made during a conversion may parse further shaders, so the global current shader name is
 * saved and restored around them.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include <algorithm>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"

namespace scriptmapper
{
IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper, s_ScriptMapperTransfer);

// Used as a mask that must match in full: flags 63 hold all of 61, flags 60 do not.
constexpr uint32_t kHiddenBuiltinFlags = 61;

void InitializeScriptMapperClass()
{
    RegisterObjectTransferFunctions(ScriptMapper::kClassID, &s_ScriptMapperTransfer);
}

void CleanupScriptMapperClass()
{
    RegisterObjectTransferFunctions(ScriptMapper::kClassID, nullptr);
}

Shader* Resolve(const PPtr<Shader>& reference)
{
    Object* object = PPtrBase::Dereference(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFromClassID(Shader::kClassID) ? static_cast<Shader*>(object) : nullptr;
}

// Parses a shader found by name, keeping the caller's current name.
void EnsureParsedKeepingName(Shader& shader)
{
    if (!shader.NeedsParsing())
        return;
    // Parsing leaves the parsed shader's name in the global. Without the restore, a shader parsed
    // while another is being converted would leave its own name behind for the outer one to pick
    // up.
    const core::string saved = GetCurrentShaderName();
    shader.EnsureParsed();
    GetCurrentShaderName() = saved;
}
}

IMPLEMENT_OBJECT_CLASS(ScriptMapper, &scriptmapper::InitializeScriptMapperClass, nullptr,
                       &scriptmapper::CleanupScriptMapperClass)

void ScriptMapper::RebuildNameIndex()
{
    // The index is a multimap because several shaders may share a name. Equal names keep the order
    // in which they are inserted, which here is the key order of m_ObjectToName.
    m_NameToObject.clear();
    for (const ObjectToName::value_type& entry : m_ObjectToName)
        m_NameToObject.emplace(entry.second, entry.first);
}

void ScriptMapper::AddShader(Shader* shader, const core::string& name)
{
    m_ObjectToName[PPtr<Shader>(shader)] = name;
    // A full rebuild also drops the entry under the shader's former name, which a plain insert
    // would leave in place.
    RebuildNameIndex();
}

Shader* ScriptMapper::FindShader(const core::string& name) const
{
    Shader* taken = nullptr;
    const auto range = m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = scriptmapper::Resolve(it->second);
        if (shader == nullptr)
            continue;
        // The first live match is always taken, even a hidden one, so a lone hidden shader is
        // still found. With a visible shader followed by a hidden one, the visible one stays.
        if (taken == nullptr || (shader->GetHideFlags() & scriptmapper::kHiddenBuiltinFlags) != scriptmapper::kHiddenBuiltinFlags)
            taken = shader;
    }
    return taken;
}

Shader* ScriptMapper::LookupShaderByName(const core::string& name) const
{
    if (Shader* shader = FindShader(name))
        return shader;
    const char* current = FindLegacyShaderName(name);
    return current != nullptr ? FindShader(current) : nullptr;
}

ScriptMapper* GetScriptMapper()
{
    return static_cast<ScriptMapper*>(GetManagerFromContext(kScriptMapperSlot));
}

Shader* FindShaderByName(const core::string& name, dynamic_array<int32_t>& shaders, bool baked)
{
    const core::string saved = GetCurrentShaderName();
    Shader* result = nullptr;
    if (baked)
    {
        const char* current = FindLegacyShaderName(name);
        for (int32_t id : shaders)
        {
            // In baked mode names are compared only after parsing, as the name is read from the
            // parsed shader. The search stops at the first match, leaving later shaders in the
            // list unparsed.
            Shader* shader = scriptmapper::Resolve(PPtr<Shader>(id));
            if (shader == nullptr)
                continue;
            scriptmapper::EnsureParsedKeepingName(*shader);
            const core::string parsed = shader->GetName();
            if (parsed == name || (current != nullptr && parsed == current))
            {
                result = shader;
                break;
            }
        }
    }
    else if (const ScriptMapper* mapper = GetScriptMapper())
        result = mapper->LookupShaderByName(name);
    GetCurrentShaderName() = saved;
    if (result == nullptr)
        return nullptr;
    scriptmapper::EnsureParsedKeepingName(*result);
    // The list acts as a set of dependencies: a shader found twice is added once. The result is
    // parsed before it is returned, so the caller can use its runtime form.
    if (!baked && std::find(shaders.begin(), shaders.end(), result->GetInstanceID()) == shaders.end())
        shaders.push_back(result->GetInstanceID());
    return result;
}

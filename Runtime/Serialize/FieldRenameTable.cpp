/*
 * Keeps one shared map from a type name and current field name to the set of old names accepted
 * for that field. The registrar at namespace scope has the engine's rows added at start-up and the
 * whole map emptied at cleanup. The map stores bare pointers, so registered text must stay alive
 * and unchanged until the table is cleared.
 */
#include "Runtime/Serialize/FieldRenameTable.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Serialize/TextPairLess.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
// Orders by characters instead of by address, so the same name held in two different literals is
// one member of the set.
struct TextLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using RenameTable = std::map<std::pair<const char*, const char*>, std::set<const char*, TextLess>, TextPairLess>;

RenameTable& GetRenameTable()
{
    // Built on first use, so a registration made while another source file's statics are being
    // initialised finds a constructed map.
    static RenameTable s_Table;
    return s_Table;
}

// Each row holds type name, old name and current name, in the argument order of
// RegisterFieldRename. The middle column must keep the spelling found in stored data, odd or not,
// because names are matched character for character; tidying "bouncyness" would stop the match.
const char* const kEngineRenames[][3] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"Light", "m_IndirectIntensity", "m_BounceIntensity"},
    {"Projector", "m_IsOrthoGraphic", "m_Orthographic"},
    {"Projector", "m_OrthoGraphicSize", "m_OrthographicSize"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
    {"PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
    {"PlayerSettings", "enableHWStatistics", "submitAnalytics"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"GameBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"CharacterInfo", "width", "advance"},
};

void InitFieldRenames(void*)
{
    RegisterEngineFieldRenames();
}

void CleanupFieldRenames(void*)
{
    ClearFieldRenames();
}

InitCleanupPairRegistrar s_FieldRenamesRegistrar(InitFieldRenames, CleanupFieldRenames, 0);
}

void RegisterFieldRename(const char* typeName, const char* oldFieldName, const char* newFieldName)
{
    // The first rename of a field creates its set and later ones add to it, so one field can
    // accept several old names. Repeating a registration changes nothing.
    GetRenameTable()[{typeName, newFieldName}].insert(oldFieldName);
}

bool IsRenamedField(const char* typeName, const char* newName, const char* oldName)
{
    const RenameTable& table = GetRenameTable();
    // Null names have to be turned away here, because comparing them as text would dereference
    // them.
    if (table.empty() || typeName == nullptr || newName == nullptr || oldName == nullptr)
        return false;
    const auto found = table.find({typeName, newName});
    // Looks up one step only. For MeshFilter, current "m_Mesh" with old "m_LodMesh" gives true and
    // the swapped pair false; a rename from A to B and another from B to C do not make A match C.
    return found != table.end() && found->second.count(oldName) != 0;
}

void RegisterEngineFieldRenames()
{
    for (const auto& rename : kEngineRenames)
        RegisterFieldRename(rename[0], rename[1], rename[2]);
}

void ClearFieldRenames()
{
    GetRenameTable().clear();
}

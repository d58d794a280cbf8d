/*
 * Fetches the shared mesh's colour array once, when the component starts, and writes it to the log
 * with one message per colour.
 */
#include "Game/World/Geometry/SkinnedMeshDump.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;

void SkinnedMeshDump::Start()
{
    Managed::Ref<System::Array> colours = Require(Require(renderer).GetSharedMesh()).GetColors();
    VornaEngine::Debug::LogMessage(colours->At<VornaEngine::Color>(kFirstLogged).FormatComponents().Get());
    // Colour 10 comes up again in its place here, so a mesh of 12 colours gives 13 messages.
    for (int32_t i = 0; i < colours->GetLength(); ++i)
        VornaEngine::Debug::LogMessage(colours->At<VornaEngine::Color>(i).FormatComponents().Get());
}

VORNA_CLASS_BEGIN(SkinnedMeshDump, "", "SkinnedMeshDump", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(renderer).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END

/*
 * Keeps one mesh reference and mirrors its instance ID into the mesh renderer on the same game
 * object, through function pointers installed from outside. Setting a mesh pushes the ID at once,
 * while loading and the component-added message compare IDs first. Both paths look the renderer up
 * on each call, so no pointer to it is held here.
 */
#include "Runtime/Mesh/MeshFilter.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace meshfilter
{
IMPLEMENT_OBJECT_SERIALIZE(MeshFilter, s_MeshFilterTransfer);

// Kept by pointer, not copied, so the installed table must outlive its use here.
const MeshFilterRendererHooks* s_RendererHooks = nullptr;

// Also null when no hooks are installed, so after a non-null result callers use s_RendererHooks
// unchecked.
Vorna::Component* FindMeshRenderer(const MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    if (gameObject == nullptr || s_RendererHooks == nullptr)
        return nullptr;
    return gameObject->QueryComponentByClassID(MeshFilter::kMeshRendererClassID);
}

void OnDidAddComponent(Object& receiver, int32_t, MessageData&)
{
    // The cast relies on the handler being registered under MeshFilter's own class ID.
    static_cast<MeshFilter&>(receiver).AssignMeshToRenderer();
}
} // namespace meshfilter

IMPLEMENT_OBJECT_CLASS(MeshFilter, &MeshFilter::InitializeMeshFilterClass, nullptr, &MeshFilter::CleanupMeshFilterClass)

void SetMeshFilterRendererHooks(const MeshFilterRendererHooks* hooks)
{
    meshfilter::s_RendererHooks = hooks;
}

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode)
{
}

MeshFilter::~MeshFilter() = default;

void MeshFilter::InitializeMeshFilterClass()
{
    RegisterObjectTransferFunctions(kClassID, &meshfilter::s_MeshFilterTransfer);
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &meshfilter::OnDidAddComponent, 2);
}

void MeshFilter::CleanupMeshFilterClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kFieldMetaDontAnimate);
}

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vorna::Component::AwakeFromLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(int32_t meshInstanceID)
{
    m_Mesh.SetInstanceID(meshInstanceID);
    if (Vorna::Component* renderer = meshfilter::FindMeshRenderer(*this))
        meshfilter::s_RendererHooks->setSharedMesh(*renderer, meshInstanceID);
}

Mesh* MeshFilter::GetSharedMesh() const
{
    return m_Mesh.Get();
}

Mesh* MeshFilter::GetMesh()
{
    Mesh* mesh = Mesh::InstantiateForOwner(m_Mesh.Get(), *this);
    // A different ID means another mesh came back: with 10 stored and 12 returned, filter and
    // renderer both switch to 12.
    if (mesh != nullptr && mesh->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(mesh->GetInstanceID());
    return mesh;
}

void MeshFilter::SetMesh(Mesh* mesh)
{
    SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

void MeshFilter::AssignMeshToRenderer()
{
    Vorna::Component* renderer = meshfilter::FindMeshRenderer(*this);
    // Skips the setter when the renderer already holds this ID.
    if (renderer != nullptr && meshfilter::s_RendererHooks->getSharedMeshID(*renderer) != m_Mesh.GetInstanceID())
        meshfilter::s_RendererHooks->setSharedMesh(*renderer, m_Mesh.GetInstanceID());
}

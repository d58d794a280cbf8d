// The stored form of Avatar: the field list every transfer kind walks (included where a
// transfer kind is instantiated for avatars). Reading reserves the stored constant size as one
// block (bounded by what the stream could fill) and reads every part into the avatar's memory.
#pragma once

#include <optional>

#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"

template<class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    // Only reads take parts from the allocator: a write of a missing part writes a stand-in.
    std::optional<Kinetra::TransferAllocatorScope> scope;
    if (transfer.IsReading())
        scope.emplace(transfer, m_Allocator);
    if (transfer.IsReading() && m_Avatar == nullptr)
    {
        m_Allocator.Reserve(Kinetra::ReservableBlobBytes(transfer, m_AvatarSize));
        m_Avatar = Kinetra::NewBlobElements<Kinetra::AvatarConstant>(m_Allocator, 1);
    }
    if (m_Avatar != nullptr)
        transfer.Transfer(*m_Avatar, "m_Avatar");
    else
    {
        Kinetra::AvatarConstant standIn;
        transfer.Transfer(standIn, "m_Avatar");
    }
    transfer.Transfer(m_TOS, "m_TOS");
}


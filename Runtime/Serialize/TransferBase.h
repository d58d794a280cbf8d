// The common head of every transfer object: flags, user data and the memory label under which
// the reading kinds allocate variable-size fields. Version queries answer "current data" for
// every kind but the converting read, which compares with the stored tree.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Serialize/TransferFlags.h"

class TransferBase
{
public:
    TransferBase(uint32_t flags, MemoryLabel label) : m_Flags(flags), m_UserData(nullptr), m_MemoryLabel(label) {}

    uint32_t GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kTransferMapPersistentIDs) != 0; }
    bool ConvertEndianess() const { return (m_Flags & kTransferSwapEndian) != 0; }

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsReadingPPtr() const { return false; }
    bool IsWritingPPtr() const { return false; }
    bool IsRemapPPtrTransfer() const { return false; }
    bool IsGeneratingTypeTree() const { return false; }

    void SetVersion(int32_t) {}
    bool IsCurrentVersion() const { return true; }
    bool IsOldVersion(int32_t) const { return false; }
    bool IsVersionSmallerOrEqual(int32_t) const { return false; }

    void PushMetaFlag(uint32_t) {}
    void PopMetaFlag() {}

protected:
    uint32_t m_Flags;
    void* m_UserData;
    MemoryLabel m_MemoryLabel;
};

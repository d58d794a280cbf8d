/*
 * Ties PreloadData's serialization to its class ID: the initialize hook registers the transfer
 * functions and the clean-up hook clears them with null.
 */
#include "Runtime/SceneManager/PreloadData.h"

#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(PreloadData, s_PreloadDataTransfer);

void InitializePreloadDataClass()
{
    RegisterObjectTransferFunctions(PreloadData::kClassID, &s_PreloadDataTransfer);
}

void CleanupPreloadDataClass()
{
    RegisterObjectTransferFunctions(PreloadData::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(PreloadData, &InitializePreloadDataClass, nullptr, &CleanupPreloadDataClass)

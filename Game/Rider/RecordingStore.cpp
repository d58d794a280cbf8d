/*
 * Creates the array that holds the tracks; a new call replaces the array, and its slots stay empty
 * until a caller puts a RecordingTrack in them.
 */
#include "Game/Rider/RecordingStore.h"

#include "Game/GameClasses.h"
#include "Game/Rider/RecordingTrack.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

void RecordingStore::Allocate(int32_t count)
{
    Tracks = System::Array::NewOf<Managed::Ref<RecordingTrack>>(count);
}

VORNA_CLASS_BEGIN(RecordingStore, "", "RecordingStore", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Tracks).Public().Type(Managed::ClassOf<RecordingTrack>::Get().GetArrayClass());
    VORNA_METHOD(Allocate);
VORNA_CLASS_END

/*
 * Turns a script's playable handle into the playable behind it and tells the causes of failure
 * apart by testing version, then record, then what Get returns. The order matters: a default
 * handle has version 0 and no record, so it is reported as never created rather than as null.
 */
#include "Runtime/Director/PlayableHandleChecks.h"

#include "Runtime/Scripting/ScriptingFacade.h"

Playable& CheckValid(const PlayableHandle& handle)
{
    if (handle.version == 0)
        RaiseInvalidOperationException("This playable is invalid. To create a valid playable, please use the Create method for your playable type");
    if (handle.record == nullptr)
        RaiseNullException("This playable is null. Call IsValid() on playables to verify that they are valid before calling methods on them.");
    Playable* playable = handle.Get();
    // Version and record passed, so null here means that the record's version has moved on or its
    // playable was cleared.
    if (playable == nullptr)
        RaiseInvalidOperationException("This playable is invalid. It may have been deleted.");
    return *playable;
}

Playable* CheckArgumentValid(const PlayableHandle& handle, bool nullAllowed)
{
    if (handle.version == 0)
        RaiseArgumentException("The playable passed as an argument is invalid. To create a valid playable, please use the appropriate Create method");
    if (handle.record == nullptr)
    {
        // Only the null handle is excused; default and stale handles raise whatever nullAllowed
        // says.
        if (nullAllowed)
            return nullptr;
        RaiseManagedExceptionFormatted("System", "ArgumentNullException", "%s",
                                       "The playable passed as an argument is null. Call IsValid() on playables to verify that they are valid before you use them.");
    }
    Playable* playable = handle.Get();
    if (playable == nullptr)
        RaiseInvalidOperationException("The playable passed as an argument is invalid. It may have been deleted.");
    return playable;
}

/*
 * The cold half of CheckClass: it formats both class names and the instance ID into one error,
 * after which the caller returns null.
 */
#include "Runtime/Core/PPtr.h"

#include "Runtime/Utilities/Logging.h"

void PPtrBase::ReportClassMismatch(const Object& object, int32_t classID)
{
    ErrorStringObject(FormatString("A reference to a %s found a %s (instance ID %d); the reference is treated as missing.",
                                   GetClassNameByID(classID), object.GetClassName(), object.GetInstanceID())
                          .c_str(),
                      object.GetInstanceID());
}

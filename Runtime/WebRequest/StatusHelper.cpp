#include "Runtime/WebRequest/StatusHelper.h"

#include "Runtime/WebRequest/RedirectHelper.h"

bool StatusHelper::IsFinal() const
{
    const int64_t status = GetStatus();
    return !RedirectHelper::IsRedirectStatus(status) && status != 100 && status != 101;
}

bool StatusHelper::IsRedirect() const
{
    return RedirectHelper::IsRedirectStatus(GetStatus());
}

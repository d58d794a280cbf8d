/*
 * Returns a reference to one constant record whose fields keep their zero defaults.
 */
#include "Runtime/Core/PresentSettings.h"

namespace
{
const PresentSettings s_PresentSettings;
}

const PresentSettings& GetPresentSettings()
{
    return s_PresentSettings;
}

/*
 * Registers the class as abstract, since its three operations are left to a subclass.
 */
#include "Game/World/Movers/CurveAnimatorImage.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(CurveAnimatorImage, "", "CurveAnimatorImage", GetGameAssembly, Managed::kClassPublic | Managed::kClassAbstract)
VORNA_CLASS_END

/*
 * Calls the static registration function of three classes in turn: the archive first, then the
 * material, then the texture.
 */
#include "Runtime/Graphics/Procedural/ProceduralClassRegistrations.h"

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"

void InvokeProceduralClassRegistrations()
{
    SubstanceArchive::StaticRegisterClassID();
    ProceduralMaterial::StaticRegisterClassID();
    ProceduralTexture::StaticRegisterClassID();
}

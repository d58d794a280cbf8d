#include "Runtime/Mesh/MeshClassRegistrations.h"

#include "Runtime/Mesh/QualitySettings.h"

void InvokeMeshClassRegistrations()
{
    QualitySettings::StaticRegisterClassID();
}

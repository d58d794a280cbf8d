/*
 * Registers the mesh module's classes by calling their static registration functions in a fixed
 * order.
 */
#include "Runtime/Mesh/MeshClassRegistrations.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/QualitySettings.h"

void InvokeMeshClassRegistrations()
{
    QualitySettings::StaticRegisterClassID();
    MeshFilter::StaticRegisterClassID();
    Mesh::StaticRegisterClassID();
}

/*
 * Registers the surface marker and its one option, rotatePlacedObject, which decides whether a
 * placed copy is turned to the surface normal.
 */
#include "Game/Scene/ExampleDragDropSurface.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"

VORNA_CLASS_BEGIN(ExampleDragDropSurface, "", "ExampleDragDropSurface", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Drag and Drop Surface (Example)");
    VORNA_FIELD(rotatePlacedObject).Public();
VORNA_CLASS_END

/*
 * Registers a graphic that adds no fields or methods, leaving its drawing to the base class.
 */
#include "Tools/ContentBuilder/SampleScripts/SwatchGraphic.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

VORNA_CLASS_BEGIN(BmxSamples::SwatchGraphic, "BmxSamples", "SwatchGraphic", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
VORNA_CLASS_END

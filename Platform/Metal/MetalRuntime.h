// What the Metal calls take from their object runtime: classes looked up by name, and
// autorelease pools. The layer's objects are reference counted, so a pool releases nothing; it
// keeps the depth of the calling thread's nested pools, which code that must run inside one checks.
#pragma once

#include <cstdint>

struct MetalClass
{
    const char* name;
};

// The descriptor class of that name ("MTLRenderPassDescriptor" …); null for a name the layer
// does not have.
const MetalClass* MetalClassNamed(const char* name);

class MetalAutoreleasePool
{
public:
    MetalAutoreleasePool();
    ~MetalAutoreleasePool();
    MetalAutoreleasePool(const MetalAutoreleasePool&) = delete;
    MetalAutoreleasePool& operator=(const MetalAutoreleasePool&) = delete;

    // How many pools the calling thread has open.
    static int32_t GetDepth();
};

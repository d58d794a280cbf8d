// A vertex declaration of the Metal device: the channel layout itself, read when a pipeline's
// vertex descriptor is made.
#pragma once

#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class VertexDeclarationMetal final : public VertexDeclaration
{
public:
    using VertexDeclaration::VertexDeclaration;
};

class VertexDeclarationCacheMetal final : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheMetal() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override
    {
        return VORNA_NEW(VertexDeclarationMetal, kMemGfxDevice)(layout);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override { VORNA_DELETE(declaration, kMemGfxDevice); }
};

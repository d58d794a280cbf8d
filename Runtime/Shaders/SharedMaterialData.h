// The built form of a material: the shader it was built from, the property sheet, the keyword
// set, the two pass-state hashes and the tags. Render loops and the render thread retain it as a
// snapshot; the material copies it before every change while it is retained.
#pragma once

#include <cstdint>

#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class Shader;

struct MaterialTag
{
    int32_t tagId;
    int32_t valueId;
};

class SharedMaterialData : public ThreadSharedObject
{
public:
    enum : uint8_t
    {
        kPropertiesBuilt = 1u << 0,
        kStateDirty = 1u << 1,
    };

    SharedMaterialData();
    // Every field, the sheet copied under label Material; the count starts at 1.
    explicit SharedMaterialData(const SharedMaterialData& source);

    bool IsBuilt() const { return (flags & kPropertiesBuilt) != 0; }
    bool IsDirty() const { return (flags & kStateDirty) != 0; }
    void SetFlag(uint8_t flag, bool on) { flags = on ? uint8_t(flags | flag) : uint8_t(flags & ~flag); }

    // Inserted in tag-id order or its value replaced.
    void SetTag(int32_t tagId, int32_t valueId);
    void RemoveTag(int32_t tagId);
    // -1 when absent.
    int32_t GetTag(int32_t tagId) const;

    Shader* shader = nullptr;
    ShaderPropertySheet properties;
    ShaderKeywordSet keywords;
    uint32_t shadowCasterHash = 0;
    uint32_t stateKey = 0;
    uint8_t flags = 0;
    int32_t material = 0;
    dynamic_array<MaterialTag> tags{kMemMaterial};
};

#include "ScriptingAPI/Text/CharacterInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::CharacterInfo, "VornaEngine", "CharacterInfo", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(index).Public();
    VORNA_FIELD(uv).Public();
    VORNA_FIELD(vert).Public();
    VORNA_FIELD(advance).Public();
    VORNA_FIELD(size).Public();
    VORNA_FIELD(style).Public();
    VORNA_FIELD(flipped).Public();
    VORNA_METHOD(GetAdvanceInt);
    VORNA_METHOD(GetVertLeftInt);
    VORNA_METHOD(GetVertRightInt);
    VORNA_METHOD(GetVertBottomInt);
    VORNA_METHOD(GetVertTopInt);
    VORNA_METHOD(GetUVBottomLeftStored);
    VORNA_METHOD(GetUVBottomRightStored);
    VORNA_METHOD(GetUVTopRightStored);
    VORNA_METHOD(GetUVTopLeftStored);
    VORNA_METHOD(GetUVBottomLeft);
    VORNA_METHOD(GetUVTopRight);
    VORNA_METHOD(GetUVBottomRight);
    VORNA_METHOD(GetUVTopLeft);
VORNA_CLASS_END

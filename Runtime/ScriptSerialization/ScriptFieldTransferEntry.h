// The body every kind's entry point shares. Included by the files that instantiate a kind.
#pragma once

#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"
#include "Runtime/ScriptSerialization/ScriptFieldHandlers.h"
#include "Runtime/ScriptSerialization/SerializationCommandListSet.h"

namespace ScriptFieldHandlers
{
template<class TF>
void TransferScriptFieldsWith(TF& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, SerializationCommandListSetSlot* cache,
                              const SerializationKindHandlers& kind)
{
    if (klass == nullptr || (instance == nullptr && !kTypeTree<TF>))
        return;
    const SerializationCommandList* list = cache != nullptr ? SerializationCommandListSet::Get(*cache, klass, kind.code) : nullptr;
    SerializationCommandList temporary;
    if (list == nullptr)
    {
        const ScriptFieldClasses classes = FindScriptFieldClasses();
        SerializationCommandList::Build(temporary, klass, kind, classes);
        list = &temporary;
    }
    list->Run(&transfer, SerializationTarget{true, instance, klass});
}
}

#define IMPLEMENT_SCRIPT_FIELD_TRANSFER(TransferType, Code, HandlersGetter)                                                        \
    const SerializationKindHandlers& HandlersGetter()                                                                             \
    {                                                                                                                             \
        static const SerializationKindHandlers s_Handlers = ScriptFieldHandlers::MakeKindHandlers<TransferType>(Code);            \
        return s_Handlers;                                                                                                        \
    }                                                                                                                             \
    void TransferScriptFields(TransferType& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,                       \
                              SerializationCommandListSetSlot* cache)                                                             \
    {                                                                                                                             \
        ScriptFieldHandlers::TransferScriptFieldsWith(transfer, instance, klass, cache, HandlersGetter());                         \
    }                                                                                                                             \
    void TransferScriptFields(TransferType& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass)                       \
    {                                                                                                                             \
        TransferScriptFields(transfer, instance, klass, klass != nullptr ? &GetScriptFieldCommandCacheSlot(klass) : nullptr);     \
    }

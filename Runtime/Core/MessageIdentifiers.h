// The engine's built-in messages: what a component can be told about (transform changes,
// components added, collisions, ...). Each record carries the name (also the name of the script
// method it reaches), the kind of data it sends and its options; the message registry gives each
// kept record its index.
#pragma once

#include <cstdint>

// Tags for the kind of data a message carries, stored in BuiltinMessage::parameterType and
// MessageData::type. The list below also puts small numbers such as 56 and 53 in the same field,
// so the named tags other than kMessageParamNone start at 100000 and the two ranges don't meet. A
// new tag needs a value that neither range uses.
enum : int32_t
{
    // The default type of a MessageData, so a send without data needs no setup beyond the
    // constructor.
    kMessageParamNone = 0,
    // The value is in data.intValue, as MessageData::FromInt sets it.
    kMessageParamInt = 100000,
    // MessageData has no factory for this type or for float: the sender sets type and the matching
    // union member itself.
    kMessageParamBool = 100001,
    kMessageParamFloat = 100002,
    kMessageParamScriptingObject = 100003,
    kMessageParamCollision = 100004,
    kMessageParamVelocityChange = 100005,
    kMessageParamAnimatorMove = 100006,
    kMessageParamCollision2D = 100007,
    kMessageParamAudioMixerFloat = 100008,
    kMessageParamAudioMixerFlag = 100009,
    kMessageParamPolygon2D = 100010,
};

// Bits that combine by addition, which is how the list below writes them. 5 is 1 + 4: scripts
// receive the message, but a disabled script component does not. 0 sets none of them, and 2, used
// by kOnDestroyedComponent, keeps the record out of the table. A new option must take the next
// free power of two, 8, or it would overlap the existing ones.
enum : int32_t
{
    // Scripts receive it (the script component's generic handler).
    kMessageSendToScripts = 1,
    // Kept out of the message table; never gets an index.
    kMessageDontRegister = 2,
    // A disabled script component does not receive it.
    kMessageDontSendToDisabled = 4,
};

// One record per message, filled by aggregate initialization in MessageIdentifiers.cpp. The order
// of the fields is therefore part of the contract: messageID and parameterType have the same type,
// so swapping them here alone would still compile and would put -1 into the parameter type.
// Senders and handler registration refer to the record itself, not to a copy, so that they see the
// index once it has been assigned.
struct BuiltinMessage
{
    // Points to the string literal from the list, so it stays valid for the whole run and is not
    // to be freed.
    const char* name;
    // Name of the managed type that stands for the value on the script side, or null when the list
    // gives none. For example, kOnPlayerConnected sends an int that is paired with
    // "NetworkPlayer".
    const char* managedParameterType;
    // Index into the registry's message table, -1 until one is assigned. Testing with -1 is
    // harmless: MessageHandlerRegistry::HasHandler casts the index to unsigned, so -1 becomes
    // 4294967295, fails the range test and gives false before any array is read.
    int32_t messageID;
    // The kind of data a send of this message carries; the MessageData passed along should have
    // the same value in its type field.
    int32_t parameterType;
    // A sum of the option bits above.
    int32_t options;
};

// The payload of a send, valid for the duration of the send.
struct MessageData
{
    // Tells which union member holds the value. The union can't tell by itself, so a receiver that
    // reads another member than the one set gets meaningless data.
    int32_t type = kMessageParamNone;
    // One slot shared by all kinds of value; a message carries one of them at a time.
    union
    {
        int32_t intValue;
        bool boolValue;
        float floatValue;
        // Borrowed: MessageData has no destructor that would release it, so the target stays the
        // sender's and must outlive the send.
        void* pointer;
        // Covers the widest member, which lets the constructor clear the whole union with one
        // assignment.
        uint64_t bits;
    } data = {};
    // Lies outside the union, so it can travel beside any value. It starts as null and neither
    // factory below fills it in.
    void* scriptingObject = nullptr;

    // Clears all 64 bits, not just the four bytes of intValue, so that the bytes a smaller value
    // leaves untouched are zero instead of random.
    MessageData() { data.bits = 0; }
    // FromInt(3) gives type 100000 and intValue 3. Handlers receive the payload by reference, so a
    // handler that changes it changes it for the sender too, and for later receivers if the same
    // object is sent on to them.
    static MessageData FromInt(int32_t value)
    {
        MessageData message;
        message.type = kMessageParamInt;
        message.data.intValue = value;
        return message;
    }
    // The caller names the type because a void pointer carries no trace of what it points to, and
    // nothing checks that the two agree: FromPointer(kMessageParamCollision, p) has type 100004
    // whatever p is. A wrong tag makes the receiver cast to the wrong type.
    static MessageData FromPointer(int32_t type, void* pointer)
    {
        MessageData message;
        message.type = type;
        message.data.pointer = pointer;
        return message;
    }
};

// X(identifier, name, parameter type, managed parameter type, options), in the order of the global list.
#define VORNA_BUILTIN_MESSAGES(X)                                                                          \
    X(kOnTriggerEnter, "OnTriggerEnter", 56, nullptr, 1)                                                   \
    X(kOnTriggerExit, "OnTriggerExit", 56, nullptr, 1)                                                     \
    X(kOnTriggerStay, "OnTriggerStay", 56, nullptr, 1)                                                     \
    X(kOnCollisionEnter, "OnCollisionEnter", kMessageParamCollision, nullptr, 1)                           \
    X(kOnCollisionExit, "OnCollisionExit", kMessageParamCollision, nullptr, 1)                             \
    X(kOnCollisionStay, "OnCollisionStay", kMessageParamCollision, nullptr, 1)                             \
    X(kOnCollisionEnter2D, "OnCollisionEnter2D", kMessageParamCollision2D, nullptr, 1)                     \
    X(kOnCollisionExit2D, "OnCollisionExit2D", kMessageParamCollision2D, nullptr, 1)                       \
    X(kOnCollisionStay2D, "OnCollisionStay2D", kMessageParamCollision2D, nullptr, 1)                       \
    X(kOnTriggerEnter2D, "OnTriggerEnter2D", 53, nullptr, 1)                                               \
    X(kOnTriggerExit2D, "OnTriggerExit2D", 53, nullptr, 1)                                                 \
    X(kOnTriggerStay2D, "OnTriggerStay2D", 53, nullptr, 1)                                                 \
    X(kOnJointBreak2D, "OnJointBreak2D", 230, nullptr, 1)                                                  \
    X(kOnJointBreak, "OnJointBreak", kMessageParamFloat, nullptr, 1)                                       \
    X(kOnTransformChanged, "OnTransformChanged", kMessageParamInt, nullptr, 0)                             \
    X(kOnBeforeTransformParentChanged, "OnBeforeTransformParentChanged", kMessageParamNone, nullptr, 1)    \
    X(kOnTransformParentChanged, "OnTransformParentChanged", kMessageParamNone, nullptr, 1)                \
    X(kOnTransformChildrenChanged, "OnTransformChildrenChanged", kMessageParamNone, nullptr, 1)            \
    X(kOnParticleCollision, "OnParticleCollision", 1, nullptr, 1)                                          \
    X(kOnParticleTrigger, "OnParticleTrigger", kMessageParamNone, nullptr, 1)                              \
    X(kOnDidModifyMeshValidity, "OnDidModifyMeshValidity", kMessageParamNone, nullptr, 0)                  \
    X(kOnDidModifyMeshDelete, "OnDidModifyMeshDelete", 43, nullptr, 0)                                     \
    X(kOnDidModifyMeshBounds, "OnDidModifyMeshBounds", kMessageParamNone, nullptr, 0)                      \
    X(kOnDidModifyMesh, "OnDidModifyMesh", kMessageParamNone, nullptr, 0)                                  \
    X(kOnLayersChanged, "OnLayersChanged", kMessageParamNone, nullptr, 0)                                  \
    X(kOnDestroyedComponent, "OnDestroyedComponent", kMessageParamNone, nullptr, 2)                        \
    X(kOnDidAddComponent, "OnDidAddComponent", 2, nullptr, 0)                                              \
    X(kOnDidRemoveComponent, "OnDidRemoveComponent", 2, nullptr, 0)                                        \
    X(kOnBecameVisible, "OnBecameVisible", kMessageParamNone, nullptr, 1)                                  \
    X(kOnBecameInvisible, "OnBecameInvisible", kMessageParamNone, nullptr, 1)                              \
    X(kOnWillRenderObject, "OnWillRenderObject", kMessageParamNone, nullptr, 5)                            \
    X(kOnPreCull, "OnPreCull", kMessageParamNone, nullptr, 5)                                              \
    X(kOnPostRender, "OnPostRender", kMessageParamNone, nullptr, 5)                                        \
    X(kOnPreRender, "OnPreRender", kMessageParamNone, nullptr, 5)                                          \
    X(kOnControllerColliderHit, "OnControllerColliderHit", kMessageParamScriptingObject, nullptr, 1)       \
    X(kOnAnimatorMove, "OnAnimatorMove", kMessageParamNone, nullptr, 5)                                    \
    X(kOnAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", kMessageParamAnimatorMove, nullptr, 0)              \
    X(kOnAnimatorIK, "OnAnimatorIK", kMessageParamInt, nullptr, 5)                                         \
    X(kForceRecreateCollider, "ForceRecreateCollider", kMessageParamNone, nullptr, 0)                      \
    X(kOnServerInitialized, "OnServerInitialized", kMessageParamInt, "NetworkPlayer", 1)                   \
    X(kOnPlayerConnected, "OnPlayerConnected", kMessageParamInt, "NetworkPlayer", 1)                       \
    X(kOnConnectedToServer, "OnConnectedToServer", kMessageParamNone, nullptr, 1)                          \
    X(kOnPlayerDisconnected, "OnPlayerDisconnected", kMessageParamInt, "NetworkPlayer", 1)                 \
    X(kOnDisconnectedFromServer, "OnDisconnectedFromServer", kMessageParamInt, "NetworkDisconnection", 1)  \
    X(kOnFailedToConnect, "OnFailedToConnect", kMessageParamInt, "NetworkConnectionError", 1)              \
    X(kOnFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", kMessageParamInt,               \
      "NetworkConnectionError", 1)                                                                         \
    X(kOnDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", kMessageParamInt,                 \
      "NetworkDisconnection", 1)                                                                           \
    X(kOnMasterServerEvent, "OnMasterServerEvent", kMessageParamInt, "MasterServerEvent", 1)               \
    X(kOnLevelWasLoaded, "OnLevelWasLoaded", kMessageParamInt, nullptr, 1)                                 \
    X(kOnApplicationPause, "OnApplicationPause", kMessageParamBool, nullptr, 1)                            \
    X(kOnApplicationFocus, "OnApplicationFocus", kMessageParamBool, nullptr, 1)                            \
    X(kOnApplicationQuit, "OnApplicationQuit", kMessageParamNone, nullptr, 1)                              \
    X(kOnTerrainChanged, "OnTerrainChanged", kMessageParamInt, "TerrainChangedFlags", 1)                   \
    X(kOnDidModifyAnimatorController, "OnDidModifyAnimatorController", kMessageParamNone, nullptr, 0)      \
    X(kOnDidModifyMotion, "OnDidModifyMotion", kMessageParamNone, nullptr, 0)                              \
    X(kOnDidDeleteMotion, "OnDidDeleteMotion", kMessageParamNone, nullptr, 0)                              \
    X(kOnDidVelocityChange, "OnDidVelocityChange", kMessageParamVelocityChange, nullptr, 4)                \
    X(kOnDidModifyAvatar, "OnDidModifyAvatar", kMessageParamNone, nullptr, 0)                              \
    X(kOnRectTransformRemoved, "OnRectTransformRemoved", kMessageParamNone, nullptr, 1)                    \
    X(kOnDidModifyAudioMixer, "OnDidModifyAudioMixer", kMessageParamNone, nullptr, 0)                      \
    X(kOnChangeAudioMixerFloat, "OnChangeAudioMixerFloat", kMessageParamAudioMixerFloat, nullptr, 0)       \
    X(kOnChangeAudioMixerMute, "OnChangeAudioMixerMute", kMessageParamAudioMixerFlag, nullptr, 0)          \
    X(kOnChangeAudioMixerSolo, "OnChangeAudioMixerSolo", kMessageParamAudioMixerFlag, nullptr, 0)          \
    X(kOnChangeAudioMixerBypassGroupEffects, "OnChangeAudioMixerBypassGroupEffects",                       \
      kMessageParamAudioMixerFlag, nullptr, 0)                                                             \
    X(kOnChangeAudioMixerBypassSingleEffect, "OnChangeAudioMixerBypassSingleEffect",                       \
      kMessageParamAudioMixerFlag, nullptr, 0)                                                             \
    X(kOnRectTransformDimensionsChange, "OnRectTransformDimensionsChange", kMessageParamNone, nullptr, 1)  \
    X(kOnMovieEvent, "OnMovieEvent", kMessageParamInt, nullptr, 1)                                         \
    X(kOnCanvasGroupChanged, "OnCanvasGroupChanged", kMessageParamNone, nullptr, 1)                        \
    X(kOnCanvasHierarchyChanged, "OnCanvasHierarchyChanged", kMessageParamNone, nullptr, 1)                \
    X(kOnDidDeleteBillboard, "OnDidDeleteBillboard", 226, nullptr, 0)                                      \
    X(kOnDidModifyBillboardBounds, "OnDidModifyBillboardBounds", 226, nullptr, 0)                          \
    X(kOnSetPolygon2D, "OnSetPolygon2D", kMessageParamPolygon2D, nullptr, 0)

// Only declares the records; MessageIdentifiers.cpp expands the same list to define them. Because
// both come from one list, adding a line there is enough to declare, define and enumerate a
// message. The records are not const, since messageID is filled in at run time.
#define VORNA_DECLARE_BUILTIN_MESSAGE(identifier, name, parameterType, managedType, options) extern BuiltinMessage identifier;
VORNA_BUILTIN_MESSAGES(VORNA_DECLARE_BUILTIN_MESSAGE)
#undef VORNA_DECLARE_BUILTIN_MESSAGE

// The global message list: every record, in declaration order.
BuiltinMessage* const* GetBuiltinMessages();
// Length of the array from GetBuiltinMessages. It includes records marked kMessageDontRegister, so
// it can be larger than the registry's message count and must not be used as a bound for message
// indexes.
int32_t GetBuiltinMessageCount();

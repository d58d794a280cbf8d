// The component base's transfer for every kind of transfer, instantiated once: a component class
// compiled without the game object's header (where the template is defined, the game object being
// complete there) still reaches it.
#include "Runtime/Core/GameObject.h"
#include "Runtime/Serialize/TransferKinds.h"

template void Vorna::Component::Transfer(BinaryWriteTransfer&);
template void Vorna::Component::Transfer(BinaryReadTransfer&);
template void Vorna::Component::Transfer(ReferenceRemapTransfer&);
template void Vorna::Component::Transfer(TypeTreeBuildTransfer&);
template void Vorna::Component::Transfer(SwappedBinaryReadTransfer&);
template void Vorna::Component::Transfer(ConvertingReadTransfer&);

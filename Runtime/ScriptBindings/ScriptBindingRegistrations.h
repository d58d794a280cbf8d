// The registration functions of the binding files, one per managed class, each registering
// that class's internal-call names. RegisterScriptBindings runs them in this order and is the
// module's entry in the build's internal-call list (InternalCallRegistrar). A new binding file
// adds its function here and to RegisterScriptBindings.
#pragma once

void RegisterVector3Bindings();
void RegisterQuaternionBindings();
void RegisterMatrix4x4Bindings();
void RegisterMathfBindings();
void RegisterLayerMaskBindings();
void RegisterRectOffsetBindings();
void RegisterGradientBindings();
void RegisterObjectBindings();
void RegisterComponentBindings();
void RegisterBehaviourBindings();
void RegisterGameObjectBindings();
void RegisterTransformBindings();
void RegisterTimeBindings();
void RegisterRandomBindings();
void RegisterPlayerPrefsBindings();
void RegisterInputBindings();
void RegisterGameBehaviourBindings();

void RegisterScriptBindings();

// Keeps the module's registrar in the program (a static library's object file is linked only
// when referenced); the shell's module list and the test programs call it.
void EnsureScriptBindings();

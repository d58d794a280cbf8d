// The engine side of the 3D physics classes' internal calls: each registration function
// registers one managed class's calls under their full names, as a group of the build's
// internal-call list.
#pragma once

void RegisterRigidbodyBindings();
void RegisterJointBindings();
void RegisterSpringJointBindings();
void RegisterColliderBindings();
void RegisterBoxColliderBindings();
void RegisterSphereColliderBindings();
void RegisterCapsuleColliderBindings();

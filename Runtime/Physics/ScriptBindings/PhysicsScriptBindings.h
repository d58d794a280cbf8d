// The engine side of the 3D physics classes' internal calls: each registration function
// registers one managed class's calls under their full names, as a group of the build's
// internal-call list.
#pragma once

void RegisterPhysicsBindings();
// The collider's own ray cast, registered with the other collider calls.
void RegisterColliderRaycastBinding();
void RegisterRigidbodyBindings();
void RegisterJointBindings();
void RegisterSpringJointBindings();
void RegisterColliderBindings();
void RegisterBoxColliderBindings();
void RegisterSphereColliderBindings();
void RegisterCapsuleColliderBindings();

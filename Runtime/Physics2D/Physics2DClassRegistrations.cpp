#include "Runtime/Physics2D/Physics2DClassRegistrations.h"

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

void InvokePhysics2DClassRegistrations()
{
    Physics2DSettings::StaticRegisterClassID();
    Rigidbody2D::StaticRegisterClassID();
    Collider2D::StaticRegisterClassID();
    BoxCollider2D::StaticRegisterClassID();
}

/*
 * Declares the one call that registers the animation classes and module.
 */
#pragma once

void InvokeAnimationClassRegistrations();

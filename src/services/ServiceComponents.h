// Registration of the device-service component types with the component registry.
#pragma once

// Makes "AudioManager" and "EffectManager" known to scenes. Safe to call more than once.
void RegisterServiceComponents();

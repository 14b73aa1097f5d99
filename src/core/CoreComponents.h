// CoreComponents: registers the core's component types by name.
#pragma once

void RegisterCoreComponents();

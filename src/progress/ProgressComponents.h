// ProgressComponents: registers the progression managers' type names.
#pragma once

void RegisterProgressComponents();

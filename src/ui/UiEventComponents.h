// UiEventComponents: type names of the interface's components.
#pragma once

void RegisterUiEventComponents();

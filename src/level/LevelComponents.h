// LevelComponents: registers the level-play component types.
#pragma once

void RegisterLevelComponents();

// Registration of the slicing kit's component types with the component registry.
#pragma once

// Cleavix, CleavixController, SpriteMesh2D, Mesh2D, ColliderLineRenderer2D, CleavixAnchor, CleavixJoint,
// Rope2D and JointRenderer2D under their class names. Safe to call more than once.
void RegisterSlicingComponents();

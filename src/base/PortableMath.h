#pragma once
// The float sinf, cosf, sincosf, atan2f, atanf, asinf, acosf, expf, hypotf and the double hypot are
// defined by this project (PortableMath.cpp) under their C names, so every build computes the same
// bits. Linking base pulls them in through this symbol.
extern "C" int pf_portable_math;

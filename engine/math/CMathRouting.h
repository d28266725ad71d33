#pragma once
// Force-included (-include) before the first line of every Bullet source file
// and of every engine file that can see Bullet's headers (the build does it; no
// file includes this by hand). Bullet's trigonometry (btSin, btCos, btTan,
// btAsin, btAcos, btAtan, btAtan2 in LinearMath/btScalar.h) calls the C
// library's sinf, cosf, tanf, asinf, acosf, atanf and atan2f by name; these
// macros turn those calls into the engine's own functions, so that Bullet
// computes the same bits natively and in the browser.
//
// The C library's headers come first so that their own declarations keep their
// names; only calls written after this point are renamed. A renamed call is an
// ordinary C++ call, so the compiler cannot fold it or merge a sinf/cosf pair
// into the C library's sincosf either.
#ifdef __cplusplus
#include <cmath>
#include <math.h>

#include "FloatMath.h"

#define sinf ::engine::math::Sin
#define cosf ::engine::math::Cos
#define tanf ::engine::math::Tan
#define asinf ::engine::math::Asin
#define acosf ::engine::math::Acos
#define atanf ::engine::math::Atan
#define atan2f ::engine::math::Atan2
#endif

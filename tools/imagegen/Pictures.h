#pragma once

#include "tools/imagegen/Canvas.h"

namespace velmoor::imagegen {

// The menu's title picture, 430 x 260: the program's name in blown-up bitmap lettering over a
// soft glow, and a little scene of bodies (a stack of crates, a thrown ball, a seesaw).
Canvas PaintLogo();

// The menu's badge, 152 x 152: a round emblem with a zig-zag "Z" and a ribbon reading "Z-TRIK".
Canvas PaintBadge();

}  // namespace velmoor::imagegen

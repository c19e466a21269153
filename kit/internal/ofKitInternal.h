#pragma once
// The headers in this folder are the kit's own and its tests': the build
// defines BOUNCER_KIT_INTERNAL for those targets only, so that no other layer
// reaches them, not even by a path.
#ifndef BOUNCER_KIT_INTERNAL
#error "a kit internal header, for the kit and its tests only"
#endif

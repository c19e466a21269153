#pragma once
// The headers in this folder are for the kit itself and for the tests, the
// fuzz targets and the benchmarks (through bouncer_kit_internal): the build
// defines BOUNCER_KIT_INTERNAL for those targets only, so that no other layer
// reaches them, not even by a path.
#ifndef BOUNCER_KIT_INTERNAL
#error "a kit internal header, for the kit, its tests and benchmarks only"
#endif

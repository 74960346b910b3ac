/*
 * The nesting counter is kept per thread, so each thread counts its own depth.
 */
#include "rhythm/QBElementDepth.h"

thread_local int QBElementDepth::depth_ = 0;

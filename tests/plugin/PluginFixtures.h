#pragma once

// The plug-in's tests use the one test library of the support code.
#include "support/TestDataRoot.h"

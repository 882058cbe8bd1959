#pragma once

#include "TestDemo.h"

// The one started application of the benchmark process (the engine allows one root at a
// time), started in the run directory on first use.
TestDemo& benchDemo();

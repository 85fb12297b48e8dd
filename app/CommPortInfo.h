#pragma once

// The analyser port's record belongs to the instrument link.
#include "link/CommPortInfo.h"

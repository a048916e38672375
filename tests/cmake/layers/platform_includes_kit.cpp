// The platform layer cannot see the kit.
#include "kit/toolkit.h"

// The operating-system layer cannot see the kit.
#include "kit/toolkit.h"

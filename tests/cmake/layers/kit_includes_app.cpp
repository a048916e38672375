// The kit is generic: it cannot see the app.
#include "app/product.h"

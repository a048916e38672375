// The platform layer cannot see the app.
#include "app/product.h"

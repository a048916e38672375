// The kit is generic: it cannot see the app.
#include "app/desktop_home_actions.h"

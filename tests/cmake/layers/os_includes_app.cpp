// The operating-system layer cannot see the app.
#include "app/desktop_home_actions.h"

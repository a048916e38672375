// What each layer may include: its own headers, and those of the layers under it.
#include "app/desktop_home_actions.h"
#include "kit/color/hct.h"
#include "kit/toolkit.h"
#include "os/url_opener.h"

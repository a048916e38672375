#pragma once

#include "kit/app_config.h"

namespace plenvik {

// The application object: what the toolkit is told about Plenvik. Holds nothing; every call
// gives the same configuration.
class DesktopApp
{
public:
    kit::AppConfig configuration() const;
};

} // namespace plenvik

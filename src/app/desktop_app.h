#pragma once

#include "kit/app_configuration.h"

namespace plenvik {

// The application object: what the toolkit is told about Plenvik. Holds nothing; every call
// gives the same configuration.
class DesktopApp
{
public:
    kit::AppConfiguration configuration() const;
};

} // namespace plenvik

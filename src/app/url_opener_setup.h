#pragma once

#include "os/url_opener.h"

#include <functional>
#include <memory>

namespace plenvik {

using UrlOpenerFactory = std::function<std::unique_ptr<os::UrlOpener>()>;

// Makes this system's URL opener the process-wide one. If it cannot be created, says so in one
// console line and returns: the rest of the application works, opening the platform may not.
void setUpUrlOpener(const UrlOpenerFactory &create = [] { return os::createDesktopUrlOpener(); });

} // namespace plenvik

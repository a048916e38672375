#pragma once

#include "platform/url_opener.h"

#include <functional>
#include <memory>

namespace plenvik {

using UrlOpenerFactory = std::function<std::unique_ptr<platform::UrlOpener>()>;

// Makes this system's URL opener the process-wide one. If it cannot be created, says so in one
// console line and returns: the rest of the application works, opening the platform may not.
void setUpUrlOpener(const UrlOpenerFactory &create = [] { return platform::createDesktopUrlOpener(); });

} // namespace plenvik

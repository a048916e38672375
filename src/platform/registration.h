#pragma once

namespace platform {

// Makes this system's implementations the process-wide platform components (the URL opener).
// Throws if a component cannot be set up.
void registerPlatformComponents();

} // namespace platform

/*
 * Keeps the latest requested style in one function-local static, empty until the first request; a
 * new request replaces it whole.
 */
#include "system_overlay.h"

namespace platform {

namespace {
std::optional<SystemOverlayStyle> &requested()
{
    static std::optional<SystemOverlayStyle> style;
    return style;
}
} // namespace

void requestSystemOverlayStyle(const SystemOverlayStyle &style)
{
    requested() = style;
}

std::optional<SystemOverlayStyle> requestedSystemOverlayStyle()
{
    return requested();
}

} // namespace platform

#pragma once

#include <QColor>

#include <optional>

namespace platform {

enum class Brightness { Light, Dark };

// What the application asks of the system's status bar. Unset fields keep the system's choice.
struct SystemOverlayStyle {
    std::optional<QColor> statusBarColor;
    std::optional<Brightness> statusBarIconBrightness;

    bool operator==(const SystemOverlayStyle &) const = default;
};

// Desktop systems have no status bar to style: the request is accepted and remembered, with no
// visible effect.
void requestSystemOverlayStyle(const SystemOverlayStyle &style);

// The style most recently requested, if any.
std::optional<SystemOverlayStyle> requestedSystemOverlayStyle();

} // namespace platform

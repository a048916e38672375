// The algorithms here (HCT, CAM16, the tonal-spot scheme) follow material-color-utilities,
// Copyright Google LLC, licensed under the Apache License, Version 2.0; the notice and the
// licence are on the about dialog's licence page.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kit {

// 0xAARRGGBB, the same layout as QRgb, so the colour code needs no Qt.
using Argb = std::uint32_t;

// A Material 3 colour scheme: one colour per role.
struct ColorScheme {
    Argb primary = 0;
    Argb onPrimary = 0;
    Argb primaryContainer = 0;
    Argb onPrimaryContainer = 0;
    Argb secondary = 0;
    Argb onSecondary = 0;
    Argb secondaryContainer = 0;
    Argb onSecondaryContainer = 0;
    Argb tertiary = 0;
    Argb onTertiary = 0;
    Argb tertiaryContainer = 0;
    Argb onTertiaryContainer = 0;
    Argb error = 0;
    Argb onError = 0;
    Argb errorContainer = 0;
    Argb onErrorContainer = 0;
    Argb background = 0;
    Argb onBackground = 0;
    Argb surface = 0;
    Argb surfaceDim = 0;
    Argb surfaceBright = 0;
    Argb surfaceContainerLowest = 0;
    Argb surfaceContainerLow = 0;
    Argb surfaceContainer = 0;
    Argb surfaceContainerHigh = 0;
    Argb surfaceContainerHighest = 0;
    Argb onSurface = 0;
    Argb surfaceVariant = 0;
    Argb onSurfaceVariant = 0;
    Argb outline = 0;
    Argb outlineVariant = 0;
    Argb inverseSurface = 0;
    Argb inverseOnSurface = 0;
    Argb inversePrimary = 0;
    Argb shadow = 0;
    Argb scrim = 0;
    Argb surfaceTint = 0;
    Argb primaryFixed = 0;
    Argb primaryFixedDim = 0;
    Argb onPrimaryFixed = 0;
    Argb onPrimaryFixedVariant = 0;
    Argb secondaryFixed = 0;
    Argb secondaryFixedDim = 0;
    Argb onSecondaryFixed = 0;
    Argb onSecondaryFixedVariant = 0;
    Argb tertiaryFixed = 0;
    Argb tertiaryFixedDim = 0;
    Argb onTertiaryFixed = 0;
    Argb onTertiaryFixedVariant = 0;

    bool operator==(const ColorScheme &) const = default;
};

struct ColorRole {
    std::string_view name; // the role's Material 3 name, e.g. "onPrimaryContainer"
    Argb ColorScheme::*member;
};

// Every role of ColorScheme, in declaration order.
std::span<const ColorRole> colorRoles();

// The light tonal-spot scheme at standard contrast (Material 3, 2021 rules) for a seed colour.
ColorScheme tonalSpotLightScheme(Argb seed);

} // namespace kit

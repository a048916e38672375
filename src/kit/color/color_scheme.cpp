// The algorithms here (HCT, CAM16, the tonal-spot scheme) follow material-color-utilities,
// Copyright Google LLC, licensed under the Apache License, Version 2.0; the notice and the
// licence are on the about dialog's licence page.
#include "kit/color/color_scheme.h"

#include "kit/color/hct.h"
#include "kit/color/tonal_palette.h"

#include <array>
#include <bit>
#include <cmath>

namespace kit {

namespace {

enum class Palette { Primary, Secondary, Tertiary, Neutral, NeutralVariant, Error };

struct RoleTone {
    std::string_view name;
    Argb ColorScheme::*member;
    Palette palette;
    double tone;
};

// Light mode at standard contrast. Under the 2021 rules the contrast and
// tone-pair constraints are already met by these nominal tones for any seed
// (they depend only on tones, not on hue or chroma), so no role is ever
// adjusted and a fixed table gives the exact result.
constexpr RoleTone kLightRoles[] = {
    {"primary", &ColorScheme::primary, Palette::Primary, 40},
    {"onPrimary", &ColorScheme::onPrimary, Palette::Primary, 100},
    {"primaryContainer", &ColorScheme::primaryContainer, Palette::Primary, 90},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, Palette::Primary, 30},
    {"secondary", &ColorScheme::secondary, Palette::Secondary, 40},
    {"onSecondary", &ColorScheme::onSecondary, Palette::Secondary, 100},
    {"secondaryContainer", &ColorScheme::secondaryContainer, Palette::Secondary, 90},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer, Palette::Secondary, 30},
    {"tertiary", &ColorScheme::tertiary, Palette::Tertiary, 40},
    {"onTertiary", &ColorScheme::onTertiary, Palette::Tertiary, 100},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer, Palette::Tertiary, 90},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer, Palette::Tertiary, 30},
    {"error", &ColorScheme::error, Palette::Error, 40},
    {"onError", &ColorScheme::onError, Palette::Error, 100},
    {"errorContainer", &ColorScheme::errorContainer, Palette::Error, 90},
    {"onErrorContainer", &ColorScheme::onErrorContainer, Palette::Error, 30},
    {"background", &ColorScheme::background, Palette::Neutral, 98},
    {"onBackground", &ColorScheme::onBackground, Palette::Neutral, 10},
    {"surface", &ColorScheme::surface, Palette::Neutral, 98},
    {"surfaceDim", &ColorScheme::surfaceDim, Palette::Neutral, 87},
    {"surfaceBright", &ColorScheme::surfaceBright, Palette::Neutral, 98},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest, Palette::Neutral, 100},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow, Palette::Neutral, 96},
    {"surfaceContainer", &ColorScheme::surfaceContainer, Palette::Neutral, 94},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh, Palette::Neutral, 92},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, Palette::Neutral, 90},
    {"onSurface", &ColorScheme::onSurface, Palette::Neutral, 10},
    {"surfaceVariant", &ColorScheme::surfaceVariant, Palette::NeutralVariant, 90},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, Palette::NeutralVariant, 30},
    {"outline", &ColorScheme::outline, Palette::NeutralVariant, 50},
    {"outlineVariant", &ColorScheme::outlineVariant, Palette::NeutralVariant, 80},
    {"inverseSurface", &ColorScheme::inverseSurface, Palette::Neutral, 20},
    {"inverseOnSurface", &ColorScheme::inverseOnSurface, Palette::Neutral, 95},
    {"inversePrimary", &ColorScheme::inversePrimary, Palette::Primary, 80},
    {"shadow", &ColorScheme::shadow, Palette::Neutral, 0},
    {"scrim", &ColorScheme::scrim, Palette::Neutral, 0},
    {"surfaceTint", &ColorScheme::surfaceTint, Palette::Primary, 40},
    {"primaryFixed", &ColorScheme::primaryFixed, Palette::Primary, 90},
    {"primaryFixedDim", &ColorScheme::primaryFixedDim, Palette::Primary, 80},
    {"onPrimaryFixed", &ColorScheme::onPrimaryFixed, Palette::Primary, 10},
    {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant, Palette::Primary, 30},
    {"secondaryFixed", &ColorScheme::secondaryFixed, Palette::Secondary, 90},
    {"secondaryFixedDim", &ColorScheme::secondaryFixedDim, Palette::Secondary, 80},
    {"onSecondaryFixed", &ColorScheme::onSecondaryFixed, Palette::Secondary, 10},
    {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant, Palette::Secondary, 30},
    {"tertiaryFixed", &ColorScheme::tertiaryFixed, Palette::Tertiary, 90},
    {"tertiaryFixedDim", &ColorScheme::tertiaryFixedDim, Palette::Tertiary, 80},
    {"onTertiaryFixed", &ColorScheme::onTertiaryFixed, Palette::Tertiary, 10},
    {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant, Palette::Tertiary, 30},
};

constexpr std::size_t kRoleCount = std::size(kLightRoles);

// The table must name every member once, in declaration order: colorRoles()
// promises that order. ColorScheme is nothing but its roles, so writing each
// role's index through the table and viewing the struct as an array checks it.
constexpr bool rolesInDeclarationOrder()
{
    static_assert(sizeof(ColorScheme) == kRoleCount * sizeof(Argb));
    ColorScheme scheme;
    for (std::size_t i = 0; i < kRoleCount; ++i)
        scheme.*kLightRoles[i].member = Argb(i + 1);
    const auto raw = std::bit_cast<std::array<Argb, kRoleCount>>(scheme);
    for (std::size_t i = 0; i < kRoleCount; ++i) {
        if (raw[i] != Argb(i + 1))
            return false;
    }
    return true;
}
static_assert(rolesInDeclarationOrder());

constexpr std::array<ColorRole, kRoleCount> kRoles = [] {
    std::array<ColorRole, kRoleCount> roles {};
    for (std::size_t i = 0; i < kRoleCount; ++i)
        roles[i] = {kLightRoles[i].name, kLightRoles[i].member};
    return roles;
}();

struct TonalSpotPalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    const TonalPalette &operator[](Palette p) const
    {
        switch (p) {
        case Palette::Primary:
            return primary;
        case Palette::Secondary:
            return secondary;
        case Palette::Tertiary:
            return tertiary;
        case Palette::Neutral:
            return neutral;
        case Palette::NeutralVariant:
            return neutralVariant;
        case Palette::Error:
            return error;
        }
        return primary;
    }
};

double rotateHue(double hue, double degrees)
{
    const double rotated = std::fmod(hue + degrees, 360.0);
    return rotated < 0 ? rotated + 360.0 : rotated;
}

// Only the seed's hue matters; its chroma and tone are ignored by tonal spot.
TonalSpotPalettes tonalSpotPalettes(double seedHue)
{
    constexpr double kTertiaryHueShift = 60.0;
    constexpr double kErrorHue = 25.0;
    return {
        TonalPalette(seedHue, 36.0),
        TonalPalette(seedHue, 16.0),
        TonalPalette(rotateHue(seedHue, kTertiaryHueShift), 24.0),
        TonalPalette(seedHue, 6.0),
        TonalPalette(seedHue, 8.0),
        TonalPalette(kErrorHue, 84.0),
    };
}

} // namespace

std::span<const ColorRole> colorRoles()
{
    return kRoles;
}

ColorScheme tonalSpotLightScheme(Argb seed)
{
    const TonalSpotPalettes palettes = tonalSpotPalettes(Hct::fromArgb(seed).hue());
    ColorScheme scheme;
    for (const RoleTone &role : kLightRoles)
        scheme.*role.member = palettes[role.palette].tone(role.tone);
    return scheme;
}

} // namespace kit

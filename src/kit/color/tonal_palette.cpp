// The algorithms here (HCT, CAM16, the tonal-spot scheme) follow material-color-utilities,
// Copyright Google LLC, licensed under the Apache License, Version 2.0; the notice and the
// licence are on the about dialog's licence page.
#include "kit/color/tonal_palette.h"

#include "kit/color/hct.h"

namespace kit {

namespace {

bool isYellowHue(double hue)
{
    return hue >= 105.0 && hue < 125.0;
}

// Channel-wise mean, halves rounded up.
Argb average(Argb a, Argb b)
{
    Argb result = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const Argb ca = (a >> shift) & 0xFF;
        const Argb cb = (b >> shift) & 0xFF;
        result |= ((ca + cb + 1) / 2) << shift;
    }
    return result;
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) { }

Argb TonalPalette::tone(double tone) const
{
    // Yellow hues take tone 99 as the blend of tones 98 and 100, as the
    // Material palettes do.
    if (tone == 99.0 && isYellowHue(m_hue))
        return average(this->tone(98.0), this->tone(100.0));
    return solveHct(m_hue, m_chroma, tone);
}

} // namespace kit

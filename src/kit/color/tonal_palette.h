// The algorithms here (HCT, CAM16, the tonal-spot scheme) follow material-color-utilities,
// Copyright Google LLC, licensed under the Apache License, Version 2.0; the notice and the
// licence are on the about dialog's licence page.
#pragma once

#include "kit/color/color_scheme.h"

namespace kit {

// Colours of one hue and chroma across tones 0 (black) to 100 (white).
// Chroma is lowered where a tone cannot reach it in sRGB.
class TonalPalette
{
public:
    TonalPalette(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

    Argb tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
};

} // namespace kit

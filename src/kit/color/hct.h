// The algorithms here (HCT, CAM16, the tonal-spot scheme) follow material-color-utilities,
// Copyright Google LLC, licensed under the Apache License, Version 2.0; the notice and the
// licence are on the about dialog's licence page.
#pragma once

#include "kit/color/color_scheme.h"

// HCT: hue and chroma from CAM16 (default viewing conditions), tone from CIE L*.
// The arithmetic follows the Material colour reference step by step, so that
// solved colours agree with it to the last bit of every channel.

namespace kit {

// sRGB channel (0..255) to linear light scaled to 0..100.
double linearized(int channel);
// Linear light (0..100) to an sRGB channel, rounded and clamped to 0..255.
int delinearized(double linear);

// CIE relative luminance Y (0..100) and lightness L* (0..100).
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(Argb argb);
// The sRGB grey with the given L*.
Argb argbFromLstar(double lstar);

struct Cam16 {
    double hue = 0; // degrees, 0..360
    double chroma = 0;
    double j = 0; // lightness
};

// CAM16 appearance of an sRGB colour under the default viewing conditions.
Cam16 cam16FromArgb(Argb argb);

// The sRGB colour with the given hue and tone (L*) and the chroma closest to the
// requested one: chroma is lowered to the gamut limit when it cannot be reached.
Argb solveHct(double hue, double chroma, double tone);

class Hct
{
public:
    static Hct fromArgb(Argb argb);
    // Solves for an sRGB colour; hue() etc. then describe that colour, not the request.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb argb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    Argb m_argb = 0;
};

} // namespace kit

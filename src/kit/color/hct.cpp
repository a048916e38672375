// The algorithms here (HCT, CAM16, the tonal-spot scheme) follow material-color-utilities,
// Copyright Google LLC, licensed under the Apache License, Version 2.0; the notice and the
// licence are on the about dialog's licence page.
#include "kit/color/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

// Expressions keep the reference's order of operations, so intermediate values
// agree with it as far as the maths library allows and the rounded channels
// come out identical. Avoid regrouping them.

namespace kit {

namespace {

constexpr double kPi = std::numbers::pi;

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 multiply(const Mat3 &m, const Vec3 &v)
{
    return {
        v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2],
        v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2],
        v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2],
    };
}

double signum(double x)
{
    return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0);
}

// Rounds halves towards +infinity, as the reference does.
double roundHalfUp(double x)
{
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1.0 : down;
}

double sanitizeDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

Argb argbFromRgb(int r, int g, int b)
{
    return 0xFF000000u | (Argb(r & 0xFF) << 16) | (Argb(g & 0xFF) << 8) | Argb(b & 0xFF);
}

Argb argbFromLinear(const Vec3 &linear)
{
    return argbFromRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

// --- CIE ---------------------------------------------------------------------

constexpr double kLabEpsilon = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

constexpr Vec3 kWhitePointD65 = {95.047, 100.0, 108.883};

// Linear sRGB (0..100) to XYZ. Slightly different from the textbook matrix;
// these are the values the reference uses.
constexpr Mat3 kXyzFromLinearSrgb = {{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

// The Y row of kXyzFromLinearSrgb.
constexpr Vec3 kYFromLinearSrgb = kXyzFromLinearSrgb[1];

double labF(double t)
{
    // pow rather than cbrt: the two differ in the last bit for some inputs.
    return t > kLabEpsilon ? std::pow(t, 1.0 / 3.0) : (kLabKappa * t + 16) / 116;
}

double labInverseF(double ft)
{
    const double ft3 = ft * ft * ft;
    return ft3 > kLabEpsilon ? ft3 : (116 * ft - 16) / kLabKappa;
}

// --- CAM16 ---------------------------------------------------------------------

// XYZ to CAM16 cone responses.
constexpr Mat3 kCam16FromXyz = {{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};

constexpr double kAdaptationExponent = 0.42;
constexpr double kAdaptationConstant = 27.13;
constexpr double kAdaptationScale = 400.0;

struct ViewingConditions {
    double n;
    double aw;
    double nbb;
    double ncb;
    double c;
    double nc;
    Vec3 rgbD;
    double fl;
    double z;
};

double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

// D65 white, adapting luminance of a mid-grey (L* 50) at 200/pi, background
// L* 50, average surround, illuminant not discounted.
ViewingConditions makeDefaultViewingConditions()
{
    const Vec3 &white = kWhitePointD65;
    const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;

    const Vec3 whiteCones = multiply(kCam16FromXyz, white);
    const double rW = whiteCones[0];
    const double gW = whiteCones[1];
    const double bW = whiteCones[2];

    ViewingConditions vc {};
    const double f = 0.8 + surround / 10.0;
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    vc.nc = f;

    const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    vc.rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);

    vc.n = yFromLstar(backgroundLstar) / white[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    Vec3 whiteAdapted {};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow((vc.fl * vc.rgbD[i] * whiteCones[i]) / 100.0, kAdaptationExponent);
        whiteAdapted[i] = (kAdaptationScale * factor) / (factor + kAdaptationConstant);
    }
    vc.aw = (2.0 * whiteAdapted[0] + whiteAdapted[1] + 0.05 * whiteAdapted[2]) * vc.nbb;
    return vc;
}

const ViewingConditions &defaultViewingConditions()
{
    static const ViewingConditions vc = makeDefaultViewingConditions();
    return vc;
}

// Eccentricity factor of the hue, shared by the forward model and the solver.
double eccentricity(double hueRadians)
{
    return 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
}

// (1.64 - 0.29^n)^0.73, the background-dependent factor between "t" and chroma.
double chromaFactor(const ViewingConditions &vc)
{
    return std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
}

// Chromatic adaptation's nonlinear compression, keeping the sign of the input.
double compress(double scaled)
{
    const double af = std::pow(std::abs(scaled), kAdaptationExponent);
    return signum(scaled) * kAdaptationScale * af / (af + kAdaptationConstant);
}

// Inverse of compress().
double decompress(double adapted)
{
    const double magnitude = std::abs(adapted);
    const double base = std::max(0.0, kAdaptationConstant * magnitude / (kAdaptationScale - magnitude));
    return signum(adapted) * std::pow(base, 1.0 / kAdaptationExponent);
}

struct Opponent {
    double a; // red-green
    double b; // yellow-blue
};

Opponent opponent(const Vec3 &adapted)
{
    const double r = adapted[0];
    const double g = adapted[1];
    const double b = adapted[2];
    return {(11.0 * r + -12.0 * g + b) / 11.0, (r + g - 2.0 * b) / 9.0};
}

// --- Solver ------------------------------------------------------------------

// Linear sRGB to cone responses, with the white-point gains (rgbD) and the
// luminance factor (FL / 100) already applied.
constexpr Mat3 kScaledDiscountFromLinear = {{
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
}};

// Inverse of kScaledDiscountFromLinear.
constexpr Mat3 kLinearFromScaledDiscount = {{
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
}};

// Linear values (0..100) halfway between consecutive sRGB channel values:
// kCriticalPlanes[i] lies between channel i and i + 1. Stored rather than
// computed because several entries differ from linearized(i + 0.5) in the last bit.
// clang-format off
constexpr std::array<double, 255> kCriticalPlanes = {
    0.015176349177441876, 0.045529047532325624, 0.07588174588720938, 0.10623444424209313, 0.13658714259697685,
    0.16693984095186062, 0.19729253930674434, 0.2276452376616281, 0.2579979360165119, 0.28835063437139563,
    0.3188300904430532, 0.350925934958123, 0.3848314933096426, 0.42057480301049466, 0.458183274052838,
    0.4976837250274023, 0.5391024159806381, 0.5824650784040898, 0.6277969426914107, 0.6751227633498623,
    0.7244668422128921, 0.775853049866786, 0.829304845476233, 0.8848452951698498, 0.942497089126609,
    1.0022825574869039, 1.0642236851973577, 1.1283421258858297, 1.1946592148522128, 1.2631959812511864,
    1.3339731595349034, 1.407011200216447, 1.4823302800086415, 1.5599503113873272, 1.6398909516233677,
    1.7221716113234105, 1.8068114625156377, 1.8938294463134073, 1.9832442801866852, 2.075074464868551,
    2.1693382909216234, 2.2660538449872063, 2.36523901573795, 2.4669114995532007, 2.5710888059345764,
    2.6777882626779785, 2.7870270208169257, 2.898822059350997, 3.0131901897720907, 3.1301480604002863,
    3.2497121605402226, 3.3718988244681087, 3.4967242352587946, 3.624204428461639, 3.754355295633311,
    3.887192587735158, 4.022731918402185, 4.160988767090289, 4.301978482107941, 4.445716283538092,
    4.592217266055746, 4.741496401646282, 4.893568542229298, 5.048448422192488, 5.20615066083972,
    5.3666897647573375, 5.5300801301023865, 5.696336044816294, 5.865471690767354, 6.037501145825082,
    6.212438385869475, 6.390297286737924, 6.571091626112461, 6.7548350853498045, 6.941541251256611,
    7.131223617812143, 7.323895587840543, 7.5195704746346665, 7.7182615035334345, 7.919981813454504,
    8.124744458384042, 8.332562408825165, 8.543448553206703, 8.757415699253682, 8.974476575321063,
    9.194643831691977, 9.417930041841839, 9.644347703669503, 9.873909240696694, 10.106627003236781,
    10.342513269534024, 10.58158024687427, 10.8238400726681, 11.069304815507364, 11.317986476196008,
    11.569896988756009, 11.825048221409341, 12.083451977536606, 12.345119996613247, 12.610063955123938,
    12.878295467455942, 13.149826086772048, 13.42466730586372, 13.702830557985108, 13.984327217668513,
    14.269168601521828, 14.55736596900856, 14.848930523210871, 15.143873411576273, 15.44220572664832,
    15.743938506781891, 16.04908273684337, 16.35764934889634, 16.66964922287304, 16.985093187232053,
    17.30399201960269, 17.62635644741625, 17.95219714852476, 18.281524751807332, 18.614349837764564,
    18.95068293910138, 19.290534541298456, 19.633915083172692, 19.98083495742689, 20.331304511189067,
    20.685334046541502, 21.042933821039977, 21.404114048223256, 21.76888489811322, 22.137256497705877,
    22.50923893145328, 22.884842241736916, 23.264076429332462, 23.6469514538663, 24.033477234264016,
    24.42366364919083, 24.817520537484558, 25.21505769858089, 25.61628489293138, 26.021211842414342,
    26.429848230738664, 26.842203703840827, 27.258287870275353, 27.678110301598522, 28.10168053274597,
    28.529008062403893, 28.96010235337422, 29.39497283293396, 29.83362889318845, 30.276079891419332,
    30.722335150426627, 31.172403958865512, 31.62629557157785, 32.08401920991837, 32.54558406207592,
    33.010999283389665, 33.4802739966603, 33.953417292456834, 34.430438229418264, 34.911345834551085,
    35.39614910352207, 35.88485700094671, 36.37747846067349, 36.87402238606382, 37.37449765026789,
    37.87891309649659, 38.38727753828926, 38.89959975977785, 39.41588851594697, 39.93615253289054,
    40.460400508064545, 40.98864111053629, 41.520882981230194, 42.05713473317016, 42.597404951718396,
    43.141702194811224, 43.6900349931913, 44.24241185063697, 44.798841244188324, 45.35933162437017,
    45.92389141541209, 46.49252901546552, 47.065252796817916, 47.64207110610409, 48.22299226451468,
    48.808024568002054, 49.3971762874833, 49.9904556690408, 50.587870934119984, 51.189430279724725,
    51.79514187861014, 52.40501387947288, 53.0190544071392, 53.637271562750364, 54.259673423945976,
    54.88626804504493, 55.517063457223934, 56.15206766869424, 56.79128866487574, 57.43473440856916,
    58.08241284012621, 58.734331877617365, 59.39049941699807, 60.05092333227251, 60.715611475655585,
    61.38457167773311, 62.057811747619894, 62.7353394731159, 63.417162620860914, 64.10328893648692,
    64.79372614476921, 65.48848194977529, 66.18756403501224, 66.89098006357258, 67.59873767827808,
    68.31084450182222, 69.02730813691093, 69.74813616640164, 70.47333615344107, 71.20291564160104,
    71.93688215501312, 72.67524319850172, 73.41800625771542, 74.16517879925733, 74.9167682708136,
    75.67278210128072, 76.43322770089146, 77.1981124613393, 77.96744375590167, 78.74122893956174,
    79.51947534912904, 80.30219030335869, 81.08938110306934, 81.88105503125999, 82.67721935322541,
    83.4778813166706, 84.28304815182372, 85.09272707154808, 85.90692527145302, 86.72564993000343,
    87.54890820862819, 88.3767072518277, 89.2090541872801, 90.04595612594655, 90.88742016217518,
    91.73345337380438, 92.58406282226491, 93.43925555268066, 94.29903859396902, 95.16341895893969,
    96.03240364439274, 96.9059996312159, 97.78421388448044, 98.6670533535366, 99.55452497210776,
};
// clang-format on

// Newton's method on J for a colour inside the gamut. Empty when an iterate
// leaves the cube or it does not settle; the caller then walks the boundary.
std::optional<Argb> solveByJ(double hueRadians, double chroma, double y)
{
    constexpr int kMaxRounds = 5;
    constexpr double kYTolerance = 0.002;
    constexpr double kGamutSlack = 100.01;

    const ViewingConditions &vc = defaultViewingConditions();
    const double tInnerCoeff = 1 / chromaFactor(vc);
    const double p1 = eccentricity(hueRadians) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);

    // Starting guess: J is roughly 11 * sqrt(Y).
    double j = std::sqrt(y) * 11.0;
    for (int round = 0; round < kMaxRounds; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const Vec3 adapted = {
            (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
            (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
            (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0,
        };
        const Vec3 scaled = {decompress(adapted[0]), decompress(adapted[1]), decompress(adapted[2])};
        const Vec3 linear = multiply(kLinearFromScaledDiscount, scaled);

        if (linear[0] < 0 || linear[1] < 0 || linear[2] < 0)
            return std::nullopt;
        const double fnj =
            kYFromLinearSrgb[0] * linear[0] + kYFromLinearSrgb[1] * linear[1] + kYFromLinearSrgb[2] * linear[2];
        if (fnj <= 0)
            return std::nullopt;

        if (round == kMaxRounds - 1 || std::abs(fnj - y) < kYTolerance) {
            if (linear[0] > kGamutSlack || linear[1] > kGamutSlack || linear[2] > kGamutSlack)
                return std::nullopt;
            return argbFromLinear(linear);
        }
        // Y grows roughly like J^2, so 2 * Y / J stands in for the derivative.
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return std::nullopt;
}

// Angle in [0, 2pi).
double sanitizeRadians(double angle)
{
    return std::fmod(angle + kPi * 8, kPi * 2);
}

// True when, going counter-clockwise from a, b comes before c.
bool inCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

double hueOfLinear(const Vec3 &linear)
{
    const Vec3 scaled = multiply(kScaledDiscountFromLinear, linear);
    const Opponent o = opponent({compress(scaled[0]), compress(scaled[1]), compress(scaled[2])});
    return std::atan2(o.b, o.a);
}

bool inUnitRange(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// Where the plane of constant Y meets the n-th of the cube's 12 edges, if it does.
// Edges 0-3 run along red, 4-7 along green, 8-11 along blue.
std::optional<Vec3> edgeCrossing(double y, int n)
{
    const double kR = kYFromLinearSrgb[0];
    const double kG = kYFromLinearSrgb[1];
    const double kB = kYFromLinearSrgb[2];
    const double first = n % 4 <= 1 ? 0.0 : 100.0;
    const double second = n % 2 == 0 ? 0.0 : 100.0;

    Vec3 point {};
    double along = 0;
    if (n < 4) {
        along = (y - first * kG - second * kB) / kR;
        point = {along, first, second};
    } else if (n < 8) {
        along = (y - second * kR - first * kB) / kG;
        point = {second, along, first};
    } else {
        along = (y - first * kR - second * kG) / kB;
        point = {first, second, along};
    }
    if (!inUnitRange(along))
        return std::nullopt;
    return point;
}

struct Segment {
    Vec3 left;
    Vec3 right;
};

// Two points on the edge of the constant-Y slice of the cube whose hues bracket
// the target hue.
Segment bracketHue(double y, double targetHue)
{
    Segment segment {};
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = edgeCrossing(y, n);
        if (!mid)
            continue;
        const double midHue = hueOfLinear(*mid);
        if (!initialized) {
            segment = {*mid, *mid};
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || inCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (inCyclicOrder(leftHue, targetHue, midHue)) {
                segment.right = *mid;
                rightHue = midHue;
            } else {
                segment.left = *mid;
                leftHue = midHue;
            }
        }
    }
    return segment;
}

// The point of the segment from source to target whose coordinate on axis is value.
Vec3 pointAt(const Vec3 &source, double value, const Vec3 &target, int axis)
{
    const double t = (value - source[axis]) / (target[axis] - source[axis]);
    return {
        source[0] + (target[0] - source[0]) * t,
        source[1] + (target[1] - source[1]) * t,
        source[2] + (target[2] - source[2]) * t,
    };
}

// sRGB channel (unrounded) for a linear value; the planes search needs the fraction.
double channelOf(double linear)
{
    const double normalized = linear / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int planeBelow(double channel)
{
    return static_cast<int>(std::floor(channel - 0.5));
}

int planeAbove(double channel)
{
    return static_cast<int>(std::ceil(channel - 0.5));
}

// The gamut boundary at the target hue and Y, found by narrowing the bracketing
// segment one axis at a time, stepping only on planes where a channel rounds
// differently: finer steps could not change the result.
Vec3 boundaryAtHue(double y, double targetHue)
{
    constexpr int kMaxSteps = 8;

    Segment segment = bracketHue(y, targetHue);
    Vec3 &left = segment.left;
    Vec3 &right = segment.right;
    double leftHue = hueOfLinear(left);
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lPlane = 0;
        int rPlane = 0;
        if (left[axis] < right[axis]) {
            lPlane = planeBelow(channelOf(left[axis]));
            rPlane = planeAbove(channelOf(right[axis]));
        } else {
            lPlane = planeAbove(channelOf(left[axis]));
            rPlane = planeBelow(channelOf(right[axis]));
        }
        for (int step = 0; step < kMaxSteps && std::abs(rPlane - lPlane) > 1; ++step) {
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = pointAt(left, kCriticalPlanes[mPlane], right, axis);
            const double midHue = hueOfLinear(mid);
            if (inCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

} // namespace

// --- Public --------------------------------------------------------------------

double linearized(int channel)
{
    const double normalized = channel / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear)
{
    const double channel = roundHalfUp(channelOf(linear));
    if (!(channel > 0.0))
        return 0;
    return channel > 255.0 ? 255 : static_cast<int>(channel);
}

double yFromLstar(double lstar)
{
    return 100.0 * labInverseF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(Argb argb)
{
    const Vec3 linear = {linearized((argb >> 16) & 0xFF), linearized((argb >> 8) & 0xFF), linearized(argb & 0xFF)};
    const double y = multiply(kXyzFromLinearSrgb, linear)[1];
    return 116.0 * labF(y / 100.0) - 16.0;
}

Argb argbFromLstar(double lstar)
{
    const int channel = delinearized(yFromLstar(lstar));
    return argbFromRgb(channel, channel, channel);
}

Cam16 cam16FromArgb(Argb argb)
{
    const ViewingConditions &vc = defaultViewingConditions();
    const Vec3 linear = {linearized((argb >> 16) & 0xFF), linearized((argb >> 8) & 0xFF), linearized(argb & 0xFF)};
    const Vec3 cones = multiply(kCam16FromXyz, multiply(kXyzFromLinearSrgb, linear));

    Vec3 adapted {};
    for (int i = 0; i < 3; ++i)
        adapted[i] = compress((vc.fl * (vc.rgbD[i] * cones[i])) / 100.0);
    const Opponent o = opponent(adapted);
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;

    Cam16 cam;
    cam.hue = sanitizeDegrees((std::atan2(o.b, o.a) * 180.0) / kPi);
    cam.j = 100.0 * std::pow(p2 * vc.nbb / vc.aw, vc.c * vc.z);

    // The eccentricity curve is fitted from 20.14 degrees upwards, wrapping round.
    const double huePrime = cam.hue < 20.14 ? cam.hue + 360 : cam.hue;
    const double p1 = (50000.0 / 13.0) * eccentricity((huePrime * kPi) / 180.0) * vc.nc * vc.ncb;
    const double t = (p1 * std::sqrt(o.a * o.a + o.b * o.b)) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * chromaFactor(vc);
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    return cam;
}

Argb solveHct(double hue, double chroma, double tone)
{
    // Greys, black and white have no hue to keep.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return argbFromLstar(tone);

    const double hueRadians = sanitizeDegrees(hue) / 180 * kPi;
    const double y = yFromLstar(tone);
    if (const std::optional<Argb> exact = solveByJ(hueRadians, chroma, y))
        return *exact;
    return argbFromLinear(boundaryAtHue(y, hueRadians));
}

Hct::Hct(Argb argb) : m_argb(argb)
{
    const Cam16 cam = cam16FromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::fromArgb(Argb argb)
{
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    return Hct(solveHct(hue, chroma, tone));
}

} // namespace kit

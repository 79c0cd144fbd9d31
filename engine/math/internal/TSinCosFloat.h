#pragma once

#include <cmath>
#include <cstdint>

namespace velmoor {

// Sine and cosine of a double, rounded to float, exactly as static_cast<float>(std::sin(x)) and
// static_cast<float>(std::cos(x)) give them, at a fraction of the cost of the library's calls.
//
// The fast path reduces x by multiples of pi/2 (in two parts, exact for |x| < 2^20) and evaluates
// short Taylor polynomials; its result is within a known bound of the true value, and the
// library's result is within one double ulp of it. When every value within both bounds rounds to
// the same float, that float is the library's; otherwise (a result close to half-way between two
// floats, a tiny result near a multiple of pi/2, |x| too large, NaN or infinity) the library is
// asked. The cost does not grow with |x| below 2^20.
class TSinCosFloat {
public:
    // Of an angle in degrees, converted to radians in double (what the degree helpers do).
    static void ComputeDegrees(float degrees, float& sine, float& cosine)
    {
        Compute(degrees * kDegreesToRadians, sine, cosine);
    }
    static constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

    static void Compute(double x, float& sine, float& cosine)
    {
        if (x == 0.0) {
            sine = static_cast<float>(x);  // keeps the sign of zero, as the library does
            cosine = 1.0f;
            return;
        }
        if (!(std::fabs(x) < 1048576.0)) {
            _Library(x, sine, cosine);
            return;
        }
        // Rounds x * 2 / pi to the nearest whole number (exact by the 1.5 * 2^52 shift).
        constexpr double kShift = 6755399441055744.0;
        const double k = (x * kTwoOverPi + kShift) - kShift;
        // pi / 2 as a 33-bit head (k * head is exact) and a tail.
        constexpr double kHalfPiHead = 1.57079632673412561417e+00;
        constexpr double kHalfPiTail = 6.07710050650619224932e-11;
        const double r = (x - k * kHalfPiHead) - k * kHalfPiTail;
        const double r2 = r * r;
        const double r4 = r2 * r2;
        const double r8 = r4 * r4;
        // Estrin's scheme: the same polynomials with a shorter chain of dependent operations.
        const double sinTail = (kS3 + r2 * kS5) + r4 * (kS7 + r2 * kS9) + r8 * (kS11 + r2 * kS13);
        const double cosTail = (kC2 + r2 * kC4) + r4 * (kC6 + r2 * kC8) + r8 * ((kC10 + r2 * kC12) + r4 * kC14);
        const double s = r + r * r2 * sinTail;
        const double c = 1.0 + r2 * cosTail;
        // The quadrant picks and signs without branches (quadrants follow each other at random).
        const int quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
        const bool swap = (quadrant & 1) != 0;
        const double sx = (swap ? c : s) * kSigns[quadrant >> 1];
        const double cx = (swap ? s : c) * kSigns[((quadrant + 1) >> 1) & 1];
        // The bound: the polynomials and roundings (well below 2^-40 relative) and the reduction's
        // error, which grows with k (pi/2's tail is known to about 1.3e-26 per multiple).
        const double absoluteError = std::fabs(k) * 1e-25;
        float fs, fc;
        if (!_RoundsTo(sx, absoluteError, fs) || !_RoundsTo(cx, absoluteError, fc)) {
            _Library(x, sine, cosine);
            return;
        }
        sine = fs;
        cosine = fc;
    }

private:
    static constexpr double kSigns[2] = {1.0, -1.0};
    static constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    static constexpr double kS3 = -1.0 / 6.0;
    static constexpr double kS5 = 1.0 / 120.0;
    static constexpr double kS7 = -1.0 / 5040.0;
    static constexpr double kS9 = 1.0 / 362880.0;
    static constexpr double kS11 = -1.0 / 39916800.0;
    static constexpr double kS13 = 1.0 / 6227020800.0;
    static constexpr double kC2 = -1.0 / 2.0;
    static constexpr double kC4 = 1.0 / 24.0;
    static constexpr double kC6 = -1.0 / 720.0;
    static constexpr double kC8 = 1.0 / 40320.0;
    static constexpr double kC10 = -1.0 / 3628800.0;
    static constexpr double kC12 = 1.0 / 479001600.0;
    static constexpr double kC14 = -1.0 / 87178291200.0;

    // Whether every value within the bound of y rounds to one float; that float goes into out.
    static bool _RoundsTo(double y, double absoluteError, float& out)
    {
        const double bound = std::fabs(y) * 0x1p-40 + absoluteError;
        out = static_cast<float>(y);
        return static_cast<float>(y - bound) == out && static_cast<float>(y + bound) == out;
    }
    static void _Library(double x, float& sine, float& cosine)
    {
        sine = static_cast<float>(std::sin(x));
        cosine = static_cast<float>(std::cos(x));
    }
};

}  // namespace velmoor

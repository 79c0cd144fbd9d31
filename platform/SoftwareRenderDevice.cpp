#include "platform/SoftwareRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Argb.h"
#include "platform/Image.h"
#include "platform/PlatformError.h"
#include "platform/SoftwareTexture.h"

namespace velmoor::platform {

namespace {

constexpr float kByte = 1.0f / 255.0f;

using Ints = int32_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(4)));

// round(clamp(value, 0, 1) * 255), halves away from zero: what std::lround gives, without its
// library call. The sum is exact in double.
inline uint32_t ToByte(float value)
{
    return static_cast<uint32_t>(static_cast<double>(std::clamp(value, 0.0f, 1.0f) * 255.0f) + 0.5);
}

// ToByte on four lanes at once, packed into a pixel. In float, x + 0.5 rounds up to the next
// whole number for one x in 0..255 only, the float just below 0.5; that lane is set right.
inline uint32_t Pack(Channels c)
{
#if defined(__SSE2__)
    // max(0, c) is (0 > c ? 0 : c) and min(1, c) is (1 < c ? 1 : c), a NaN lane kept as it is.
    const __m128 clamped = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), reinterpret_cast<__m128>(c)));
    const Channels scaled = reinterpret_cast<Channels>(clamped) * 255.0f;
    const Ints rounded = __builtin_convertvector(scaled + 0.5f, Ints) + (scaled == 0.49999997f);
    // The lanes hold 0..255: the saturating packs keep them as they are, in three instructions
    // where the compiler would otherwise move the bytes one by one.
    const __m128i words = _mm_packs_epi32(reinterpret_cast<__m128i>(rounded), reinterpret_cast<__m128i>(rounded));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    const Channels zero{};
    const Channels one{1.0f, 1.0f, 1.0f, 1.0f};
    c = c < zero ? zero : c;
    c = one < c ? one : c;
    const Channels scaled = c * 255.0f;
    const Ints rounded = __builtin_convertvector(scaled + 0.5f, Ints) + (scaled == 0.49999997f);
    const Bytes bytes = __builtin_convertvector(rounded, Bytes);
    uint32_t pixel;
    std::memcpy(&pixel, &bytes, sizeof pixel);
    return pixel;
#endif
}

inline Channels Unpack(uint32_t pixel)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(pixel));
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    return reinterpret_cast<Channels>(_mm_cvtepi32_ps(lanes)) * kByte;
#else
    Bytes bytes;
    std::memcpy(&bytes, &pixel, sizeof bytes);
    return __builtin_convertvector(bytes, Channels) * kByte;
#endif
}

// std::floor on four lanes, exact for every float: the whole number towards zero, one less where
// that lies above x; x itself where it is whole already (-0 included) or, beyond 2^31 and for NaN,
// where the conversion gives up (the value 0x80000000; -2^31 is whole anyway).
// (In the browser build the plain path is taken: WebAssembly's emulation of _mm_cvttps_epi32
// converts the lanes one at a time through the C library, several times slower than the whole
// rest of this function; the plain path's conversion is one instruction there, and exact here.)
inline Channels Floor(Channels x)
{
#if defined(__SSE2__) && !defined(__wasm__)
    const __m128 value = reinterpret_cast<__m128>(x);
    const __m128i towardsZero = _mm_cvttps_epi32(value);
    const __m128 whole = _mm_cvtepi32_ps(towardsZero);
    const __m128 floored = _mm_sub_ps(whole, _mm_and_ps(_mm_cmpgt_ps(whole, value), _mm_set1_ps(1.0f)));
    const __m128 keep = _mm_or_ps(_mm_cmpeq_ps(whole, value),
                                  _mm_castsi128_ps(_mm_cmpeq_epi32(towardsZero, _mm_set1_epi32(INT32_MIN))));
    return reinterpret_cast<Channels>(_mm_or_ps(_mm_and_ps(keep, value), _mm_andnot_ps(keep, floored)));
#else
    const Ints large = ~((x < 8388608.0f) & (x > -8388608.0f));
    const Channels small = large ? Channels{} : x;
    const Channels whole = __builtin_convertvector(__builtin_convertvector(small, Ints), Channels);
    const Channels floored = whole > small ? whole - 1.0f : (whole == small ? small : whole);
    return large ? x : floored;
#endif
}

inline Ints ClampIndex(Ints i, int size)
{
    const Ints zero{};
    const Ints last = zero + (size - 1);
    i = i < zero ? zero : i;
    return last < i ? last : i;
}

// Source-alpha blending of `source` (blue, green, red, alpha in 0..1) over a frame pixel:
// alpha a + dst.a * (1 - a), colours c * a + dst.c * (1 - a). Opaque sources replace the pixel,
// which is what the formula gives then; wholly transparent ones are skipped by the caller.
inline void BlendOver(uint32_t& pixel, const Channels& source)
{
    const float a = source[3];
    if (a == 1.0f) {
        pixel = Pack(source);
        return;
    }
    const float keep = 1.0f - a;
    const Channels weight{a, a, a, 1.0f};
    pixel = Pack(source * weight + Unpack(pixel) * keep);
}

// One edge of a triangle, from a to b, as a function of a pixel centre p:
//     w(p) = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x),
// positive inside. Along a row w only ever falls (or only ever rises) with p.x, rounding included,
// since every step of it is a correctly rounded operation that keeps the order of its operands;
// so the pixels of a row that an edge covers form one run, bounded where w crosses zero.
struct Edge {
    float ax, ay, dx, dy;
    bool topLeft;
    float rowTerm = 0.0f;  // (b.x - a.x) * (p.y - a.y) of the current row

    Edge(const Vertex& a, const Vertex& b)
        : ax(a.x), ay(a.y), dx(b.x - a.x), dy(b.y - a.y),
          // With the interior on the positive side (y down), a top edge runs exactly horizontally
          // to the right and a left edge runs upwards; pixel centres on them are covered.
          topLeft(dy < 0.0f || (dy == 0.0f && dx > 0.0f))
    {
    }

    float At(int x) const { return rowTerm - dy * ((static_cast<float>(x) + 0.5f) - ax); }
    bool Covers(int x) const
    {
        const float w = At(x);
        return w > 0.0f || (w == 0.0f && topLeft);
    }

    // Narrows [lo, hi] to the pixels of the row this edge covers (lo > hi when none), starting
    // from `guess`, a pixel near where w crosses zero: the exact test settles it.
    void Clip(int& lo, int& hi, int guess) const
    {
        if (lo > hi) {
            return;
        }
        if (dy == 0.0f) {  // w is the same along the row
            if (!Covers(lo)) {
                hi = lo - 1;
            }
            return;
        }
        if (dy > 0.0f) {  // w falls along the row: the covered run ends here
            int last = std::clamp(guess, lo - 1, hi);
            if (last >= lo && !Covers(last)) {
                do {
                    --last;
                } while (last >= lo && !Covers(last));
            } else {
                while (last + 1 <= hi && Covers(last + 1)) {
                    ++last;
                }
            }
            hi = last;
        } else {  // w rises along the row: the covered run starts here
            int first = std::clamp(guess + 1, lo, hi + 1);
            if (first <= hi && !Covers(first)) {
                do {
                    ++first;
                } while (first <= hi && !Covers(first));
            } else {
                while (first - 1 >= lo && Covers(first - 1)) {
                    --first;
                }
            }
            lo = first;
        }
    }
};

// The three edges of a triangle side by side in the lanes of a vector (the fourth lane idle),
// for what every row needs of them: their row terms, a first guess at where each crosses the row
// (a.x + dx / dy * (y - a.y) - 0.5, rounded down), and, in most rows, the covered span itself.
struct EdgeTriple {
    Channels ays, dxs, dys, axs, slopes, starts;
    Ints topLeft, falling, rising;
    Ints first, last;  // the bounding box's columns x0 and x1 in every lane
    Channels lowest, highest;

    EdgeTriple(const Edge& e0, const Edge& e1, const Edge& e2, int x0, int x1)
        : ays{e0.ay, e1.ay, e2.ay, 0.0f},
          dxs{e0.dx, e1.dx, e2.dx, 0.0f},
          dys{e0.dy, e1.dy, e2.dy, 0.0f},
          axs{e0.ax, e1.ax, e2.ax, 0.0f},
          slopes(dxs / Channels{e0.dy, e1.dy, e2.dy, 1.0f}),
          starts(axs - 0.5f),
          topLeft{-int32_t{e0.topLeft}, -int32_t{e1.topLeft}, -int32_t{e2.topLeft}, -1},
          falling(dys > 0.0f),
          rising(dys < 0.0f),
          first(Ints{} + x0),
          last(Ints{} + x1),
          lowest(Channels{} + static_cast<float>(x0 - 1)),
          highest(Channels{} + static_cast<float>(x1 + 1))
    {
    }

    // The guesses, kept within x0 - 1 .. x1 + 1 (a level edge's is x0 - 1). Any column would do:
    // the exact tests settle the span.
    Ints Guesses(const Channels& offsets) const
    {
        Channels crossings = starts + slopes * offsets;
#if defined(__SSE2__)
        // maxps gives its second operand, `lowest`, for the NaN of a level edge.
        crossings = reinterpret_cast<Channels>(_mm_min_ps(
            _mm_max_ps(reinterpret_cast<__m128>(crossings), reinterpret_cast<__m128>(lowest)),
            reinterpret_cast<__m128>(highest)));
#else
        crossings = crossings == crossings ? crossings : lowest;  // NaN on a level edge
        crossings = crossings < lowest ? lowest : crossings;
        crossings = highest < crossings ? highest : crossings;
#endif
        const Ints whole = __builtin_convertvector(crossings, Ints);  // towards zero
        return whole + (__builtin_convertvector(whole, Channels) > crossings);  // true is -1
    }

    // Narrows [lo, hi] to the covered span from the edge values at each guess g and at g + 1,
    // computed as Edge::At computes them, when these settle it: w falls along the row on a
    // falling edge, so covering g and not g + 1 puts the end of its run at g; likewise a rising
    // edge starts its run at g + 1; a level edge covers all or nothing. Past the box's columns one
    // of the two tests is not needed. Returns false, leaving [lo, hi], when a guess was off.
    bool SpanAt(const Channels& rowTerms, const Ints& guesses, int& lo, int& hi) const
    {
        const Channels at = __builtin_convertvector(guesses, Channels) + 0.5f;
        const Channels next = __builtin_convertvector(guesses + 1, Channels) + 0.5f;
        const Channels wAt = rowTerms - dys * (at - axs);
        const Channels wNext = rowTerms - dys * (next - axs);
        const Ints coversAt = (wAt > 0.0f) | ((wAt == 0.0f) & topLeft);
        const Ints coversNext = (wNext > 0.0f) | ((wNext == 0.0f) & topLeft);
        const Ints before = guesses < first;  // g < x0: the run reaches no column, or all of them
        const Ints after = guesses >= last;   // g >= x1
        const Ints settled = (falling & (coversAt | before) & (~coversNext | after)) |
                             (rising & (~coversAt | before) & (coversNext | after)) | ~(falling | rising);
        if ((settled[0] & settled[1] & settled[2]) == 0) {
            return false;
        }
        const Ints ends = falling ? guesses : last;
        const Ints starts = rising ? guesses + 1 : first;
        const Ints dark = ~(falling | rising) & ~coversAt;  // a level edge that covers nothing
        if ((dark[0] | dark[1] | dark[2]) != 0) {
            hi = lo - 1;
            return true;
        }
        lo = std::max({lo, starts[0], starts[1], starts[2]});
        hi = std::min({hi, ends[0], ends[1], ends[2]});
        return true;
    }
};

// Puts a tinted sample on a frame pixel by the blend mode.
inline void Shade(uint32_t& pixel, const Channels& source, BlendMode blend)
{
    if (blend == BlendMode::Solid) {
        pixel = Pack(source);
    } else if (source[3] != 0.0f) {
        BlendOver(pixel, source);
    }
}

// Shades the covered pixels of a textured triangle, four at a time: the weights of the corners
// (w0 / area, w1 / area, the rest), the texture coordinates they give, the texels to mix and
// their weights, then per pixel the sample, tinted and blended. Every lane computes what the
// per-pixel expressions compute, in the same order, from its own pixel centre and its own row's
// terms. A row's runs of four go straight to the lanes; the pixels left over (all of a short
// span) wait for lanes from the next rows, so that thin triangles fill the lanes too. A triangle
// writes each pixel once, so the order of its pixels does not matter. Where the texels to mix
// are all alike the sample is known without mixing them, and an opaque one under a white tint
// is the image's own pixel, whichever blend mode (both write an opaque source as it is).
class TexturedTriangle {
public:
    TexturedTriangle(const SoftwareTexture& texture, const Edge& e0, const Edge& e1, float area, const Vertex& v0,
                     const Vertex& v1, const Vertex& v2, const Channels& tint, bool whiteTint, BlendMode blend)
        : _texture(texture), _e0(e0), _e1(e1), _area(area), _v0(v0), _v1(v1), _v2(v2), _tint(tint),
          _whiteTint(whiteTint), _blend(blend)
    {
    }

    // The pixels lo..hi of a row whose edge terms e0 and e1 hold.
    void ShadeSpan(uint32_t* row, int lo, int hi)
    {
        const Ints lanes{0, 1, 2, 3};
        const Channels rowTerm0 = Channels{} + _e0.rowTerm;
        const Channels rowTerm1 = Channels{} + _e1.rowTerm;
        int x = lo;
        for (; x + 3 <= hi; x += 4) {
            uint32_t* const pixels[4] = {row + x, row + x + 1, row + x + 2, row + x + 3};
            ShadeLanes(__builtin_convertvector(lanes + x, Channels) + 0.5f, rowTerm0, rowTerm1, pixels, 4);
        }
        for (; x <= hi; ++x) {
            // Whole-vector selects rather than stores into single lanes, which would stall the
            // vector loads that follow.
            const Ints slot = lanes == _waiting;
            _px = slot ? Channels{} + (static_cast<float>(x) + 0.5f) : _px;
            _rowTerm0 = slot ? rowTerm0 : _rowTerm0;
            _rowTerm1 = slot ? rowTerm1 : _rowTerm1;
            _pixels[_waiting] = row + x;
            if (++_waiting == 4) {
                Flush();
            }
        }
    }

    // Shades the pixels still waiting.
    void Flush()
    {
        if (_waiting > 0) {
            ShadeLanes(_px, _rowTerm0, _rowTerm1, _pixels, _waiting);
            _waiting = 0;
        }
    }

private:
    void ShadeLanes(const Channels& px, const Channels& rowTerm0, const Channels& rowTerm1,
                    uint32_t* const* pixels, int count) const
    {
        using Texture = SoftwareTexture;
        const SoftwareTexture& texture = _texture;
        const int w = texture.GetWidth();
        const int h = texture.GetHeight();
        const Channels b0 = (rowTerm0 - _e0.dy * (px - _e0.ax)) / _area;
        const Channels b1 = (rowTerm1 - _e1.dy * (px - _e1.ax)) / _area;
        const Channels b2 = 1.0f - b0 - b1;
        const Channels u = b0 * _v0.u + b1 * _v1.u + b2 * _v2.u;
        const Channels v = b0 * _v0.v + b1 * _v1.v + b2 * _v2.v;
        const Channels tx = u * static_cast<float>(w);
        const Channels ty = v * static_cast<float>(h);
        if (!texture.IsFiltered()) {
            const Ints ix = ClampIndex(__builtin_convertvector(Floor(tx), Ints), w);
            const Ints iy = ClampIndex(__builtin_convertvector(Floor(ty), Ints), h);
            for (int i = 0; i < count; ++i) {
                const size_t at = texture.IndexOf(ix[i], iy[i]);
                const Channels& texel = texture.At(at);
                if (_whiteTint && texel[3] == 1.0f) {
                    *pixels[i] = texture.PixelAt(at);
                } else {
                    Shade(*pixels[i], texel * _tint, _blend);
                }
            }
            return;
        }
        // Bilinear between the four nearest texel centres, clamped to the edge.
        const Channels sx = tx - 0.5f;
        const Channels sy = ty - 0.5f;
        const Channels fx0 = Floor(sx);
        const Channels fy0 = Floor(sy);
        const Channels fx = sx - fx0;
        const Channels fy = sy - fy0;
        // Weights that are not finite (coordinates out of range) mix even equal texels into NaN.
        const Ints finite = (fx <= 1.0f) & (fy <= 1.0f);
        const Ints ix = __builtin_convertvector(fx0, Ints);
        const Ints iy = __builtin_convertvector(fy0, Ints);
        const Ints x0 = ClampIndex(ix, w);
        const Ints y0 = ClampIndex(iy, h);
        const Ints corners = y0 * w + x0;                 // the texel (x0, y0)
        const Ints right = ClampIndex(ix + 1, w) - x0;    // 0 or 1 columns on to x1
        const Ints down = (ClampIndex(iy + 1, h) != y0) & w;  // 0 or 1 rows on to y1
        const bool skipClear = _blend == BlendMode::Alpha;  // nothing blended over a pixel leaves it
        for (int i = 0; i < count; ++i) {
            const size_t at00 = static_cast<size_t>(corners[i]);
            const uint8_t block = texture.BlockAt(at00);
            if (skipClear && (block & Texture::kBlockClear) != 0) {
                continue;
            }
            uint32_t& pixel = *pixels[i];
            if ((block & Texture::kBlockUniform) != 0 && finite[i] != 0) {
                if (_whiteTint && (block & Texture::kBlockOpaque) != 0) {
                    pixel = texture.PixelAt(at00);
                } else {
                    Shade(pixel, texture.At(at00) * _tint, _blend);
                }
                continue;
            }
            const Channels& t00 = texture.At(at00);
            const Channels& t01 = texture.At(at00 + down[i]);
            if ((block & Texture::kBlockSidesAlike) != 0 && finite[i] != 0) {
                Shade(pixel, (t00 + (t01 - t00) * fy[i]) * _tint, _blend);
                continue;
            }
            const Channels& t10 = texture.At(at00 + right[i]);
            const Channels& t11 = texture.At(at00 + right[i] + down[i]);
            const Channels top = t00 + (t10 - t00) * fx[i];
            const Channels bottom = t01 + (t11 - t01) * fx[i];
            Shade(pixel, (top + (bottom - top) * fy[i]) * _tint, _blend);
        }
    }

    const SoftwareTexture& _texture;
    const Edge& _e0;
    const Edge& _e1;
    const float _area;
    const Vertex& _v0;
    const Vertex& _v1;
    const Vertex& _v2;
    const Channels _tint;
    const bool _whiteTint;
    const BlendMode _blend;
    // Pixels waiting for lanes: their centres' x, their rows' terms of e0 and e1, where they are.
    Channels _px{};
    Channels _rowTerm0{};
    Channels _rowTerm1{};
    uint32_t* _pixels[4] = {};
    int _waiting = 0;
};

// Where the alpha-blended samples of a filtered texture can be visible in a triangle: only at
// pixels whose four texels mixed reach the image's visible box. The shading computes a pixel's
// texture coordinate tx (likewise ty) in float; it lies within `error` of the same formula
// evaluated without rounding, an affine function of the pixel centre. A pixel whose exact tx lies
// that far left of column box.left - 1/2 mixes columns left of the box only, and one that far right
// of box.right + 3/2 only columns right of it (the clamp at the image's edges takes nothing back
// into the box); its sample is then wholly transparent on every lane, which the blending skips,
// so such pixels need no sampling at all. The rest of a row is an interval of columns on each
// axis. Every bound errs towards keeping a pixel: a kept pixel is shaded and comes out as before.
class SampleWindow {
public:
    // Keeps every pixel (an unfiltered or unblended draw, or an image without a clear margin).
    SampleWindow() = default;

    SampleWindow(const SoftwareTexture& texture, const Edge& e0, const Edge& e1, float area, const Vertex& v0,
                 const Vertex& v1, const Vertex& v2, int x0, int x1, int y0, int y1)
    {
        const TexelBox& box = texture.GetVisibleBox();
        if (box.IsEmpty()) {
            _empty = true;  // nothing visible anywhere
            return;
        }
        if (box.left == 0 && box.top == 0 && box.right == texture.GetWidth() - 1 &&
            box.bottom == texture.GetHeight() - 1) {
            return;  // no clear margin
        }
        const Frame frame(e0, e1, area, v0.x, v0.y, x0, x1, y0, y1);
        if (!frame.valid) {
            return;
        }
        _axes[0] = Axis(frame, v0.u, v1.u, v2.u, texture.GetWidth(), box.left, box.right, x0, x1, y0, y1);
        _axes[1] = Axis(frame, v0.v, v1.v, v2.v, texture.GetHeight(), box.top, box.bottom, x0, x1, y0, y1);
        _originX = frame.ox;
        _originY = frame.oy;
        for (const Axis& axis : _axes) {
            if (axis.kind == Kind::Columns) {
                _lo = std::max(_lo, axis.first);
                _hi = std::min(_hi, axis.last);
            }
            _rowTests = _rowTests || axis.kind == Kind::Row;
            _solves = _solves || axis.kind == Kind::General;
        }
    }

    // Whether no pixel of row y can be visible, known before its span is found.
    bool Misses(int y) const
    {
        if (!_rowTests) {
            return _empty;
        }
        const double py = static_cast<double>(y) + 0.5 - _originY;
        for (const Axis& axis : _axes) {
            if (axis.kind == Kind::Row) {
                const double t = axis.b * py + axis.c;
                if (!(t >= axis.low && t < axis.high)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Narrows the span [lo, hi] of row y to the pixels that may be visible.
    void Clip(int y, int& lo, int& hi) const
    {
        lo = std::max(lo, _lo);
        hi = std::min(hi, _hi);
        if (!_solves || lo > hi) {
            return;
        }
        const double py = static_cast<double>(y) + 0.5 - _originY;
        for (const Axis& axis : _axes) {
            if (axis.kind == Kind::General) {
                axis.Solve(axis.b * py + axis.c, _originX, lo, hi);
            }
        }
    }

private:
    // What both axes share: the exact barycentric weights as affine functions of the pixel
    // centre taken relative to (ox, oy), and bounds on their sizes over the triangle's box.
    struct Frame {
        bool valid = false;
        double ox, oy;
        double a0, b0, c0, a1, b1, c1;  // weight i = ai * (px - ox) + bi * (py - oy) + ci
        double m0, m1;                  // (|dx| |py - ay| + |dy| |px - ax|) / area at most, per edge

        Frame(const Edge& e0, const Edge& e1, float area, float originX, float originY, int x0, int x1, int y0,
              int y1)
            : ox(originX), oy(originY)
        {
            const double left = x0 + 0.5;
            const double right = x1 + 0.5;
            const double top = y0 + 0.5;
            const double bottom = y1 + 0.5;
            const double inverseArea = 1.0 / area;  // its rounding lies far within the error allowed
            const auto weight = [&](const Edge& e, double& a, double& b, double& c, double& m) {
                a = -static_cast<double>(e.dy) * inverseArea;
                b = static_cast<double>(e.dx) * inverseArea;
                c = (static_cast<double>(e.dx) * (oy - e.ay) - static_cast<double>(e.dy) * (ox - e.ax)) * inverseArea;
                const double reachX = std::max(std::fabs(left - e.ax), std::fabs(right - e.ax));
                const double reachY = std::max(std::fabs(top - e.ay), std::fabs(bottom - e.ay));
                m = (std::fabs(static_cast<double>(e.dx)) * reachY + std::fabs(static_cast<double>(e.dy)) * reachX) *
                    inverseArea;
            };
            weight(e0, a0, b0, c0, m0);
            weight(e1, a1, b1, c1, m1);
            valid = std::isfinite(a0 + b0 + c0 + m0 + a1 + b1 + c1 + m1);
        }
    };

    enum class Kind {
        All,      // no bound on this axis
        Columns,  // the same columns in every row
        Row,      // one value along a row: all of it or none
        General,  // solved per row
    };

    struct Axis {
        Kind kind = Kind::All;
        double a = 0, b = 0, c = 0;  // t = a * (px - ox) + b * (py - oy) + c, in texels
        double low = 0, high = 0;     // visible only for low <= t < high
        double inverse = 0;           // 1 / a
        int first = 0, last = 0;      // Kind::Columns

        Axis() = default;

        // The axis of texture coordinates t0, t1, t2 at the corners over `size` texels, of which
        // first..last hold the visible ones.
        Axis(const Frame& f, float t0, float t1, float t2, int size, int firstTexel, int lastTexel, int x0, int x1,
             int y0, int y1)
        {
            if (firstTexel == 0 && lastTexel == size - 1) {
                return;  // visible texels from edge to edge: no bound
            }
            constexpr double kInfinity = std::numeric_limits<double>::infinity();
            const double s = size;
            // t = size * (t2 + (t0 - t2) w0 + (t1 - t2) w1): the float weights are w0, w1 and
            // 1 - w0 - w1, combined with the corners' t in that order, then scaled.
            const double d0 = static_cast<double>(t0) - t2;
            const double d1 = static_cast<double>(t1) - t2;
            a = s * (d0 * f.a0 + d1 * f.a1);
            b = s * (d0 * f.b0 + d1 * f.b1);
            c = s * (t2 + d0 * f.c0 + d1 * f.c1);
            // How far the float result strays from it: each weight by 4.2 units of rounding times
            // its terms' size (two products, a difference, a quotient), the third by both and its
            // own two differences, the sum of three products, the scaling and the - 0.5.
            constexpr double kUnit = 0x1p-24;
            const double u0 = std::fabs(t0), u1 = std::fabs(t1), u2 = std::fabs(t2);
            const double e0 = 4.2 * kUnit * f.m0;
            const double e1 = 4.2 * kUnit * f.m1;
            const double e2 = e0 + e1 + 2.1 * kUnit * (1.0 + f.m0 + f.m1);
            const double magnitude = f.m0 * u0 + f.m1 * u1 + (1.0 + f.m0 + f.m1) * u2;
            const double mixed = u0 * e0 + u1 * e1 + u2 * e2 + 3.1 * kUnit * magnitude;
            const double largest = s * magnitude;
            const double error = 2.0 * (1.01 * s * mixed + 2.1 * kUnit * (largest + 1.0)) + 1e-5;
            if (!std::isfinite(a + b + c + error) || error > 0.25) {
                return;  // keeps every pixel
            }
            low = firstTexel == 0 ? -kInfinity : firstTexel - 0.5 - error;
            high = lastTexel == size - 1 ? kInfinity : lastTexel + 1.5 + error;
            // A slope too small to matter over the box is taken as none, its reach added to the bounds.
            const double width = x1 - x0 + 1;
            const double height = y1 - y0 + 1;
            const double reachX = std::fabs(a) * (std::fabs(x0 + 0.5 - f.ox) + std::fabs(x1 + 0.5 - f.ox) + width);
            const double reachY = std::fabs(b) * (std::fabs(y0 + 0.5 - f.oy) + std::fabs(y1 + 0.5 - f.oy) + height);
            if (reachX <= 1e-6) {
                kind = Kind::Row;
                low -= reachX;
                high += reachX;
            } else if (reachY <= 1e-6) {
                kind = Kind::Columns;
                low -= reachY;
                high += reachY;
                inverse = 1.0 / a;
                first = x0;
                last = x1;
                Solve(c, f.ox, first, last);
            } else {
                kind = Kind::General;
                inverse = 1.0 / a;
            }
        }

        // Narrows [lo, hi] to the columns x with low <= a * (x + 0.5 - ox) + rowValue < high.
        void Solve(double rowValue, double ox, int& lo, int& hi) const
        {
            // In units of columns: x + 0.5 - ox lies between (low - rowValue) / a and
            // (high - rowValue) / a, the bounds swapped for a falling slope.
            const double limit = 1e7;
            const double shift = 0.5 - ox;
            const double atLow = std::clamp((low - rowValue) * inverse - shift, -limit, limit);
            const double atHigh = std::clamp((high - rowValue) * inverse - shift, -limit, limit);
            if (a > 0.0) {  // x >= atLow, x < atHigh
                lo = std::max(lo, CeilInt(atLow));
                hi = std::min(hi, CeilInt(atHigh) - 1);
            } else {  // x <= atLow, x > atHigh
                lo = std::max(lo, FloorInt(atHigh) + 1);
                hi = std::min(hi, FloorInt(atLow));
            }
        }

        // floor and ceil of a value within +-1e7, without the library's calls.
        static int FloorInt(double value)
        {
            const int whole = static_cast<int>(value);  // towards zero
            return whole - (static_cast<double>(whole) > value);
        }
        static int CeilInt(double value)
        {
            const int whole = static_cast<int>(value);
            return whole + (static_cast<double>(whole) < value);
        }
    };

    Axis _axes[2];
    double _originX = 0.0;
    double _originY = 0.0;
    int _lo = std::numeric_limits<int>::min();
    int _hi = std::numeric_limits<int>::max();
    bool _rowTests = false;
    bool _solves = false;
    bool _empty = false;
};

float EdgeFunction(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

SoftwareRenderDevice::SoftwareRenderDevice(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0),
                                              Argb(255, 0, 0, 0))
{
    if (width <= 0 || height <= 0) {
        throw PlatformError("A frame must be at least 1 x 1 pixels");
    }
}

void SoftwareRenderDevice::Clear(uint8_t r, uint8_t g, uint8_t b)
{
    std::fill(_pixels.begin(), _pixels.end(), Argb(255, r, g, b));
}

const SoftwareRenderDevice::PlainColorTable& SoftwareRenderDevice::TableFor(Rgba color, BlendMode blend)
{
    for (const PlainColorTable& t : _plain) {
        if (t.valid && t.blend == blend && t.color.r == color.r && t.color.g == color.g && t.color.b == color.b &&
            t.color.a == color.a) {
            return t;
        }
    }
    PlainColorTable& t = _plain[_oldestPlain];
    _oldestPlain = (_oldestPlain + 1) % kPlainTables;
    t.valid = true;
    t.color = color;
    t.blend = blend;
    const float r = color.r * kByte;
    const float g = color.g * kByte;
    const float b = color.b * kByte;
    const float a = color.a * kByte;
    const float keep = 1.0f - a;
    for (uint32_t d = 0; d < 256; ++d) {
        if (blend == BlendMode::Solid) {
            t.alpha[d] = ToByte(a) << 24;
            t.red[d] = ToByte(r) << 16;
            t.green[d] = ToByte(g) << 8;
            t.blue[d] = ToByte(b);
        } else {
            const float dst = d * kByte;
            t.alpha[d] = ToByte(a + dst * keep) << 24;
            t.red[d] = ToByte(r * a + dst * keep) << 16;
            t.green[d] = ToByte(g * a + dst * keep) << 8;
            t.blue[d] = ToByte(b * a + dst * keep);
        }
    }
    return t;
}

void SoftwareRenderDevice::FillTriangle(const SoftwareTexture* texture, const Vertex& v0, const Vertex& in1,
                                        const Vertex& in2, Rgba color, BlendMode blend)
{
    float area = EdgeFunction(v0.x, v0.y, in1.x, in1.y, in2.x, in2.y);
    if (area == 0.0f || !std::isfinite(area)) {
        return;
    }
    // Bring the corners into the order that puts the interior on the positive side.
    const Vertex& v1 = area > 0.0f ? in1 : in2;
    const Vertex& v2 = area > 0.0f ? in2 : in1;
    area = std::fabs(area);

    const float minX = std::min({v0.x, v1.x, v2.x});
    const float maxX = std::max({v0.x, v1.x, v2.x});
    const float minY = std::min({v0.y, v1.y, v2.y});
    const float maxY = std::max({v0.y, v1.y, v2.y});
    const int x0 = std::max(0, static_cast<int>(std::floor(minX - 0.5f)));
    const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(maxX - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - 0.5f)));
    const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY - 0.5f)));

    Edge e0(v1, v2);  // w0: the weight of v0
    Edge e1(v2, v0);  // w1: the weight of v1
    Edge e2(v0, v1);
    const EdgeTriple edges(e0, e1, e2, x0, x1);
    // Corners this close to the frame keep every edge value finite, so that the run each edge
    // covers along a row follows from two tests next to its crossing (see EdgeTriple).
    constexpr float kNear = 1048576.0f;
    const bool near = std::fabs(minX) < kNear && std::fabs(maxX) < kNear && std::fabs(minY) < kNear &&
                      std::fabs(maxY) < kNear;

    const PlainColorTable* plain = texture == nullptr ? &TableFor(color, blend) : nullptr;
    const Channels tint{color.b * kByte, color.g * kByte, color.r * kByte, color.a * kByte};
    const bool whiteTint = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;  // tint 1 * t = t
    std::optional<TexturedTriangle> textured;
    SampleWindow window;
    if (texture != nullptr) {
        textured.emplace(*texture, e0, e1, area, v0, v1, v2, tint, whiteTint, blend);
        if (near && texture->IsFiltered() && blend == BlendMode::Alpha) {
            window = SampleWindow(*texture, e0, e1, area, v0, v1, v2, x0, x1, y0, y1);
        }
    }

    for (int y = y0; y <= y1; ++y) {
        if (window.Misses(y)) {
            continue;
        }
        const float py = static_cast<float>(y) + 0.5f;
        const Channels offsets = py - edges.ays;
        const Channels rowTerms = edges.dxs * offsets;
        e0.rowTerm = rowTerms[0];
        e1.rowTerm = rowTerms[1];
        e2.rowTerm = rowTerms[2];
        const Ints guesses = edges.Guesses(offsets);
        int lo = x0;
        int hi = x1;
        if (!near || !edges.SpanAt(rowTerms, guesses, lo, hi)) {
            e0.Clip(lo, hi, guesses[0]);
            e1.Clip(lo, hi, guesses[1]);
            e2.Clip(lo, hi, guesses[2]);
        }
        window.Clip(y, lo, hi);
        if (lo > hi) {
            continue;
        }
        uint32_t* row = _pixels.data() + static_cast<size_t>(y) * _width;
        if (plain != nullptr) {
            for (int x = lo; x <= hi; ++x) {
                const uint32_t p = row[x];
                row[x] = plain->alpha[AlphaOf(p)] | plain->red[RedOf(p)] | plain->green[GreenOf(p)] |
                         plain->blue[BlueOf(p)];
            }
            continue;
        }
        textured->ShadeSpan(row, lo, hi);
    }
    if (textured) {
        textured->Flush();
    }
}

void SoftwareRenderDevice::DrawTriangles(const Image* image, std::span<const Vertex> vertices,
                                         std::span<const int> indices, Rgba color, BlendMode blend)
{
    if (indices.size() < 3) {
        return;
    }
    const SoftwareTexture* texture = image != nullptr ? &SoftwareTexture::Of(*image) : nullptr;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        FillTriangle(texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], color,
                     blend);
    }
}

void SoftwareRenderDevice::DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend)
{
    if (points.empty()) {
        return;
    }
    const PlainColorTable& plain = TableFor(color, blend);
    for (const PixelPoint& pt : points) {
        if (pt.x >= 0 && pt.y >= 0 && pt.x < _width && pt.y < _height) {
            uint32_t& p = _pixels[static_cast<size_t>(pt.y) * _width + pt.x];
            p = plain.alpha[AlphaOf(p)] | plain.red[RedOf(p)] | plain.green[GreenOf(p)] | plain.blue[BlueOf(p)];
        }
    }
}

uint32_t SoftwareRenderDevice::ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw PlatformError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the frame");
    }
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void SoftwareRenderDevice::ReadFrame(std::vector<uint32_t>& argb) { argb = _pixels; }

}  // namespace velmoor::platform

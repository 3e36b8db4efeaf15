#pragma once

/** Maps t in 0..1 onto lo..hi on a logarithmic scale: exp (ln lo + t (ln hi - ln lo)). The
    logarithms are taken in double precision, their combination is rounded to single precision
    before a single-precision exp, as the free-rate displays and engines agree on. lo and hi must
    be positive. */
double logInterpolate (double t, double lo, double hi) noexcept;

/** The same mapping wholly in single precision (the envelope loop speed). */
float logInterpolateF (float t, float lo, float hi) noexcept;

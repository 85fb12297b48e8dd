/*
 * Accumulates power sums and, from the third point on, solves the 3x3 normal equations by
 * cofactors.
 */
#include "controls/soil/CQuadraticFit.h"

namespace {

// One cofactor of the normal equations, as it is stored.
float Cofactor(double value) {
    return static_cast<float>(value);
}

}  // namespace

float CQuadraticFit::AddPoint(float t, float y, int n) {
    m_st += t;
    m_st2 += t * t;
    m_sy += y;
    m_st3 += t * t * t;
    m_sty += t * y;
    m_st4 += t * t * t * t;
    m_st2y += t * t * y;
    if (n < 3) {
        return 0;
    }
    // The matrix is symmetric, so six cofactors serve all nine places. Points (0,1), (1,2), (2,3)
    // give a1=4, a2=-6, a3=2 and d=-18+10+12=4, hence a=1, b=1, c=0.
    const double st = m_st, st2 = m_st2, st3 = m_st3, st4 = m_st4, count = n;
    const double a1 = Cofactor(st2 * st4 - st3 * st3);
    const double a2 = Cofactor(st2 * st3 - st * st4);
    const double a3 = Cofactor(st * st3 - st2 * st2);
    const double a4 = Cofactor(count * st4 - st2 * st2);
    const double a5 = Cofactor(st * st2 - count * st3);
    const double a6 = Cofactor(count * st2 - st * st);
    const double d = a2 * st + a3 * st2 + a1 * count;
    const float stored = static_cast<float>(d);
    // The test uses the rounded float, so a determinant too small for a float also counts as zero.
    if (stored == 0.0f) {
        return 0;
    }
    const double sy = m_sy, sty = m_sty, st2y = m_st2y;
    m_a = static_cast<float>((a1 * sy + a2 * sty + a3 * st2y) / d);
    m_b = static_cast<float>((a2 * sy + a4 * sty + a5 * st2y) / d);
    m_c = static_cast<float>((a3 * sy + a5 * sty + a6 * st2y) / d);
    return stored;
}

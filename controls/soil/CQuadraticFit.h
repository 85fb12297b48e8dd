#pragma once

// The least-squares quadratic y = a + b·t + c·t² of one channel, grown one
// point at a time from its running sums. The sums, cofactors and
// coefficients are kept as 32-bit floats, as the recorded results were
// always computed; the products in between are taken in double so that the
// cancellation in the cofactors costs no more than that rounding.
class CQuadraticFit {
public:
    void Reset() { *this = CQuadraticFit{}; }

    // Adds (t, y); n is the number of points including this one. Returns the
    // determinant of the normal equations, or 0 when no fit is made (fewer
    // than three points, or a zero determinant): the coefficients then stay.
    float AddPoint(float t, float y, int n);

    float A() const { return m_a; }
    float B() const { return m_b; }
    float C() const { return m_c; }

private:
    // Σt, Σt², Σy, Σt³, Σty, Σt⁴, Σt²y.
    float m_st = 0, m_st2 = 0, m_sy = 0, m_st3 = 0, m_sty = 0, m_st4 = 0, m_st2y = 0;
    float m_a = 0, m_b = 0, m_c = 0;
};

"""The pandas peer of `orvane_datafile recalc`, for bench/compare.

Reads the record lines of a data file (the key lines, which begin with ';',
are skipped), recalculates every leaf-cuvette record with the leaf area
changed to 2.5 cm2 by the same gas-exchange equations, vectorised, and
writes the records as CSV.

    python3 pandas_peer.py IN OUT
"""

import sys

import numpy as np
import pandas as pd

LAR, RB, TRANS, RS_FRACT = 2.5, 0.3, 0.17, 0.5
# The program's floor of the stomatal resistance, which also stands for a
# resistance that is not a number.
MIN_RS = 0.10001


def es(celsius):
    return 6.1121 * np.exp(celsius * (18.564 - celsius / 254.4) / (celsius + 255.57))


def main(source, target):
    frame = pd.read_csv(source, sep="\t", header=None, comment=";", engine="c")
    c = frame.columns
    co2r, co2d, par, mbr, mbd = (frame[c[i]] for i in (6, 7, 8, 9, 10))
    tc, flow, ltc, atmp = frame[c[11]], frame[c[13]], frame[c[16]], frame[c[20]]
    cuvette = frame[c[5]].astype(int).isin([4, 5])

    k = RS_FRACT * (1.0 - RS_FRACT)
    ea = mbr + mbd
    w = flow * 0.006844 / LAR
    e = w * mbd / (atmp - ea) + 0.0000001
    lam = 45064.3 - 42.9 * tc
    by_balance = tc + (TRANS * par - lam * e) / (27.2654 / RB + 2.0 * (4.639 + 0.058304 * tc))
    tl = np.where(ltc == 0, by_balance, frame[c[17]])
    rt = (es(tl) - ea) / (e * atmp)
    rs = np.fmax((k - 0.25) / (0.25 / RB - k / rt) + (rt - RB), MIN_RS)
    ca = co2r + co2d
    pn = -(w * co2d + ca * e)
    gc = 1.0 / (1.37 * RB + 1.585 * rs)
    ci = ((gc - e / 2.0) * ca - pn) / (gc + e / 2.0)

    frame[c[12]] = np.where(cuvette, LAR, frame[c[12]])
    frame[c[14]] = np.where(cuvette, e * 1000.0, frame[c[14]])
    frame[c[15]] = np.where(cuvette, 1000.0 / rs, frame[c[15]])
    frame[c[17]] = np.where(cuvette, tl, frame[c[17]])
    frame[c[18]] = np.where(cuvette, pn, frame[c[18]])
    frame[c[19]] = np.where(cuvette, ci, frame[c[19]])
    frame.to_csv(target, header=False, index=False, float_format="%.2f")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

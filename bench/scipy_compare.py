#!/usr/bin/python3
"""Our fits beside scipy's on the same data in one run.

    /usr/bin/python3 bench/scipy_compare.py BIN_FOLDER [--rounds N] [--min-time SECONDS]

BIN_FOLDER holds the benchmark programs lsnonw_fit and companion_fits. They write their data sets
(--write-data), which scipy then fits: curve_fit for the non-linear models, scipy.odr for the
straight line with errors in X and Y. Each round runs every case once ours, once scipy's, one after
the other, so that both see the same load; every time is the thread CPU time of the fit. The table
gives the medians over the rounds and the ratio scipy / ours (above 1: ours is faster), with the
spread of that ratio over the rounds.

scipy runs with glibc keeping its temporaries on the heap (MALLOC_MMAP_THRESHOLD_ and
MALLOC_TRIM_THRESHOLD_, both: either alone is slower); otherwise page faults on every large
temporary make it look several times slower than it is. Our programs run without them.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HEAP_SETTINGS = {"MALLOC_MMAP_THRESHOLD_": "4194304", "MALLOC_TRIM_THRESHOLD_": "268435456"}

if any(os.environ.get(k) != v for k, v in HEAP_SETTINGS.items()):
    os.execve(sys.executable, [sys.executable] + sys.argv, {**os.environ, **HEAP_SETTINGS})

import numpy as np  # noqa: E402  (after the heap settings are in force)
from scipy import odr  # noqa: E402
from scipy.optimize import curve_fit  # noqa: E402


def exponential(z, a1, a2):
    return a1 * np.exp(a2 * z)


def double_exponential(z, a1, a2, a3, a4):
    return a1 * np.exp(-a2 * z) + a3 * np.exp(-a4 * z)


def double_exponential_derivatives(z, a1, a2, a3, a4):
    e2, e4 = np.exp(-a2 * z), np.exp(-a4 * z)
    return np.stack([e2, -a1 * z * e2, e4, -a3 * z * e4], axis=1)


def reduced_chi_square(model, data, parameters):
    x, y, sigy = data["x"], data["y"], data["sigy"]
    return float(np.sum(((y - model(x, *parameters)) / sigy) ** 2) / (len(x) - len(parameters)))


def by_curve_fit(model, jac=None):
    def fit(data):
        parameters, _ = curve_fit(model, data["x"], data["y"], p0=data["start"], sigma=data["sigy"],
                                  absolute_sigma=True, jac=jac)
        return lambda: reduced_chi_square(model, data, parameters)
    return fit


def by_odr(data):
    # unilinear is beta[0] x + beta[1], with its derivatives given.
    start = data["start"]
    output = odr.ODR(odr.RealData(data["x"], data["y"], sx=data["sigx"], sy=data["sigy"]), odr.unilinear,
                     beta0=[start[1], start[0]]).run()
    return lambda: float(output.res_var)


# label, program, benchmark, data set, scipy's fit, scipy's method, the least ratio aimed at
CASES = [
    ("model 3", "lsnonw_fit", "Model3/{n}", "exponential-{n}", by_curve_fit(exponential),
     "curve_fit", 2.0),
    ("function 11", "lsnonw_fit", "Function11/{n}", "double-exponential-{n}",
     by_curve_fit(double_exponential, double_exponential_derivatives), "curve_fit, jac", 1 / 1.5),
    ("function 12", "lsnonw_fit", "Function12/{n}", "double-exponential-{n}",
     by_curve_fit(double_exponential), "curve_fit", 0.5),
    ("lslinw, X errors", "companion_fits", "LslinwXErrors/{n}", "straight-line-{n}", by_odr, "odr", None),
    ("joliette", "companion_fits", "Joliette/{n}", "straight-line-{n}", by_odr, "odr", None),
    ("lybanon", "companion_fits", "Lybanon/{n}", "straight-line-{n}", by_odr, "odr", 1.0),
]
SIZES = [1000, 16000]


def read_data(path):
    with open(path) as f:
        start = [float(v) for v in f.readline().split()[2:]]
    columns = np.loadtxt(path, ndmin=2).T
    data = {"start": start, "x": columns[0], "y": columns[1], "sigy": columns[2]}
    if len(columns) > 3:
        data["sigx"] = columns[3]
    return data


def ours(program, benchmark, min_time, environment):
    """Thread CPU time in ms of one benchmark, and the reduced chi-square it reported."""
    out = subprocess.run([program, f"--benchmark_filter=^{benchmark}$", f"--benchmark_min_time={min_time}",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True,
                         env=environment)
    result = json.loads(out.stdout)["benchmarks"][0]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[result["time_unit"]]
    return result["cpu_time"] * scale, result.get("chisq")


def theirs(fit, data, min_time):
    """Thread CPU time in ms of one scipy fit (the mean over as many as fill min_time)."""
    runs, spent = 0, 0
    while runs == 0 or spent < min_time * 1e9:
        begin = time.thread_time_ns()
        chi_square = fit(data)
        spent += time.thread_time_ns() - begin
        runs += 1
    return spent / runs / 1e6, chi_square()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", help="folder of the benchmark programs")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--min-time", type=float, default=0.2, help="seconds of fitting per case and round")
    args = parser.parse_args()
    our_environment = {k: v for k, v in os.environ.items() if k not in HEAP_SETTINGS}

    with tempfile.TemporaryDirectory() as folder:
        for program in sorted({case[1] for case in CASES}):
            subprocess.run([os.path.join(args.bin, program), f"--write-data={folder}"], check=True,
                           env=our_environment)
        data = {name: read_data(os.path.join(folder, name)) for name in os.listdir(folder)}

    runs = [(label, os.path.join(args.bin, program), benchmark.format(n=n), data[f"{name.format(n=n)}.txt"],
             fit, method, target, n)
            for label, program, benchmark, name, fit, method, target in CASES for n in SIZES]
    times = {run[2]: ([], []) for run in runs}
    chi_squares = {}
    load_before = os.getloadavg()
    for _ in range(args.rounds):
        for label, program, benchmark, d, fit, method, target, n in runs:
            our_time, our_chi_square = ours(program, benchmark, args.min_time, our_environment)
            their_time, their_chi_square = theirs(fit, d, args.min_time)
            times[benchmark][0].append(our_time)
            times[benchmark][1].append(their_time)
            chi_squares[benchmark] = (our_chi_square, their_chi_square)
    load_after = os.getloadavg()

    print(f"Medians of {args.rounds} rounds, thread CPU time; load average {load_before[0]:.1f} before, "
          f"{load_after[0]:.1f} after, on {os.cpu_count()} processors.")
    print(f"{'fit':18} {'points':>6} {'ours ms':>9} {'scipy ms':>9} {'scipy':16} {'scipy/ours':>10} "
          f"{'(rounds)':>13} {'aimed':>6} {'chisq ours':>11} {'scipy':>11}")
    missed = 0
    for label, program, benchmark, d, fit, method, target, n in runs:
        mine, theirs_ = times[benchmark]
        ratio = statistics.median(theirs_) / statistics.median(mine)
        per_round = [t / m for m, t in zip(mine, theirs_)]
        aim = f"{target:6.2f}" if target else "     -"
        if target and ratio < target:
            aim += " missed"
            missed += 1
        ours_chi, theirs_chi = chi_squares[benchmark]
        print(f"{label:18} {n:6d} {statistics.median(mine):9.3f} {statistics.median(theirs_):9.3f} {method:16} "
              f"{ratio:10.2f} ({min(per_round):5.2f}-{max(per_round):5.2f}) {aim}"
              f" {ours_chi:11.6g} {theirs_chi:11.6g}")
    print(f"{missed} ratio(s) below the aim." if missed else "Every ratio meets its aim.")


if __name__ == "__main__":
    main()

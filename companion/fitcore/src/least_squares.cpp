/*
 * Solves linear least-squares problems for the fits. Each column of the row-major matrix is scaled
 * to unit length, then Householder reflections reduce the matrix to R while applying the same
 * reflections to b. R^-1 then gives both the coefficients and the covariance, each divided back by
 * the column scales. solveLeastSquares copies its inputs and calls the in-place version, which
 * overwrites a and b. A bad size, a zero or non-finite column, or a nearly dependent column
 * returns ok false with empty coef and covariance.
 */
#include <fitcore/least_squares.h>

#include <algorithm>
#include <cmath>

namespace fitcore {
namespace {

// Euclidean length of rows from..m-1 of one column, without overflow or underflow.
template <class At> double columnNorm(At&& at, int from, int m, int j) {
    // Dividing by the largest magnitude keeps every square at most 1, so entries near 1e200 give a
    // norm near 1e200 instead of overflowing.
    double largest = 0;
    for (int i = from; i < m; ++i)
        largest = std::max(largest, std::fabs(at(i, j)));
    // An all-zero column returns 0, and a non-finite entry returns infinity or NaN; the callers
    // reject both.
    if (!(largest > 0) || !std::isfinite(largest)) return largest;
    double sum = 0;
    for (int i = from; i < m; ++i) {
        const double v = at(i, j) / largest;
        sum += v * v;
    }
    return largest * std::sqrt(sum);
}

} // namespace

LinearSolution solveLeastSquares(std::vector<double> a, std::vector<double> b, int rows, int columns) {
    return solveLeastSquaresInPlace(a, b, rows, columns);
}

LinearSolution solveLeastSquaresInPlace(std::vector<double>& a, std::vector<double>& b, int rows,
                                        int columns) {
    LinearSolution solution;
    const int m = rows, p = columns;
    // Needs m >= p and exact buffer sizes; p 0 passes and gives an ok solution with no
    // coefficients.
    if (p < 0 || m < p || a.size() != static_cast<size_t>(m) * p || b.size() != static_cast<size_t>(m))
        return solution;
    const auto at = [&](int i, int j) -> double& { return a[static_cast<size_t>(i) * p + j]; };

    std::vector<double> scale(p, 1.0);
    for (int j = 0; j < p; ++j) {
        const double norm = columnNorm(at, 0, m, j);
        // A column that is zero or not finite cannot be scaled, so the problem is rejected before
        // any factorisation.
        if (!(norm > 0) || !std::isfinite(norm)) return solution;
        scale[j] = norm;
        for (int i = 0; i < m; ++i)
            at(i, j) /= norm;
    }

    // Householder reflections; R overwrites the upper triangle, Q^T b overwrites b.
    for (int k = 0; k < p; ++k) {
        const double norm = columnNorm(at, k, m, k);
        // Columns of unit length: a remaining norm this small means dependence.
        if (!(norm > 1e-12)) return solution;
        // alpha takes the sign opposite to the diagonal, so at(k,k) - alpha adds magnitudes and
        // never cancels. Column k from row k down then holds the Householder vector v.
        const double alpha = at(k, k) > 0 ? -norm : norm;
        at(k, k) -= alpha;
        double vv = 0;
        for (int i = k; i < m; ++i)
            vv += at(i, k) * at(i, k);
        for (int j = k + 1; j < p; ++j) {
            double dot = 0;
            for (int i = k; i < m; ++i)
                dot += at(i, k) * at(i, j);
            // Applies H = I - 2 v v^T / (v^T v) to column j; b gets the same reflection below.
            const double f = 2.0 * dot / vv;
            for (int i = k; i < m; ++i)
                at(i, j) -= f * at(i, k);
        }
        double dot = 0;
        for (int i = k; i < m; ++i)
            dot += at(i, k) * b[i];
        const double f = 2.0 * dot / vv;
        for (int i = k; i < m; ++i)
            b[i] -= f * at(i, k);
        // The diagonal becomes R's entry; the entries of v left below it are not read again.
        at(k, k) = alpha;
    }

    // R^-1 (upper triangular), then the solution and the covariance R^-1 R^-T, unscaled.
    std::vector<double> rinv(static_cast<size_t>(p) * p, 0.0);
    const auto ri = [&](int i, int j) -> double& { return rinv[static_cast<size_t>(i) * p + j]; };
    // Inverts the upper-triangular R one column at a time by back substitution, using only the
    // upper triangle of a.
    for (int j = 0; j < p; ++j) {
        ri(j, j) = 1.0 / at(j, j);
        for (int i = j - 1; i >= 0; --i) {
            double sum = 0;
            for (int k = i + 1; k <= j; ++k)
                sum += at(i, k) * ri(k, j);
            ri(i, j) = -sum / at(i, i);
        }
    }
    solution.coef.assign(p, 0.0);
    for (int i = 0; i < p; ++i) {
        double sum = 0;
        for (int k = i; k < p; ++k)
            sum += ri(i, k) * b[k];
        // The first p entries of b hold Q^T b, so coef = R^-1 Q^T b, divided by the column scale
        // to undo the unit-length scaling.
        solution.coef[i] = sum / scale[i];
    }
    solution.covariance.assign(static_cast<size_t>(p) * p, 0.0);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0;
            for (int k = std::max(i, j); k < p; ++k)
                sum += ri(i, k) * ri(j, k);
            // The covariance of the scaled problem is R^-1 R^-T; undoing the scaling divides entry
            // (i, j) by scale_i * scale_j.
            solution.covariance[static_cast<size_t>(i) * p + j] = sum / (scale[i] * scale[j]);
        }
    // The solution is ok only when every coefficient is finite.
    solution.ok =
        std::all_of(solution.coef.begin(), solution.coef.end(), [](double c) { return std::isfinite(c); });
    return solution;
}

} // namespace fitcore

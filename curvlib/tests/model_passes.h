// Passes of a model over many points, point by point and by blocks, as the fit makes them: the
// block evaluation must give what the point-by-point evaluation gives, bit for bit. Shared by
// the tests and the fuzzer.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "curvlib/curvlib.h"
#include "models.h"
#include "store_access.h"

namespace model_passes {

// What a pass over the points gives: the values and derivatives up to the first point at which
// the model fails, and the message slot after it.
struct Pass {
    int evaluated = 0;
    std::vector<uint32_t> y, dyda; // bits, so that two NaNs of the same bits compare equal
    std::string message;
    bool operator==(const Pass&) const = default;
};

// The pass as the fit makes it: FUNCSN (funcsnbuf) point by point with a copy of nparm, until a
// point fails.
inline Pass pointByPoint(int16_t funcnum, const std::vector<float>& x, const std::array<float, 10>& a,
                         int16_t parameters) {
    store_access::storeMessage("untouched");
    Pass pass;
    std::array<float, 10> dyda{};
    for (float xi : x) {
        float y = 0.0f;
        int16_t nparm = parameters;
        const int16_t np = 10;
        funcsnbuf(&xi, a.data(), &y, dyda.data(), &funcnum, &nparm, &np);
        if (nparm < 0) break;
        ++pass.evaluated;
        pass.y.push_back(std::bit_cast<uint32_t>(y));
        for (int j = 0; j < parameters; ++j)
            pass.dyda.push_back(std::bit_cast<uint32_t>(dyda[j]));
    }
    pass.message = store_access::storedMessage();
    return pass;
}

// The same pass through ModelPass, a block at a time. parameters is at most 10.
inline Pass byBlocks(int16_t funcnum, const std::vector<float>& x, const std::array<float, 10>& a,
                     int16_t parameters) {
    store_access::storeMessage("untouched");
    Pass pass;
    curvlib::ModelPass model(funcnum, a.data(), parameters, 10);
    std::array<float, curvlib::kBlockPoints> y;
    std::array<float, CURVLIB_MAX_FIT_PARMS * curvlib::kBlockPoints> dyda;
    for (std::size_t first = 0; first < x.size(); first += curvlib::kBlockPoints) {
        const int n = static_cast<int>(std::min<std::size_t>(curvlib::kBlockPoints, x.size() - first));
        const int evaluated = model.evaluate(x.data() + first, n, y.data(), dyda.data());
        for (int k = 0; k < evaluated; ++k) {
            ++pass.evaluated;
            pass.y.push_back(std::bit_cast<uint32_t>(y[k]));
            for (int j = 0; j < parameters; ++j)
                pass.dyda.push_back(std::bit_cast<uint32_t>(dyda[j * curvlib::kBlockPoints + k]));
        }
        if (evaluated < n) break;
    }
    pass.message = store_access::storedMessage();
    return pass;
}

} // namespace model_passes

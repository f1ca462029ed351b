/*
 * Wraps the utilcore C routines that parse numbers, compute sigmas and format data lines. Qt
 * strings and vectors are turned into the fixed buffers and pointer arguments those routines take.
 * Text goes through Field before parsing, and a nonzero status flag becomes an empty optional.
 */
#include "session/utilcore_calls.h"

#include <utilcore/utilcore.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace frontend {
namespace {

// The text blank-padded into a 50-character field with a terminating NUL, or nothing when it does
// not fit or is blank.
std::optional<std::array<char, UTILCORE_FIELD_LEN + 1>> Field(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    // The size counts local 8-bit bytes, not characters, and both the length limit and the blank
    // check run before anything is copied.
    if (bytes.size() > UTILCORE_FIELD_LEN || bytes.trimmed().isEmpty()) return std::nullopt;
    std::array<char, UTILCORE_FIELD_LEN + 1> field;
    field.fill(' ');
    std::memcpy(field.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    field[UTILCORE_FIELD_LEN] = '\0';
    return field;
}

} // namespace

std::optional<float> TrapReal(const QString& text) {
    const auto field = Field(text);
    if (!field) return std::nullopt;
    float value = 0;
    // flag starts at 1, so a value is returned only when trapreal sets it to 0; TrapInt follows
    // the same rule.
    std::int16_t flag = 1;
    trapreal(field->data(), &value, &flag);
    if (flag != 0) return std::nullopt;
    return value;
}

std::optional<std::int16_t> TrapInt(const QString& text) {
    const auto field = Field(text);
    if (!field) return std::nullopt;
    std::int16_t value = 0, flag = 1;
    trapint(field->data(), &value, &flag);
    if (flag != 0) return std::nullopt;
    return value;
}

bool Sig(std::int16_t n, float value, std::int16_t kind, std::int16_t sub, const std::vector<float>& v,
         std::vector<float>& sigma) {
    // sigma is grown to cover v but never shrunk, so elements past v stay as they were.
    if (sigma.size() < v.size()) sigma.resize(v.size(), 0.0f);
    // count is n clamped to the range 0 to v.size(). With nothing to compute, sig is not called
    // and the result is false.
    const auto count = static_cast<std::int16_t>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(n, 0)), v.size()));
    if (count == 0) return false;
    const auto dimension = static_cast<std::int16_t>(std::min<std::size_t>(sigma.size(), INT16_MAX));
    std::int16_t flag = 0;
    sig(&count, &value, &kind, &sub, v.data(), sigma.data(), &dimension, &flag);
    // true means sig raised its flag, and false means it did not.
    return flag != 0;
}

float SigmaOf(float v, float value, std::int16_t kind, std::int16_t sub, float sigma) {
    const std::int16_t one = 1;
    std::int16_t flag = 0;
    // A single element is passed with the incoming sigma as its starting value, and the flag is
    // not checked.
    sig(&one, &value, &kind, &sub, &v, &sigma, &one, &flag);
    return sigma;
}

QString Data2Str(float x, float y, float yErr, float xErr, std::int16_t layout) {
    char buffer[UTILCORE_LINE_LEN + 1];
    // The buffer is blank-filled and NUL-terminated so that strnlen always stops within it, and
    // the surrounding blanks are trimmed from the result.
    std::memset(buffer, ' ', sizeof buffer);
    buffer[UTILCORE_LINE_LEN] = '\0';
    std::int16_t status = 0;
    data2str(buffer, &x, &y, &yErr, &xErr, &layout, &status);
    const std::size_t length = strnlen(buffer, UTILCORE_LINE_LEN);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(length)).trimmed();
}

} // namespace frontend

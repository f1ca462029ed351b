/*
 * Wraps the curvlib calls behind Qt strings. Each call builds a fresh space-padded Latin-1 buffer
 * of CURVLIB_TEXT_LEN characters and a blank message buffer, then passes the library pointers to
 * these and to its scalar arguments. A nonzero error code is turned into the trimmed message text.
 */
#include "fit/function_text.h"

#include <curvlib/curvlib.h>

#include <algorithm>
#include <array>

namespace frontend {
namespace {

using TextBuffer = std::array<char, CURVLIB_TEXT_LEN>;
using MessageBuffer = std::array<char, CURVLIB_MESSAGE_LEN>;

TextBuffer Padded(const QString& text) {
    TextBuffer buffer;
    buffer.fill(' ');
    const QByteArray bytes = text.toLatin1();
    // Text longer than the buffer is cut at CURVLIB_TEXT_LEN characters; shorter text leaves the
    // rest blank, so the buffer carries no terminating null.
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), CURVLIB_TEXT_LEN), buffer.begin());
    return buffer;
}

MessageBuffer BlankMessage() {
    MessageBuffer message;
    message.fill(' ');
    return message;
}

QString Trimmed(const MessageBuffer& message) {
    return QString::fromLatin1(message.data(), CURVLIB_MESSAGE_LEN).trimmed();
}

// chkparm receives the limit through its address, so it is kept as a named constant equal to the
// number of parameter slots.
constexpr std::int16_t ParameterLimit = ParamSlots;

} // namespace

bool FitsFunctionBuffer(const QString& text) {
    return text.size() <= CURVLIB_TEXT_LEN;
}

std::optional<QString> CheckParameters(const QString& text, std::int16_t paramCount) {
    const TextBuffer buffer = Padded(text);
    MessageBuffer message = BlankMessage();
    std::int16_t error = 0;
    ::chkparm(buffer.data(), &paramCount, &ParameterLimit, message.data(), &error);
    // The message buffer is read only when the library reported an error; otherwise nothing is
    // returned.
    if (error == 0) return std::nullopt;
    return Trimmed(message);
}

Evaluation Evaluate(const QString& text, const Params& params, float z, std::int16_t paramCount) {
    // tparsebuf encodes the text in its buffer: a fresh copy every time.
    TextBuffer buffer = Padded(text);
    MessageBuffer message = BlankMessage();
    const std::int16_t np = ParamSlots;
    // The parameters array has ten slots: a typed count beyond them names no more parameters.
    const std::int16_t nparm = std::clamp<std::int16_t>(paramCount, 0, ParamSlots);
    std::int16_t error = 0;
    Evaluation result;
    ::tparsebuf(buffer.data(), params.data(), &z, &np, &nparm, &result.value, message.data(), &error);
    result.ok = error == 0;
    if (!result.ok) result.message = Trimmed(message);
    return result;
}

void HoldFunctionText(std::int16_t slot, const QString& text) {
    TextBuffer buffer = Padded(text);
    MessageBuffer message = BlankMessage();
    const std::int16_t mode = 0;
    ::holdstringbuf(buffer.data(), message.data(), &mode, &slot);
}

void MapImaginaryRoots(bool on) {
    const std::int16_t flag = on ? 1 : 0;
    ::maprootbuf(&flag);
}

} // namespace frontend

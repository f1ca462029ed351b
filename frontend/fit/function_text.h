// The user-function calls of curvlib32 in the shapes the editor uses them: the parameter check, a
// test evaluation, the function-text store and the square-root switch. Texts cross as 200-character
// blank-padded buffers; a caller makes sure a text fits (FitsFunctionBuffer) before handing it over.
#ifndef FRONTEND_FIT_FUNCTION_TEXT_H
#define FRONTEND_FIT_FUNCTION_TEXT_H

#include "session/store.h"

#include <QString>
#include <optional>

namespace frontend {

// Whether the text fits the library's 200-character function buffer.
bool FitsFunctionBuffer(const QString& text);

// chkparm: nothing when the text uses exactly a1 .. a(paramCount) of at most ten, else the library's
// message.
std::optional<QString> CheckParameters(const QString& text, std::int16_t paramCount);

// tparsebuf: the value of the text at Z = z with the parameters, or the library's message.
struct Evaluation {
    bool ok = false;
    double value = 0;
    QString message;
};
Evaluation Evaluate(const QString& text, const Params& params, float z, std::int16_t paramCount);

// holdstringbuf mode 0: slot 0 holds the function, slot i its derivative by ai.
void HoldFunctionText(std::int16_t slot, const QString& text);

// maprootbuf: whether the square root of a negative number gives 0 instead of an error.
void MapImaginaryRoots(bool on);

} // namespace frontend

#endif

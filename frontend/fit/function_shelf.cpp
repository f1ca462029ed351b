#include "fit/function_shelf.h"

#include "data/text_file.h"

#include <QDir>
#include <QStandardPaths>

namespace frontend {
namespace {

const QString EquationSuffix = QStringLiteral(".eqf");

} // namespace

const std::vector<ShippedFunction>& ShippedFunctions() {
    // Each with its derivatives, so that it fits with analytic derivatives as well as numerical ones.
    static const std::vector<ShippedFunction> functions = {
        {QStringLiteral("Gaussian with background"),
         4,
         {QStringLiteral("a1*exp(-0.5*((z-a2)/a3)^2)+a4"), QStringLiteral("exp(-0.5*((z-a2)/a3)^2)"),
          QStringLiteral("a1*exp(-0.5*((z-a2)/a3)^2)*(z-a2)/a3^2"),
          QStringLiteral("a1*exp(-0.5*((z-a2)/a3)^2)*(z-a2)^2/a3^3"), QStringLiteral("1")}},
        {QStringLiteral("Damped oscillation"),
         5,
         {QStringLiteral("a1*exp(-z/a2)*cos(a3*z+a4)+a5"), QStringLiteral("exp(-z/a2)*cos(a3*z+a4)"),
          QStringLiteral("a1*exp(-z/a2)*cos(a3*z+a4)*z/a2^2"),
          QStringLiteral("-a1*exp(-z/a2)*sin(a3*z+a4)*z"), QStringLiteral("-a1*exp(-z/a2)*sin(a3*z+a4)"),
          QStringLiteral("1")}},
        {QStringLiteral("Lorentzian"),
         4,
         {QStringLiteral("a1/(1+((z-a2)/a3)^2)+a4"), QStringLiteral("1/(1+((z-a2)/a3)^2)"),
          QStringLiteral("2*a1*(z-a2)/a3^2/(1+((z-a2)/a3)^2)^2"),
          QStringLiteral("2*a1*(z-a2)^2/a3^3/(1+((z-a2)/a3)^2)^2"), QStringLiteral("1")}},
        {QStringLiteral("Sum of two exponentials"),
         4,
         {QStringLiteral("a1*exp(-z/a2)+a3*exp(-z/a4)"), QStringLiteral("exp(-z/a2)"),
          QStringLiteral("a1*exp(-z/a2)*z/a2^2"), QStringLiteral("exp(-z/a4)"),
          QStringLiteral("a3*exp(-z/a4)*z/a4^2")}},
    };
    return functions;
}

QString FunctionShelf::UserFolder() {
    // The folder is a "functions" folder under the platform's writable application data location.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/functions");
}

void FunctionShelf::stock() const {
    // The examples are written only when the folder did not exist and was just created. An
    // existing folder, even an empty one, is never restocked, so examples the user deleted stay
    // deleted.
    if (QDir(folder_).exists() || !QDir().mkpath(folder_)) return;
    for (const ShippedFunction& function : ShippedFunctions()) {
        TextFile file;
        file.CreateNew(static_cast<std::int32_t>(function.lines.size()));
        for (qsizetype i = 0; i < function.lines.size(); ++i)
            file.SetMyLine(static_cast<std::int32_t>(i + 1), function.lines[i]);
        // The file is named after the function, so its list name comes back as the base name.
        file.Save(QDir(folder_).filePath(function.name + EquationSuffix));
    }
}

std::vector<ShelfEntry> FunctionShelf::entries() const {
    std::vector<ShelfEntry> entries;
    const QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("*") + EquationSuffix},
                                                            QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        TextFile file;
        file.Load(info.absoluteFilePath(), 1);
        entries.push_back({info.absoluteFilePath(), info.completeBaseName(), file.MyLine(1)});
    }
    return entries;
}

} // namespace frontend

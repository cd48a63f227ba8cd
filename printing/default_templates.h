#pragma once
// The print templates a new data folder starts with. Each module registers
// its own templates once at start-up; when a data folder is initialised, a
// template is written into its sys folder unless a file of that name (any
// case) is already there, so a shop's edited template is never replaced.

#include <QByteArray>
#include <QString>
#include <functional>

namespace gw {

// Writes sys/<file> of the data folder with text() when no such file exists
// (the sys folder is made when missing; a failure to make it stops the run).
void WriteTemplateIfMissing(const QString &dataFolder, const QString &file,
                            const std::function<QByteArray()> &text);

// Registers that step for a new data folder, named after the file.
void RegisterDefaultTemplate(const QString &file, std::function<QByteArray()> text);

} // namespace gw

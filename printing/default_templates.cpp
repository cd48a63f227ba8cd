/*
 * Supplies missing print templates. RegisterDefaultTemplate stores a step that later receives the
 * data folder and calls WriteTemplateIfMissing, which asks text() for the content only when it has
 * a file to write.
 */
#include "printing/default_templates.h"

#include "core/data_folder_initializer.h"
#include "core/paths.h"
#include "data/required_folder.h"

#include <QFile>
#include <QSaveFile>

namespace gw {

void WriteTemplateIfMissing(const QString &dataFolder, const QString &file,
                            const std::function<QByteArray()> &text)
{
    const QString sys = RequireFolder(dataFolder, QStringLiteral("sys"));
    const QString existing = FindPath(sys, file);
    if (!existing.isEmpty() && QFile::exists(existing))
        return;
    // QSaveFile puts the file in place only on commit, so an interrupted write leaves no half
    // template.
    QSaveFile out(JoinPath(sys, file));
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text());
        out.commit();
    }
}

void RegisterDefaultTemplate(const QString &file, std::function<QByteArray()> text)
{
    DataFolderInitializer::add(file, [file, text = std::move(text)](const QString &dataFolder) {
        WriteTemplateIfMissing(dataFolder, file, text);
    });
}

} // namespace gw

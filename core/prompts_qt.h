#pragma once
// The Qt implementation of the prompts: real modal boxes and dialogs, on top
// of every window.

#include "core/prompts.h"

namespace gw {

class QtPrompts : public Prompts {
public:
    int information(const QString &caption, const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    QString openFileName(const QString &caption, const QString &folder,
                         const QString &fileName, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder,
                         const QString &fileName, const QString &filter,
                         bool askOverwrite = true) override;
    QString existingFolder(const QString &caption, const QString &folder) override;
    bool openUrl(const QUrl &url) override;
    int execDialog(QDialog *dialog) override;
};

} // namespace gw

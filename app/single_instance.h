#pragma once
// One running copy per program folder, whatever edition: the two instance
// names "GWRUN" and "VOVOZ" are lock files in the program folder, held for
// the life of the process. A stale lock of a crashed run is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace gw {

class SingleInstance {
public:
    // Takes both locks; false (holding neither) when another copy holds one.
    bool acquire(const QString &programFolder);
    void release();

private:
    std::unique_ptr<QLockFile> m_run;
    std::unique_ptr<QLockFile> m_vovoz;
};

} // namespace gw

#pragma once
// The one-line processor description the main window shows after its
// caption: the vendor's short name followed by the instruction sets the
// processor reports (", MMX", "+", ", SSE", ", SSE2", ", SSE3", ", 3DNow",
// "+", ", x64"). An unknown vendor gives the marks without the leading ", ".

#include <QByteArray>
#include <QString>

namespace gw {

// What the processor's identification instruction reports.
struct CpuIdentity {
    QByteArray vendorId;   // the 12-character vendor id ("GenuineIntel")
    bool mmx = false;
    bool mmxExtended = false;
    bool sse = false;
    bool sse2 = false;
    bool sse3 = false;
    bool amd3dnow = false;
    bool amd3dnowExtended = false;
    bool x64 = false;
};

// The description of an identity (no hardware access).
QString DescribeCpu(const CpuIdentity &cpu);

// The running processor's identity (empty on processors without the
// identification instruction).
CpuIdentity ReadCpuIdentity();

// text followed by the running processor's description.
QString GetCpuDescription(const QString &text = {});

} // namespace gw

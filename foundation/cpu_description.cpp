/*
 * Queries the processor with the CPUID instruction and turns the answer into a short text.
 * ReadCpuIdentity() fills a plain struct and DescribeCpu() only formats it, so the wording can be
 * checked with made-up identities. On other architectures the struct keeps its defaults and the
 * description adds nothing.
 */
#include "foundation/cpu_description.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

namespace gw {

namespace {

QString vendorName(const QByteArray &vendorId)
{
    static const struct {
        const char *id, *name;
    } vendors[] = {{"AuthenticAMD", "AMD"},     {"AMDisbetter!", "AMD"},   {"CentaurHauls", "Centaur"},
                   {"CyrixInstead", "Cyrix"},   {"GenuineIntel", "Intel"}, {"GenuineTMx86", "Transmeta"},
                   {"TransmetaCPU", "Transmeta"}, {"NexGenDriven", "NexGen"}, {"RiseRiseRise", "Rise"},
                   {"UMC UMC UMC ", "UMC"},     {"Geode by NSC", "NSC"},   {"SiS SiS SiS ", "SiS"}};
    // The match is exact over the whole id, including trailing spaces as in "UMC UMC UMC ".
    for (const auto &v : vendors)
        if (vendorId == v.id)
            return QString::fromLatin1(v.name);
    return {};
}

} // namespace

QString DescribeCpu(const CpuIdentity &cpu)
{
    QString marks;
    // The extended flag counts only together with the basic one.
    if (cpu.mmx)
        marks += cpu.mmxExtended ? QStringLiteral(", MMX+") : QStringLiteral(", MMX");
    if (cpu.sse)
        marks += QStringLiteral(", SSE");
    if (cpu.sse2)
        marks += QStringLiteral(", SSE2");
    if (cpu.sse3)
        marks += QStringLiteral(", SSE3");
    if (cpu.amd3dnow)
        marks += cpu.amd3dnowExtended ? QStringLiteral(", 3DNow+") : QStringLiteral(", 3DNow");
    if (cpu.x64)
        marks += QStringLiteral(", x64");
    const QString vendor = vendorName(cpu.vendorId);
    // Each mark starts with ", ", so without a vendor two characters are cut: ", MMX, SSE" becomes
    // "MMX, SSE".
    return vendor.isEmpty() ? marks.mid(2) : vendor + marks;
}

CpuIdentity ReadCpuIdentity()
{
    CpuIdentity cpu;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return cpu;
    char id[12];
    // The id is spread over EBX, EDX and ECX in that order: "Genu", "ineI", "ntel".
    std::memcpy(id, &b, 4);
    std::memcpy(id + 4, &d, 4);
    std::memcpy(id + 8, &c, 4);
    cpu.vendorId = QByteArray(id, 12);
    // Here a still holds the highest basic leaf from the first query; the call then overwrites it.
    if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
        cpu.mmx = d & (1u << 23);
        cpu.sse = d & (1u << 25);
        cpu.sse2 = d & (1u << 26);
        cpu.sse3 = c & 1u;
    }
    // Extended leaves have their own maximum, which must be asked for before 0x80000001 is read.
    if (__get_cpuid(0x80000000, &a, &b, &c, &d) && a >= 0x80000001
        && __get_cpuid(0x80000001, &a, &b, &c, &d)) {
        cpu.mmxExtended = d & (1u << 22);
        cpu.amd3dnowExtended = d & (1u << 30);
        cpu.amd3dnow = d & (1u << 31);
        cpu.x64 = d & (1u << 29);
    }
#endif
    return cpu;
}

QString GetCpuDescription(const QString &text)
{
    return text + DescribeCpu(ReadCpuIdentity());
}

} // namespace gw

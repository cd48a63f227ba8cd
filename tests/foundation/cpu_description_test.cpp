// The processor description: vendor names, the order of the marks, the "+"
// of the extended sets and the unknown vendor that drops the leading ", ".
#include "foundation/cpu_description.h"

#include <gtest/gtest.h>

using gw::CpuIdentity;

namespace {

struct Case {
    const char *vendor;
    unsigned features; // bits below
    const char *expected;
};

enum : unsigned { MMX = 1, MMXE = 2, SSE = 4, SSE2 = 8, SSE3 = 16, N3D = 32, N3DE = 64, X64 = 128 };

CpuIdentity identity(const Case &c)
{
    CpuIdentity cpu;
    cpu.vendorId = c.vendor;
    cpu.mmx = c.features & MMX;
    cpu.mmxExtended = c.features & MMXE;
    cpu.sse = c.features & SSE;
    cpu.sse2 = c.features & SSE2;
    cpu.sse3 = c.features & SSE3;
    cpu.amd3dnow = c.features & N3D;
    cpu.amd3dnowExtended = c.features & N3DE;
    cpu.x64 = c.features & X64;
    return cpu;
}

} // namespace

TEST(CpuDescription, VendorsFeaturesAndUnknownVendor)
{
    const Case cases[] = {
        {"GenuineIntel", MMX | SSE | SSE2 | SSE3, "Intel, MMX, SSE, SSE2, SSE3"},
        {"GenuineIntel", MMX | SSE | SSE2 | SSE3 | X64, "Intel, MMX, SSE, SSE2, SSE3, x64"},
        {"AuthenticAMD", MMX | MMXE | SSE | N3D | N3DE, "AMD, MMX+, SSE, 3DNow+"},
        {"AuthenticAMD", MMX | N3D, "AMD, MMX, 3DNow"},
        // The "+" of a set the processor lacks is never shown.
        {"AuthenticAMD", MMXE | N3DE | X64, "AMD, x64"},
        {"CentaurHauls", MMX, "Centaur, MMX"},
        {"CyrixInstead", MMX, "Cyrix, MMX"},
        {"GenuineTMx86", MMX, "Transmeta, MMX"},
        {"NexGenDriven", 0, "NexGen"},
        {"RiseRiseRise", MMX, "Rise, MMX"},
        {"UMC UMC UMC ", 0, "UMC"},
        {"Geode by NSC", MMX, "NSC, MMX"},
        {"SiS SiS SiS ", MMX, "SiS, MMX"},
        {"HygonGenuine", MMX, "MMX"},
        {"HygonGenuine", MMX | SSE | X64, "MMX, SSE, x64"},
        {"", 0, ""},
        {"VIA VIA VIA ", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gw::DescribeCpu(identity(c)), QString::fromLatin1(c.expected)) << c.vendor << " " << c.features;
}

TEST(CpuDescription, AppendsToTheGivenText)
{
    const QString own = gw::DescribeCpu(gw::ReadCpuIdentity());
    EXPECT_EQ(gw::GetCpuDescription(QStringLiteral("x")), QStringLiteral("x") + own);
#if defined(__x86_64__)
    // Every x86-64 processor reports its vendor id, MMX, SSE, SSE2 and x64.
    EXPECT_EQ(gw::ReadCpuIdentity().vendorId.size(), 12);
    EXPECT_TRUE(own.contains(QStringLiteral("SSE2")));
    EXPECT_TRUE(own.endsWith(QStringLiteral(", x64")) || own.endsWith(QStringLiteral("x64")));
#endif
}

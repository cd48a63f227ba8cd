#pragma once
#include <QString>
namespace gw {
// The processor's vendor name followed by its feature marks (", MMX",
// ", SSE", ", SSE2", ", SSE3", ", 3DNow", ", x64").
QString GetCpuDescription();
} // namespace gw

#pragma once
// The program's start, after the application object exists: one running
// copy, engine environment, data folder, splash, login, the long-lived
// windows in their order, the message loop. Returns the exit code (0 for
// every silent end).
namespace gw {

int RunProgram(const char *argv0);

// The database-engine environment of the whole process.
void ApplyEngineSettings();

} // namespace gw

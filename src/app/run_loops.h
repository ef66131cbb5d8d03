// The two ways a run drives the engine: headless at a fixed frame time, or in a window.
#pragma once

#include <vector>

#include "app/app_options.h"

namespace zv {
class Engine;
}

namespace zv::app {

// Set by SIGINT/SIGTERM; the loops turn it into the quit path.
bool QuitSignalled();
void InstallQuitSignals();

// A scripted run (-c, --exec) ends with this status when its game could not be saved.
inline constexpr int kNotSavedStatus = 2;
bool Scripted(const AppOptions& options);
// The quit path of both loops; returns the run's exit status.
int QuitWithStatus(Engine& engine, const AppOptions& options);

// Runs frames until quit (or, with a script, until the script is done). Returns the status.
int RunHeadless(Engine& engine, const AppOptions& options);
// Prints the frame-time figures of --bench-frames (milliseconds; sorts `ms`).
void PrintFrameBench(std::vector<double>& ms);
// Opens the window and runs the game in it; returns the exit status.
int RunWindowed(Engine& engine, const AppOptions& options);

// Adds the platform services (physics, audio, car kit, ...) a run needs to the engine.
void InstallServices(Engine& engine, const AppOptions& options);
void InstallPhysicsServices(Engine& engine);
void InstallPresentationServices(Engine& engine, const AppOptions& options);

}  // namespace zv::app

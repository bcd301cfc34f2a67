#pragma once

struct CommandLine;

/// The game in a window; without a display it says so and runs the headless demo instead.
int runWindowedGame(const CommandLine& options);
/// The game without a window: the bot plays (or, with --frames, the game runs that long untouched),
/// and --screenshot writes the frame at --at or the final one.
int runHeadlessGame(const CommandLine& options);

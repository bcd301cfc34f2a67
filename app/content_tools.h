#pragma once

struct CommandLine;

/// `--check-content` and `--dump-level`: load the content (never touching the saved progress), report
/// every fault, and print the level when asked. Returns the exit status.
int runContentTools(const CommandLine& options);

#pragma once

struct CommandLine;

/// True when the browser build runs in a page (rather than under Node).
bool inPage();
/// The game in the browser page, run by the page's main loop (this call does not return). The page's
/// address may ask for the bot: `?autoplay=A-B&seed=N&speed=S` plays levels A to B in the page, S times
/// faster than real time, then hands the page back to the player.
int runPageGame(const CommandLine& options);

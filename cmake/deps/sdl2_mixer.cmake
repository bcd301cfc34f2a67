# SDL2 with SDL2_mixer: sound output, and game-controller rumble for haptics.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

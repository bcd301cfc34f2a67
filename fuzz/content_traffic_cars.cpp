// content/traffic_cars.json: for any input the loader records faults naming the file and the fault, never
// crashes; a file it takes cleanly then loads with the rest of the content, passes the start-up checks or
// names their faults, and builds a level.
#include "fuzz/content_file.h"
#include "traffic/content/TrafficCarContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ContentRoot root("traffic_cars.json");
    static SpriteLibrary sprites(root.artDir());
    ContentErrors errors;
    TrafficCarContent::load(root.write(data, size), sprites, errors);
    fuzz::checkLoaderFaults(errors, data, size);
    if (errors.empty()) {
        fuzz::checkLevelContentUse(root, data, size);
    }
    return 0;
}

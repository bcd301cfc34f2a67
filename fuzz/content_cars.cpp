// content/cars.json: for any input the car catalogue loader records faults naming the file and the fault,
// never crashes.
#include "fuzz/content_file.h"
#include "garage/CarCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ContentRoot root("cars.json");
    static SpriteLibrary sprites(root.artDir());
    ContentErrors errors;
    CarCatalogue::load(root.write(data, size), sprites, errors);
    fuzz::checkLoaderFaults(errors, data, size);
    return 0;
}

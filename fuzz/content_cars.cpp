// content/cars.json: for any input the car catalogue loader records faults naming the file and the fault,
// never crashes.
#include "fuzz/content_file.h"
#include "garage/CarCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::contentFileInput("cars.json", data, size, false,
                                  [](const std::filesystem::path& file, const fuzz::ContentRoot&,
                                     SpriteLibrary& sprites,
                                     ContentErrors& errors) { CarCatalogue::load(file, sprites, errors); });
}

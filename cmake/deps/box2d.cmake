find_package(box2d 2.4 REQUIRED)

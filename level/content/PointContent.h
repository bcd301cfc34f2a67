#pragma once

#include "engine/core/template.h"
#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"

#include <filesystem>
#include <memory>
#include <vector>

/// The pick-up, drop-off, decoration, location marker, start line and finish templates read from
/// content/points.json.
class PointContent {
public:
    /// The file's field tables, for the schema document.
    static std::vector<SchemaSection> schema();

    static PointContent load(const std::filesystem::path& file, SpriteLibrary& sprites,
                             ContentErrors& errors);

    std::vector<engine::Template> pickUpLines;
    std::vector<engine::Template> DropLines;
    std::vector<engine::Template> Decos;
    engine::Template LocationPoint;
    engine::Template StartLine;
    engine::Template Finish;
};

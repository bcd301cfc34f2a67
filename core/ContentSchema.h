#pragma once

#include "shared/ContentFields.h"

#include <string>
#include <vector>

/// The field tables of every content file, as docs/content-schema.md shows them.
std::vector<SchemaSection> contentSchema();

/// `doc` with each block from "<!-- fields NAME -->" to "<!-- end fields -->" holding the table of that
/// name. A table without a block and a block naming no table are faults.
std::string withFieldTables(const std::string& doc, std::vector<std::string>& faults);

// Level layouts drawn in the Tiled map editor (its JSON map format, docs/levels.md). A scene
// names its map in its settings ("map": "maps/Level_1_1"); the map's objects are added to
// the scene's before anything is built, so a bad map stops the scene from loading at all.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tiled {

// Scene objects from a parsed map: ground tiles, merged "Ground" colliders, template copies
// and trigger areas. `file` names the map in error lines; `mapDir` is where relative tileset
// and image paths start; `scene` is the scene document the objects join (its root objects
// may be named as receivers). Throws eng::BuildError with one line naming the file, the
// object and the property.
nlohmann::json MapToObjects(const nlohmann::json& map, const std::string& file, const std::filesystem::path& mapDir,
                            const nlohmann::json& scene);

// Reads the map a scene's settings name and appends its objects to the scene's. Does
// nothing for a scene without "map". RegisterMapsTypes hands it to the scene manager.
void ExpandScene(nlohmann::json& doc, const std::string& sceneFile);

// A rectangle of whole tiles, in tile columns and rows from the map's top-left.
struct TileRect {
  int col = 0, row = 0, cols = 0, rows = 0;
  bool operator==(const TileRect&) const = default;
};
// The fewest-ish rectangles covering the solid cells (row-major, `width` a row): runs along
// each row, then runs of equal span stacked down. Neighbouring boxes would snag a sliding
// body at every seam; a run has no seams along the ground.
std::vector<TileRect> MergeSolids(const std::vector<bool>& solid, int width);

}  // namespace tiled

/*
 * Turns a Tiled JSON map into scene objects and appends them to a scene document. ExpandScene
 * finds the map named in the scene's settings, parses it and hands it to a MapReader. The reader
 * loads the tilesets, gathers object names and ids in a first pass over the layers, and emits
 * scene JSON in a second. Tile layers become sprites and merged ground boxes; objects become
 * trigger areas or template copies, checked against the registry and the templates. A fault throws
 * eng::BuildError before the scene document is touched, so a damaged map never adds half its
 * objects.
 */
#include "game/maps/TiledMap.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Api.h"
#include "engine/core/Resources.h"
#include "engine/reflect/ContentJson.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/SceneBuilder.h"

namespace tiled {
namespace {

constexpr float kTileOverlap = 1.03f;  // drawn size of a one-unit tile

using nlohmann::json;

// Tiled keeps flip and rotation flags in the top bits of a tile id.
constexpr std::uint32_t kFlagMask = 0xF0000000u;
// Far beyond any level (a long one is a few hundred tiles), well inside what the physics and
// the renderer's floats can place: a coordinate past it is a damaged map.
constexpr double kMaxPixels = 1e7;
// 16,777,216 cells, the limit for the map and for each tile layer. Sizes are multiplied as long
// long before the comparison, so the product cannot overflow first; below the limit a cell index
// fits the int arithmetic in TileLayer.
constexpr int kMaxTiles = 1 << 24;

// Reads one map in one Run. It keeps references to the map and the scene, and pointers into both,
// so the two documents must outlive it and stay unchanged meanwhile. What a run gathers is never
// reset: each map needs a fresh reader.
class MapReader {
 public:
  MapReader(const json& map, std::string file, std::filesystem::path dir, const json& scene)
      : map_(map), file_(std::move(file)), dir_(std::move(dir)), scene_(scene) {}

  // BuildErrors from the checks pass through untouched; only exceptions of the JSON library are
  // turned into a map error here, with the object and property last noted in `where_` and `what_`.
  json Run() {
    try {
      return Read();
    } catch (const nlohmann::json::exception& e) {
      // Every read below checks its kind; this only keeps a slip from ending the game.
      Fail(where_, what_, std::string("a value of the wrong kind: ") + e.what());
    }
  }

 private:
  // The order of steps matters: tilesets fill `sprites_` and `tileStage_`, scene roots and map
  // objects are then known by name, and only after that can ReadLayers resolve tiles, object
  // references and receivers.
  json Read() {
    if (!map_.is_object() || Text(map_, "orientation", "orthogonal") != "orthogonal")
      Fail("", "", "expected an orthogonal Tiled map");
    if (Bool(map_, "infinite", false)) Fail("", "infinite", "infinite maps are not read; untick Infinite in the map properties");
    width_ = Int(map_, "width");
    height_ = Int(map_, "height");
    tileW_ = Int(map_, "tilewidth");
    tileH_ = Int(map_, "tileheight");
    if (width_ <= 0 || height_ <= 0 || tileW_ <= 0 || tileH_ <= 0) Fail("", "width", "the map needs a size and a tile size");
    if (static_cast<long long>(width_) * height_ > kMaxTiles) Fail("", "width", "the map has more than 16 million tiles");
    ReadTilesets();
    // Scene roots come before the map's objects, so that CollectObjects can refuse a name the
    // scene already uses. Entries without a text name are skipped.
    for (const auto& r : Array(scene_, "objects"))
      if (r.is_object() && r.contains("name") && r["name"].is_string()) sceneRoots_[r["name"].get<std::string>()] = &r;
    if (map_.contains("layers")) CollectObjects(map_["layers"]);
    if (map_.contains("layers")) ReadLayers(map_["layers"], 0.0f);
    return out_;
  }

  // An empty object or property name drops its part of the line. With both given the text reads:
  // Map error in FILE: object "Door": property "message": what went wrong.
  [[noreturn]] void Fail(const std::string& object, const std::string& property, const std::string& what) const {
    std::string line = "Map error in " + file_;
    if (!object.empty()) line += ": object \"" + object + "\"";
    if (!property.empty()) line += ": property \"" + property + "\"";
    throw eng::BuildError(line + ": " + what);
  }

  // A missing member or one of another kind counts as an empty list, so callers can loop without
  // asking. The result refers into `j` or to the shared empty array; `j` must outlive its use.
  static const json& Array(const json& j, const char* key) {
    static const json kEmpty = json::array();
    return j.is_object() && j.contains(key) && j[key].is_array() ? j[key] : kEmpty;
  }

  // The required form: an absent key fails just like a value that is no whole number. Its third
  // argument is the object's name for the error, not a fallback.
  int Int(const json& j, const char* key, const std::string& object = "") const {
    const std::optional<int> v = j.is_object() && j.contains(key) ? eng::ContentInt(j[key]) : std::nullopt;
    if (!v) Fail(object, key, "expected a whole number");
    return *v;
  }
  // Absence alone gives the fallback; a present value of the wrong kind still fails through the
  // form above.
  int Int(const json& j, const char* key, int fallback, const std::string& object) const {
    if (!j.is_object() || !j.contains(key)) return fallback;
    return Int(j, key, object);
  }
  // A member of the given kind, or `fallback` when it is absent; a member of another kind is
  // an error naming the object and the key.
  std::string Text(const json& j, const char* key, const char* fallback, const std::string& object = "") const {
    if (!j.is_object() || !j.contains(key)) return fallback;
    if (!j[key].is_string()) Fail(object, key, "expected text, got " + j[key].dump());
    return j[key].get<std::string>();
  }
  bool Bool(const json& j, const char* key, bool fallback, const std::string& object = "") const {
    if (!j.is_object() || !j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(object, key, "expected true or false, got " + j[key].dump());
    return j[key].get<bool>();
  }
  double Number(const json& j, const char* key, double fallback, const std::string& object) const {
    if (!j.is_object() || !j.contains(key)) return fallback;
    const json& v = j[key];
    // The limit itself passes: 10000000 is accepted and 10000001 is not. Negative numbers are held
    // to the same size.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxPixels)
      Fail(object, key, "expected a number of at most " + std::to_string(static_cast<long>(kMaxPixels)) +
                            " in size, got " + v.dump());
    return v.get<double>();
  }
  // A property's value as the kind the game needs.
  const json& ValueOf(const std::string& object, const json& p) const {
    if (!p.is_object() || !p.contains("value")) Fail(object, Text(p, "name", ""), "a property without a value");
    return p["value"];
  }
  float FloatValue(const std::string& object, const json& p) const {
    const std::optional<float> v = eng::ContentFloat(ValueOf(object, p));
    if (!v) Fail(object, Text(p, "name", ""), "expected a number, got " + ValueOf(object, p).dump());
    return *v;
  }

  // "../art/tiles/stage1/ground_top.svg" from the map folder gives "art/tiles/stage1/ground_top".
  std::string SpriteFromImage(const std::string& image, const std::filesystem::path& base) const {
    // Normalising folds the ".." steps as text, without asking the disk. What stands before the
    // last "art/" is then cut, so the sprite path does not depend on where the assets lie.
    const std::string p = (base / image).lexically_normal().generic_string();
    const auto at = p.rfind("art/");
    if (at == std::string::npos) Fail("", "image", "tile picture \"" + image + "\" is not under assets/art");
    std::string s = p.substr(at);
    // Only a dot after the last slash starts an extension: "art/v1.2/ground" keeps its full path,
    // while "art/v1.2/ground.svg" loses ".svg".
    if (const auto dot = s.rfind('.'); dot != std::string::npos && dot > s.rfind('/')) s.erase(dot);
    return s;
  }

  // Fills `sprites_` from global tile id to sprite path. The global id is the tileset's firstgid
  // plus the tile's own id: firstgid 101 and id 4 give 105. Afterwards it works out which stage
  // folder the pictures share.
  void ReadTilesets() {
    for (const auto& ts0 : Array(map_, "tilesets")) {
      if (!ts0.is_object() || !ts0.contains("firstgid")) Fail("", "tilesets", "a tileset without firstgid");
      const int first = Int(ts0, "firstgid", "tilesets");
      // For an embedded tileset the picture paths start from the map's folder. An external file
      // replaces both `ts` and `base` below, since its pictures are named relative to itself;
      // `first` still comes from the map's entry.
      json ts = ts0;
      std::filesystem::path base = dir_;
      if (ts0.contains("source")) {
        // An external tileset (.tsj / .json) beside the map.
        const std::string source = Text(ts0, "source", "", "tilesets");
        // Normalised before the check, so that InsideRoots judges the path with its ".." steps
        // already folded. An absolute source is refused wherever it points.
        const auto path = (dir_ / source).lexically_normal();
        if (std::filesystem::path(source).is_absolute() || !eng::Resources::InsideRoots(path))
          Fail("tilesets", "source", "tileset \"" + source + "\" is outside the assets");
        auto text = eng::Resources::ReadFile(path);
        if (!text) Fail("", "tilesets", "cannot read tileset " + path.generic_string());
        std::string why;
        std::optional<json> parsed = eng::ParseContentJson(*text, why);
        if (!parsed || !parsed->is_object())
          Fail("", "tilesets", "tileset " + path.generic_string() + " is not Tiled JSON (save it as .tsj)" +
                                   (parsed ? "" : ": " + why));
        ts = std::move(*parsed);
        base = path.parent_path();
      }
      for (const auto& t : Array(ts, "tiles")) {
        if (!t.is_object() || !t.contains("id") || !t.contains("image"))
          Fail("", "tilesets", "tileset \"" + Text(ts, "name", "") + "\": use a collection of images, one picture a tile");
        const int id = Int(t, "id", "tilesets");
        // Compares by subtraction because `first + id` could itself overflow: with first
        // 2147483647 and id 1 the right side is 2147483646, so the tile is refused before the sum
        // is formed.
        if (id < 0 || first > std::numeric_limits<int>::max() - id) Fail("tilesets", "id", "a tile id out of range");
        sprites_[first + id] = SpriteFromImage(Text(t, "image", "", "tilesets"), base);
      }
    }
    // The stage whose tile folder every tile comes from (tiles/stage2/ gives "stage2").
    std::set<std::string> stages;
    // "art/tiles/stage2/ground_top" has its next slash at 16, after the 10 characters of the
    // prefix, and gives "stage2". A picture elsewhere, or directly in the tiles folder, adds an
    // empty string, which counts as a folder of its own.
    for (const auto& [gid, sprite] : sprites_) {
      const std::string kTiles = std::string("art/") + "tiles/";  // a folder, not a picture
      const auto slash = sprite.find('/', kTiles.size());
      stages.insert(sprite.rfind(kTiles, 0) == 0 && slash != std::string::npos
                        ? sprite.substr(kTiles.size(), slash - kTiles.size())
                        : std::string());
    }
    // Every picture in the tilesets counts, whether a layer draws it or not. A second folder
    // leaves `tileStage_` empty, and StageTemplate then returns template paths unchanged.
    if (stages.size() == 1) tileStage_ = *stages.begin();
  }

  // A stage's own copy of a template, where it has one, so that a map drawn in a stage's tiles
  // gets its platforms in the same tiles: "Level/Platform" in a map of stage 2's tiles places
  // "Level/Platform_Stage2". Stage 1's are the templates themselves.
  std::string StageTemplate(const std::string& kind) const {
    if (tileStage_.empty() || tileStage_ == "stage1") return kind;
    std::string suffix = "_" + tileStage_;
    // "_stage2" becomes "_Stage2". Index 1 exists because `tileStage_` is not empty here, and the
    // cast is needed because toupper is undefined for negative char values.
    suffix[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(suffix[1])));
    // A path that already carries the suffix stays as it is, so "Level/Platform_Stage2" does not
    // gain a second one. Where the stage has no copy, the plain template is used.
    if (kind.size() > suffix.size() && kind.compare(kind.size() - suffix.size(), suffix.size(), suffix) == 0) return kind;
    return eng::TemplateExists(kind + suffix) ? kind + suffix : kind;
  }

  // Names first, so that a trigger may name an object placed after it.
  void CollectObjects(const json& layers) {
    // Bounds the recursion. ReadLayers shares this counter and starts from zero again, because
    // each level gives back its count on return; a throw skips that, but it also ends the read.
    if (++layerDepth_ > 64) Fail("", "layers", "groups nested more than 64 deep");
    for (const auto& layer : layers) {
      const std::string type = Text(layer, "type", "", Text(layer, "name", ""));
      if (type == "group") CollectObjects(Array(layer, "layers"));
      if (type != "objectgroup") continue;
      for (const auto& o : Array(layer, "objects")) {
        if (!o.is_object()) Fail(Text(layer, "name", ""), "objects", "an object must be a JSON object");
        const std::string name = NameOf(o);
        // Names must be unique across the map's layers and the scene's roots, because Lookup and
        // receiver paths find an object by name alone.
        if (names_.count(name) || sceneRoots_.count(name))
          Fail(name, "name", "two objects have this name; give each its own");
        names_.insert(name);
        byId_[Int(o, "id", -1, name)] = name;
        mapObjects_[name] = &o;
      }
    }
    --layerDepth_;
  }

  // A non-empty class wins over the type. Neither being usable gives an empty string, not an
  // error; ObjectLayer reports that with the object's name.
  static std::string KindOf(const json& o) {
    // Tiled 1.9 renamed an object's "type" to "class"; maps from either version work.
    if (o.contains("class") && o["class"].is_string() && !o["class"].get<std::string>().empty())
      return o["class"].get<std::string>();
    if (o.contains("type") && o["type"].is_string()) return o["type"].get<std::string>();
    return "";
  }

  // An unnamed object is called after the last part of its class and its id: "Level/Coin" with id
  // 7 gives "Coin 7", and no class gives "Object 7". CollectObjects and ObjectLayer both call this
  // and must get the same name, since Template looks its object up by it.
  std::string NameOf(const json& o) const {
    std::string name = Text(o, "name", "");
    if (!name.empty()) return name;
    std::string kind = KindOf(o);
    if (const auto slash = kind.rfind('/'); slash != std::string::npos) kind = kind.substr(slash + 1);
    const std::string label = (kind.empty() ? "Object" : kind);
    return label + " " + std::to_string(Int(o, "id", 0, label));
  }

  // One tile is one scene unit, across and down, whatever its size in pixels.
  float X(double px) const { return static_cast<float>(px / tileW_); }
  // Tiled counts y downwards from the top edge, the scene upwards from the bottom. In a map 20
  // tiles high with 32-pixel tiles, y 64 gives 20 - 2 = 18.
  float Y(double py) const { return static_cast<float>(height_ - py / tileH_); }

  // Returns a copy of the first property with this name, or nothing.
  std::optional<json> Prop(const json& props, const std::string& name) const {
    for (const auto& p : props)
      if (Text(p, "name", "") == name) return p;
    return std::nullopt;
  }

  // A Tiled property value as a scene value.
  json Value(const std::string& object, const json& p) const {
    const std::string name = Text(p, "name", "", object);
    const std::string type = Text(p, "type", "string", object);
    const json& v = ValueOf(object, p);
    if (type == "object") {
      const std::optional<int> ref = eng::ContentInt(v);
      if (!ref) Fail(object, name, "expected an object id, got " + v.dump());
      const int id = *ref;
      // Id 0 stands for no object. Other ids become the object's name, which Lookup accepts as a
      // path; `byId_` must be complete by then, hence the earlier pass.
      if (id == 0) return nullptr;
      auto it = byId_.find(id);
      if (it == byId_.end()) Fail(object, name, "names object " + std::to_string(id) + ", which is not in the map");
      return it->second;
    }
    if (type == "color") {
      // Tiled writes #AARRGGBB; scenes take #RRGGBBAA.
      if (!v.is_string()) Fail(object, name, "expected a colour, got " + v.dump());
      std::string s = v.get<std::string>();
      // "#80FF0000" becomes "#FF000080": the colour digits from position 3, then the two alpha
      // digits. Text of another length is passed on as it is.
      if (s.size() == 9) return "#" + s.substr(3) + s.substr(1, 2);
      return s;
    }
    if (type == "string" && v.is_string()) {
      const std::string s = v.get<std::string>();
      // Lets a text property carry a list or an object: "[1, 2]" arrives as an array of two
      // numbers. The price is that ordinary text cannot begin with these brackets.
      if (!s.empty() && (s[0] == '[' || s[0] == '{')) {
        std::string why;
        std::optional<json> parsed = eng::ParseContentJson(s, why);
        if (!parsed) Fail(object, name, "starts like a JSON list or object but is not one: " + why);
        return *parsed;
      }
    }
    return v;
  }

  // The scene or template object a path names: {"components": ..., "children": ...}, with the
  // components of a template copy's root merged in.
  std::optional<json> Lookup(const std::string& path) const {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
      if (c == '/') {
        parts.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // The last part is added even when empty, so `parts[0]` exists for an empty path too.
    parts.push_back(cur);
    json node;
    if (auto it = sceneRoots_.find(parts[0]); it != sceneRoots_.end()) {
      node = *it->second;
    } else if (auto m = mapObjects_.find(parts[0]); m != mapObjects_.end()) {
      const std::string kind = KindOf(*m->second);
      // A trigger area has no template to look in. The empty component list makes Answers refuse
      // it as a receiver.
      if (kind == "Trigger") return json{{"components", json::array()}};
      node = json{{"template", kind}};
    } else {
      return std::nullopt;
    }
    // Each round first expands the node if it is a template copy, then steps down to the next
    // part. For "Door/Lamp", round 0 expands Door and finds Lamp; round 1 expands Lamp if needed
    // and returns it.
    for (size_t i = 0;; ++i) {
      if (node.contains("template") && node["template"].is_string()) {
        const json* t = eng::LoadTemplateDocument(node["template"].get<std::string>());
        if (!t) return std::nullopt;
        json merged = *t;
        // Children added by the copy go behind the template's own. The search below takes the
        // first match, so a template child hides an added one of the same name.
        if (node.contains("children")) for (const auto& c : node["children"]) merged["children"].push_back(c);
        node = merged;
      }
      if (i + 1 == parts.size()) return node;
      bool found = false;
      for (const auto& c : Array(node, "children"))
        if (c.value("name", "") == parts[i + 1]) {
          // `c` lies inside `node`; the assignment takes its argument by value, so the copy is
          // made before the old content goes. The array being looped over is then gone, and the
          // loop must be left at once.
          node = c;
          found = true;
          break;
        }
      if (!found) return std::nullopt;
    }
  }

  // Looks at the node's own components, not at its children's. A component whose type the registry
  // does not know is passed over.
  static bool Answers(const json& node, const std::string& op) {
    for (const auto& c : Array(node, "components")) {
      const eng::TypeInfo* t = eng::Registry::Get().Find(c.value("type", ""));
      if (t && t->FindOp(op)) return true;
    }
    return false;
  }

  // Emits the layers in file order. `z` is inherited and replaced, not summed: in a group with z
  // 5, a layer without the property lies at 5 and one with z 2 lies at 2. Layers of other types
  // are skipped.
  void ReadLayers(const json& layers, float z) {
    if (++layerDepth_ > 64) Fail("", "layers", "groups nested more than 64 deep");
    for (const auto& layer : layers) {
      const std::string lname = Text(layer, "name", "");
      where_ = lname;
      const std::string type = Text(layer, "type", "", lname);
      const json& props = Array(layer, "properties");
      float lz = z;
      if (auto p = Prop(props, "z")) lz = FloatValue(lname, *p);
      if (type == "group") ReadLayers(Array(layer, "layers"), lz);
      else if (type == "tilelayer") TileLayer(layer, props, lz);
      else if (type == "objectgroup") ObjectLayer(layer, lz);
    }
    --layerDepth_;
  }

  // Emits one root with a sprite child for each filled cell and, unless "collide" is false, a
  // second root with the ground boxes. An empty cell gives neither.
  void TileLayer(const json& layer, const json& props, float z) {
    const std::string lname = Text(layer, "name", "Tiles");
    if (layer.contains("encoding") && layer["encoding"] != "csv")
      Fail(lname, "encoding", "save tile layers as CSV (Map > Map Properties > Tile Layer Format)");
    if (layer.contains("chunks")) Fail(lname, "chunks", "infinite maps are not read");
    const json& data = Array(layer, "data");
    const int w = Int(layer, "width", width_, lname), h = Int(layer, "height", height_, lname);
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxTiles) Fail(lname, "width", "a layer needs a sane size");
    // Columns and rows are worked out from the index alone, so a list of another length would
    // shift tiles into wrong cells.
    if (static_cast<long long>(data.size()) != static_cast<long long>(w) * h)
      Fail(lname, "data", "tile count does not match the layer's size");
    bool collide = true;
    if (auto p = Prop(props, "collide")) {
      if (!ValueOf(lname, *p).is_boolean()) Fail(lname, "collide", "expected true or false");
      collide = ValueOf(lname, *p).get<bool>();
    }
    int order = 0;
    if (auto p = Prop(props, "SortingOrder")) {
      const std::optional<int> v = eng::ContentInt(ValueOf(lname, *p));
      if (!v) Fail(lname, "SortingOrder", "expected a whole number");
      order = *v;
    }
    const bool shown = Bool(layer, "visible", true, lname);

    json tiles = json::array();
    std::vector<bool> solid(data.size(), false);
    for (size_t i = 0; i < data.size(); ++i) {
      // Ids are read unsigned and up to 32 bits, because a flipped tile has its top bits set and
      // would not fit an int until the flags are masked off.
      if (!data[i].is_number_unsigned() || data[i].get<std::uint64_t>() > 0xFFFFFFFFu)
        Fail(lname, "data", "expected tile ids, got " + data[i].dump());
      // 0x80000005 is looked up as tile 5. The flags are dropped here, so the sprite is placed
      // without flip or rotation.
      const std::uint32_t gid = data[i].get<std::uint32_t>() & ~kFlagMask;
      if (gid == 0) continue;
      auto it = sprites_.find(static_cast<int>(gid));
      if (it == sprites_.end()) Fail(lname, "data", "tile " + std::to_string(gid) + " is in no tileset");
      solid[i] = true;
      // Cells run row by row from the top left: index 23 in a layer 10 wide is column 3, row 2. In
      // a map 20 high its centre is (3.5, 17.5).
      const int col = static_cast<int>(i) % w, row = static_cast<int>(i) / w;
      tiles.push_back({{"name", std::to_string(col) + "_" + std::to_string(row)},
                       {"position", {col + 0.5f, height_ - row - 0.5f, 0}},
                       // A hair larger than its cell: neighbours overlap, so no seam shows
                       // between them at any zoom, where edge smoothing would leave one.
                       {"components", {{{"type", "SpriteRenderer"}, {"Sprite", it->second}, {"SortingOrder", order},
                                        {"Size", {kTileOverlap, kTileOverlap}}}}}});
    }
    json root = {{"name", lname}, {"position", {0, 0, z}}, {"children", tiles}};
    // Hiding a layer switches off its pictures only. The boxes go under a separate root, so a
    // hidden layer still collides.
    if (!shown) root["active"] = false;
    out_.push_back(root);
    if (!collide) return;
    json boxes = json::array();
    int n = 0;
    // Merged boxes keep the number of colliders down and leave no inner edges within a run. A
    // rectangle at column 2, row 4, of 3 by 2 tiles, in a map 20 high, has its centre at (3.5,
    // 15).
    for (const TileRect& r : MergeSolids(solid, w)) {
      boxes.push_back({{"name", "Box_" + std::to_string(n++)},
                       {"tag", "Ground"},
                       {"position", {r.col + r.cols / 2.0f, height_ - r.row - r.rows / 2.0f, 0}},
                       {"components", {{{"type", "BoxCollider2D"}, {"Size", {r.cols, r.rows}}}}}});
    }
    out_.push_back({{"name", lname + "_Ground"}, {"tag", "Ground"}, {"children", boxes}});
  }

  // Places each object of the layer. Trigger or Template builds the entry; name, visibility and
  // final position are set here afterwards.
  void ObjectLayer(const json& layer, float z) {
    for (const auto& o : Array(layer, "objects")) {
      const std::string name = NameOf(o);
      where_ = name;
      const std::string kind = KindOf(o);
      if (o.contains("template")) Fail(name, "template", "Tiled object templates (.tx) are not read; set the object's class");
      if (kind.empty()) Fail(name, "class", "no class: set it to a template path such as Level/Coin, or Trigger");
      const double w = Number(o, "width", 0.0, name), h = Number(o, "height", 0.0, name);
      // Points, ellipses and objects without both sizes are no areas: their x and y are used
      // directly as the position, with no step to a centre.
      const bool area = w > 0 && h > 0 && !Bool(o, "point", false, name) && !Bool(o, "ellipse", false, name);
      double cx = Number(o, "x", 0.0, name), cy = Number(o, "y", 0.0, name);
      if (area && o.contains("gid")) {
        cx += w / 2;  // a tile object stands on its bottom-left corner
        cy -= h / 2;
      } else if (area) {
        // A rectangle is given by its top-left corner, a scene object by its centre. With 32-pixel
        // tiles and a map 20 high, a 32 by 64 rectangle at (64, 32) has its centre at (80, 64),
        // which is (2.5, 18) in the scene.
        cx += w / 2;
        cy += h / 2;
      }
      json pos = {X(cx), Y(cy), z};
      const json& props = Array(o, "properties");
      json entry = kind == "Trigger" ? Trigger(o, name, props, w, h) : Template(o, name, kind, props, w, h, area);
      entry["name"] = name;
      // A hidden object is inactive even if its "active" property says otherwise; a visible one
      // leaves that property in force.
      if (!Bool(o, "visible", true, name)) entry["active"] = false;
      // Only the z of an entry's position is kept, the one set by a "z" property, and it wins over
      // the layer's. Its x and y are placeholders.
      if (entry.contains("position")) pos[2] = entry["position"][2];
      entry["position"] = pos;
      out_.push_back(entry);
    }
  }

  // Builds a trigger box with a sending component. The message is checked against the receiver's
  // registered operations here, so a misspelt name stops the load instead of failing when the area
  // is entered.
  json Trigger(const json& o, const std::string& name, const json& props, double w, double h) {
    if (!(w > 0 && h > 0)) Fail(name, "", "a trigger area needs a rectangle");
    std::string message;
    json receiver, arg;
    bool hasArg = false;
    for (const auto& p : props) {
      const std::string pn = Text(p, "name", "", name);
      what_ = pn;
      if (pn == "message") {
        if (!ValueOf(name, p).is_string()) Fail(name, pn, "expected the name of an operation");
        message = ValueOf(name, p).get<std::string>();
      } else if (pn == "receiver") {
        receiver = Value(name, p);
      } else if (pn == "arg") {
        // An object argument is wrapped as {"object": name}, which keeps it apart from a text
        // argument with the same wording.
        arg = Text(p, "type", "", name) == "object" ? json{{"object", Value(name, p)}} : Value(name, p);
        hasArg = true;
      } else {
        Fail(name, pn, "a trigger takes message, receiver and arg");
      }
    }
    if (message.empty()) Fail(name, "message", "a trigger needs the message it sends");
    (void)o;
    json collider = {{"type", "BoxCollider2D"}, {"IsTrigger", true}, {"Size", {w / tileW_, h / tileH_}}};
    // This covers a missing property, an object reference with id 0, which Value turns into null,
    // and empty text.
    if (receiver.is_null() || (receiver.is_string() && receiver.get<std::string>().empty())) {
      // Without a receiver the message goes to the play director, as Send2PlayManager sends it.
      const eng::TypeInfo* pm = eng::Registry::Get().Find("Play_Manager");
      if (pm && !pm->FindOp(message)) Fail(name, "message", "the play director has no operation \"" + message + "\"");
      return {{"components", {collider, {{"type", "Send2PlayManager"}, {"_Message", message}}}}};
    }
    if (!receiver.is_string()) Fail(name, "receiver", "expected an object or an object path");
    const std::string path = receiver.get<std::string>();
    // Works for receivers placed later in the map as well, because CollectObjects has already
    // recorded them.
    auto node = Lookup(path);
    if (!node) Fail(name, "receiver", "no object \"" + path + "\" in the map or the scene");
    if (!Answers(*node, message)) Fail(name, "message", "\"" + path + "\" has no operation \"" + message + "\"");
    json ev = {{"target", path}, {"op", message}};
    if (hasArg) ev["arg"] = arg;
    return {{"components", {collider, {{"type", "Send2Function"}, {"_Event", json::array({ev})}}}}};
  }

  // Makes an entry that copies a template, with the object's properties as overrides. Each
  // property must name one of the special keys or a registered field of a component the template
  // has.
  json Template(const json& o, const std::string& name, const std::string& mapKind, const json& props, double w,
                double h, bool area) {
    (void)o;
    const std::string kind = StageTemplate(mapKind);
    const json* doc = nullptr;
    try {
      doc = eng::LoadTemplateDocument(kind);
    } catch (const eng::BuildError& e) {
      Fail(name, "class", e.what());
    }
    if (!doc) Fail(name, "class", "no template \"" + kind + "\"");
    json entry = {{"template", kind}};
    json override = json::object();
    for (const auto& p : props) {
      const std::string pn = Text(p, "name", "", name);
      what_ = pn;
      const json v = Value(name, p);
      if (pn == "z") {
        entry["position"] = {0, 0, FloatValue(name, p)};
      } else if (pn == "tag") {
        entry["tag"] = v;
      } else if (pn == "scale") {
        entry["scale"] = v;
      } else if (pn == "active") {
        // Splits at the last dot, which must have text on both sides.
        // "Lamp/Bulb:SpriteRenderer.Size" gives the key "Lamp/Bulb:SpriteRenderer" and the field
        // "Size"; the colon then parts the child path from the type. Without a colon the component
        // is sought on the root.
        entry["active"] = v;
      } else if (const auto dot = pn.rfind('.'); dot != std::string::npos && dot > 0 && dot + 1 < pn.size()) {
        const std::string key = pn.substr(0, dot), field = pn.substr(dot + 1);
        // The component must be there: the builder would only say "override".
        std::string where = key, type = key;
        if (const auto colon = key.rfind(':'); colon != std::string::npos) {
          where = key.substr(0, colon);
          type = key.substr(colon + 1);
        } else {
          where.clear();
        }
        auto node = Lookup(name + (where.empty() ? "" : "/" + where));
        if (!node) Fail(name, pn, "template \"" + kind + "\" has no child \"" + where + "\"");
        bool has = false;
        for (const auto& c : Array(*node, "components")) has = has || c.value("type", "") == type;
        if (!has) Fail(name, pn, "template \"" + kind + "\" has no " + type + (where.empty() ? "" : " on " + where));
        const eng::TypeInfo* t = eng::Registry::Get().Find(type);
        if (!t || !t->FindField(field)) Fail(name, pn, type + " has no field \"" + field + "\"");
        // The key keeps its child path, so overrides for the same type on different children stay
        // apart.
        override[key][field] = v;
      } else {
        Fail(name, pn, "not a field (Type.Field or Child/Path:Type.Field), z, tag, scale or active");
      }
    }
    // An area placed with a template sizes its box, unless a property says otherwise.
    if (area) {
      // Only a box on the template's root is sized. With 32-pixel tiles, a 64 by 32 area gives
      // Size {2, 1}.
      bool box = false;
      for (const auto& c : Array(*doc, "components")) box = box || c.value("type", "") == "BoxCollider2D";
      if (box && !(override.contains("BoxCollider2D") && override["BoxCollider2D"].contains("Size")))
        override["BoxCollider2D"]["Size"] = {w / tileW_, h / tileH_};
    }
    if (!override.empty()) entry["override"] = override;
    // Build it once alone: a value of the wrong kind fails here, naming the map.
    try {
      eng::DocumentBuilder probe(file_);
      // ObjectLayer names the entry only after this returns, so the probe works on a named copy.
      json named = entry;
      named["name"] = name;
      probe.BuildRoot(named);
    } catch (const eng::BuildError& e) {
      std::string what = e.what();
      const std::string prefix = "Scene error in ";
      // The probe was given the map's file name, so only the opening words need changing. Thrown
      // directly, because Fail would add the file a second time.
      if (what.rfind(prefix, 0) == 0) what = "Map error in " + what.substr(prefix.size());
      throw eng::BuildError(what);
    }
    return entry;
  }

  const json& map_;
  std::string file_;
  std::filesystem::path dir_;
  const json& scene_;
  int width_ = 0, height_ = 0, tileW_ = 0, tileH_ = 0;
  // From global tile id to sprite path, without flags.
  std::map<int, std::string> sprites_;
  std::string tileStage_;  // the one tile folder of the map's tiles, or empty
  // This and `mapObjects_` point into the documents held by reference; neither owns what it points
  // to.
  std::map<std::string, const json*> sceneRoots_;
  std::map<std::string, const json*> mapObjects_;
  // From Tiled id to object name, for properties that refer to an object.
  std::map<int, std::string> byId_;
  std::set<std::string> names_;
  json out_ = json::array();
  std::string where_, what_;  // the object and property being read, for the last-resort error
  int layerDepth_ = 0;
};

}  // namespace

// Covers the solid cells with rectangles that do not overlap. Each row is cut into its longest
// runs, and a run extends the rectangle above it when column and width agree. Rows 110, 110, 111
// give {0, 0, 2, 2} and {0, 2, 3, 1}: two boxes for seven cells.
std::vector<TileRect> MergeSolids(const std::vector<bool>& solid, int width) {
  std::vector<TileRect> done;
  // Also keeps the division below from dividing by zero. Cells beyond the last full row are
  // ignored.
  if (width <= 0) return done;
  const int rows = static_cast<int>(solid.size()) / width;
  std::vector<TileRect> open;  // runs of the row above, still growing downwards
  for (int row = 0; row < rows; ++row) {
    std::vector<TileRect> runs;
    for (int col = 0; col < width;) {
      if (!solid[row * width + col]) {
        ++col;
        continue;
      }
      int end = col;
      while (end < width && solid[row * width + end]) ++end;
      runs.push_back({col, row, end - col, 1});
      col = end;
    }
    std::vector<TileRect> next;
    for (TileRect r : runs) {
      bool grown = false;
      for (auto it = open.begin(); it != open.end(); ++it)
        if (it->col == r.col && it->cols == r.cols) {
          // The older rectangle is taken over with its top row and made one row taller. Erasing it
          // from `open` ends the iterator's use, hence the break.
          r = *it;
          ++r.rows;
          open.erase(it);
          grown = true;
          break;
        }
      (void)grown;
      next.push_back(r);
    }
    // What is left in `open` found no matching run in this row and can grow no further.
    for (const TileRect& r : open) done.push_back(r);
    open = std::move(next);
  }
  // Rectangles that reach the bottom row are still open when the loop ends.
  for (const TileRect& r : open) done.push_back(r);
  return done;
}

json MapToObjects(const json& map, const std::string& file, const std::filesystem::path& mapDir, const json& scene) {
  return MapReader(map, file, mapDir, scene).Run();
}

// A scene without a "map" setting is left untouched. Otherwise the map is read completely before
// `doc` changes, which the reader also needs, since it holds pointers into the scene's objects.
void ExpandScene(json& doc, const std::string& sceneFile) {
  if (!doc.contains("settings") || !doc["settings"].is_object() || !doc["settings"].contains("map")) return;
  const json& m = doc["settings"]["map"];
  if (!m.is_string()) throw eng::BuildError("Scene error in " + sceneFile + ": setting \"map\": expected a resource path such as \"maps/Level_1_1\"");
  const std::string res = m.get<std::string>();
  // Used for the error text alone; the file actually read may have either extension.
  const std::string file = (eng::Resources::Root() / (res + ".json")).generic_string();
  auto path = eng::Resources::Find(res, {".json", ".tmj"});
  if (!path) throw eng::BuildError("Map error in " + file + ": no such map (setting \"map\" of " + sceneFile + ")");
  auto text = eng::Resources::ReadFile(*path);
  if (!text) throw eng::BuildError("Map error in " + path->generic_string() + ": cannot read the file");
  std::string why;
  std::optional<json> map = eng::ParseContentJson(*text, why);
  if (!map) throw eng::BuildError("Map error in " + path->generic_string() + ": " + why);
  json objects = MapToObjects(*map, path->generic_string(), path->parent_path(), doc);
  // The level's medal times live in its map; the scene carries them in its settings, so a
  // level started without the menu still judges its clear by them.
  if (map->contains("properties") && (*map)["properties"].is_array())
    for (const json& p : (*map)["properties"]) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value")) continue;
      const std::string name = p["name"].get<std::string>();
      // Only whole numbers under names that start with "ClearTime_" are copied, and a value the
      // scene sets itself wins.
      if (name.rfind("ClearTime_", 0) == 0 && p["value"].is_number_integer() && !doc["settings"].contains(name))
        doc["settings"][name] = p["value"];
    }
  if (!doc.contains("objects") || !doc["objects"].is_array()) return;  // the builder reports it
  for (auto& o : objects) doc["objects"].push_back(std::move(o));
}

}  // namespace tiled

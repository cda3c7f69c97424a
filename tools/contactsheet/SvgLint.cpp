/*
 * Checks SVG text in one forward pass and gathers the problems as lines of text. A scanner hands
 * over one tag at a time, and LintSvg tests it against the allowed elements and attributes while
 * keeping a stack of open elements with a matching stack of transforms. Shapes inside faded groups
 * are reduced to page boxes, which are compared when the group closes. References to gradients are
 * only collected on the way and looked up at the end, so a gradient may be defined after its first
 * use. A scanning fault or a wrongly nested tag stops the pass; other problems pile up.
 */
#include "tools/contactsheet/SvgLint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace contactsheet {
namespace {

// Everything nanosvg draws and nothing more.
const std::set<std::string> kElements = {"svg",  "g",        "defs",    "path",           "rect",
                                         "circle", "ellipse", "line",   "polyline",       "polygon",
                                         "linearGradient",    "radialGradient", "stop"};
// Attributes that name features nanosvg lacks or references outside the file.
const std::set<std::string> kForbiddenAttrs = {"class", "style",     "href",      "xlink:href",
                                               "filter", "mask",     "clip-path", "font-family"};

// One tag as ReadTag leaves it. The attribute values are the raw text between the quotes, with
// entities left undecoded, and the line is the one its '<' stands on.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attrs;
  bool closing = false, selfClosing = false;
  int line = 1;
};

// Walks the text from one '<' to the next. Next returns false both at the end and on a fault, so
// the caller tells them apart by whether the fault text is still empty.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : s_(text) {}

  // Next tag, skipping text, comments and declarations; false at the end or on a fault.
  bool Next(Tag& tag, std::string& fault) {
    while (true) {
      size_t lt = s_.find('<', pos_);
      if (lt == std::string::npos) return false;
      CountLines(lt);
      // This test must come before the one for "<!", which would match a comment too and end it at
      // the first '>', even one inside the comment's words.
      if (s_.compare(lt, 4, "<!--") == 0) {
        size_t end = s_.find("-->", lt);
        if (end == std::string::npos) return Fail(fault, "comment never closed");
        pos_ = end + 3;
        continue;
      }
      if (s_.compare(lt, 2, "<?") == 0 || s_.compare(lt, 2, "<!") == 0) {
        size_t end = s_.find('>', lt);
        if (end == std::string::npos) return Fail(fault, "declaration never closed");
        pos_ = end + 1;
        continue;
      }
      return ReadTag(lt, tag, fault);
    }
  }

 private:
  bool Fail(std::string& fault, const std::string& what) {
    fault = "line " + std::to_string(line_) + ": " + what;
    return false;
  }
  // Counts on from where the last call stopped, so no newline is counted twice. It runs only up to
  // a '<', so a fault inside a tag carries the line where that tag begins, not the line of the bad
  // attribute.
  void CountLines(size_t upTo) {
    for (; counted_ < upTo; ++counted_)
      if (s_[counted_] == '\n') ++line_;
  }
  void SkipSpace(size_t& i) const {
    while (i < s_.size() && std::isspace(static_cast<unsigned char>(s_[i]))) ++i;
  }
  // Returns an empty string and leaves the index where it was when no name character stands there;
  // ReadTag turns that into a fault, which also keeps its loop from spinning in place.
  std::string Name(size_t& i) const {
    size_t start = i;
    while (i < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i])) || s_[i] == ':' || s_[i] == '-' ||
                             s_[i] == '_'))
      ++i;
    return s_.substr(start, i - start);
  }
  bool ReadTag(size_t lt, Tag& tag, std::string& fault) {
    tag = Tag{};
    tag.line = line_;
    size_t i = lt + 1;
    if (i < s_.size() && s_[i] == '/') {
      tag.closing = true;
      ++i;
    }
    tag.name = Name(i);
    if (tag.name.empty()) return Fail(fault, "a '<' that starts no tag");
    while (true) {
      SkipSpace(i);
      if (i >= s_.size()) return Fail(fault, "<" + tag.name + "> never closed");
      if (s_[i] == '>') break;
      if (s_.compare(i, 2, "/>") == 0) {
        tag.selfClosing = true;
        // Steps onto the '>' so that both ways out of the loop leave the index there, and one step
        // more is the start of the next search.
        ++i;
        break;
      }
      std::string attr = Name(i);
      if (attr.empty()) return Fail(fault, "stray character in <" + tag.name + ">");
      SkipSpace(i);
      if (i >= s_.size() || s_[i] != '=') return Fail(fault, "attribute " + attr + " has no value");
      ++i;
      SkipSpace(i);
      if (i >= s_.size() || (s_[i] != '"' && s_[i] != '\'')) return Fail(fault, "attribute " + attr + " is not quoted");
      char q = s_[i++];
      // Looks only for the same quote that opened the value, so a '>' or the other kind of quote
      // inside it does not end the tag.
      size_t end = s_.find(q, i);
      if (end == std::string::npos) return Fail(fault, "attribute " + attr + " never closed");
      if (tag.attrs.count(attr)) return Fail(fault, "attribute " + attr + " given twice in <" + tag.name + ">");
      tag.attrs[attr] = s_.substr(i, end - i);
      i = end + 1;
    }
    pos_ = i + 1;
    return true;
  }

  // A reference, not a copy: the text must outlive the scanner, as it does within LintSvg.
  const std::string& s_;
  size_t pos_ = 0, counted_ = 0;
  int line_ = 1;
};

// Takes a number that fills the whole text or is followed by exactly "px": "64" and "64px" pass,
// while "64%", "64 px" and an empty text fail.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end != text.c_str() && (*end == '\0' || std::string(end) == "px");
}

void CheckRoot(const Tag& tag, SvgSize& size, std::vector<std::string>& problems) {
  auto need = [&](const char* a) {
    if (!tag.attrs.count(a)) problems.push_back(std::string("root <svg> has no ") + a);
  };
  need("width");
  need("height");
  need("viewBox");
  if (!tag.attrs.count("xmlns") || tag.attrs.at("xmlns") != "http://www.w3.org/2000/svg")
    problems.push_back("root <svg> lacks xmlns=\"http://www.w3.org/2000/svg\"");
  // What is missing has been reported by now; going on would make at() throw. The size keeps the
  // caller's values in this case.
  if (!tag.attrs.count("width") || !tag.attrs.count("height") || !tag.attrs.count("viewBox")) return;
  if (!ParseNumber(tag.attrs.at("width"), size.width) || !ParseNumber(tag.attrs.at("height"), size.height) ||
      size.width <= 0 || size.height <= 0) {
    problems.push_back("root width and height must be positive pixel numbers");
    return;
  }
  // Extraction splits on white space, and the origin is read but not compared. With width="64px"
  // the last pair must start with 64, since the unit is already gone from the parsed size.
  std::istringstream vb(tag.attrs.at("viewBox"));
  double x, y, w, h;
  if (!(vb >> x >> y >> w >> h))
    problems.push_back("viewBox is not four numbers");
  else if (w != size.width || h != size.height)
    problems.push_back("viewBox size differs from width x height, so art pixels would not be canvas pixels");
}

// nanosvg reads a bare number in a bounding-box gradient as pixels, not as a fraction of
// the shape, which paints the whole shape in one end colour; percentages work.
void CheckGradientUnits(const Tag& tag, const std::string& at, std::vector<std::string>& problems) {
  auto units = tag.attrs.find("gradientUnits");
  if (units != tag.attrs.end() && units->second == "userSpaceOnUse") return;
  for (const char* a : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
    auto it = tag.attrs.find(a);
    // The test for empty has to come first, as back() on an empty string is undefined. So x2="1"
    // is reported and x2="100%" is not.
    if (it != tag.attrs.end() && (it->second.empty() || it->second.back() != '%'))
      problems.push_back(at + "gradient " + a + "=\"" + it->second +
                         "\" must be a percentage (or use gradientUnits=\"userSpaceOnUse\")");
  }
}

// Ids that url(#...) in `value` points at.
std::vector<std::string> UrlRefs(const std::string& value) {
  std::vector<std::string> out;
  for (size_t p = value.find("url("); p != std::string::npos; p = value.find("url(", p + 4)) {
    size_t close = value.find(')', p);
    std::string inner = value.substr(p + 4, close == std::string::npos ? std::string::npos : close - p - 4);
    // For "url(#sky)" this adds "sky". A target that does not start with '#' adds an empty string,
    // which LintSvg reports as pointing outside the file.
    out.push_back(inner.empty() || inner[0] != '#' ? "" : inner.substr(1));
  }
  return out;
}


// Scale-and-move transforms, the only kind the art uses besides rotate(0); a real rotation
// makes the shape's place unknown.
struct Affine {
  // A point is scaled first and then moved. Once known is false the numbers mean nothing, and Then
  // carries that down to everything nested inside.
  double sx = 1, sy = 1, tx = 0, ty = 0;
  bool known = true;
  void Apply(double& x, double& y) const {
    x = tx + sx * x;
    y = ty + sy * y;
  }
  Affine Then(const Affine& inner) const {  // this after inner
    Affine a;
    a.sx = sx * inner.sx;
    a.sy = sy * inner.sy;
    // The inner move is stretched by the outer scale: translate(10) scale(2) around translate(3)
    // gives 10 + 2 * 3 = 16.
    a.tx = tx + sx * inner.tx;
    a.ty = ty + sy * inner.ty;
    a.known = known && inner.known;
    return a;
  }
};

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  while (*p) {
    if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.' || *p == '+') {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

// Steps are joined left to right, so the last one written acts on the point first: "translate(10)
// scale(2)" takes x = 3 to 16. An unlisted kind, or a rotation other than 0, makes the result
// unknown.
Affine ParseTransform(const std::string& text) {
  Affine total;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('(', i);
    if (open == std::string::npos) break;
    const size_t close = text.find(')', open);
    if (close == std::string::npos) break;
    std::string name = text.substr(i, open - i);
    name.erase(0, name.find_first_not_of(" ,"));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::vector<double> v = Numbers(text.substr(open + 1, close - open - 1));
    Affine step;
    if (name == "translate" && !v.empty()) {
      step.tx = v[0];
      step.ty = v.size() > 1 ? v[1] : 0;
    } else if (name == "scale" && !v.empty()) {
      step.sx = v[0];
      step.sy = v.size() > 1 ? v[1] : v[0];
    } else if (name == "rotate") {
      step.known = !v.empty() && v[0] == 0;
    } else {
      step.known = false;
    }
    total = total.Then(step);
    i = close + 1;
  }
  return total;
}

// When known is false the corners are only fillers and must not be compared.
struct Box {
  double x0, y0, x1, y1;
  bool known;
};

// The shape's bounds on the page, its stroke included; unknown for what cannot be read simply.
Box ShapeBox(const Tag& tag, const Affine& to) {
  auto num = [&](const char* a) {
    auto it = tag.attrs.find(a);
    return it == tag.attrs.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
  };
  std::vector<double> xy;
  if (tag.name == "circle") {
    xy = {num("cx") - num("r"), num("cy") - num("r"), num("cx") + num("r"), num("cy") + num("r")};
  } else if (tag.name == "ellipse") {
    xy = {num("cx") - num("rx"), num("cy") - num("ry"), num("cx") + num("rx"), num("cy") + num("ry")};
  } else if (tag.name == "rect") {
    xy = {num("x"), num("y"), num("x") + num("width"), num("y") + num("height")};
  } else if (tag.name == "line") {
    xy = {num("x1"), num("y1"), num("x2"), num("y2")};
  } else {
    const auto d = tag.attrs.find(tag.name == "path" ? "d" : "points");
    if (d == tag.attrs.end()) return {0, 0, 0, 0, false};
    // Absolute moves, lines and curves list plain points; anything else is left unread.
    for (char c : d->second)
      if (std::isalpha(static_cast<unsigned char>(c)) && !std::strchr("MLCQSTZ", c)) return {0, 0, 0, 0, false};
    // Control points of curves count as plain points, so a box can be larger than the curve drawn.
    // An exponent such as "1e3" holds a letter outside the list and leaves the shape unknown.
    xy = Numbers(d->second);
    if (xy.size() < 2) return {0, 0, 0, 0, false};
  }
  if (!to.known) return {0, 0, 0, 0, false};
  Box b{1e300, 1e300, -1e300, -1e300, true};
  const auto stroke = tag.attrs.find("stroke");
  const double half = stroke != tag.attrs.end() && stroke->second != "none" ? num("stroke-width") / 2 : 0;
  // Each pair is transformed before the minimum and maximum are taken, so a negative scale that
  // swaps the corners still gives an ordered box.
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    double x = xy[i], y = xy[i + 1];
    to.Apply(x, y);
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
  }
  // Half the stroke lies outside the outline on each side, scaled with the shape: stroke-width 4
  // under scale(2) adds 4 on every side. The absolute value keeps a mirrored shape from shrinking
  // its box.
  const double hx = half * std::abs(to.sx), hy = half * std::abs(to.sy);
  return {b.x0 - hx, b.y0 - hy, b.x1 + hx, b.y1 + hy, true};
}

// An unknown box counts as overlapping, so doubt leads to a report. Boxes that merely share an
// edge do not overlap.
bool Overlap(const Box& a, const Box& b) {
  if (!a.known || !b.known) return true;
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool IsShape(const std::string& name) {
  return name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
         name == "polyline" || name == "polygon";
}

}  // namespace

std::vector<std::string> LintSvg(const std::string& text, SvgSize& size) {
  std::vector<std::string> problems;
  Scanner scanner(text);
  std::vector<std::string> open;
  std::set<std::string> gradientIds;
  std::vector<std::pair<int, std::string>> refs;  // line, id
  bool sawRoot = false;
  // Groups with an opacity: the game's loader fades each shape in them on its own, so shapes
  // that overlap show through one another where a browser would fade the group as one.
  struct FadedGroup {
    // The length of the open stack once the group itself is on it, which is how its closing tag is
    // recognised.
    size_t depth;
    int line;
    std::vector<Box> shapes;
  };
  std::vector<FadedGroup> faded;
  // Starts with the identity for the page and stays one longer than the open stack, so back() is
  // valid even outside the root.
  std::vector<Affine> transforms{Affine{}};  // one per open element
  Tag tag;
  std::string fault;
  while (scanner.Next(tag, fault)) {
    const std::string at = "line " + std::to_string(tag.line) + ": ";
    if (tag.closing) {
      if (open.empty() || open.back() != tag.name) {
        problems.push_back(at + "</" + tag.name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">"));
        // With the nesting broken, later depths and transforms would be wrong, so the check ends
        // here and the collected references are not looked up.
        return problems;
      }
      // Must run before the pop, while the stack still counts the group. A faded group directly
      // under the root has depth 2, and the stack holds two names when its closing tag arrives.
      if (!faded.empty() && faded.back().depth == open.size()) {
        const FadedGroup& g = faded.back();
        bool overlapping = false;
        for (size_t i = 0; i < g.shapes.size() && !overlapping; ++i)
          for (size_t j = i + 1; j < g.shapes.size() && !overlapping; ++j) overlapping = Overlap(g.shapes[i], g.shapes[j]);
        if (overlapping)
          problems.push_back("line " + std::to_string(g.line) +
                             ": opacity on a group of overlapping shapes; the game fades each shape alone, so their "
                             "outlines show through: put the opacity on the shapes, or draw them without it");
        faded.pop_back();
      }
      open.pop_back();
      transforms.pop_back();
      continue;
    }
    const auto tr = tag.attrs.find("transform");
    const Affine here = transforms.back().Then(tr == tag.attrs.end() ? Affine{} : ParseTransform(tr->second));
    // A shape joins every faded group around it, not just the innermost, since outer groups fade
    // it too.
    if (IsShape(tag.name))
      for (FadedGroup& g : faded) g.shapes.push_back(ShapeBox(tag, here));
    if (tag.name == "g" && !tag.selfClosing && tag.attrs.count("opacity") &&
        std::strtod(tag.attrs.at("opacity").c_str(), nullptr) < 1)
      faded.push_back({open.size() + 1, tag.line, {}});
    if (!sawRoot) {
      if (tag.name != "svg") {
        problems.push_back(at + "the first element is <" + tag.name + ">, not <svg>");
        return problems;
      }
      sawRoot = true;
      CheckRoot(tag, size, problems);
    } else if (open.empty()) {
      problems.push_back(at + "<" + tag.name + "> after the root element ended");
    }
    if (!kElements.count(tag.name)) problems.push_back(at + "<" + tag.name + "> is not drawn by the game's loader");
    for (const auto& [name, value] : tag.attrs) {
      if (kForbiddenAttrs.count(name)) problems.push_back(at + "attribute " + name + " is not allowed");
      for (const std::string& id : UrlRefs(value)) refs.push_back({tag.line, id});
    }
    if (tag.name == "linearGradient" || tag.name == "radialGradient") {
      if (tag.attrs.count("id")) gradientIds.insert(tag.attrs.at("id"));
      CheckGradientUnits(tag, at, problems);
    }
    if (!tag.selfClosing) {
      open.push_back(tag.name);
      transforms.push_back(here);
    }
  }
  if (!fault.empty()) problems.push_back(fault);
  if (!sawRoot) problems.push_back("no <svg> element");
  // Names only the innermost open element. A scanning fault leaves elements open as well, so this
  // line can follow the fault's own.
  if (!open.empty()) problems.push_back("<" + open.back() + "> is never closed");
  for (const auto& [line, id] : refs) {
    if (id.empty())
      problems.push_back("line " + std::to_string(line) + ": url() must point at a gradient in this file");
    else if (!gradientIds.count(id))
      problems.push_back("line " + std::to_string(line) + ": url(#" + id + ") names no gradient of this file");
  }
  return problems;
}

}  // namespace contactsheet

/*
 * Walks SVG text once, tag by tag, and collects messages about markup that falls outside the
 * subset nanosvg draws. Scanner cuts the text into tags and keeps the reading position, while
 * LintSvg pulls the tags one at a time, keeps a stack of open elements and runs the root, element,
 * attribute and gradient checks on each. References to gradients are gathered on the way and
 * judged after the last tag, since a shape may come before the gradient it names. A wrong first
 * element or a mismatched end tag stops the walk at once; other problems add up.
 */
#include "tools/contactsheet/SvgLint.h"

#include <cctype>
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

// One start or end tag. Values in attrs are the raw text between the quotes, with entities such as
// &amp; left undecoded, and line is where the '<' stands, so a tag spread over several lines is
// reported at its start.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attrs;
  bool closing = false, selfClosing = false;
  int line = 1;
};

// Reads forward only and builds no tree. It holds a reference to the text, so that string must
// outlive the scanner.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : s_(text) {}

  // Next tag, skipping text, comments and declarations; false at the end or on a fault.
  bool Next(Tag& tag, std::string& fault) {
    while (true) {
      size_t lt = s_.find('<', pos_);
      if (lt == std::string::npos) return false;
      // Lines are counted before anything can fail, so a fault names the line of the '<' even when
      // the missing end would be far below it.
      CountLines(lt);
      // This test must come before the "<!" test, which would also match a comment and end it at
      // the first '>' inside, as in <!-- a > b -->.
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
  // The result is false in every case so that callers can return it directly. Next also returns
  // false at the plain end of the text, so only a non-empty fault tells the two apart.
  bool Fail(std::string& fault, const std::string& what) {
    fault = "line " + std::to_string(line_) + ": " + what;
    return false;
  }
  // counted_ remembers how far newlines have been counted, so no character is looked at twice
  // however many tags there are.
  void CountLines(size_t upTo) {
    for (; counted_ < upTo; ++counted_)
      if (s_[counted_] == '\n') ++line_;
  }
  void SkipSpace(size_t& i) const {
    while (i < s_.size() && std::isspace(static_cast<unsigned char>(s_[i]))) ++i;
  }
  // Leaves i on the first character after the name. An empty result means no name starts here, and
  // ReadTag turns that into a fault.
  std::string Name(size_t& i) const {
    size_t start = i;
    while (i < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i])) || s_[i] == ':' || s_[i] == '-' ||
                             s_[i] == '_'))
      ++i;
    return s_.substr(start, i - start);
  }
  bool ReadTag(size_t lt, Tag& tag, std::string& fault) {
    // The caller passes the same Tag each time, so attributes of the previous tag must be cleared
    // first.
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
        // Steps from '/' to '>', so both ways out of the loop leave i on the '>' and pos_ can be
        // set just past it.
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
      // A value runs to the same kind of quote that opened it, so it may hold the other kind, and
      // a '>' inside it does not end the tag.
      size_t end = s_.find(q, i);
      if (end == std::string::npos) return Fail(fault, "attribute " + attr + " never closed");
      // Without this test the map would keep just the later value, and the earlier one would
      // escape the checks.
      if (tag.attrs.count(attr)) return Fail(fault, "attribute " + attr + " given twice in <" + tag.name + ">");
      tag.attrs[attr] = s_.substr(i, end - i);
      i = end + 1;
    }
    // The position moves on only when the tag was read. After a fault the next call would find the
    // same '<' again, so the caller has to stop.
    pos_ = i + 1;
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0, counted_ = 0;
  int line_ = 1;
};

// Accepts "64" and "64px", but not "", "64%" or "4em". strtod leaves end at the start when it
// finds no number. out is overwritten even when the result is false.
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
  // The code below reads all three attributes with at(), which throws on a missing key. Their
  // absence has been reported above, and size stays as it was.
  if (!tag.attrs.count("width") || !tag.attrs.count("height") || !tag.attrs.count("viewBox")) return;
  if (!ParseNumber(tag.attrs.at("width"), size.width) || !ParseNumber(tag.attrs.at("height"), size.height) ||
      size.width <= 0 || size.height <= 0) {
    problems.push_back("root width and height must be positive pixel numbers");
    return;
  }
  // With width 64 and height 48, "0 0 64 48" passes and "0 0 128 96" is reported. The first two
  // numbers are read but not compared.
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
    // A missing attribute is skipped, x2="100%" passes and x2="1" is reported. The test for empty
    // comes first because back() on an empty string is undefined.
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
    // For "url(#sky)" p is 0 and close is 8, so 4 characters are taken: "#sky". Without a ')' the
    // rest of the value is taken.
    std::string inner = value.substr(p + 4, close == std::string::npos ? std::string::npos : close - p - 4);
    // An empty entry stands for a target that is not a local id, such as url(other.svg). LintSvg
    // gives those their own message.
    out.push_back(inner.empty() || inner[0] != '#' ? "" : inner.substr(1));
  }
  return out;
}

}  // namespace

std::vector<std::string> LintSvg(const std::string& text, SvgSize& size) {
  std::vector<std::string> problems;
  Scanner scanner(text);
  std::vector<std::string> open;
  std::set<std::string> gradientIds;
  std::vector<std::pair<int, std::string>> refs;  // line, id
  bool sawRoot = false;
  Tag tag;
  std::string fault;
  while (scanner.Next(tag, fault)) {
    const std::string at = "line " + std::to_string(tag.line) + ": ";
    if (tag.closing) {
      // After a mismatch the stack no longer describes the nesting, so the walk ends here rather
      // than piling up follow-on messages. The gathered references are not judged in that case.
      if (open.empty() || open.back() != tag.name) {
        problems.push_back(at + "</" + tag.name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">"));
        return problems;
      }
      open.pop_back();
      continue;
    }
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
      // Ids are collected from gradients alone, so a url(#...) that names the id of a shape is
      // reported too.
      if (tag.attrs.count("id")) gradientIds.insert(tag.attrs.at("id"));
      CheckGradientUnits(tag, at, problems);
    }
    // A self-closed tag gets no end tag, so it must stay off the stack. A self-closed root
    // therefore counts as ended already.
    if (!tag.selfClosing) open.push_back(tag.name);
  }
  if (!fault.empty()) problems.push_back(fault);
  if (!sawRoot) problems.push_back("no <svg> element");
  // Names the innermost open element only, even when several are open.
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

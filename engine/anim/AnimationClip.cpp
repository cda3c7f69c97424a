/*
 * Turns a JSON clip document into an AnimationClip and samples the tracks by time. ParseClip walks
 * the document from the top and hands each part to a reader together with that part's place as
 * text, so a fault leaves as a ClipError that names where it is. The first fault ends the parse. A
 * clip that comes back therefore has its keys in time order and one value per key, in the list
 * that the track's property uses. StepIndex, VectorAt and NumberAt rely on this and check nothing
 * themselves.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/reflect/ContentJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace eng {
using json = nlohmann::json;

namespace {

// An empty `where` stands for the document as a whole; the message then goes without a place in
// front.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ClipError(where.empty() ? what : where + ": " + what);
}

// The two forms nest to build a place: At("tracks", 1) gives "tracks[1]", and At(At("tracks[1]",
// "keys"), 0) gives "tracks[1].keys[0]".
std::string At(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }
std::string At(const std::string& where, size_t index) { return fmt::format("{}[{}]", where, index); }

// Designers mistype keys; an unknown one is an error rather than a silently missing track.
void OnlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      Fail(At(where, it.key()), "unknown key");
}

// The reference points into the document, so it must not outlive it. A key that is present with
// null passes here and is left to the caller's type check.
const json& Required(const json& obj, const char* key, const std::string& where) {
  if (!obj.contains(key)) Fail(where, std::string("needs \"") + key + "\"");
  return obj[key];
}

// Two steps, because being a JSON number is not enough: ContentFloat can still give nothing, and
// that is reported here rather than stored.
float Number(const json& j, const std::string& where) {
  if (!j.is_number()) Fail(where, "expected a number, got " + j.dump());
  const std::optional<float> v = ContentFloat(j);
  if (!v) Fail(where, "a number too large, got " + j.dump());
  return *v;
}

float Time(const json& j, const std::string& where) {
  const float t = Number(j, where);
  if (t < 0) Fail(where, fmt::format("a time cannot be negative ({})", t));
  return t;
}

std::string Sprite(const json& j, const std::string& where) {
  if (!j.is_string() || j.get<std::string>().empty()) Fail(where, "expected a sprite path, got " + j.dump());
  return j.get<std::string>();
}

const json& List(const json& j, const std::string& where) {
  if (!j.is_array()) Fail(where, "expected a list, got " + j.dump());
  return j;
}

// [x, y] or [x, y, z]; a plain number for a uniform scale (x and y).
Vec3 VectorValue(const json& j, bool allowNumber, bool& twoComponents, const std::string& where) {
  // A scale of 2 becomes {2, 2, 0} with twoComponents set. The 0 is only a filler: the track then
  // gets keepZ, and the animator puts the object's own depth in its place.
  if (allowNumber && j.is_number()) {
    twoComponents = true;
    const float v = Number(j, where);
    return {v, v, 0};
  }
  if (!j.is_array() || (j.size() != 2 && j.size() != 3))
    Fail(where, std::string("expected [x, y] or [x, y, z]") + (allowNumber ? " or a number" : "") + ", got " + j.dump());
  twoComponents = j.size() == 2;
  return {Number(j[0], At(where, 0)), Number(j[1], At(where, 1)), twoComponents ? 0.0f : Number(j[2], At(where, 2))};
}

ClipProperty PropertyByName(const json& j, const std::string& where) {
  static const std::pair<const char*, ClipProperty> kNames[] = {{"sprite", ClipProperty::Sprite},
                                                                 {"position", ClipProperty::Position},
                                                                 {"scale", ClipProperty::Scale},
                                                                 {"alpha", ClipProperty::Alpha},
                                                                 {"active", ClipProperty::Active}};
  if (j.is_string())
    for (const auto& [name, p] : kNames)
      if (j.get<std::string>() == name) return p;
  // Reached by an unknown name and by a value that is not text alike. Fail never returns, so no
  // return is needed after it.
  Fail(where, "expected one of sprite, position, scale, alpha, active, got " + j.dump());
}

// Equal times are allowed: two keys at the same moment make a linear track jump from one value to
// the other.
void AddKeyTime(ClipTrack& track, float t, const std::string& where) {
  if (!track.times.empty() && t < track.times.back()) Fail(where, "keys must be in time order");
  track.times.push_back(t);
}

// Adds exactly one value or throws. Together with one AddKeyTime per key, this keeps `times` and
// the value list the same length, which the samplers index by.
void ReadKeyValue(ClipTrack& track, const json& v, const std::string& where) {
  switch (track.property) {
    case ClipProperty::Sprite:
      track.sprites.push_back(Sprite(v, where));
      break;
    case ClipProperty::Position:
    case ClipProperty::Scale: {
      bool two = false;
      track.vectors.push_back(VectorValue(v, track.property == ClipProperty::Scale, two, where));
      // The first key settles whether the track carries a depth. After [1, 2], a later [1, 2, 3]
      // is refused, since one keepZ flag has to hold for the whole track.
      if (track.vectors.size() == 1) {
        track.keepZ = two;
      } else if (two != track.keepZ) {
        Fail(where, "every key of a track gives the same components (all with z or none)");
      }
      break;
    }
    case ClipProperty::Alpha: {
      const float a = Number(v, where);
      if (a < 0 || a > 1) Fail(where, fmt::format("alpha runs from 0 to 1, got {}", a));
      track.numbers.push_back(a);
      break;
    }
    case ClipProperty::Active:
      if (!v.is_boolean()) Fail(where, "expected true or false, got " + v.dump());
      track.flags.push_back(v.get<bool>() ? 1 : 0);
      break;
  }
}

ClipTrack ReadTrack(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected {\"path\", \"property\", \"keys\"}, got " + j.dump());
  OnlyKeys(j, {"path", "property", "keys"}, where);
  ClipTrack track;
  if (j.contains("path")) {
    if (!j["path"].is_string()) Fail(At(where, "path"), "expected a child path, got " + j["path"].dump());
    track.path = j["path"].get<std::string>();
    // "." and a missing path mean the same thing, the animator's own object, so later code only
    // has to test for an empty path.
    if (track.path == ".") track.path.clear();
  }
  track.property = PropertyByName(Required(j, "property", where), At(where, "property"));
  const json& keys = List(Required(j, "keys", where), At(where, "keys"));
  // An empty track must not get through: sampling and the length check read the first or last key
  // without asking whether there is one.
  if (keys.empty()) Fail(At(where, "keys"), "a track needs at least one key");
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string k = At(At(where, "keys"), i);
    if (!keys[i].is_object()) Fail(k, "expected {\"time\", \"value\"}, got " + keys[i].dump());
    OnlyKeys(keys[i], {"time", "value"}, k);
    AddKeyTime(track, Time(Required(keys[i], "time", k), At(k, "time")), At(k, "time"));
    ReadKeyValue(track, Required(keys[i], "value", k), At(k, "value"));
  }
  return track;
}

// "fps" with a list of sprite paths, or a list of {"time", "sprite"}.
ClipTrack ReadFrames(const json& doc, float& fpsLength) {
  const json& frames = List(doc["frames"], "frames");
  if (frames.empty()) Fail("frames", "a clip with \"frames\" needs at least one");
  ClipTrack track;
  track.property = ClipProperty::Sprite;
  if (doc.contains("fps")) {
    const float fps = Number(doc["fps"], "fps");
    if (fps <= 0) Fail("fps", fmt::format("frames per second must be above 0, got {}", fps));
    for (size_t i = 0; i < frames.size(); ++i) {
      // Each time comes from the frame's index, not from adding up steps, so rounding does not
      // pile up over a long clip. Frame 6 at 12 fps starts at 0.5 s.
      track.times.push_back(static_cast<float>(static_cast<double>(i) / fps));
      track.sprites.push_back(Sprite(frames[i], At("frames", i)));
    }
    // Counts the last frame's own duration: 4 frames at 8 fps start at 0, 0.125, 0.25 and 0.375 s,
    // but the length is 0.5. The key times alone would end the clip at 0.375, the moment its last
    // frame appears. Without "fps" the caller's 0 is left as it is.
    fpsLength = static_cast<float>(static_cast<double>(frames.size()) / fps);
    return track;
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string f = At("frames", i);
    if (!frames[i].is_object()) Fail(f, "expected {\"time\", \"sprite\"} (or give \"fps\"), got " + frames[i].dump());
    OnlyKeys(frames[i], {"time", "sprite"}, f);
    AddKeyTime(track, Time(Required(frames[i], "time", f), At(f, "time")), At(f, "time"));
    track.sprites.push_back(Sprite(Required(frames[i], "sprite", f), At(f, "sprite")));
  }
  return track;
}

ClipEvent ReadEvent(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected {\"time\", \"op\", \"arg\"}, got " + j.dump());
  OnlyKeys(j, {"time", "op", "arg"}, where);
  ClipEvent e;
  e.time = Time(Required(j, "time", where), At(where, "time"));
  const json& op = Required(j, "op", where);
  if (!op.is_string() || op.get<std::string>().empty()) Fail(At(where, "op"), "expected an operation name, got " + op.dump());
  e.op = op.get<std::string>();
  if (j.contains("arg")) {
    const json& a = j["arg"];
    if (a.is_boolean()) {
      e.arg = a.get<bool>();
    } else if (a.is_number_integer() && ContentInt(a)) {
      e.arg = *ContentInt(a);
    } else if (a.is_number()) {
      e.arg = Number(a, At(where, "arg"));
    } else if (a.is_string()) {
      e.arg = a.get<std::string>();
    } else if (!a.is_null()) {
      Fail(At(where, "arg"), "expected true/false, a number or text, got " + a.dump());
    }
  }
  return e;
}

// Every time in the clip must lie within its length.
void CheckWithin(const AnimationClip& clip, const std::vector<std::string>& trackWhere) {
  const auto check = [&](float t, const std::string& where) {
    if (t > clip.length + kClipTimeSlack)
      Fail(where, fmt::format("time {} is past the clip's length {}", t, clip.length));
  };
  // Looking at the last key is enough, since keys are in time order. trackWhere runs parallel to
  // the tracks, so it names the right one.
  for (size_t i = 0; i < clip.tracks.size(); ++i) check(clip.tracks[i].times.back(), trackWhere[i]);
  for (const ClipEvent& e : clip.events) check(e.time, "events (\"" + e.op + "\")");
}

}  // namespace

// upper_bound finds the first key later than t plus the slack; the key before it is in force. With
// keys at 0, 0.1 and 0.2, t = 0.099995 already gives index 1. Among keys with equal times the last
// one wins.
size_t ClipTrack::StepIndex(float t) const {
  const auto it = std::upper_bound(times.begin(), times.end(), static_cast<float>(t + kClipTimeSlack));
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

namespace {
template <class V>
V Linear(const std::vector<float>& times, const std::vector<V>& values, float t) {
  // These two returns leave only times strictly between the first and last key, and they also
  // cover a track with a single key. Below them, times[i] <= t < times[i + 1] holds, so i + 1
  // exists and the division is never by zero. With keys at 0, 1 and 3, t = 2 gives i = 1 and u =
  // 0.5.
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  const size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  const float u = (t - times[i]) / (times[i + 1] - times[i]);
  return Lerp(values[i], values[i + 1], u);
}
}  // namespace

Vec3 ClipTrack::VectorAt(float t) const { return Linear(times, vectors, t); }
float ClipTrack::NumberAt(float t) const { return Linear(times, numbers, t); }

std::shared_ptr<AnimationClip> ParseClip(const json& doc, std::string name) {
  if (!doc.is_object()) Fail("", "a clip must be a JSON object");
  OnlyKeys(doc, {"length", "loop", "next", "fps", "frames", "tracks", "events"}, "");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean()) Fail("loop", "expected true or false, got " + doc["loop"].dump());
    clip->loop = doc["loop"].get<bool>();
  }
  if (doc.contains("next")) {
    if (!doc["next"].is_string()) Fail("next", "expected a state name, got " + doc["next"].dump());
    clip->next = doc["next"].get<std::string>();
  }
  if (clip->loop && !clip->next.empty()) Fail("next", "a looping clip never ends; drop \"next\" or \"loop\"");
  if (doc.contains("fps") && !doc.contains("frames")) Fail("fps", "\"fps\" goes with \"frames\"");

  std::vector<std::string> trackWhere;
  float fpsLength = 0;
  if (doc.contains("frames")) {
    // Must be added before the entries of "tracks": the loop check at the end takes tracks.front()
    // to be the frames.
    clip->tracks.push_back(ReadFrames(doc, fpsLength));
    trackWhere.push_back("frames");
  }
  if (doc.contains("tracks")) {
    const json& tracks = List(doc["tracks"], "tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
      clip->tracks.push_back(ReadTrack(tracks[i], At("tracks", i)));
      trackWhere.push_back(At("tracks", i));
    }
  }
  if (doc.contains("events")) {
    const json& events = List(doc["events"], "events");
    for (size_t i = 0; i < events.size(); ++i) clip->events.push_back(ReadEvent(events[i], At("events", i)));
    // The animator stops at the first event past the start when it enters a state, so it needs
    // them sorted; stable, so that equal times keep the order of the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }

  if (doc.contains("length")) {
    // A given length may exceed the last key, and the last pose then holds for the rest. It may
    // not be shorter than any key or event.
    clip->length = Time(doc["length"], "length");
    CheckWithin(*clip, trackWhere);
  } else {
    // Without "length" the clip ends at the latest of the frames' end, the last keys and the
    // events. Frames ending at 0.5 s with an event at 0.8 s make a clip of 0.8 s.
    float latest = fpsLength;
    for (const ClipTrack& t : clip->tracks) latest = std::max(latest, t.times.back());
    for (const ClipEvent& e : clip->events) latest = std::max(latest, e.time);
    clip->length = latest;
    // A loop wraps at its length, so a last frame that starts there would never be seen.
    const bool timedFrames = doc.contains("frames") && !doc.contains("fps");
    // Frames at 0, 0.1 and 0.2 with nothing later give a length of 0.2, so the third would start
    // just as the loop wraps. A single frame is exempt, and so is a clip that another track or an
    // event makes longer. With "fps" the length already includes the last frame.
    if (clip->loop && timedFrames && clip->tracks.front().times.size() > 1 &&
        clip->tracks.front().times.back() + kClipTimeSlack >= clip->length)
      Fail("length", "a looping clip whose last frame starts at its end never shows that frame; give \"length\"");
  }
  return clip;
}

}  // namespace eng

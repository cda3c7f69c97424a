/*
 * Reads a recipe line by line and fills a Recipe with its settings, its instruments and a list of
 * notes sorted by start time. ParseText splits a line into words and Statement dispatches them,
 * first by the block that is open and then by the first word; an include comes back into ParseText
 * for the other file. Notes wait with seconds and beats kept apart until Finish, which must run
 * once after all text is read, applies the tempo and lays the song's patterns end to end. The
 * first fault throws a RecipeError and ends the parse.
 */
#include "tools/synth/RecipeParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/synth/Pitch.h"

namespace synth {
namespace fs = std::filesystem;

// The parts are kept beside the joined text so that a caller can use the file, line or message
// without taking what() apart.
RecipeError::RecipeError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(file),
      line_(line),
      message_(message) {}

namespace {

// A duration that may mix seconds and beats; beats become seconds once the tempo is known.
struct Time {
  // The two parts add up. A loose seq with at=0.5 has a step on beat 2 at 0.5 seconds plus 2
  // beats, which is 1.5 s at tempo 120.
  double seconds = 0.0;
  double beats = 0.0;
};

// A note before the tempo is applied.
struct Pending {
  // Its own start and length stay 0 until Finish works them out from the two Times below.
  Note note;
  Time start;
  Time length;
  bool hit = false;  // drum hit at the instrument's own pitch: never transposed
};

struct Pattern {
  int line = 0;
  // 0 until bars= or the first seq sets it. Finish starts the song's next pattern this many beats
  // later.
  double beats = 0.0;
  std::vector<Pending> notes;  // starts in beats from the pattern start
};

// The words of a statement with the place they came from, so that a helper at any depth can report
// the right line. words[0] is the statement's name, which the argument and option checks quote in
// their messages.
struct Line {
  std::string file;
  int number = 0;
  std::vector<std::string> words;
};

// '\r' counts as a space because files are read in binary and cut at '\n' alone, so a Windows line
// end would otherwise stick to the last word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The state of one parse, shared by the recipe and the files it includes, so an instrument or
// pattern from an include is known to the lines after it. It keeps references to the recipe and
// the options, and both must outlive it.
class Parser {
 public:
  Parser(Recipe& recipe, const ParseOptions& options) : r_(recipe), options_(options) {}

  // `from` and `fromLine` are the place of the include statement, so an unreadable file is
  // reported where it was asked for.
  void ParseFile(const fs::path& file, const std::string& from, int fromLine) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecipeError(from, fromLine, "cannot read '" + file.string() + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    ParseText(ss.str(), file.string());
  }

  void ParseText(std::string_view text, const std::string& fileName) {
    // stack_ holds the files still being read, so a file that has already ended may be included
    // again, while one that leads back to itself is stopped here before it recurses without end.
    if (std::find(stack_.begin(), stack_.end(), fileName) != stack_.end())
      throw RecipeError(stack_.back(), includeLine_, "include cycle through '" + fileName + "'");
    stack_.push_back(fileName);
    r_.sources.push_back(fileName);
    int number = 0;
    std::size_t pos = 0;
    // <= lets a last line without a line break through. Text that ends in a line break gives one
    // more empty line, which has no words and is skipped.
    while (pos <= text.size()) {
      std::size_t eol = text.find('\n', pos);
      if (eol == std::string_view::npos) eol = text.size();
      ++number;
      Line line{fileName, number, Split(text.substr(pos, eol - pos), fileName, number)};
      if (!line.words.empty()) Statement(line);
      pos = eol + 1;
    }
    // A block must close in the file that opened it. Checking at the end of that file stops an
    // open block of an include from swallowing the lines of the file that included it.
    if (block_ != Block::None && blockFile_ == fileName)
      throw RecipeError(fileName, blockLine_, "'" + blockName_ + "' has no 'end'");
    stack_.pop_back();
  }

  // Moves the waiting notes into the recipe as seconds. A second call would add them all again.
  void Finish() {
    if (!song_.empty() && r_.length) throw RecipeError(r_.file, lengthLine_, "a song sets the length itself");
    const double beat = 60.0 / r_.tempo;
    auto seconds = [beat](const Time& t) { return t.seconds + t.beats * beat; };
    double songBeats = 0.0;
    // Walks the song in order, with songBeats as the start of the current pattern. At tempo 120 a
    // beat is 0.5 s, so the pattern after one of 8 beats starts at 4 s. Notes are copied, not
    // moved, because a song may play the same pattern again.
    for (const auto& [name, transpose] : song_) {
      const Pattern& p = patterns_.at(name);
      for (const Pending& pending : p.notes) {
        Note n = pending.note;
        n.start = seconds(pending.start) + songBeats * beat;
        n.length = seconds(pending.length);
        // Twelve semitones double the frequency. Drum hits keep the pitch of their instrument,
        // whatever the song's transposition.
        if (!pending.hit) n.hz *= std::pow(2.0, transpose / 12.0);
        r_.notes.push_back(std::move(n));
      }
      songBeats += p.beats;
    }
    if (!song_.empty()) {
      // The length is the sum of the patterns and leaves out releases and echoes, which a loop
      // wraps to the start.
      r_.length = songBeats * beat;
      r_.loop = true;
    }
    for (const Pending& pending : loose_) {
      Note n = pending.note;
      n.start = seconds(pending.start);
      n.length = seconds(pending.length);
      r_.notes.push_back(std::move(n));
    }
    for (Instrument& inst : r_.instruments)
      if (inst.echo) {
        // Echo beats could not be converted earlier, since the tempo is final only now. Setting
        // beats to 0 keeps them from being counted twice by a reader that adds both fields.
        inst.echo->seconds += inst.echo->beats * beat;
        inst.echo->beats = 0.0;
        if (!(inst.echo->seconds > 0.0)) throw RecipeError(r_.file, inst.line, "echo time of '" + inst.name + "' is 0");
      }
    // This has to follow the song step above, which supplies the length that a recipe with a song
    // doesn't state.
    if (r_.loop && !r_.length) throw RecipeError(r_.file, loopLine_, "a loop needs a length or a song");
    if (r_.notes.empty()) throw RecipeError(r_.file, 1, "the recipe plays no note");
    // A stable sort keeps notes with the same start in the order they were added, song notes
    // before loose ones, so the same recipe gives the same list each time.
    std::stable_sort(r_.notes.begin(), r_.notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
  }

 private:
  // Blocks don't nest: an open one takes its own statements and 'end', and refuses the rest,
  // 'include' among them.
  enum class Block { None, Instrument, Pattern };

  // Words of a line; "#" starts a comment at the line start or after a space, so "F#4" stays
  // a note. Double quotes keep a word with spaces together.
  static std::vector<std::string> Split(std::string_view s, const std::string& file, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && IsSpace(s[i])) ++i;
      // This test sees the first character of a word only, which is why a '#' inside a word stays
      // part of it.
      if (i >= s.size() || s[i] == '#') break;
      std::string word;
      if (s[i] == '"') {
        // The closing quote must stand on the same line. The quotes themselves are dropped, \"\"
        // gives an empty word, and text right after the closing quote starts a new word.
        std::size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) throw RecipeError(file, number, "unclosed quote");
        word = std::string(s.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        while (i < s.size() && !IsSpace(s[i])) word += s[i++];
      }
      words.push_back(std::move(word));
    }
    return words;
  }

  // Being noreturn, it can end a function that returns a value, as in InstrumentIndex, with no
  // dummy return after it.
  [[noreturn]] void Fail(const Line& l, const std::string& message) const {
    throw RecipeError(l.file, l.number, message);
  }

  // key=value options after the leading positional words.
  struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
  };

  // Sorts the words from index `from` on into named options, which hold a '=', and positional
  // ones. Names outside `allowed` are refused here, so a misspelt option is reported and callers
  // need to look up just the keys they listed.
  Options SplitOptions(const Line& l, std::size_t from, std::initializer_list<const char*> allowed) const {
    Options o;
    for (std::size_t i = from; i < l.words.size(); ++i) {
      const std::string& w = l.words[i];
      // The cut is at the first '=', so a value may hold another one.
      std::size_t eq = w.find('=');
      if (eq == std::string::npos) {
        o.positional.push_back(w);
        continue;
      }
      std::string key = w.substr(0, eq);
      if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) == allowed.end()) {
        std::string known;
        for (const char* a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
        Fail(l, "unknown option '" + key + "' for '" + l.words[0] + "'" +
                    (known.empty() ? std::string() : " (known: " + known + ")"));
      }
      // emplace leaves an existing entry alone and reports it, which turns a repeated option into
      // an error instead of a silently dropped value.
      if (!o.named.emplace(key, w.substr(eq + 1)).second) Fail(l, "option '" + key + "' given twice");
    }
    return o;
  }

  // Reads the whole text as one number, so \"12x\" and empty text fail. from_chars ignores the
  // locale, which keeps '.' as the decimal point everywhere.
  double Number(const Line& l, const std::string& text, const std::string& what) const {
    double v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a '-' but no '+', and Song passes a transposition with its sign, such as
    // \"+2\".
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, v);
    // from_chars also reads \"inf\" and \"nan\". NaN has to stop here, because both comparisons in
    // Ranged are false for it and would let it pass.
    if (ec != std::errc() || end != last || first == last || !std::isfinite(v))
      Fail(l, what + " must be a number, not '" + text + "'");
    return v;
  }

  // Both ends belong to the range. The message quotes the text as written, not the number read
  // from it.
  double Ranged(const Line& l, const std::string& text, const std::string& what, double lo, double hi) const {
    double v = Number(l, text, what);
    if (v < lo || v > hi) {
      std::ostringstream m;
      m << what << " " << text << " is outside " << lo << ".." << hi;
      Fail(l, m.str());
    }
    return v;
  }

  // "0.25" or "0.25s" or "250ms" seconds; "2b" beats.
  Time ParseTime(const Line& l, const std::string& text, const std::string& what) const {
    Time t;
    // \"ms\" must be tried before 's': otherwise \"250ms\" would lose its last letter and fail on
    // \"250m\".
    if (text.size() > 2 && text.ends_with("ms")) {
      t.seconds = Number(l, text.substr(0, text.size() - 2), what) / 1000.0;
    } else if (text.size() > 1 && text.back() == 's') {
      t.seconds = Number(l, text.substr(0, text.size() - 1), what);
    } else if (text.size() > 1 && text.back() == 'b') {
      t.beats = Number(l, text.substr(0, text.size() - 1), what);
    } else {
      t.seconds = Number(l, text, what);
    }
    // One of the two parts is still 0 here, so each limit applies to the unit that was written.
    if (t.seconds < 0 || t.beats < 0 || t.seconds > 600 || t.beats > 2000)
      Fail(l, what + " '" + text + "' is out of range");
    return t;
  }

  // For values stored in the recipe as plain seconds, which Finish doesn't touch, so a beat count
  // would never be converted.
  double Seconds(const Line& l, const std::string& text, const std::string& what) const {
    Time t = ParseTime(l, text, what);
    if (t.beats != 0) Fail(l, what + " is in seconds here, not beats");
    return t.seconds;
  }

  // Note lengths as fractions of a whole note ("1/8"), or beats ("0.5b"); returns beats.
  double StepBeats(const Line& l, const std::string& text, const std::string& what) const {
    double beats = 0;
    std::size_t slash = text.find('/');
    if (slash != std::string::npos) {
      double num = Number(l, text.substr(0, slash), what);
      double den = Number(l, text.substr(slash + 1), what);
      if (den <= 0) Fail(l, what + " '" + text + "' divides by zero");
      // A whole note is 4 beats: 1/8 gives 4 * 1 / 8 = 0.5 beats, and 1/12, an eighth triplet,
      // gives a third of a beat.
      beats = 4.0 * num / den;
    } else if (!text.empty() && text.back() == 'b') {
      beats = Number(l, text.substr(0, text.size() - 1), what);
    } else {
      Fail(l, what + " is a fraction of a whole note like 1/8, or beats like 0.5b, not '" + text + "'");
    }
    // The result must be above 0 because Seq divides by it, both for the steps in a bar and for
    // the number of arpeggio notes.
    if (beats <= 0 || beats > 64) Fail(l, what + " '" + text + "' is out of range");
    return beats;
  }

  // A note name, "330hz", or a plain number of Hz.
  double Hz(const Line& l, const std::string& text, const std::string& what) const {
    // Trying the note first can't misread a plain number, since a note name starts with a letter
    // and a frequency here needs its hz suffix.
    if (auto hz = ParseNoteHz(text)) return *hz;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
      Fail(l, what + " '" + text + "' is not a note like C4 or F#3, nor a frequency like 330hz");
    if (v <= 0 || v > 22000) Fail(l, what + " " + text + " is outside 0..22000 Hz");
    return v;
  }

  Wave ParseWave(const Line& l, const std::string& text) const {
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"noise", Wave::Noise}};
    for (const auto& [name, wave] : kWaves)
      if (text == name) return wave;
    Fail(l, "unknown wave '" + text + "' (known: sine, square, saw, triangle, noise)");
  }

  // "0@0,12@0.2": semitones at seconds; a single value holds for the whole note.
  std::vector<CurvePoint> ParseCurve(const Line& l, const std::string& text, const std::string& what) const {
    std::vector<CurvePoint> points;
    std::size_t pos = 0;
    // <= keeps an empty item in play, so empty text or a trailing comma reaches Ranged and is
    // reported as not being a number.
    while (pos <= text.size()) {
      std::size_t comma = text.find(',', pos);
      if (comma == std::string::npos) comma = text.size();
      std::string item = text.substr(pos, comma - pos);
      std::size_t at = item.find('@');
      CurvePoint p;
      p.value = Ranged(l, item.substr(0, at), what, -96, 96);
      if (at != std::string::npos) p.time = Seconds(l, item.substr(at + 1), what + " time");
      // Points stay in time order, and equal times are allowed. An item without a time counts as
      // 0, so it can't follow a point at a later time.
      if (!points.empty() && p.time < points.back().time) Fail(l, what + " times must not go back");
      points.push_back(p);
      pos = comma + 1;
    }
    return points;
  }

  std::vector<VowelPoint> ParseVowels(const Line& l, const std::string& text) const {
    std::vector<VowelPoint> points;
    std::size_t pos = 0;
    while (pos <= text.size()) {
      std::size_t comma = text.find(',', pos);
      if (comma == std::string::npos) comma = text.size();
      std::string item = text.substr(pos, comma - pos);
      std::size_t at = item.find('@');
      VowelPoint p;
      p.vowel = Vowel(l, item.substr(0, at));
      if (at != std::string::npos) p.time = Seconds(l, item.substr(at + 1), "vowel time");
      if (!points.empty() && p.time < points.back().time) Fail(l, "vowel times must not go back");
      points.push_back(p);
      pos = comma + 1;
    }
    return points;
  }

  char Vowel(const Line& l, const std::string& text) const {
    if (text.size() != 1 || std::string("aeioun").find(text[0]) == std::string::npos)
      Fail(l, "unknown vowel '" + text + "' (known: a, e, i, o, u, n)");
    return text[0];
  }

  // Gives an index, not a pointer, because notes store it and the list may move in memory as it
  // grows. Instruments are only ever appended, so an index stays right. An instrument must be
  // defined above the line that uses it.
  int InstrumentIndex(const Line& l, const std::string& name) const {
    for (std::size_t i = 0; i < r_.instruments.size(); ++i)
      if (r_.instruments[i].name == name) return static_cast<int>(i);
    Fail(l, "unknown instrument '" + name + "'");
  }

  // `count` leaves out the statement's name, hence the + 1.
  void NeedArgs(const Line& l, std::size_t count, const std::string& usage) const {
    if (l.words.size() != count + 1) Fail(l, "'" + l.words[0] + "' takes " + usage);
  }

  void Statement(const Line& l) {
    const std::string& w = l.words[0];
    // The open block decides before the word does, since words such as 'seq' and 'end' mean
    // something else, or nothing, outside it.
    if (block_ == Block::Instrument) return InstrumentStatement(l);
    if (block_ == Block::Pattern) {
      if (w == "end") return EndBlock(l);
      if (w == "seq") return Seq(l, &patterns_[blockName_]);
      Fail(l, "a pattern holds only 'seq' lines and 'end', not '" + w + "'");
    }
    if (w == "include") return Include(l);
    if (w == "rate") {
      NeedArgs(l, 1, "a sample rate");
      r_.rate = static_cast<int>(Ranged(l, l.words[1], "rate", 8000, 96000));
      return;
    }
    if (w == "channels") {
      NeedArgs(l, 1, "1 or 2");
      if (l.words[1] != "1" && l.words[1] != "2") Fail(l, "channels is 1 or 2, not '" + l.words[1] + "'");
      r_.channels = l.words[1] == "1" ? 1 : 2;
      return;
    }
    if (w == "seed") {
      NeedArgs(l, 1, "a whole number");
      // A double holds every whole number up to 4294967295 exactly, so going through Ranged
      // changes no seed in that range.
      r_.seed = static_cast<std::uint64_t>(Ranged(l, l.words[1], "seed", 0, 4294967295.0));
      return;
    }
    if (w == "tempo") {
      NeedArgs(l, 1, "beats per minute");
      // One tempo serves the whole recipe, as Finish applies it to all notes at once. A tempo
      // below some beats would seem to change from there on but would alter the notes above it
      // too.
      if (usedBeats_) Fail(l, "'tempo' must come before the first seq, pattern or beat time");
      r_.tempo = Ranged(l, l.words[1], "tempo", 20, 400);
      return;
    }
    if (w == "meter") {
      NeedArgs(l, 1, "beats per bar");
      // The meter is used at once, for pattern lengths and bar checks, so a later change would
      // leave the earlier ones counted with the old value.
      if (usedBeats_) Fail(l, "'meter' must come before the first seq or pattern");
      r_.meter = static_cast<int>(Ranged(l, l.words[1], "meter", 1, 16));
      return;
    }
    if (w == "length") {
      NeedArgs(l, 1, "seconds");
      r_.length = Seconds(l, l.words[1], "length");
      if (*r_.length < 0.01) Fail(l, "length must be at least 0.01 s");
      lengthLine_ = l.number;
      return;
    }
    if (w == "loop") {
      NeedArgs(l, 0, "nothing");
      r_.loop = true;
      // Whether a length exists can't be judged yet, as 'length' or 'song' may still follow.
      // Finish checks it and reports this line.
      loopLine_ = l.number;
      return;
    }
    if (w == "normalize") {
      NeedArgs(l, 1, "on or off");
      if (l.words[1] != "on" && l.words[1] != "off") Fail(l, "normalize is on or off");
      r_.normalize = l.words[1] == "on";
      return;
    }
    if (w == "level") {
      NeedArgs(l, 1, "a peak level in dBFS");
      r_.peakDb = Ranged(l, l.words[1], "level", -40, 0);
      return;
    }
    if (w == "tail") {
      NeedArgs(l, 1, "seconds");
      r_.maxTail = Seconds(l, l.words[1], "tail");
      return;
    }
    if (w == "instrument") return BeginInstrument(l);
    if (w == "pattern") return BeginPattern(l);
    if (w == "song") return Song(l);
    if (w == "play") return Play(l);
    if (w == "seq") return Seq(l, nullptr);
    if (w == "end") Fail(l, "'end' without a block");
    Fail(l, "unknown statement '" + w + "'");
  }

  void Include(const Line& l) {
    NeedArgs(l, 1, "a file name in quotes");
    fs::path name = l.words[1];
    // Looks beside the including file first, then in the include folders in their given order, and
    // takes the first match. An absolute name replaces the folder it is joined to.
    std::vector<fs::path> candidates{fs::path(l.file).parent_path() / name};
    for (const fs::path& dir : options_.includeDirs) candidates.push_back(dir / name);
    for (const fs::path& c : candidates) {
      std::error_code ec;
      // With the error code this call doesn't throw, so a folder that can't be searched just moves
      // the search on to the next candidate.
      if (fs::is_regular_file(c, ec)) {
        // Must be set before ParseFile goes in, because ParseText reports an include cycle at this
        // line.
        includeLine_ = l.number;
        // The absolute, normalised path gives \"a/../b\" and \"b\" one spelling, which the cycle
        // check needs as it compares names as text.
        ParseFile(fs::absolute(c).lexically_normal(), l.file, l.number);
        return;
      }
    }
    Fail(l, "include file '" + l.words[1] + "' not found");
  }

  void BeginInstrument(const Line& l) {
    Options o = SplitOptions(l, 1, {"from"});
    if (o.positional.size() != 1) Fail(l, "'instrument' takes a name");
    const std::string& name = o.positional[0];
    for (const Instrument& other : r_.instruments)
      if (other.name == name) Fail(l, "instrument '" + name + "' is already defined");
    Instrument inst;
    // from= copies an instrument as a starting point. Lines in the new block then replace single
    // values such as gain, but add to the copied layers and stages. The copy brings its layers
    // along, so the block needs no osc of its own.
    if (auto it = o.named.find("from"); it != o.named.end()) inst = r_.instruments[InstrumentIndex(l, it->second)];
    inst.name = name;
    inst.line = l.number;
    r_.instruments.push_back(std::move(inst));
    Begin(Block::Instrument, l, name);
  }

  void BeginPattern(const Line& l) {
    Options o = SplitOptions(l, 1, {"bars"});
    if (o.positional.size() != 1) Fail(l, "'pattern' takes a name");
    const std::string& name = o.positional[0];
    // Song cuts its words at these characters, as in \"verse+2*3\", so a name that held one could
    // not be called.
    if (name.find_first_of("+-*") != std::string::npos) Fail(l, "a pattern name holds no '+', '-' or '*'");
    if (patterns_.count(name)) Fail(l, "pattern '" + name + "' is already defined");
    Pattern& p = patterns_[name];
    p.line = l.number;
    if (auto it = o.named.find("bars"); it != o.named.end())
      p.beats = std::round(Ranged(l, it->second, "bars", 1, 256)) * r_.meter;
    // With bars= the length is settled, and Seq must not stretch it: four bars in a meter of 4 are
    // 16 beats, however long the seqs are.
    patternFixed_ = p.beats > 0;
    usedBeats_ = true;
    Begin(Block::Pattern, l, name);
  }

  void Begin(Block b, const Line& l, const std::string& name) {
    block_ = b;
    blockName_ = name;
    blockFile_ = l.file;
    blockLine_ = l.number;
  }

  // Checks and finishes the block. A pattern is filled only here because without bars= its length
  // isn't known until its last seq has been read.
  void EndBlock(const Line& l) {
    NeedArgs(l, 0, "nothing");
    if (block_ == Block::Pattern) {
      Pattern& p = patterns_[blockName_];
      if (patternSeqs_.empty()) Fail(l, "pattern '" + blockName_ + "' has no seq");
      // Seqs shorter than the pattern repeat to fill it.
      const double len = p.beats;
      std::vector<Pending> filled;
      for (auto& [seqLine, beats, notes] : patternSeqs_) {
        // The small margin absorbs rounding in sums of steps such as 1/12, which have no exact
        // binary value.
        if (beats > len + 1e-9)
          Fail(seqLine, "the seq runs past pattern '" + blockName_ + "' of " + Fmt(len) + " beats");
        // A seq must fit a whole number of times. In 16 beats a seq of 4 repeats 4 times, starting
        // at 0, 4, 8 and 12, while one of 3 gives 5.33 and fails. Without bars=, seqs of 12 and 8
        // beats make a pattern of 12, and the shorter one fails with 1.5.
        double reps = len / beats;
        if (std::abs(reps - std::round(reps)) > 1e-6)
          Fail(seqLine, "a seq of " + Fmt(beats) + " beats does not divide pattern '" + blockName_ + "' of " +
                            Fmt(len) + " beats");
        for (int k = 0; k < static_cast<int>(std::round(reps)); ++k)
          for (Pending n : notes) {
            // `n` is a fresh copy in each round, so the shift counts from the original start and
            // doesn't pile up.
            n.start.beats += k * beats;
            filled.push_back(n);
          }
      }
      p.notes = std::move(filled);
      // The list is shared by all patterns, so leftovers would end up in the next one.
      patternSeqs_.clear();
    } else if (block_ == Block::Instrument) {
      if (r_.instruments.back().layers.empty()) Fail(l, "instrument '" + blockName_ + "' has no osc");
    }
    block_ = Block::None;
  }

  // Prints 16 where std::to_string would print 16.000000.
  static std::string Fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

  // Works on the last instrument, which is the one BeginInstrument has just added; no other can be
  // added while its block is open. Osc and the stage statements append, so their order in the
  // recipe is kept, while the others overwrite what an earlier line or from= had set.
  void InstrumentStatement(const Line& l) {
    Instrument& inst = r_.instruments.back();
    const std::string& w = l.words[0];
    if (w == "end") return EndBlock(l);
    if (w == "osc") return Osc(l, inst);
    if (w == "env") {
      // The current envelope goes in as the base, so \"env release=0.3\" changes the release and
      // keeps the other three values.
      inst.env = ParseEnvelope(l, SplitOptions(l, 1, {"attack", "decay", "sustain", "release"}), inst.env);
      return;
    }
    if (w == "sweep") {
      NeedArgs(l, 3, "from and to in semitones, and seconds");
      // Two points of the same curve that 'bend' fills: \"sweep 12 0 0.1\" runs from 12 semitones
      // at 0 s to 0 at 0.1 s. A later sweep or bend replaces the whole curve.
      inst.bend = {{Ranged(l, l.words[1], "sweep start", -96, 96), 0.0},
                   {Ranged(l, l.words[2], "sweep end", -96, 96), Seconds(l, l.words[3], "sweep time")}};
      return;
    }
    if (w == "bend") {
      NeedArgs(l, 1, "points like 0@0,12@0.2");
      inst.bend = ParseCurve(l, l.words[1], "bend");
      return;
    }
    if (w == "vibrato") {
      Options o = SplitOptions(l, 1, {"delay"});
      if (o.positional.size() != 2) Fail(l, "'vibrato' takes a rate in Hz and a depth in semitones");
      inst.vibratoRate = Ranged(l, o.positional[0], "vibrato rate", 0, 50);
      inst.vibratoDepth = Ranged(l, o.positional[1], "vibrato depth", 0, 24);
      if (auto it = o.named.find("delay"); it != o.named.end()) inst.vibratoDelay = Seconds(l, it->second, "delay");
      return;
    }
    if (w == "tremolo") {
      NeedArgs(l, 2, "a rate in Hz and a depth 0..1");
      Stage s;
      s.kind = StageKind::Tremolo;
      s.rate = Ranged(l, l.words[1], "tremolo rate", 0, 200);
      s.depth = Ranged(l, l.words[2], "tremolo depth", 0, 1);
      inst.stages.push_back(s);
      return;
    }
    if (w == "lowpass" || w == "highpass" || w == "bandpass") {
      Options o = SplitOptions(l, 1, {"to", "time", "q"});
      if (o.positional.size() != 1) Fail(l, "'" + w + "' takes a frequency");
      Stage s;
      s.kind = w == "lowpass" ? StageKind::Lowpass : w == "highpass" ? StageKind::Highpass : StageKind::Bandpass;
      s.freq = Hz(l, o.positional[0], w);
      if (auto it = o.named.find("to"); it != o.named.end()) {
        s.toFreq = Hz(l, it->second, "to");
        // 'to' and 'time' are accepted as a pair alone, since a glide needs both its target and
        // its duration.
        auto t = o.named.find("time");
        if (t == o.named.end()) Fail(l, "'to' needs a 'time'");
        s.time = Seconds(l, t->second, "time");
      } else if (o.named.count("time")) {
        Fail(l, "'time' needs a 'to'");
      }
      if (auto it = o.named.find("q"); it != o.named.end()) {
        if (s.kind != StageKind::Bandpass) Fail(l, "only bandpass takes a 'q'");
        s.q = Ranged(l, it->second, "q", 0.1, 100);
      }
      inst.stages.push_back(s);
      return;
    }
    if (w == "formant") {
      Options o = SplitOptions(l, 1, {"shift", "mix"});
      if (o.positional.size() != 1) Fail(l, "'formant' takes a vowel");
      Stage s;
      s.kind = StageKind::Formant;
      s.vowel = Vowel(l, o.positional[0]);
      if (auto it = o.named.find("shift"); it != o.named.end()) s.shift = Ranged(l, it->second, "shift", 0.5, 2);
      if (auto it = o.named.find("mix"); it != o.named.end()) s.mix = Ranged(l, it->second, "mix", 0, 1);
      inst.stages.push_back(s);
      return;
    }
    if (w == "drive") {
      NeedArgs(l, 1, "an amount");
      Stage s;
      s.kind = StageKind::Drive;
      s.amount = Ranged(l, l.words[1], "drive", 0.1, 50);
      inst.stages.push_back(s);
      return;
    }
    if (w == "pan") {
      NeedArgs(l, 1, "-1..1");
      inst.pan = Ranged(l, l.words[1], "pan", -1, 1);
      return;
    }
    if (w == "gain") {
      NeedArgs(l, 1, "decibels");
      // Decibels become a linear factor: 20 dB gives 10, and -6 dB gives about 0.5.
      inst.gain = std::pow(10.0, Ranged(l, l.words[1], "gain", -60, 24) / 20.0);
      return;
    }
    if (w == "note") {
      NeedArgs(l, 1, "a note like C4 or 330hz");
      inst.noteHz = Hz(l, l.words[1], "note");
      return;
    }
    if (w == "oneshot") {
      NeedArgs(l, 0, "nothing");
      inst.oneshot = true;
      return;
    }
    if (w == "len") {
      NeedArgs(l, 1, "seconds");
      inst.length = Seconds(l, l.words[1], "len");
      return;
    }
    if (w == "echo") {
      NeedArgs(l, 3, "a time (seconds, or beats like 0.75b), feedback 0..0.95 and mix 0..1");
      Time t = ParseTime(l, l.words[1], "echo time");
      // An echo in beats depends on the tempo as notes do, so it also closes the door on a later
      // 'tempo'.
      if (t.beats > 0) usedBeats_ = true;
      inst.echo =
          Echo{t.seconds, t.beats, Ranged(l, l.words[2], "feedback", 0, 0.95), Ranged(l, l.words[3], "mix", 0, 1)};
      return;
    }
    Fail(l, "unknown instrument statement '" + w + "'");
  }

  // `env` comes in by value as the set of defaults. Four positional numbers replace it completely,
  // named options replace just what they name, and a mix of the two forms is refused.
  Envelope ParseEnvelope(const Line& l, const Options& o, Envelope env) const {
    if (!o.positional.empty()) {
      if (o.positional.size() != 4 || !o.named.empty())
        Fail(l, "an envelope is 'attack decay sustain release' or named options");
      env.attack = Seconds(l, o.positional[0], "attack");
      env.decay = Seconds(l, o.positional[1], "decay");
      env.sustain = Ranged(l, o.positional[2], "sustain", 0, 1);
      env.release = Seconds(l, o.positional[3], "release");
      return env;
    }
    if (auto it = o.named.find("attack"); it != o.named.end()) env.attack = Seconds(l, it->second, "attack");
    if (auto it = o.named.find("decay"); it != o.named.end()) env.decay = Seconds(l, it->second, "decay");
    if (auto it = o.named.find("sustain"); it != o.named.end()) env.sustain = Ranged(l, it->second, "sustain", 0, 1);
    if (auto it = o.named.find("release"); it != o.named.end()) env.release = Seconds(l, it->second, "release");
    return env;
  }

  void Osc(const Line& l, Instrument& inst) {
    Options o = SplitOptions(l, 1,
                             {"ratio", "freq", "detune", "level", "width", "attack", "decay", "sustain", "release",
                              "fm", "index", "fmdecay"});
    if (o.positional.empty()) Fail(l, "'osc' takes a wave");
    Layer layer;
    layer.wave = ParseWave(l, o.positional[0]);
    for (std::size_t i = 1; i < o.positional.size(); ++i) {
      if (o.positional[i] != "pitched" || layer.wave != Wave::Noise)
        Fail(l, "unexpected '" + o.positional[i] + "' (only noise takes the word 'pitched')");
      layer.pitchedNoise = true;
    }
    // Gives a pointer to the option's text, or null when it is absent, which lets the lines below
    // test and read it in one step. The pointer stays good while `o` lives.
    auto get = [&](const char* key) -> const std::string* {
      auto it = o.named.find(key);
      return it == o.named.end() ? nullptr : &it->second;
    };
    if (auto v = get("ratio")) layer.ratio = Ranged(l, *v, "ratio", 0.01, 64);
    if (auto v = get("freq")) layer.fixedHz = Hz(l, *v, "freq");
    if (auto v = get("detune")) layer.detuneCents = Ranged(l, *v, "detune", -1200, 1200);
    if (auto v = get("level")) layer.level = Ranged(l, *v, "level", 0, 4);
    if (auto v = get("width")) layer.width = Ranged(l, *v, "width", 0.02, 0.98);
    // Without any of these four the layer's envelope stays empty, and the instrument's applies.
    if (get("attack") || get("decay") || get("sustain") || get("release")) {
      Options envOnly;
      for (const char* k : {"attack", "decay", "sustain", "release"})
        if (auto v = get(k)) envOnly.named[k] = *v;
      // Values not given are copied from the instrument's envelope as it stands at this line. An
      // 'env' further down in the block doesn't reach this copy.
      layer.env = ParseEnvelope(l, envOnly, inst.env);
    }
    if (auto v = get("fm")) layer.fmRatio = Ranged(l, *v, "fm", 0.01, 32);
    if (auto v = get("index")) layer.fmIndex = Ranged(l, *v, "index", 0, 50);
    if (auto v = get("fmdecay")) layer.fmDecay = Seconds(l, *v, "fmdecay");
    // Both values are 0 when absent, so the test demands both or neither. An index of 0 beside fm=
    // counts as absent and is refused.
    if ((layer.fmIndex > 0) != (layer.fmRatio > 0)) Fail(l, "'fm' and 'index' go together");
    inst.layers.push_back(layer);
  }

  // Takes pitch and gate from the instrument and lets the options replace them. The note goes to
  // loose_ even when it is in plain seconds, so that Finish adds loose notes in the order they
  // were written.
  void Play(const Line& l) {
    Options o = SplitOptions(l, 1, {"at", "note", "len", "vel", "bend", "vowel", "pan"});
    if (o.positional.size() != 1) Fail(l, "'play' takes an instrument and options");
    Pending p;
    p.note.line = l.number;
    p.note.instrument = InstrumentIndex(l, o.positional[0]);
    const Instrument& inst = r_.instruments[p.note.instrument];
    p.note.hz = inst.noteHz;
    p.length.seconds = inst.length;
    if (auto it = o.named.find("at"); it != o.named.end()) p.start = ParseTime(l, it->second, "at");
    if (auto it = o.named.find("note"); it != o.named.end()) p.note.hz = Hz(l, it->second, "note");
    // Replaces the whole Time, so the default gate in seconds isn't added to a length given in
    // beats.
    if (auto it = o.named.find("len"); it != o.named.end()) p.length = ParseTime(l, it->second, "len");
    if (auto it = o.named.find("vel"); it != o.named.end()) p.note.velocity = Ranged(l, it->second, "vel", 0, 4);
    if (auto it = o.named.find("bend"); it != o.named.end()) p.note.bend = ParseCurve(l, it->second, "bend");
    if (auto it = o.named.find("vowel"); it != o.named.end()) p.note.vowels = ParseVowels(l, it->second);
    if (auto it = o.named.find("pan"); it != o.named.end()) p.note.pan = Ranged(l, it->second, "pan", -1, 1);
    if (p.start.beats > 0 || p.length.beats > 0) usedBeats_ = true;
    loose_.push_back(std::move(p));
  }

  // None also serves in Seq as the result for an unknown name, which is then reported.
  enum class Arp { None, Up, Down, UpDown };

  // One step of a seq: the pitches it starts (nothing for a rest) and their velocity.
  struct Step {
    std::vector<double> hz;
    double velocity = 1.0;
    bool hit = false;
  };

  Step ParseStep(const Line& l, const std::string& token, const Instrument& inst) const {
    Step s;
    std::string body = token;
    if (std::size_t at = token.find('@'); at != std::string::npos) {
      body = token.substr(0, at);
      s.velocity = Ranged(l, token.substr(at + 1), "velocity", 0, 4);
    }
    if (body == "x" || body == "o") {
      s.hz.push_back(inst.noteHz);
      s.hit = true;
      if (body == "o") s.velocity *= 0.5;
      return s;
    }
    std::size_t pos = 0;
    // Splits at '+' and adds the pitches of each part to the same step. An empty part, as after a
    // trailing '+', fails as a note.
    while (pos <= body.size()) {
      std::size_t plus = body.find('+', pos);
      if (plus == std::string::npos) plus = body.size();
      std::string part = body.substr(pos, plus - pos);
      std::size_t colon = part.find(':');
      std::string root = part.substr(0, colon);
      auto midi = ParseNoteMidi(root);
      if (!midi) Fail(l, "'" + token + "' is not a note, chord, hit (x o), rest (.) or hold (-)");
      // A bare note is a chord of one, at offset 0, so the loop below serves both cases.
      std::vector<int> steps{0};
      if (colon != std::string::npos) {
        auto chord = ChordIntervals(part.substr(colon + 1));
        if (!chord)
          Fail(l, "unknown chord '" + part.substr(colon + 1) + "' (known: " + std::string(ChordTypeList()) + ")");
        steps = *chord;
      }
      // Offsets are added in semitones before the conversion to Hz: \"C4:min\" is 60, 63 and 67.
      for (int st : steps) s.hz.push_back(MidiToHz(*midi + st));
      pos = plus + 1;
    }
    return s;
  }

  // seq INSTR [options] : tokens. In a pattern the times are beats from the pattern start.
  void Seq(const Line& l, Pattern* pattern) {
    // The ':' must be a word of its own, so the colon inside a chord like \"C4:m\" isn't taken for
    // it.
    auto colon = std::find(l.words.begin(), l.words.end(), ":");
    if (colon == l.words.end()) Fail(l, "a seq lists its steps after ' : '");
    // Just the words before the ':', so the steps aren't read as options. A pattern also keeps
    // this head to report a seq that doesn't fit.
    Line head{l.file, l.number, std::vector<std::string>(l.words.begin(), colon)};
    Options o = SplitOptions(head, 1, {"step", "at", "vel", "arp", "arprate", "gate", "swing", "octave"});
    if (o.positional.size() != 1) Fail(l, "'seq' takes an instrument before the ':'");
    const int index = InstrumentIndex(l, o.positional[0]);
    const Instrument& inst = r_.instruments[index];
    usedBeats_ = true;

    double step = 0.5;  // eighth notes
    Time at;
    // A swing of 0.5 is even time, and an arpRate of 0.25 beats is a sixteenth note.
    double velocity = 1.0, gate = 1.0, swing = 0.5, arpRate = 0.25;
    int octave = 0;
    Arp arp = Arp::None;
    if (auto it = o.named.find("step"); it != o.named.end()) step = StepBeats(l, it->second, "step");
    if (auto it = o.named.find("at"); it != o.named.end()) {
      if (pattern) Fail(l, "a seq in a pattern starts with the pattern; 'at' is for loose seqs");
      at = ParseTime(l, it->second, "at");
    }
    if (auto it = o.named.find("vel"); it != o.named.end()) velocity = Ranged(l, it->second, "vel", 0, 4);
    if (auto it = o.named.find("gate"); it != o.named.end()) gate = Ranged(l, it->second, "gate", 0.05, 1);
    if (auto it = o.named.find("swing"); it != o.named.end()) swing = Ranged(l, it->second, "swing", 0.5, 0.8);
    if (auto it = o.named.find("octave"); it != o.named.end())
      octave = static_cast<int>(Ranged(l, it->second, "octave", -4, 4));
    if (auto it = o.named.find("arp"); it != o.named.end()) {
      const std::string& a = it->second;
      arp = a == "up" ? Arp::Up : a == "down" ? Arp::Down : a == "updown" ? Arp::UpDown : Arp::None;
      if (arp == Arp::None) Fail(l, "arp is up, down or updown, not '" + a + "'");
    }
    if (auto it = o.named.find("arprate"); it != o.named.end()) {
      if (arp == Arp::None) Fail(l, "'arprate' needs an 'arp'");
      arpRate = StepBeats(l, it->second, "arprate");
    }

    // With a meter of 4 and steps of 0.5 a bar has 8 steps. Where the bar holds no whole number of
    // steps, as with 0.75b, '|' has no exact place and isn't checked.
    const double barSteps = r_.meter / step;
    const bool wholeBar = std::abs(barSteps - std::round(barSteps)) < 1e-9;
    std::vector<Pending> out;
    // The note being held, not yet written out because a '-' may still lengthen it. Positions
    // below count steps from the start of the seq.
    std::optional<Step> open;
    int openAt = 0, openSteps = 0, pos = 0, bar = 1;
    const double octaveScale = std::pow(2.0, octave);

    // Writes the held step out as notes and clears it. It runs before a rest or a new step and
    // once after the last, and does nothing when no step is held.
    auto close = [&] {
      if (!open) return;
      // Swing delays every second step, counted from 0, so that it starts at `swing` of the pair.
      // With steps of 0.5 and swing 0.66, step 1 starts at 0.5 + 0.16 * 2 * 0.5 = 0.66 beats.
      const double startBeats = openAt * step + ((openAt % 2) ? (swing - 0.5) * 2.0 * step : 0.0);
      // The end stays on the even grid, so a delayed step gets shorter instead of running into the
      // next: in that example it lasts from 0.66 to 1.0.
      const double endBeats = (openAt + openSteps) * step;
      const double span = endBeats - startBeats;
      auto emit = [&](double hz, double b0, double len) {
        Pending p;
        p.note.line = l.number;
        p.note.instrument = index;
        // The octave option leaves hits alone, as the song's transposition does in Finish.
        p.note.hz = open->hit ? hz : hz * octaveScale;
        p.note.velocity = open->velocity * velocity;
        p.start = at;
        p.start.beats += b0;
        // The gate shortens the sound but not the step, so later notes keep their places.
        p.length.beats = len * gate;
        p.hit = open->hit;
        out.push_back(std::move(p));
      };
      // A single pitch has nothing to arpeggiate, and the branch below relies on at least two.
      if (arp == Arp::None || open->hz.size() < 2) {
        for (double hz : open->hz) emit(hz, startBeats, span);
      } else {
        std::vector<double> order = open->hz;
        std::sort(order.begin(), order.end());
        if (arp == Arp::Down) std::reverse(order.begin(), order.end());
        // Adds the inner pitches in reverse, so low, middle, high becomes low, middle, high,
        // middle and the round restarts without doubling an end. Two pitches gain nothing. The
        // unsigned size() - 2 can't wrap, as there are two or more.
        if (arp == Arp::UpDown)
          for (std::size_t i = order.size() - 2; i >= 1; --i) order.push_back(order[i]);
        // Holding a chord gives more arpeggio notes: 2 beats at 0.25 make 8. The minimum of 1
        // keeps a step shorter than half an arpRate audible.
        const int count = std::max(1, static_cast<int>(std::round(span / arpRate)));
        for (int i = 0; i < count; ++i) emit(order[i % order.size()], startBeats + i * arpRate, arpRate);
      }
      open.reset();
    };

    for (auto it = colon + 1; it != l.words.end(); ++it) {
      const std::string& t = *it;
      if (t == "|") {
        // Compares the steps so far with all bars up to this one: at 8 steps a bar, the second '|'
        // must come after 16. The message counts the steps of this bar alone.
        if (wholeBar && pos != static_cast<int>(std::round(barSteps)) * bar)
          Fail(l, "bar " + std::to_string(bar) + " holds " +
                      std::to_string(pos - (bar - 1) * int(std::round(barSteps))) + " steps; a bar holds " +
                      std::to_string(int(std::round(barSteps))));
        ++bar;
        continue;
      }
      if (t == "-") {
        // A rest has cleared `open`, so a '-' after '.' fails here just as one at the start does.
        if (!open) Fail(l, "'-' holds a note, but step " + std::to_string(pos + 1) + " follows no note");
        ++openSteps;
      } else if (t == ".") {
        close();
      } else {
        close();
        // The order matters: close() has to write the previous step out before this line replaces
        // it. In \"C4 - . E4\" with steps of 0.5, C4 lasts 1 beat and E4 starts at 1.5.
        open = ParseStep(l, t, inst);
        openAt = pos;
        openSteps = 1;
      }
      ++pos;
    }
    close();
    // Bar lines alone don't count as steps. This also keeps a length of 0 from EndBlock, which
    // divides by it.
    if (pos == 0) Fail(l, "the seq has no steps");
    const double beats = pos * step;
    if (pattern) {
      patternSeqs_.push_back({head, beats, std::move(out)});
      if (patternFixed_) return;
      // Without bars=, the pattern is as long as its longest seq, in whole bars.
      pattern->beats = std::max(pattern->beats, std::ceil(beats / r_.meter - 1e-9) * r_.meter);
    } else {
      for (auto& p : out) loose_.push_back(std::move(p));
    }
  }

  // Adds to the song, so several 'song' lines play one after the other. A word is a name, then a
  // transposition, then a repeat: \"verse-2*3\" plays 'verse' three times, two semitones down.
  void Song(const Line& l) {
    if (l.words.size() < 2) Fail(l, "'song' lists pattern names");
    for (std::size_t i = 1; i < l.words.size(); ++i) {
      std::string t = l.words[i];
      int repeat = 1;
      // The repeat is cut off first, since it stands last and would otherwise end up in the
      // transposition's number.
      if (std::size_t star = t.find('*'); star != std::string::npos) {
        repeat = static_cast<int>(Ranged(l, t.substr(star + 1), "repeat", 1, 64));
        t = t.substr(0, star);
      }
      double transpose = 0;
      if (std::size_t sign = t.find_first_of("+-"); sign != std::string::npos) {
        transpose = Ranged(l, t.substr(sign), "transpose", -24, 24);
        t = t.substr(0, sign);
      }
      // Patterns must be defined above the song. Finish relies on this check when it looks them up
      // with at().
      if (!patterns_.count(t)) Fail(l, "unknown pattern '" + t + "'");
      for (int k = 0; k < repeat; ++k) song_.emplace_back(t, transpose);
    }
  }

  Recipe& r_;
  const ParseOptions& options_;
  std::vector<std::string> stack_;
  // Line of the latest include statement, for the message about a cycle.
  int includeLine_ = 0;
  Block block_ = Block::None;
  std::string blockName_, blockFile_;
  int blockLine_ = 0;
  // True while the open pattern got its length from bars=.
  bool patternFixed_ = false;
  // Once set it stays set, and from then on 'tempo' and 'meter' are refused.
  bool usedBeats_ = false;
  int loopLine_ = 0, lengthLine_ = 0;
  // A map, so the pattern handed to Seq keeps its address when others are added.
  std::map<std::string, Pattern> patterns_;
  struct PatternSeq {
    Line line;
    // Length of one pass, rests included, before EndBlock repeats it.
    double beats;
    std::vector<Pending> notes;
  };
  // Seqs of the open pattern, waiting for EndBlock.
  std::vector<PatternSeq> patternSeqs_;
  // Pattern name and semitones, with one entry for each time it plays.
  std::vector<std::pair<std::string, double>> song_;
  // Notes from 'play' and from seqs outside patterns, timed from the start of the clip.
  std::vector<Pending> loose_;
};

}  // namespace

// Parses text already in memory. `fileName` appears in messages and gives the folder where
// includes are looked for first.
Recipe ParseRecipeText(std::string_view text, const std::string& fileName, const ParseOptions& options) {
  Recipe r;
  r.file = fileName;
  Parser p(r, options);
  p.ParseText(text, fileName);
  p.Finish();
  return r;
}

Recipe ParseRecipeFile(const fs::path& file, const ParseOptions& options) {
  Recipe r;
  r.file = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecipeError(file.string(), 0, "cannot read the recipe");
  std::stringstream ss;
  ss << in.rdbuf();
  Parser p(r, options);
  p.ParseText(ss.str(), file.string());
  p.Finish();
  return r;
}

}  // namespace synth

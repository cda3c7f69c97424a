/*
 * Registers the two test components for reflection, so that scene data, messages and event lists
 * can reach their fields and operations by name, and holds the journal shared through the header.
 */
#include "tests/core/TestComponents.h"

#include "engine/reflect/Reflect.h"

namespace coretest {
std::vector<std::string>& Journal() {
  // Being static, the list outlives a test, so a test that compares it whole must clear it first.
  static std::vector<std::string> j;
  return j;
}
}  // namespace coretest

using coretest::Probe;
using coretest::Recorder;

GL_REFLECT_SELF(Recorder) {}

GL_REFLECT_SELF(Probe) {
  r.Field("Flag", &Probe::Flag)
      .Field("Count", &Probe::Count)
      .Field("Speed", &Probe::Speed)
      .Field("Label", &Probe::Label)
      .Field("Offset", &Probe::Offset)
      .Field("Point", &Probe::Point)
      .Field("Tint", &Probe::Tint)
      .Field("Names", &Probe::Names)
      .Field("Numbers", &Probe::Numbers)
      .Field("Target", &Probe::Target)
      .Field("Buddy", &Probe::Buddy)
      .Field("Spawn", &Probe::Spawn)
      .Field("OnFire", &Probe::OnFire);
  r.Op("Ping", &Probe::Ping)
      .Op("Add", &Probe::Add)
      .Op("SetLabel", &Probe::SetLabel)
      .Op("Scale", &Probe::Scale)
      .Op("Toggle", &Probe::Toggle)
      .Op("Touch", &Probe::Touch)
      .Op("Fire", &Probe::Fire);
}

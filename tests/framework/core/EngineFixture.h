// The headless engine fixture of the framework and game tests: the shared base under its old name,
// so the fixtures built on it keep reading as before.
#pragma once

#include "support/HeadlessEngineTest.h"

namespace wf::test {

using EngineFixture = HeadlessEngineTest;

} // namespace wf::test

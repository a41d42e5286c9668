// The number of allocations through the global operator new since this program started.
#pragma once

namespace wf::test {

long long AllocationCount();

} // namespace wf::test

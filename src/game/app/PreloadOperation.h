// The hook for work before the managers are awaited; nothing needs it yet, so it completes at once.
#pragma once

#include "framework/core/OperationBase.h"

namespace wf {

class PreloadOperation : public OperationBase<> {};

} // namespace wf

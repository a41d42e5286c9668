// Reserved for showing the rate-us prompt as an operation; the rate-us service shows it itself, so
// this completes at once.
#pragma once

#include "framework/core/OperationBase.h"

namespace wf {

class ShowRateUsOperation : public OperationBase<> {};

} // namespace wf

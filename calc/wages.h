// The handlers of the wage forms: the W-2 form, kept once per employer with an instance
// letter and an owner letter (taxpayer or spouse).
#pragma once

namespace calc {

int W2Handler(int code);

}  // namespace calc

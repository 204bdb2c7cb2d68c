// The common part of the handlers of forms kept several times per return: the selector
// prompt that asks for an instance letter (A..Z, or T/S for taxpayer and spouse), with the
// instance lookup on F2, and the default answers to the handler codes.
#pragma once

namespace calc {

// Asks for the instance letter in field 1 of the screen; true when a letter was taken (it
// is then the sixth character of the visit's screen id). With owner_prompt the letter must
// be T or S. The key that ended the entry is left in the console's last key.
bool AskInstanceLetter(bool owner_prompt);

// The default of a multi-instance handler: code 0 answers 2, code 1 asks the letter (and
// makes field 1 the selector field), code 2 puts the letter into text offset 0.
int InstanceDefault(int code, bool owner_prompt);

}  // namespace calc

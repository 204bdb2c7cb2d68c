template supplemental sections 3
# A supplemental schedule: explanations and amounts that do not fit on a form.
# Section 0 is the heading with the schedule's letter (w 0), its title and heading;
# section 1 one line, its description in w 20 and its amount (cents) in W 0; section
# 2 the total (whole dollars) from the screen buffer. Format: docs/templates.md.
picture cents "##,###,##0.00-"
picture dollars "##,###,##0.-"

section 0 heading
|SUPPLEMENTAL SCHEDULE _                                               1991
  w 0
|Attach to Form 1040.
|
|Name(s) as shown on Form 1040                          Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|____________________   ___________________________________
  f 1
  f 21
|
|Description                                                 Amount
|
section 1 line
|    _________________________ ............................. ______________
  w 20
  W 0 cents

section 2 total
|
|    Total, whole dollars .................................. ____________
  F 20 dollars zero

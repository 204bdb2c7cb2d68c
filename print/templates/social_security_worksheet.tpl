template social_security_worksheet sections 1
# The social security benefits worksheet of screen WS: the taxable part of the benefits
# for Form 1040 lines 21a and 21b. The print routine puts the line 21a mark ("D" for a
# separate filer who lived apart from the spouse all year) at w 0. Format:
# docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|SOCIAL SECURITY BENEFITS WORKSHEET                                          1991
|For Form 1040, lines 21a and 21b
|_______________________________________________________ SSN ___________
  n 21
  n 10
|
|Benefits received in 1991 (box 5 of Forms SSA-1099 and RRB-1099):
|   _________________________  .................................   ____________
  f 10
  F 0 money
|   _________________________  .................................   ____________
  f 35
  F 1
|   _________________________  .................................   ____________
  f 60
  F 2
|   _________________________  .................................   ____________
  f 85
  F 3
| 1 Total benefits .............................................   ____________
  F 10 zero
| 2 One half of line 1 .........................................   ____________
  F 11
| 3 Total income without the benefits, with tax-exempt interest    ____________
  F 12 zero
| 4 Line 2 plus line 3 .........................................   ____________
  F 13 zero
| 5 Adjustments to income: Form 1040, line 30 ..................   ____________
  F 14
| 6 Line 4 less line 5 .........................................   ____________
  F 15 zero
| 7 Base amount for the filing status ..........................   ____________
  F 16 zero
| 8 Line 6 less line 7 (0 if line 7 is more) ...................   ____________
  F 17 zero
| 9 One half of line 8 .........................................   ____________
  F 18 zero
|10 Taxable benefits: line 2 or line 9, whichever is smaller.
|   Enter on Form 1040, line 21b ...............................   ____________
  F 19 zero
|
|Married filing separately and lived apart all 1991: mark on line 21a ......  _
  w 0

template form4137 sections 1
# Form 4137 of one person (the owner of the instance): social security and Medicare
# tax on the tips that were not reported to the employer. Whole dollars from the
# screen buffer; line 7 prints the combined wages that the print routine puts in
# slot 8. Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Form 4137             Social Security and Medicare Tax                1991
|                          on Unreported Tip Income
|                             Attach to Form 1040.
|
|Name of the person who received the tips               Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|Employers to whom the tips should have been, but were not, reported:
|   ___________________________________
  f 50
|   ___________________________________
  f 85
|
| 1  Cash and charge tips received in 1991 ................  1 ____________
  F 1 money
| 2  Tips reported to the employer in 1991 ................  2 ____________
  F 2
| 3  Line 1 less line 2: part of the wages on Form 1040,
|    line 7 ...............................................  3 ____________
  F 3
| 4  Tips not reported to the employer because they were
|    under $20 in a calendar month ........................  4 ____________
  F 4
| 5  Line 3 less line 4 ...................................  5 ____________
  F 5
|
| 6  Most wages and tips subject to social security tax
|    in 1991 ..............................................  6 ____________
  F 6
| 7  Social security wages and tips on the W-2 forms, or
|    railroad retirement (tier 1) compensation ............  7 ____________
  F 8
| 8  Line 6 less line 7 (0 if line 7 is more) .............  8 ____________
  F 11 zero
| 9  Tips subject to social security tax: line 5 or line 8,
|    whichever is smaller .................................  9 ____________
  F 12
|10  Line 9 times .062 .................................... 10 ____________
  F 32
|
|11  Most wages and tips subject to Medicare tax in 1991 .. 11 ____________
  F 33
|12  Medicare wages and tips on the W-2 forms, or
|    railroad retirement (tier 1) compensation ............ 12 ____________
  F 34
|13  Line 11 less line 12 (0 if line 12 is more) .......... 13 ____________
  F 35 zero
|14  Tips subject to Medicare tax: line 5 or line 13,
|    whichever is smaller ................................. 14 ____________
  F 36
|15  Line 14 times .0145 .................................. 15 ____________
  F 37
|
|16  Tax on unreported tips: line 10 plus line 15.
|    Enter here and on Form 1040, line 50 ................. 16 ____________
  F 15 zero

template form2441_page1 sections 1
# Form 2441 page 1, Parts I and II, from the stored "2441A" instance (whole dollars;
# the decimals of lines 13 and 15 in hundredths). Format: docs/templates.md.
picture money "##,###,##0.-"
picture rate "#########.00"
picture count "##########0 "
picture months "#0"

section 0 page
|Form 2441          Child and Dependent Care Expenses                  1991
|                   Attach to Form 1040.  See separate instructions.
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________  ___________
  n 21
  n 10
|
|Part I   Persons or Organizations Who Provided the Care
|(a) Name           (b) Address                    (c) Identifying    (d) Amount
|                                                      number             paid
|__________________ ______________________________ ___________  ____________
  f 10
  f 30
  f 90
  F 10 money
|                   ______________________________
  f 60
|__________________ ______________________________ ___________  ____________
  f 102
  f 122
  f 182
  F 12
|                   ______________________________
  f 152
|__________________ ______________________________ ___________  ____________
  f 194
  f 214
  f 274
  F 13
|                   ______________________________
  f 244
|__________________ ______________________________ ___________  ____________
  f 286
  f 306
  f 366
  F 14
|                   ______________________________
  f 336
| 2 Add the amounts in column (d) .......................    2 ____________
  F 15
|   Less expenses that do not qualify ...................      ____________
  F 16
|   Qualified expenses incurred in 1991 .................      ____________
  F 17
| 3 Number of qualifying persons cared for in 1991 ......    3 ____________
  F 1 count
|
|Part II  Credit for Child and Dependent Care Expenses
| 4 Qualified expenses incurred and paid in 1991 ........    4 ____________
  F 52 money
| 5 $2,400 ($4,800 for two or more persons) .............    5 ____________
  F 53
| 6 Excluded benefits from Part III, line 25 ............    6 ____________
  F 68
| 7 Line 5 less line 6 ..................................    7 ____________
  F 40 zero
| 8 The smaller of line 4 or line 7 .....................    8 ____________
  F 41 zero
| 9 Your earned income ..................................    9 ____________
  F 42
|10 Spouse's earned income (joint return) ...............   10 ____________
  F 43
|11 The smallest of lines 8, 9 and 10 ...................   11 ____________
  F 44
|12 Adjusted gross income (Form 1040, line 31) ..........   12 ____________
  F 45
|13 Decimal amount for the amount on line 12 ............   13 ____________
  F 46 rate
|14 Line 11 times the decimal of line 13 ................   14 ____________
  F 47 money
|15 1990 expenses paid in 1991 ..........................      ____________
  F 58
|   times the 1990 decimal ..............................      ____________
  F 59 rate
|   Credit for the 1990 expenses ........................   15 ____________
  F 48 money
|16 Add lines 14 and 15 .................................   16 ____________
  F 49 zero
|   Less the amount the credit limit worksheet disallows       ____________
  F 39
|   Credit (Form 1040, line 41) .........................      ____________
  F 50 zero

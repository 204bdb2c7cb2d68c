template form8615 sections 1
# Form 8615 ("8615A" in the screen buffer): the tax of a child under 14 at the
# parent's rate. The routine marks the parent's filing status box 1..5 at w 0..4.
# Line 12b is in hundredths. Format: docs/templates.md.
picture money "##,###,##0.-"
picture share "########0.00"

section 0 page
|Form 8615        Computation of Tax for Children Under Age 14        1991
|                 Who Have Investment Income of More Than $1,100
|
|Child's name shown on return                             Child's SSN
|_______________________________________________________   ___________
  n 21
  n 10
|Parent's name (first, initial, and last)                 Parent's SSN
|_______________________________________________________   ___________
  f 20
  f 80
|Parent's filing status:  _ Single   _ Married filing jointly   _ Married filing
  w 0 width=1
  w 1 width=1
  w 2 width=1
|  separately   _ Head of household   _ Qualifying widow(er)
  w 3 width=1
  w 4 width=1
|Step 1  Figure the child's net investment income
| 1  Child's investment income ...............................   1 ____________
  F 20 money zero
| 2  $1,100; if itemizing, the larger of $1,100 or $550 plus the
|    deductions directly connected with line 1 income ........   2 ____________
  F 24 zero
| 3  Subtract line 2 from line 1 (zero or less: stop) ........   3 ____________
  F 26 zero
| 4  Child's taxable income (Form 1040, line 37) .............   4 ____________
  F 50
| 5  Enter the smaller of line 3 or line 4 ...................   5 ____________
  F 51
|Step 2  Figure the tentative tax based on the tax rate of the parent
| 6  Parent's taxable income .................................   6 ____________
  F 30
| 7  Net investment income of the other children .............   7 ____________
  F 31
| 8  Add lines 5, 6 and 7 ....................................   8 ____________
  F 53
| 9  Tax on line 8 based on the parent's filing status .......   9 ____________
  F 54
|10  Parent's tax ............................................  10 ____________
  F 55
|11  Subtract line 10 from line 9 ............................  11 ____________
  F 56
|12a Add lines 5 and 7 ....................................... 12a ____________
  F 57
|  b Divide line 5 by line 12a (as a decimal) ................ 12b ____________
  F 58 share
|13  Multiply line 11 by line 12b ............................  13 ____________
  F 59 money
|Step 3  Figure the child's tax
|14  Subtract line 5 from line 4 .............................  14 ____________
  F 60
|15  Tax on line 14 based on the child's filing status .......  15 ____________
  F 61
|16  Add lines 13 and 15 .....................................  16 ____________
  F 65
|17  Tax on line 4 based on the child's filing status ........  17 ____________
  F 66
|18  The larger of line 16 or line 17.  Enter on .............  18 ____________
  F 69 zero
|    Form 1040, line 38, and check the box for Form 8615.

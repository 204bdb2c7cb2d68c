template estimated_tax_worksheet sections 1
# The 1992 estimated tax worksheet, from the stored "W070" instance (whole dollars): the
# lines of screens EST and EST2, the installments with their due dates and the record of
# the payments (dates paid at f 0, 8, 16, 24). Format: docs/templates.md.
picture money "##,###,##0.-"
picture count "#0"

section 0 page
|1992 Estimated Tax Worksheet                             (keep for your records)
|_______________________________________________________   ___________
  n 21
  n 10
|
| 1  Adjusted gross income you expect in 1992 .................  1 ____________
  F 0 money
| 2  Itemized deductions you expect ........... ____________
  F 1
|    Standard deduction for 1992 (__ boxes) ... ____________
  F 2 count
  F 3 money
|    The larger of the two ....................................  2 ____________
  F 4
| 3  Subtract line 2 from line 1 ..............................  3 ____________
  F 5
| 4  Exemptions: __ times $2,300, less the phase-out ..........  4 ____________
  F 6 count
  F 7 money
| 5  Subtract line 4 from line 3 ..............................  5 ____________
  F 8
| 6  Tax on line 5 by the 1992 Tax Rate Schedules .............  6 ____________
  F 9
| 7  Additional taxes .........................................  7 ____________
  F 10
| 8  Add lines 6 and 7 ........................................  8 ____________
  F 11
| 9  Credits (not the earned income or fuel tax credits) ......  9 ____________
  F 12
|10  Subtract line 9 from line 8 .............................. 10 ____________
  F 13
|11  Self-employment tax ...................................... 11 ____________
  F 14
|12  Other taxes .............................................. 12 ____________
  F 15
|13a Add lines 10 through 12 .................................. 13a____________
  F 16
|  b Earned income credit and credit for fuel taxes .......... 13b____________
  F 17
|  c Total 1992 estimated tax.  Subtract 13b from 13a ........ 13c____________
  F 18
|14a Multiply line 13c by 90% (.90) ........... ____________
  F 19
|  b 1991 tax (Form 1040, line 53) ............ ____________
  F 20
|    or the figure you entered for it ......... ____________
  F 21
|  c Required annual payment: the smaller of 14a and 14b ..... 14c____________
  F 22
|15  Income tax you expect to be withheld in 1992 ............. 15 ____________
  F 30
|16  Subtract line 15 from line 14c ........................... 16 ____________
  F 31
|    (Less than $500: no estimated tax payments are required.)
|17  Each installment (one fourth of line 16) ................. 17 ____________
  F 32
|    1991 overpayment applied to 1992 (Form 1040, line 63) ....    ____________
  F 33
|
|    Payment   Due date     Amount due     Date paid   Amount paid
|       1      4/15/92    ____________    ________    ____________
  F 40 money
  f 0
  F 44 money
|       2      6/15/92    ____________    ________    ____________
  F 41
  f 8
  F 45
|       3      9/15/92    ____________    ________    ____________
  F 42
  f 16
  F 46
|       4      1/15/93    ____________    ________    ____________
  F 43
  f 24
  F 47

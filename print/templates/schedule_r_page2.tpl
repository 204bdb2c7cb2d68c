template schedule_r_page2 sections 1
# Schedule R page 2, Part III and the credit limit worksheet, from the stored "R010"
# instance (whole dollars). Format: docs/templates.md.
picture money "##,###,##0.-"
picture rate "#########.00"
picture count "##########0 "
picture months "#0"

section 0 page
|Schedule R (Form 1040) 1991                                       Page 2
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________  ___________
  n 21
  n 10
|
|Part III  Figure Your Credit
|10 Initial amount for the box checked in Part I ........   10 ____________
  F 2 money
|11 Taxable disability income (boxes 2, 4, 5, 6 or 9) ...   11 ____________
  F 3
|12 Line 10, or the smaller of line 10 or line 11 .......   12 ____________
  F 4
|13 Nontaxable amounts received in 1991:
|  a Nontaxable part of social security benefits ........  13a ____________
  F 5
|  b Other nontaxable pensions, annuities or benefits ...  13b ____________
  F 6
|  c Add lines 13a and 13b ..............................  13c ____________
  F 7 zero
|14 Adjusted gross income (Form 1040, line 31) ..........   14 ____________
  F 8 zero
|15 Income base for the box checked in Part I ...........   15 ____________
  F 9
|16 Line 14 less line 15 (not less than zero) ...........   16 ____________
  F 10 zero
|17 One-half of line 16 .................................   17 ____________
  F 11 zero
|18 Add lines 13c and 17 ................................   18 ____________
  F 12 zero
|19 Line 12 less line 18 (not less than zero) ...........   19 ____________
  F 13 zero
|21 Line 19 times 15% (.15) .............................   21 ____________
  F 14 zero
|   Credit (Form 1040, line 42) .........................      ____________
  F 16 zero
|
|Credit Limit Worksheet (keep for your records)
|Schedule C, D, E or F with data (YES: the worksheet may apply) ...  ___
  f 6
|W1  Amount for the filing status .......................   W1 ____________
  F 30
|W2a Form 1040, line 23 .................................  W2a ____________
  F 40
|W2b Form 6251 private activity bond interest ...........  W2b ____________
  F 41
|    Form 6251 net operating loss deduction .............      ____________
  F 42
|W2c Add lines W2a and W2b ..............................  W2c ____________
  F 31
|W3  Form 1040, line 40 less line 41 ....................   W3 ____________
  F 32
|W4  Form 6251, line 18 .................................   W4 ____________
  F 33
|W5  Line W3 less line W4 (not less than zero) ..........   W5 ____________
  F 34
|W6  Credit: line 21, at most line W5 when W2c is over W1   W6 ____________
  F 16

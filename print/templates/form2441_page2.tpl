template form2441_page2 sections 1
# Form 2441 page 2, Part III and the credit limit worksheet, from the stored "2441A"
# instance (whole dollars). Format: docs/templates.md.
picture money "##,###,##0.-"
picture rate "#########.00"
picture count "##########0 "
picture months "#0"

section 0 page
|Form 2441 (1991)                                                  Page 2
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________  ___________
  n 21
  n 10
|
|Part III  Dependent Care Benefits--Employer-Provided
|17 Dependent care benefits received in 1991 ............   17 ____________
  F 60 money
|18 Amount forfeited ....................................   18 ____________
  F 63
|19 Line 17 less line 18 ................................   19 ____________
  F 64 zero
|20 Qualified expenses incurred in 1991 .................   20 ____________
  F 61
|21 The smaller of line 19 or line 20 ...................   21 ____________
  F 62
|22 Your earned income ..................................   22 ____________
  F 65
|23 Spouse's earned income (married) ....................   23 ____________
  F 66
|24 Line 22, or if married the smaller of lines 22 and 23   24 ____________
  F 67
|25 Excluded benefits: the smallest of lines 21, 24 or ..   25 ____________
  F 68
|   $5,000 ($2,500 if married filing a separate return)
|26 Taxable benefits: line 19 less line 25 (to line 7) ..   26 ____________
  F 69
|
|Credit Limit Worksheet (keep for your records)
|Schedule C, D, E or F with data (YES: lines WA to WC) .............  ___
  f 5
|W1 Form 1040, line 23 ..................................      ____________
  F 20
|   Form 6251 private activity bond interest ............      ____________
  F 21
|   Form 6251 net operating loss deduction ..............      ____________
  F 22
|   Add the three amounts ...............................   W1 ____________
  F 31
|   Limit applies above .................................      ____________
  F 32
|W2 Amount for the filing status ........................   W2 ____________
  F 23
|W3 Line W1 less line W2 ................................   W3 ____________
  F 24
|W4 Form 1040, line 40 ..................................   W4 ____________
  F 25
|W5 Line W3 times 24% (.24) .............................   W5 ____________
  F 26
|W6 Line W4 less line W5 (not less than zero) ...........   W6 ____________
  F 27
|WA Form 1040, line 40 ..................................   WA ____________
  F 28
|WB Form 6251, line 18 ..................................   WB ____________
  F 29
|WC Line WA less line WB (not less than zero) ...........   WC ____________
  F 30
|   Credit disallowed (line 16 over line WC) ............      ____________
  F 39
